#pragma once
// The protocol's errors: a name, a numeric code and the HTTP status each travels with.
//
// The names and numbers are the ones the public backend service uses, so that one game client
// can talk to that service or to this server and test the same codes.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace hr::server {

enum class ErrorKind {
    InvalidParams,
    AccountNotFound,
    AccountBanned,
    InvalidTitleId,
    BodyTooLarge,
    InvalidRequest,
    NotAuthenticated,
    NotAuthorized,
    InvalidSessionTicket,
    InternalServerError,
    ServiceUnavailable,
    InvalidEmailOrPassword,
    InvalidContentType,
    KeyLengthExceeded,
    DataLengthExceeded,
    TooManyKeys,
    InvalidKongregateToken,
    TotalDataSizeExceeded,
    StatisticNotFound,
    StatisticNameConflict,
    APIClientRequestRateLimitExceeded,
    AuthTokenExpired,
    NotFound,
    // Requests the HTTP layer refuses before they reach an operation.
    UrlTooLong,
    HeadersTooLarge,
    MethodNotImplemented,
};

struct ErrorInfo {
    const char* name;
    int code;
    int httpStatus;
};

const ErrorInfo& errorInfo(ErrorKind kind);

// Field name -> what is wrong with it, as the protocol's "errorDetails".
using ErrorDetails = std::map<std::string, std::vector<std::string>>;

// Thrown by request handling and turned into the error envelope at the edge.
class ApiError : public std::runtime_error {
  public:
    ApiError(ErrorKind kind, std::string message, ErrorDetails details = {})
        : std::runtime_error(std::move(message)), kind_(kind), details_(std::move(details)) {}

    ErrorKind kind() const { return kind_; }
    const ErrorDetails& details() const { return details_; }

  private:
    ErrorKind kind_;
    ErrorDetails details_;
};

}  // namespace hr::server
