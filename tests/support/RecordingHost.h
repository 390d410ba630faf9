#pragma once
// A stand-in host application for tests: installed while alive, it keeps every message the game
// sends, and answers the game through the same inbound path a real host uses.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HostBridge.h"

namespace hr::testsupport {

class RecordingHost : public HostBridge {
  public:
    RecordingHost() { install(this); }
    ~RecordingHost() override {
        if (installed() == this) install(nullptr);
    }
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    void invoke(std::string_view message) override {
        messages.emplace_back(message);
        if (onMessage) onMessage(message);
    }
    // The host reports the video `key` watched.
    static void watched(const std::string& key) { callReceiver(Inbound::GetAndroidMsg, key); }
    static void customReward(const std::string& text) { callReceiver(Inbound::CustomReward, text); }

    std::vector<std::string> messages;
    std::function<void(std::string_view)> onMessage;
};

}  // namespace hr::testsupport
