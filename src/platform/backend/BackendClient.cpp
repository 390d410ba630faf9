/*
 * Sends the game's backend calls through a transport and hands their answers back as typed results
 * or errors. A call serializes its request and goes through post; the answer waits in a locked
 * inbox until poll runs it, so callbacks run inside poll, on its caller's thread. A successful
 * login stores the session ticket that the other calls need, so a login must have been delivered
 * before they are made. The ticket itself has no lock, so calls and polling belong on one thread.
 */
#include "platform/backend/BackendClient.h"

#include <mutex>
#include <vector>

#include "platform/backend/BackendMessages.h"

namespace hr {

// The first client built while this is null takes the slot; a further client leaves it alone.
BackendClient* BackendClient::Instance = nullptr;

// Answers waiting for the next poll. Transports may answer on any thread, and may answer after
// the client is gone; the inbox outlives the client for as long as an answer can still come.
struct BackendClient::Inbox {
    std::mutex mutex;
    std::vector<std::function<void()>> ready;

    // May be called from a transport's thread; the lock covers only the append.
    void put(std::function<void()> delivery) {
        std::lock_guard lock(mutex);
        ready.push_back(std::move(delivery));
    }
    // Swaps the list out under the lock, so the deliveries run unlocked. A callback can then start
    // a call that puts its own answer here without deadlocking.
    std::vector<std::function<void()>> takeAll() {
        std::lock_guard lock(mutex);
        return std::exchange(ready, {});
    }
};

// A null transport is replaced by the offline one, so post and poll use transport_ without a
// check. The inbox is shared because the send callbacks keep their own reference to it.
BackendClient::BackendClient(std::unique_ptr<BackendTransport> transport)
    : transport_(transport ? std::move(transport) : std::make_unique<OfflineTransport>()),
      inbox_(std::make_shared<Inbox>()) {
    if (!Instance) Instance = this;
}

BackendClient::~BackendClient() {
    // Only the client that holds the slot clears it, so destroying another one leaves the current
    // instance in place.
    if (Instance == this) Instance = nullptr;
}

// Builds the function that turns a raw answer into a typed one. It calls either onResult or
// onError, not both, and either may be empty. It holds nothing of the client itself, so it can be
// kept by a transport.
template <class Result>
BackendClient::Completion BackendClient::complete(std::string_view operation,
                                                  BackendResultCallback<Result> onResult,
                                                  BackendErrorCallback onError) {
    // The operation name is copied into a string because the view may be gone by the time the
    // answer arrives.
    return [operation = std::string(operation), onResult = std::move(onResult),
            onError = std::move(onError)](const BackendHttpAnswer& answer) {
        backend::Envelope envelope = backend::openAnswer(operation, answer);
        Result result;
        if (envelope.success) {
            std::string problem;
            // An answer that reports success but whose data does not fit Result is turned into a
            // JsonParseError, so the caller hears of it through onError.
            if (backend::readResult(envelope.data, result, &problem)) {
                if (onResult) onResult(result);
                return;
            }
            envelope.error.Error = BackendError::JsonParseError;
            envelope.error.ErrorName = "JsonParseError";
            envelope.error.ErrorMessage = problem;
        }
        if (onError) onError(envelope.error);
    };
}

// Both ways out of this function lead to the inbox, and poll takes one off the counter per
// delivery. The count therefore returns to zero only if the transport answers each request once,
// failures included.
template <class Result>
void BackendClient::post(std::string_view operation, std::string body, bool authenticated,
                         BackendResultCallback<Result> onResult, BackendErrorCallback onError) {
    ++callsInFlight_;
    if (authenticated && sessionTicket_.empty()) {
        BackendError error;
        error.operation = std::string(operation);
        error.Error = BackendError::NotAuthenticated;
        error.ErrorName = "NotAuthenticated";
        error.ErrorMessage = "must be logged in to call this method";
        // Queued rather than called directly, so the caller never sees its error callback run
        // before its own call has returned. Nothing is sent.
        inbox_->put([error, onError = std::move(onError)] {
            if (onError) onError(error);
        });
        return;
    }

    BackendHttpRequest request;
    request.path = "/Client/" + std::string(operation);
    request.headers.emplace_back("Content-Type", "application/json");
    // The ticket is copied into the request, so a later login does not affect calls already sent.
    if (authenticated) request.headers.emplace_back("X-Authorization", sessionTicket_);
    request.body = std::move(body);
    // Captures the inbox and not the client: an answer that arrives after the client's end lands
    // in an inbox nobody polls and is dropped with it.
    transport_->send(std::move(request), [inbox = inbox_,
                                          completion = complete<Result>(operation, std::move(onResult),
                                                                        std::move(onError))](
                                             BackendHttpAnswer answer) mutable {
        // Moves the completion out, which is why the lambda is mutable and good for a single
        // answer.
        inbox->put([completion = std::move(completion), answer = std::move(answer)] { completion(answer); });
    });
}

void BackendClient::poll() {
    // Runs before the inbox is emptied, so answers the transport gives during its own poll are
    // delivered in this same call.
    transport_->poll();
    // Works on the batch taken here; anything put in while the callbacks run, such as a
    // NotAuthenticated error, waits for the next poll.
    for (auto& delivery : inbox_->takeAll()) {
        // Counted down before the callback, which thus sees the number of calls without its own.
        --callsInFlight_;
        delivery();
    }
}

// ---- The calls ----

namespace {

// A login result's ticket signs every later call; the caller's own callback then runs.
BackendResultCallback<LoginResult> keepingTicket(std::string& ticket,
                                                 BackendResultCallback<LoginResult> onResult) {
    // Refers to the client's own ticket string. That holds because deliveries run only from that
    // client's poll, while it still exists.
    return [&ticket, onResult = std::move(onResult)](const LoginResult& result) {
        // Stored before the caller's callback runs, so that callback can already make calls that
        // need the ticket. A later login replaces it.
        ticket = result.SessionTicket;
        if (onResult) onResult(result);
    };
}

}  // namespace

void BackendClient::LoginWithAndroidDeviceID(const LoginWithAndroidDeviceIDRequest& request,
                                             BackendResultCallback<LoginResult> onResult,
                                             BackendErrorCallback onError) {
    // The false marks a call that needs no ticket; with true, a first login would be refused for
    // lack of the very ticket it fetches. The request is serialized here, so the caller need not
    // keep it.
    post<LoginResult>("LoginWithAndroidDeviceID", backend::toBody(request), false,
                      keepingTicket(sessionTicket_, std::move(onResult)), std::move(onError));
}

void BackendClient::LoginWithKongregate(const LoginWithKongregateRequest& request,
                                        BackendResultCallback<LoginResult> onResult,
                                        BackendErrorCallback onError) {
    post<LoginResult>("LoginWithKongregate", backend::toBody(request), false,
                      keepingTicket(sessionTicket_, std::move(onResult)), std::move(onError));
}

void BackendClient::LoginWithEmailAddress(const LoginWithEmailAddressRequest& request,
                                          BackendResultCallback<LoginResult> onResult,
                                          BackendErrorCallback onError) {
    post<LoginResult>("LoginWithEmailAddress", backend::toBody(request), false,
                      keepingTicket(sessionTicket_, std::move(onResult)), std::move(onError));
}

void BackendClient::UpdateUserTitleDisplayName(
    const UpdateUserTitleDisplayNameRequest& request,
    BackendResultCallback<UpdateUserTitleDisplayNameResult> onResult, BackendErrorCallback onError) {
    // The true makes the call depend on a ticket: before a login has been delivered it ends in
    // NotAuthenticated at the next poll.
    post<UpdateUserTitleDisplayNameResult>("UpdateUserTitleDisplayName", backend::toBody(request), true,
                                           std::move(onResult), std::move(onError));
}

void BackendClient::UpdateUserData(const UpdateUserDataRequest& request,
                                   BackendResultCallback<UpdateUserDataResult> onResult,
                                   BackendErrorCallback onError) {
    post<UpdateUserDataResult>("UpdateUserData", backend::toBody(request), true, std::move(onResult),
                               std::move(onError));
}

void BackendClient::GetUserData(const GetUserDataRequest& request,
                                BackendResultCallback<GetUserDataResult> onResult,
                                BackendErrorCallback onError) {
    post<GetUserDataResult>("GetUserData", backend::toBody(request), true, std::move(onResult),
                            std::move(onError));
}

void BackendClient::GetTime(const GetTimeRequest& request, BackendResultCallback<GetTimeResult> onResult,
                            BackendErrorCallback onError) {
    // Even the time needs a login first, so it cannot serve as a check of the connection before
    // one.
    post<GetTimeResult>("GetTime", backend::toBody(request), true, std::move(onResult), std::move(onError));
}

void BackendClient::GetTitleData(const GetTitleDataRequest& request,
                                 BackendResultCallback<GetTitleDataResult> onResult,
                                 BackendErrorCallback onError) {
    // Title data is also held back until a login, so anything read from it has to be loaded after
    // that.
    post<GetTitleDataResult>("GetTitleData", backend::toBody(request), true, std::move(onResult),
                             std::move(onError));
}

void BackendClient::UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request,
                                           BackendResultCallback<UpdatePlayerStatisticsResult> onResult,
                                           BackendErrorCallback onError) {
    post<UpdatePlayerStatisticsResult>("UpdatePlayerStatistics", backend::toBody(request), true,
                                       std::move(onResult), std::move(onError));
}

void BackendClient::GetLeaderboard(const GetLeaderboardRequest& request,
                                   BackendResultCallback<GetLeaderboardResult> onResult,
                                   BackendErrorCallback onError) {
    post<GetLeaderboardResult>("GetLeaderboard", backend::toBody(request), true, std::move(onResult),
                               std::move(onError));
}

void BackendClient::GetLeaderboardAroundPlayer(
    const GetLeaderboardAroundPlayerRequest& request,
    BackendResultCallback<GetLeaderboardAroundPlayerResult> onResult, BackendErrorCallback onError) {
    // The operation string becomes the last part of the request path, here
    // "/Client/GetLeaderboardAroundPlayer", and also names the call in errors, so it must match
    // the backend's spelling.
    post<GetLeaderboardAroundPlayerResult>("GetLeaderboardAroundPlayer", backend::toBody(request), true,
                                           std::move(onResult), std::move(onError));
}

}  // namespace hr
