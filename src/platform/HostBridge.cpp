/*
 * Passes a host's answer on to the receiver, or logs its text when none is set.
 */
#include "platform/HostBridge.h"

#include "platform/Log.h"

namespace hr {

void HostBridge::callReceiver(Inbound method, const std::string& message) {
    if (!receiver_) {
        Log::error("host answer with no receiver in the game: " + message);
        return;
    }
    receiver_(method, message);
}

}  // namespace hr
