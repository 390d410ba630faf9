#pragma once
// Requests, results and failures of the backend's client calls. Field names are those of the
// wire protocol (the PlayFab Client API), so a request reads the same here as in its JSON body.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace hr {

// Why a call failed. `Error` is the backend's numeric error code (1074 NotAuthenticated, 1100
// InvalidSessionTicket, 1328 AuthTokenExpired, ...) or one of the client's own codes below.
struct BackendError {
    // The client's own codes, for failures that never got an answer from the backend.
    static constexpr int ConnectionError = 2;  // no backend, or the request did not get through
    static constexpr int JsonParseError = 3;   // an answer that is not the protocol's JSON
    static constexpr int NotAuthenticated = 1074;
    static constexpr int InvalidSessionTicket = 1100;
    static constexpr int AuthTokenExpired = 1328;

    std::string operation;   // "UpdateUserData"
    int HttpCode = 0;        // 0 when no answer came
    std::string HttpStatus;  // "Unauthorized"
    int Error = 0;
    std::string ErrorName;  // "InvalidSessionTicket"
    std::string ErrorMessage;
    std::map<std::string, std::vector<std::string>> ErrorDetails;

    // One line for the log: operation, name, code, HTTP status, message and details.
    std::string report() const;
    // No backend answered, or it answered that it cannot serve now (HTTP 5xx), as against one
    // that refused the call.
    bool unreachable() const { return Error == ConnectionError || HttpCode >= 500; }
};

using BackendErrorCallback = std::function<void(const BackendError&)>;
template <class Result>
using BackendResultCallback = std::function<void(const Result&)>;

// ---- Login ----

struct LoginWithAndroidDeviceIDRequest {
    std::string TitleId;
    std::string AndroidDeviceId;
    bool CreateAccount = true;
};

struct LoginWithKongregateRequest {
    std::string TitleId;
    std::string KongregateId;
    std::string AuthTicket;
    bool CreateAccount = true;
};

struct LoginWithEmailAddressRequest {
    std::string TitleId;
    std::string Email;
    std::string Password;
};

struct LoginResult {
    std::string PlayFabId;
    bool NewlyCreated = false;
    std::string SessionTicket;  // the client keeps it and signs every later call with it
};

// ---- Player ----

struct UpdateUserTitleDisplayNameRequest {
    std::string DisplayName;
};

struct UpdateUserTitleDisplayNameResult {
    std::string DisplayName;
};

enum class UserDataPermission { Private, Public };

struct UpdateUserDataRequest {
    std::map<std::string, std::string> Data;
    UserDataPermission Permission = UserDataPermission::Private;
};

struct UpdateUserDataResult {
    int DataVersion = 0;
};

struct GetUserDataRequest {
    std::string PlayFabId;
    std::vector<std::string> Keys;  // empty: every key
};

struct UserDataRecord {
    std::string Value;
    std::string LastUpdated;
    UserDataPermission Permission = UserDataPermission::Private;
};

struct GetUserDataResult {
    std::map<std::string, UserDataRecord> Data;
    int DataVersion = 0;
};

// ---- Title ----

struct GetTimeRequest {};

struct GetTimeResult {
    DateTime Time;  // the backend's clock, UTC
};

struct GetTitleDataRequest {
    std::vector<std::string> Keys;  // empty: every key
};

struct GetTitleDataResult {
    std::map<std::string, std::string> Data;
};

// ---- Statistics and leaderboards ----

struct StatisticUpdate {
    std::string StatisticName;
    int Value = 0;
};

struct UpdatePlayerStatisticsRequest {
    std::vector<StatisticUpdate> Statistics;
};

struct UpdatePlayerStatisticsResult {};

struct GetLeaderboardRequest {
    std::string StatisticName;
    int StartPosition = 0;
    int MaxResultsCount = 10;
};

struct GetLeaderboardAroundPlayerRequest {
    std::string StatisticName;
    int MaxResultsCount = 10;
};

struct PlayerLeaderboardEntry {
    int Position = 0;  // from 0
    std::string DisplayName;
    std::string PlayFabId;
    int StatValue = 0;
};

struct GetLeaderboardResult {
    std::vector<PlayerLeaderboardEntry> Leaderboard;
    int Version = 0;
};

struct GetLeaderboardAroundPlayerResult {
    std::vector<PlayerLeaderboardEntry> Leaderboard;
    int Version = 0;
};

}  // namespace hr
