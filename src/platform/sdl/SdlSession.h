#pragma once
// SDL, SDL_ttf and SDL_image set up for as long as a session lives. Failures throw SdlError
// with SDL's own message.

#include <stdexcept>
#include <string>

namespace hr {

class SdlError : public std::runtime_error {
public:
    // `what` says what was being done; SDL's last error is added.
    explicit SdlError(const std::string& what);
};

class SdlSession {
public:
    enum class Video {
        Display,    // a real window on the desktop
        Offscreen,  // no display at all: scripted runs, tests and benchmarks
    };
    explicit SdlSession(Video video);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

}  // namespace hr
