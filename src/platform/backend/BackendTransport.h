#pragma once
// How the backend client's calls reach a backend: one HTTP POST per call. The network
// transport speaks HTTP; the offline transport answers every call with "no backend"; tests use
// their own.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hr {

struct BackendHttpRequest {
    std::string path;  // "/Client/GetTime"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // JSON
};

struct BackendHttpAnswer {
    int httpStatus = 0;  // 0: no answer came
    std::string body;
    std::string transportError;  // why no answer came
};

class BackendTransport {
public:
    using AnswerHandler = std::function<void(BackendHttpAnswer)>;

    virtual ~BackendTransport() = default;

    // Starts one request and returns at once. `onAnswer` must be called exactly once, with the
    // answer or with the reason there is none; it may be called from any thread, and even
    // before send returns.
    virtual void send(BackendHttpRequest request, AnswerHandler onAnswer) = 0;

    // Lets the transport make progress without blocking; the client calls it once per frame.
    virtual void poll() {}
};

// A game without a backend: every call fails with a ConnectionError saying so.
class OfflineTransport : public BackendTransport {
public:
    static constexpr const char* reason = "no backend: the game is running offline";
    void send(BackendHttpRequest request, AnswerHandler onAnswer) override;
};

}  // namespace hr
