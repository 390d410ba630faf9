#pragma once
// The host application of the desktop build: it logs every message of the game, and plays a
// stand-in video (StandInVideoPanel) for every reward video asked for. Without a window (the
// headless runs) it reports each video watched at once, so that the auto-player can take them.

#include <string_view>

#include "platform/HostBridge.h"

namespace hr {

class DesktopHost : public HostBridge {
  public:
    // Report every reward video watched as soon as it is asked for, with no panel.
    bool answerAtOnce = false;

    int messagesReceived = 0;
    int videosAsked = 0;

    void invoke(std::string_view message) override;
};

}  // namespace hr
