#pragma once
// Reads the backend protocol's answer envelope out of an HTTP response.
//
// Success is {"code":200,"status":"OK","data":{...}}; failure carries "error", "errorCode" and
// "errorMessage". A transport failure or an unreadable body becomes an error with code 0 and a
// readable reason, so callers handle exactly two cases.

#include <nlohmann/json.hpp>
#include <string>

#include "platform/net/HttpClient.h"

namespace hr::net {

struct ApiReply {
    bool ok = false;
    int httpStatus = 0;
    nlohmann::json data;       // the "data" object on success
    int errorCode = 0;         // the protocol's code, e.g. 1074; 0 without one
    std::string error;         // the protocol's error name, e.g. "NotAuthenticated"
    std::string errorMessage;  // printable
    nlohmann::json errorDetails;
};

ApiReply readApiReply(const HttpResponse& response);

}  // namespace hr::net
