#pragma once
// The narrow channel to the application hosting the game (on phones: the app that owns the ads).
// Outbound, the game hands the host short text messages through its one method, invoke. Inbound,
// the host answers by calling one of two receiver methods with a text; the game installs the
// receiver. One host is installed at start (or none); tests install their own.

#include <functional>
#include <string>
#include <string_view>

namespace hr {

class HostBridge {
  public:
    // The receiver's two methods a host may call.
    enum class Inbound { GetAndroidMsg, CustomReward };
    using Receiver = std::function<void(Inbound method, const std::string& message)>;

    virtual ~HostBridge() = default;

    // Receives one message of the game. Called on the game's frame thread.
    virtual void invoke(std::string_view message) = 0;

    // The installed host, or null when the game runs without one.
    static HostBridge* installed() { return host_; }
    // Installs `host` (not owned; null: none). The caller keeps it alive while installed.
    static void install(HostBridge* host) { host_ = host; }

    // The game's receiver of the host's calls; an empty one drops them.
    static void setReceiver(Receiver receiver) { receiver_ = std::move(receiver); }
    // What a host calls to answer the game, on the frame thread. Without a receiver the call is
    // logged and dropped.
    static void callReceiver(Inbound method, const std::string& message);

  private:
    static inline HostBridge* host_ = nullptr;
    static inline Receiver receiver_;
};

}  // namespace hr
