#pragma once
// One backend call's answer, caught for a test: hand onResult() and onError() to the client,
// poll it, then read what came back.

#include "platform/backend/BackendClient.h"

namespace hr {

template <class Result>
struct Answer {
    bool done = false;
    bool failed = false;
    Result result;
    BackendError error;
    BackendResultCallback<Result> onResult() {
        return [this](const Result& r) {
            result = r;
            done = true;
        };
    }
    BackendErrorCallback onError() {
        return [this](const BackendError& e) {
            error = e;
            failed = done = true;
        };
    }
};

}  // namespace hr
