/*
 * Turns an HTTP response into a reply by testing, in order, for a missing answer, a body that is
 * no JSON object, and a 2xx status.
 */
#include "platform/net/ApiReply.h"

namespace hr::net {

ApiReply readApiReply(const HttpResponse& response) {
    ApiReply reply;
    reply.httpStatus = response.status;
    if (response.status == 0) {
        reply.error = response.timedOut ? "Timeout" : "ConnectionError";
        reply.errorMessage = response.transportError;
        return reply;
    }
    // The false turns off exceptions, so malformed or empty text comes back as a discarded value.
    nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        reply.error = "UnreadableReply";
        reply.errorMessage =
            "HTTP " + std::to_string(response.status) + " with a body that is not a JSON object";
        return reply;
    }
    if (response.status >= 200 && response.status < 300) {
        reply.ok = true;
        auto data = body.find("data");
        reply.data = data != body.end() ? *data : nlohmann::json::object();
        return reply;
    }
    // Absent members fall back: a 502 with body {} gives code 0, HttpError and HTTP 502.
    reply.errorCode = body.value("errorCode", 0);
    reply.error = body.value("error", std::string("HttpError"));
    reply.errorMessage = body.value("errorMessage", "HTTP " + std::to_string(response.status));
    if (auto details = body.find("errorDetails"); details != body.end()) reply.errorDetails = *details;
    return reply;
}

}  // namespace hr::net
