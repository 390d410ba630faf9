#pragma once
// How the screen's banners (boss warnings, a new highest wave, milestones) come and go: they pop
// in a little larger and settle, and fade out at the end of their time. Their timers and hiding
// are the banners' own components; this only shapes the look and the place. Banners shown at
// the same time stand one under another: each takes its own place when that is free, else the
// first free row below the banners already shown.

#include <string>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace hr {

class Visual;

class BannerMotion : public Component {
  public:
    float lifetime = 2.5f;  // as long as the banner shows

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

    // From the middle of one banner to the next: room for a popping banner beside a settled one.
    float rowHeight() const;

  private:
    void showAt(float seconds);
    void takeFreeRow();
    Visual* look_ = nullptr;
    Vec3 home_{};
    bool homeKnown_ = false;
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
