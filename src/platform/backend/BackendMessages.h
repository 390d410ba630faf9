#pragma once
// The JSON of the backend protocol: request bodies out, the `data` of answers in, and the
// failure envelope. Answers come from outside the game, so reading never assumes a shape: a
// value of the wrong type is reported, a missing optional value takes its default.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/backend/BackendTransport.h"
#include "platform/backend/BackendTypes.h"

namespace hr::backend {

std::string toBody(const LoginWithAndroidDeviceIDRequest& request);
std::string toBody(const LoginWithKongregateRequest& request);
std::string toBody(const LoginWithEmailAddressRequest& request);
std::string toBody(const UpdateUserTitleDisplayNameRequest& request);
std::string toBody(const UpdateUserDataRequest& request);
std::string toBody(const GetUserDataRequest& request);
std::string toBody(const GetTimeRequest& request);
std::string toBody(const GetTitleDataRequest& request);
std::string toBody(const UpdatePlayerStatisticsRequest& request);
std::string toBody(const GetLeaderboardRequest& request);
std::string toBody(const GetLeaderboardAroundPlayerRequest& request);

// Each returns false with the reason in `problem` when `data` does not have the result's shape.
bool readResult(const nlohmann::json& data, LoginResult& out, std::string* problem);
bool readResult(const nlohmann::json& data, UpdateUserTitleDisplayNameResult& out, std::string* problem);
bool readResult(const nlohmann::json& data, UpdateUserDataResult& out, std::string* problem);
bool readResult(const nlohmann::json& data, GetUserDataResult& out, std::string* problem);
bool readResult(const nlohmann::json& data, GetTimeResult& out, std::string* problem);
bool readResult(const nlohmann::json& data, GetTitleDataResult& out, std::string* problem);
bool readResult(const nlohmann::json& data, UpdatePlayerStatisticsResult& out, std::string* problem);
bool readResult(const nlohmann::json& data, GetLeaderboardResult& out, std::string* problem);
bool readResult(const nlohmann::json& data, GetLeaderboardAroundPlayerResult& out, std::string* problem);

// An answer split into its outcome: the `data` object of a success, or the failure.
struct Envelope {
    bool success = false;
    nlohmann::json data;  // an object when success
    BackendError error;   // when not success
};
Envelope openAnswer(std::string_view operation, const BackendHttpAnswer& answer);

}  // namespace hr::backend
