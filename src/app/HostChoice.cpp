#include "app/HostChoice.h"

#include "platform/Log.h"
#include "rewards/DesktopHost.h"

namespace hr {

std::optional<HostChoice> hostChoiceFromName(std::string_view name) {
    if (name == "desktop") return HostChoice::Desktop;
    if (name == "none") return HostChoice::None;
    return std::nullopt;
}

DesktopHost* installHost(HostChoice choice, bool answerAtOnce) {
    static DesktopHost desktop;
    if (choice == HostChoice::None) {
        HostBridge::install(nullptr);
        // What the game notes when the host application's object cannot be made.
        Log::error("JavaObject异常");
        return nullptr;
    }
    desktop.answerAtOnce = answerAtOnce;
    HostBridge::install(&desktop);
    return &desktop;
}

}  // namespace hr
