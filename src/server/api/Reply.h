#pragma once
// What a call answers: an HTTP status and the protocol's JSON envelope.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "server/api/ApiError.h"

namespace hr::server {

struct Reply {
    int status = 200;
    std::string body;
    // The protocol's error name, empty on success; counted by the metrics.
    const char* error = "";
};

// {"code":200,"status":"OK","data":{...}}
Reply okReply(const nlohmann::json& data);
// The same around data already written as JSON text, for answers too simple to build as a value.
Reply okReplyOfText(std::string_view dataJson);
// {"code":N,"status":"...","error":"Name","errorCode":N,"errorMessage":"...","errorDetails":{...}}
Reply errorReply(const ApiError& error);
Reply errorReply(ErrorKind kind, std::string message);

}  // namespace hr::server
