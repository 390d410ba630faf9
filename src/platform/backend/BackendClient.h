#pragma once
// The game's client of its backend: eleven calls of the PlayFab Client API, each sent as
// POST /Client/<Operation> with a JSON body through a pluggable transport.
//
// Every call returns at once. Its result or failure callback runs later, and only ever from
// poll(), which the game calls once per frame on the game thread, whatever thread the transport
// answers on. The client retries nothing: each caller decides what a failure means.
//
// A login result's session ticket is kept and sent as X-Authorization with every other call; a
// call that needs one before any login fails (on the next poll) with NotAuthenticated.

#include <memory>
#include <string>
#include <string_view>

#include "platform/backend/BackendTransport.h"
#include "platform/backend/BackendTypes.h"

namespace hr {

class BackendClient {
public:
    explicit BackendClient(std::unique_ptr<BackendTransport> transport);
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // The client the game uses; the first client created becomes it.
    static BackendClient* Instance;

    void LoginWithAndroidDeviceID(const LoginWithAndroidDeviceIDRequest& request,
                                  BackendResultCallback<LoginResult> onResult, BackendErrorCallback onError);
    void LoginWithKongregate(const LoginWithKongregateRequest& request,
                             BackendResultCallback<LoginResult> onResult, BackendErrorCallback onError);
    void LoginWithEmailAddress(const LoginWithEmailAddressRequest& request,
                               BackendResultCallback<LoginResult> onResult, BackendErrorCallback onError);
    void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                    BackendResultCallback<UpdateUserTitleDisplayNameResult> onResult,
                                    BackendErrorCallback onError);
    void UpdateUserData(const UpdateUserDataRequest& request,
                        BackendResultCallback<UpdateUserDataResult> onResult, BackendErrorCallback onError);
    void GetUserData(const GetUserDataRequest& request, BackendResultCallback<GetUserDataResult> onResult,
                     BackendErrorCallback onError);
    void GetTime(const GetTimeRequest& request, BackendResultCallback<GetTimeResult> onResult,
                 BackendErrorCallback onError);
    void GetTitleData(const GetTitleDataRequest& request, BackendResultCallback<GetTitleDataResult> onResult,
                      BackendErrorCallback onError);
    void UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request,
                                BackendResultCallback<UpdatePlayerStatisticsResult> onResult,
                                BackendErrorCallback onError);
    void GetLeaderboard(const GetLeaderboardRequest& request,
                        BackendResultCallback<GetLeaderboardResult> onResult, BackendErrorCallback onError);
    void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                    BackendResultCallback<GetLeaderboardAroundPlayerResult> onResult,
                                    BackendErrorCallback onError);

    // Runs the callbacks of every call answered so far. Calls made from inside a callback are
    // answered at a later poll.
    void poll();

    bool isLoggedIn() const { return !sessionTicket_.empty(); }
    const std::string& sessionTicket() const { return sessionTicket_; }
    void forgetSession() { sessionTicket_.clear(); }

    // Calls sent whose callbacks have not run yet.
    int callsInFlight() const { return callsInFlight_; }

private:
    struct Inbox;
    using Completion = std::function<void(const BackendHttpAnswer&)>;

    template <class Result>
    void post(std::string_view operation, std::string body, bool authenticated,
              BackendResultCallback<Result> onResult, BackendErrorCallback onError);
    template <class Result>
    Completion complete(std::string_view operation, BackendResultCallback<Result> onResult,
                        BackendErrorCallback onError);

    std::unique_ptr<BackendTransport> transport_;
    std::shared_ptr<Inbox> inbox_;  // shared with the transport's pending answers
    std::string sessionTicket_;
    int callsInFlight_ = 0;
};

}  // namespace hr
