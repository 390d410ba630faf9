#pragma once
// The narrow channel to the application hosting the game (on phones: the app that owns the ads).
// On the desktop there is no host, and messages go nowhere; tests install one to read them.

#include <functional>
#include <string_view>

namespace hr {

class HostBridge {
public:
    using Host = std::function<void(std::string_view message)>;

    static bool hasHost() { return static_cast<bool>(host_); }
    static void setHost(Host host) { host_ = std::move(host); }
    // Hands `message` to the host's "invoke" method; nothing happens without a host.
    static void invoke(std::string_view message) {
        if (host_) host_(message);
    }

private:
    static inline Host host_;
};

}  // namespace hr
