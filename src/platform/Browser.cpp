#include "platform/Browser.h"

#include "platform/Log.h"

namespace hr {

bool Browser::openUrl(std::string_view url) {
    // Only web pages: an address that is a file or a program must never reach the system's opener.
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        Log::error("not a web page address: " + std::string(url));
        return false;
    }
    if (!opener_) {
        Log::info("no browser to open " + std::string(url));
        return false;
    }
    if (opener_(url)) return true;
    Log::error("the browser could not open " + std::string(url));
    return false;
}

}  // namespace hr
