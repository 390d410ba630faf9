#pragma once
// The game's wish to end, as the back key expresses it when there is nothing left to close. The
// window ends its loop before the next frame; headless runs ignore it, tests read and clear it.

namespace hr {

class Application {
public:
    static void quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void clearQuitRequest() { quitRequested_ = false; }

private:
    static inline bool quitRequested_ = false;
};

}  // namespace hr
