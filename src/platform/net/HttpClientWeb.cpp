#include "platform/net/HttpClient.h"

// The browser build's HTTP client: the browser's own fetch, through emscripten's fetch library.
// The browser calls back from its event loop between frames; the answers wait in their transfers
// until poll() hands them to the callbacks, as on the desktop.

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace hr::net {

struct HttpClient::Transfer {
    RequestId id = 0;
    emscripten_fetch_t* fetch = nullptr;
    bool post = false;
    std::string requestBody;
    std::string url;
    std::vector<std::string> headerTexts;  // name, value, name, value...
    std::vector<const char*> headerList;    // pointers into headerTexts, then a null
    std::chrono::steady_clock::time_point started;
    std::chrono::milliseconds timeout{0};
    bool finished = false;
    HttpResponse response;
    Callback done;

    ~Transfer() {
        // Closing a fetch still under way aborts it: its callbacks are not called.
        if (fetch) emscripten_fetch_close(fetch);
    }
};

HttpClient::HttpClient(std::string baseUrl) : multi_(nullptr) {
    setBaseUrl(std::move(baseUrl));
}

HttpClient::~HttpClient() = default;

void HttpClient::setBaseUrl(std::string baseUrl) {
    while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    baseUrl_ = std::move(baseUrl);
}

// The browser decides how many connections it keeps to one host.
void HttpClient::setMaxConnectionsPerHost(long) {}

HttpClient::RequestId HttpClient::postJson(std::string_view path, std::string body,
                                           const HttpHeaders& headers, Callback done,
                                           std::chrono::milliseconds timeout) {
    auto t = std::make_unique<Transfer>();
    t->post = true;
    t->requestBody = std::move(body);
    t->done = std::move(done);
    t->headerTexts = {"Content-Type", "application/json"};
    for (const auto& [name, value] : headers) {
        t->headerTexts.push_back(name);
        t->headerTexts.push_back(value);
    }
    return start(std::move(t), path, timeout);
}

HttpClient::RequestId HttpClient::get(std::string_view path, Callback done,
                                      std::chrono::milliseconds timeout) {
    auto t = std::make_unique<Transfer>();
    t->done = std::move(done);
    return start(std::move(t), path, timeout);
}

HttpClient::RequestId HttpClient::start(std::unique_ptr<Transfer> t, std::string_view path,
                                        std::chrono::milliseconds timeout) {
    t->id = nextId_++;
    t->url = baseUrl_ + std::string(path);
    t->started = std::chrono::steady_clock::now();
    t->timeout = timeout;
    for (const auto& text : t->headerTexts) t->headerList.push_back(text.c_str());
    t->headerList.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    const bool post = t->post;
    std::strcpy(attr.requestMethod, post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(timeout.count());
    attr.requestHeaders = t->headerList.data();
    if (post) {
        attr.requestData = t->requestBody.data();
        attr.requestDataSize = t->requestBody.size();
    }
    attr.userData = t.get();
    // Keeps the answer for poll(); an error with an HTTP status is an answer too (a 4xx or 5xx).
    static constexpr auto finish = [](emscripten_fetch_t* fetch, bool answered) {
        auto* done = static_cast<Transfer*>(fetch->userData);
        done->finished = true;
        if (answered && fetch->status != 0) {
            done->response.status = fetch->status;
            if (fetch->numBytes > 0) done->response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        } else {
            done->response.status = 0;
            done->response.timedOut = std::chrono::steady_clock::now() - done->started >= done->timeout;
            done->response.transportError = done->response.timedOut ? "timed out" : "no answer from " + done->url;
        }
        done->fetch = nullptr;
        emscripten_fetch_close(fetch);
    };
    attr.onsuccess = [](emscripten_fetch_t* fetch) { finish(fetch, true); };
    attr.onerror = [](emscripten_fetch_t* fetch) { finish(fetch, true); };
    t->fetch = emscripten_fetch(&attr, t->url.c_str());
    const RequestId id = t->id;
    transfers_.push_back(std::move(t));
    return id;
}

void HttpClient::waitForActivity(std::chrono::milliseconds) {}

int HttpClient::poll() {
    std::vector<std::unique_ptr<Transfer>> finished;
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        if ((*it)->finished) {
            finished.push_back(std::move(*it));
            it = transfers_.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks run last, so that they may start new requests or cancel others freely.
    for (auto& t : finished)
        if (t->done) t->done(t->response);
    return static_cast<int>(finished.size());
}

bool HttpClient::cancel(RequestId id) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](const auto& t) { return t->id == id; });
    if (it == transfers_.end() || (*it)->finished) return false;
    transfers_.erase(it);
    return true;
}

size_t HttpClient::pendingCount() const {
    return transfers_.size();
}

}  // namespace hr::net
