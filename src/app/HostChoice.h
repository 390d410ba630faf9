#pragma once
// Which host application the game talks to, chosen at start with --host: the desktop's own
// (default), which plays stand-in reward videos, or none at all, as on a phone whose host
// application is missing: then no message is sent and no reward video ever starts.

#include <optional>
#include <string_view>

namespace hr {

class DesktopHost;

enum class HostChoice { Desktop, None };

// "desktop" or "none"; nothing else.
std::optional<HostChoice> hostChoiceFromName(std::string_view name);

// Installs the chosen host for the rest of the run and returns the desktop host (null for none).
// `answerAtOnce`: every reward video counts as watched as soon as it is asked for (runs without a
// window, where nobody could watch one).
DesktopHost* installHost(HostChoice choice, bool answerAtOnce);

}  // namespace hr
