#pragma once
// An asynchronous HTTP client for JSON calls, stepped by the caller once per frame.
//
// Requests run inside libcurl's multi interface; poll() moves every transfer along without
// waiting and runs the callback of each finished one, so callbacks always run on the thread
// that calls poll() and no frame ever blocks on the network. Connections are kept open and
// reused between calls to the same host.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hr::net {

struct HttpResponse {
    int status = 0;  // 0 when no HTTP answer arrived
    std::string body;
    std::string transportError;  // why there is no answer (timeout, refused, ...), else empty
    bool timedOut = false;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
  public:
    using Callback = std::function<void(const HttpResponse&)>;
    using RequestId = uint64_t;

    // `baseUrl` as "https://TITLEID.playfabapi.com" or "http://127.0.0.1:8080"; a trailing slash
    // is ignored.
    explicit HttpClient(std::string baseUrl = {});
    ~HttpClient();  // drops unfinished requests without calling their callbacks
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void setBaseUrl(std::string baseUrl);
    // Caps the connections open to one host; further requests wait inside the client for a
    // free one. Without a cap (the default) every concurrent request may open its own.
    void setMaxConnectionsPerHost(long count);
    const std::string& baseUrl() const { return baseUrl_; }

    // POSTs `body` as application/json to baseUrl + path ("/Client/GetTime").
    RequestId postJson(std::string_view path, std::string body, const HttpHeaders& headers, Callback done,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));
    RequestId get(std::string_view path, Callback done,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Never waits. Returns the number of callbacks it ran.
    int poll();
    // For a caller with nothing else to do: waits until a transfer has something to move or
    // `timeout` has passed, without running callbacks (poll() does that). Returns at once in
    // the browser, whose transfers move between frames.
    void waitForActivity(std::chrono::milliseconds timeout);
    // Drops one unfinished request; its callback is not called. False if it already finished.
    bool cancel(RequestId id);
    size_t pendingCount() const;

  private:
    struct Transfer;
    RequestId start(std::unique_ptr<Transfer> transfer, std::string_view path,
                    std::chrono::milliseconds timeout);

    std::string baseUrl_;
    [[maybe_unused]] void* multi_;  // libcurl's multi handle (the browser's client has none)
    RequestId nextId_ = 1;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

// The public service's address for a title: "https://TITLEID.playfabapi.com".
std::string publicServiceUrl(std::string_view titleId);
// A base URL setting with "{TitleId}" in it gets the title put in its place.
std::string resolveBaseUrl(std::string_view setting, std::string_view titleId);
// Whether `setting` can be a base URL: http:// or https://, a host (letters, digits, ".", "-",
// "_", "{TitleId}", or an [IPv6] address), an optional port from 1 to 65535 and an optional
// path; no user name, query or fragment. Otherwise false, with the reason in `whyNot`.
bool isUsableBaseUrl(std::string_view setting, std::string* whyNot);

}  // namespace hr::net
