/*
 * Answers inside send itself with httpStatus left at 0, which openAnswer turns into
 * ConnectionError.
 */
#include "platform/backend/BackendTransport.h"

namespace hr {

void OfflineTransport::send(BackendHttpRequest, AnswerHandler onAnswer) {
    BackendHttpAnswer answer;
    answer.transportError = reason;
    onAnswer(std::move(answer));
}

}  // namespace hr
