#pragma once
// Sound output. The game names the clip and its volume; whatever plays sound (the window's mixer,
// or nothing in a headless run) is installed as the output. Tests install one to hear what played.

#include <functional>
#include <string_view>

namespace hr {

class Audio {
public:
    using Output = std::function<void(std::string_view clip, float volume)>;

    static void setOutput(Output output) { output_ = std::move(output); }
    static void playOnce(std::string_view clip, float volume) {
        if (output_) output_(clip, volume);
    }

private:
    static inline Output output_;
};

}  // namespace hr
