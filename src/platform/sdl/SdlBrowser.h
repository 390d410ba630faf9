#pragma once
// The desktop's own browser, reached through SDL.

namespace hr {

// Makes Browser::openUrl open pages with the system's browser.
void useSystemBrowser();

}  // namespace hr
