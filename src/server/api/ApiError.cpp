/*
 * Maps each ErrorKind to its wire name, numeric code and HTTP status through one constant table,
 * which errorReply reads to fill the envelope.
 */
#include "server/api/ApiError.h"

namespace hr::server {

const ErrorInfo& errorInfo(ErrorKind kind) {
    // Rows stand in ErrorKind's declaration order, so a new kind needs its row at the same
    // position or later kinds answer with a neighbour's error. UrlTooLong, 23 counting from 0,
    // gives InvalidRequest, 1071, 414; the last three rows differ only in status.
    static const ErrorInfo table[] = {
        {"InvalidParams", 1000, 400},
        {"AccountNotFound", 1001, 400},
        {"AccountBanned", 1002, 403},
        {"InvalidTitleId", 1004, 400},
        {"BodyTooLarge", 1068, 413},
        {"InvalidRequest", 1071, 400},
        {"NotAuthenticated", 1074, 401},
        {"NotAuthorized", 1089, 401},
        {"InvalidSessionTicket", 1100, 401},
        {"InternalServerError", 1110, 500},
        {"ServiceUnavailable", 1123, 503},
        {"InvalidEmailOrPassword", 1142, 400},
        {"InvalidContentType", 1144, 400},
        {"KeyLengthExceeded", 1145, 400},
        {"DataLengthExceeded", 1146, 400},
        {"TooManyKeys", 1147, 400},
        {"InvalidKongregateToken", 1176, 400},
        {"TotalDataSizeExceeded", 1186, 400},
        {"StatisticNotFound", 1195, 400},
        {"StatisticNameConflict", 1196, 400},
        {"APIClientRequestRateLimitExceeded", 1199, 429},
        {"AuthTokenExpired", 1328, 401},
        {"NotFound", 1071, 404},
        {"InvalidRequest", 1071, 414},
        {"InvalidRequest", 1071, 431},
        {"InvalidRequest", 1071, 501},
    };
    // The index is unchecked, so kind must be a declared enumerator.
    return table[static_cast<int>(kind)];
}

}  // namespace hr::server
