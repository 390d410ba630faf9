#pragma once
// The backend client's network transport: each call one JSON POST through HttpClient.
//
// Answers arrive inside poll(), which the backend client calls once per frame, so nothing here
// blocks the frame and every answer is handed over on the game thread.

#include <chrono>
#include <string>

#include "platform/backend/BackendTransport.h"
#include "platform/net/HttpClient.h"

namespace hr::net {

class HttpTransport : public BackendTransport {
  public:
    // `baseUrl` as HttpClient takes it: the public service's title URL or a local server.
    explicit HttpTransport(std::string baseUrl, std::chrono::milliseconds timeout = std::chrono::seconds(15));

    void send(BackendHttpRequest request, AnswerHandler onAnswer) override;
    void poll() override;

    HttpClient& client() { return client_; }

  private:
    HttpClient client_;
    std::chrono::milliseconds timeout_;
};

}  // namespace hr::net
