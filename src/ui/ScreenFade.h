#pragma once
// A full-screen picture that fades in while it is shown (the white fade of a prestige or a
// continue, over the seconds before the run resets), in real frame time.

#include "platform/scene/Component.h"

namespace hr {

class UiImage;

class ScreenFade : public Component {
  public:
    UiImage* image = nullptr;
    float fadeSeconds = 4.0f;

    void onEnable() override;
    void update() override;

  private:
    void showAlpha();
    float timer_ = 0;
};

}  // namespace hr
