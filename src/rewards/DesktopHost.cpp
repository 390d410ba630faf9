#include "rewards/DesktopHost.h"

#include <string>

#include "platform/Log.h"
#include "rewards/StandInVideoPanel.h"

namespace hr {

void DesktopHost::invoke(std::string_view message) {
    ++messagesReceived;
    const std::string text(message);
    Log::info("host message: " + text);
    if (!message.starts_with("Reward")) return;
    ++videosAsked;
    if (answerAtOnce) {
        // The full message text goes back as the answer, before invoke returns.
        callReceiver(Inbound::GetAndroidMsg, text);
        return;
    }
    if (StandInVideoPanel::Instance)
        StandInVideoPanel::Instance->play(text);
    else
        Log::error("no stand-in video panel to play " + text + ": not watched");
}

}  // namespace hr
