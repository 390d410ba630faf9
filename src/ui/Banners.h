#pragma once
// How the screen's banners (boss warnings, a new highest wave, milestones) come and go: they pop
// in a little larger and settle, and fade out at the end of their time. Their timers and hiding
// are the banners' own components; this only shapes the look.

#include <string>

#include "platform/scene/Component.h"

namespace hr {

class Visual;

class BannerMotion : public Component {
  public:
    float lifetime = 2.5f;  // as long as the banner shows

    void onEnable() override;
    void update() override;

  private:
    void showAt(float seconds);
    Visual* look_ = nullptr;
    float plateAlpha_ = -1;
    float timer_ = 0;
};

// A banner whose words end with a text another part of the game writes before showing it
// (the blueprints a new highest wave pays).
class BannerCaption : public Component {
  public:
    std::string title;
    const std::string* detail = nullptr;
    std::string detailSuffix;

    void onEnable() override;
};

}  // namespace hr
