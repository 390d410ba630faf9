/*
 * Adapts backend requests to the HTTP client and turns each response back into a backend answer.
 */
#include "platform/net/HttpTransport.h"

namespace hr::net {

HttpTransport::HttpTransport(std::string baseUrl, std::chrono::milliseconds timeout)
    : client_(std::move(baseUrl)), timeout_(timeout) {}

void HttpTransport::send(BackendHttpRequest request, AnswerHandler onAnswer) {
    // Only the body is moved out; path and headers are still read from the request.
    client_.postJson(
        request.path, std::move(request.body), request.headers,
        [onAnswer = std::move(onAnswer)](const HttpResponse& response) {
            onAnswer(BackendHttpAnswer{response.status, response.body, response.transportError});
        },
        timeout_);
}

void HttpTransport::poll() {
    client_.poll();
}

}  // namespace hr::net
