#include "server/api/Reply.h"

namespace hr::server {

namespace {

const char* statusText(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "BadRequest";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "NotFound";
        case 413:
            return "RequestEntityTooLarge";
        case 414:
            return "RequestURITooLong";
        case 431:
            return "RequestHeaderFieldsTooLarge";
        case 501:
            return "NotImplemented";
        case 429:
            return "TooManyRequests";
        case 503:
            return "ServiceUnavailable";
        default:
            return "InternalServerError";
    }
}

}  // namespace

Reply okReply(const nlohmann::json& data) {
    // A stored text that is not UTF-8 (written before every path checked it) is answered with
    // replacement characters rather than failing the whole answer.
    return okReplyOfText(data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

Reply okReplyOfText(std::string_view dataJson) {
    // The envelope is written around the data's text: built as a JSON value of its own, it
    // copied every answer once more before writing it (keys in the order a built one has).
    static constexpr std::string_view kHead = "{\"code\":200,\"data\":", kTail = ",\"status\":\"OK\"}";
    std::string body;
    body.reserve(kHead.size() + dataJson.size() + kTail.size());
    body.append(kHead).append(dataJson).append(kTail);
    return Reply{200, std::move(body), ""};
}

Reply errorReply(const ApiError& error) {
    const ErrorInfo& info = errorInfo(error.kind());
    nlohmann::json envelope = {{"code", info.httpStatus},
                               {"status", statusText(info.httpStatus)},
                               {"error", info.name},
                               {"errorCode", info.code},
                               {"errorMessage", error.what()}};
    if (!error.details().empty()) envelope["errorDetails"] = error.details();
    // Replacement characters instead of an exception if a message ever carries broken UTF-8.
    return Reply{info.httpStatus, envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                 info.name};
}

Reply errorReply(ErrorKind kind, std::string message) {
    return errorReply(ApiError(kind, std::move(message)));
}

}  // namespace hr::server
