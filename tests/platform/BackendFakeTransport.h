/*
 * Plays the network's part for code that talks through a BackendTransport. send() only stores the
 * request with its handler, so nothing comes back until the test calls answer(), directly or
 * through the two helpers that build a JSON envelope around it. Requests are addressed by their
 * index in sending order, counted from 0, and an index not sent yet throws std::out_of_range from
 * at().
 */
#pragma once
// A transport for tests: keeps every request, and answers when the test says so.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/BackendTransport.h"

namespace hr {

class FakeBackendTransport : public BackendTransport {
public:
    struct Sent {
        BackendHttpRequest request;
        AnswerHandler onAnswer;
        bool answered = false;
    };
    std::vector<Sent> sent;

    void send(BackendHttpRequest request, AnswerHandler onAnswer) override {
        sent.push_back({std::move(request), std::move(onAnswer)});
    }

    const BackendHttpRequest& request(size_t i) const { return sent.at(i).request; }
    // Parsed anew at each call; a body that is not JSON throws, which fails the test.
    nlohmann::json body(size_t i) const { return nlohmann::json::parse(sent.at(i).request.body); }
    // The value of header `name`, or "(none)".
    std::string header(size_t i, const std::string& name) const {
        for (const auto& [key, value] : sent.at(i).request.headers)
            if (key == name) return value;
        return "(none)";
    }

    void answer(size_t i, int httpStatus, std::string body) {
        Sent& s = sent.at(i);
        // Set before the handler runs, so whatever the handler reaches already sees this request
        // as answered.
        s.answered = true;
        BackendHttpAnswer a;
        a.httpStatus = httpStatus;
        a.body = std::move(body);
        s.onAnswer(std::move(a));
    }
    void answerData(size_t i, const nlohmann::json& data) {
        answer(i, 200, nlohmann::json{{"code", 200}, {"status", "OK"}, {"data", data}}.dump());
    }
    // The HTTP status is repeated as the body's "code", while "status" stays "BadRequest" whatever
    // httpStatus is.
    void answerFailure(size_t i, int httpStatus, int errorCode, const std::string& name,
                       const std::string& message) {
        answer(i, httpStatus,
               nlohmann::json{{"code", httpStatus},
                              {"status", "BadRequest"},
                              {"error", name},
                              {"errorCode", errorCode},
                              {"errorMessage", message}}
                   .dump());
    }
};

}  // namespace hr
