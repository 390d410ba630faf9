#pragma once
// The desktop's stand-in for a reward video: the name of what the video pays and a countdown of
// a few seconds. Played to the end it reports the video watched through the host's inbound path,
// exactly as a phone's host does; closed early it reports nothing (a video not watched).

#include <string>

#include "platform/scene/Component.h"

namespace hr {

class UiElement;
class UiHandlers;
class UiImage;
class UiText;

class StandInVideoPanel : public Component {
  public:
    static inline StandInVideoPanel* Instance = nullptr;
    static constexpr float kVideoSeconds = 5;

    UiElement* standInVideoPanel = nullptr;
    UiText* nameText = nullptr;
    UiText* countdownText = nullptr;
    UiImage* progress = nullptr;

    StandInVideoPanel() { Instance = this; }
    ~StandInVideoPanel() override {
        if (Instance == this) Instance = nullptr;
    }

    void bindScreen(UiElement& screen, UiHandlers& handlers);
    // Plays the video the game asked for with `key` ("Reward" + ad type); a video still playing
    // is dropped unwatched.
    void play(const std::string& key);
    // The close button: the video ends unwatched.
    void closeEarly();
    bool isPlaying() const { return !playingKey_.empty(); }
    const std::string& playingKey() const { return playingKey_; }

    // What a video of ad type `adType` pays, as the panel names it.
    static std::string entryName(const std::string& adType);

    // Counts the video down in real time; at its end the host reports it watched.
    void update() override;

  private:
    void refresh();
    void stop();

    std::string playingKey_;
    float secondsLeft_ = 0;
};

}  // namespace hr
