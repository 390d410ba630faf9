/*
 * Runs HTTP requests side by side through a curl multi handle. postJson and get fill a Transfer
 * and hand it to start, which registers it with curl and keeps it in transfers_. Nothing is sent
 * until poll is called: it drives the sockets, takes out finished transfers and runs their
 * callbacks on the calling thread. A caller therefore loops over poll, with waitForActivity
 * between rounds to avoid spinning.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace hr::net {

namespace {

// Global setup must come before the first handle and happen once per process, however many clients
// are built.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl takes a returned count other than the one it passed as a write error and ends the transfer,
// so the whole chunk is reported as taken.
size_t appendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

}  // namespace

// Lives on the heap at a fixed address, because curl keeps raw pointers to its response body,
// error buffer and the object itself while the handle exists.
struct HttpClient::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string requestBody;
    std::string url;
    HttpResponse response;
    Callback done;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first, since it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

HttpClient::HttpClient(std::string baseUrl) {
    initCurlOnce();
    multi_ = curl_multi_init();
    setBaseUrl(std::move(baseUrl));
}

HttpClient::~HttpClient() {
    // Handles must leave the multi handle before they are cleaned up, and the multi handle goes
    // last. Callbacks of unfinished requests are dropped uncalled.
    for (auto& t : transfers_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Trailing slashes are cut so that a path beginning with one joins without doubling it. Requests
// already started keep their own URL.
void HttpClient::setBaseUrl(std::string baseUrl) {
    while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    baseUrl_ = std::move(baseUrl);
}

void HttpClient::setMaxConnectionsPerHost(long count) {
    curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, count);
    curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAXCONNECTS, count);
}

HttpClient::RequestId HttpClient::postJson(std::string_view path, std::string body,
                                           const HttpHeaders& headers, Callback done,
                                           std::chrono::milliseconds timeout) {
    auto t = std::make_unique<Transfer>();
    t->easy = curl_easy_init();
    t->requestBody = std::move(body);
    t->done = std::move(done);
    t->headers = curl_slist_append(t->headers, "Content-Type: application/json");
    // Without this curl waits for a "100 Continue" before sending bodies over 1 KB.
    t->headers = curl_slist_append(t->headers, "Expect:");
    for (const auto& [name, value] : headers)
        t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    curl_easy_setopt(t->easy, CURLOPT_POST, 1L);
    // curl does not copy these bytes, so the body is moved into the transfer before its address is
    // taken.
    curl_easy_setopt(t->easy, CURLOPT_POSTFIELDS, t->requestBody.data());
    curl_easy_setopt(t->easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->requestBody.size()));
    curl_easy_setopt(t->easy, CURLOPT_HTTPHEADER, t->headers);
    return start(std::move(t), path, timeout);
}

HttpClient::RequestId HttpClient::get(std::string_view path, Callback done,
                                      std::chrono::milliseconds timeout) {
    auto t = std::make_unique<Transfer>();
    t->easy = curl_easy_init();
    t->done = std::move(done);
    return start(std::move(t), path, timeout);
}

HttpClient::RequestId HttpClient::start(std::unique_ptr<Transfer> t, std::string_view path,
                                        std::chrono::milliseconds timeout) {
    t->id = nextId_++;
    t->url = baseUrl_ + std::string(path);
    curl_easy_setopt(t->easy, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, &t->response.body);
    curl_easy_setopt(t->easy, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(t->easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // Connecting gets at most 5 seconds of the total: a timeout of 30000 ms gives 5000, one of
    // 2000 gives 2000.
    curl_easy_setopt(t->easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min<int64_t>(timeout.count(), 5000)));
    curl_easy_setopt(t->easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t->easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // HTTPS peers are always checked (libcurl's default, never turned off); a backend whose
    // certificate comes from a private authority is trusted through that authority's
    // certificate in $HR_CA_FILE, beside the system's authorities.
    if (const char* caFile = std::getenv("HR_CA_FILE"); caFile && *caFile)
        curl_easy_setopt(t->easy, CURLOPT_CAINFO, caFile);
    // Lets poll find the transfer again from the bare curl handle.
    curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t.get());
    curl_multi_add_handle(static_cast<CURLM*>(multi_), t->easy);
    RequestId id = t->id;
    transfers_.push_back(std::move(t));
    return id;
}

int HttpClient::poll() {
    if (transfers_.empty()) return 0;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);

    std::vector<std::unique_ptr<Transfer>> finished;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        // Copied out now, because removing the handle invalidates msg.
        const CURLcode result = msg->data.result;
        curl_multi_remove_handle(multi, msg->easy_handle);
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [raw](const auto& t) { return t.get() == raw; });
        if (it == transfers_.end()) continue;
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(raw->easy, CURLINFO_RESPONSE_CODE, &status);
            raw->response.status = static_cast<int>(status);
        } else {
            // Status 0 is what readApiReply takes as no answer, so a partly received body is
            // discarded with it.
            raw->response.status = 0;
            raw->response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
            raw->response.transportError = raw->errorText[0] ? raw->errorText : curl_easy_strerror(result);
            raw->response.body.clear();
        }
        finished.push_back(std::move(*it));
        transfers_.erase(it);
    }
    // Callbacks run last, so that they may start new requests or cancel others freely.
    for (auto& t : finished)
        if (t->done) t->done(t->response);
    return static_cast<int>(finished.size());
}

void HttpClient::waitForActivity(std::chrono::milliseconds timeout) {
    if (transfers_.empty()) {
        std::this_thread::sleep_for(timeout);
        return;
    }
    int ready = 0;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, static_cast<int>(timeout.count()), &ready);
}

// The callback is destroyed without being called. Returns false for an id no longer in transfers_,
// including one that finished in the current poll and whose callback is still to run.
bool HttpClient::cancel(RequestId id) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](const auto& t) { return t->id == id; });
    if (it == transfers_.end()) return false;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), (*it)->easy);
    transfers_.erase(it);
    return true;
}

size_t HttpClient::pendingCount() const {
    return transfers_.size();
}

}  // namespace hr::net
