/*
 * Places a banner when it is enabled, then sets its scale and alpha from the time since. Banners
 * on show share one list: enabling picks a row and joins it, disabling or destroying leaves it.
 */
#include "ui/Banners.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Visual.h"

namespace hr {

namespace {
constexpr float kPopSeconds = 0.18f, kPopScale = 1.35f, kFadeSeconds = 0.4f;
// A label's plate is about 1.8 times its font size high.
constexpr float kPlatePerFontPixel = 1.8f, kRowGap = 6.0f;

std::vector<BannerMotion*>& shownBanners() {
    static std::vector<BannerMotion*> shown;
    return shown;
}
}  // namespace

float BannerMotion::rowHeight() const {
    const Visual* look = look_ ? look_ : gameObject->getComponent<Visual>();
    const float plate = (look ? look->labelSize : 34.0f) * kPlatePerFontPixel;
    // Half a popped plate, half a settled one and the gap: font size 34 gives 61.2 * 1.175 + 6,
    // about 77.9.
    return plate * (1 + kPopScale) / 2 + kRowGap;
}

void BannerMotion::onEnable() {
    timer_ = 0;
    takeFreeRow();
    showAt(0);
}

void BannerMotion::onDisable() {
    std::erase(shownBanners(), this);
}

void BannerMotion::onDestroy() {
    std::erase(shownBanners(), this);
}

void BannerMotion::takeFreeRow() {
    // Home is recorded once, so a banner pushed down earlier still starts from its own place next
    // time.
    if (!homeKnown_) {
        home_ = transform().localPosition;
        homeKnown_ = true;
    }
    std::erase(shownBanners(), this);
    Vec3 at = home_;
    const float row = rowHeight();
    // A move down can land on a banner already checked, so the list is gone through again after
    // any move.
    for (bool moved = true; moved;) {
        moved = false;
        for (const BannerMotion* other : shownBanners()) {
            const float y = other->transform().localPosition.y;
            if (std::fabs(y - at.y) < row) {
                at.y = y + row;
                moved = true;
            }
        }
    }
    transform().localPosition = at;
    shownBanners().push_back(this);
}

void BannerMotion::update() {
    timer_ += scene().deltaTime();
    showAt(timer_);
}

void BannerMotion::showAt(float seconds) {
    if (!look_) {
        look_ = gameObject->getComponent<Visual>();
        if (!look_) return;
        // Read before the first fade overwrites it; later showings fade from this value.
        plateAlpha_ = look_->color.a;
    }
    const float pop = seconds < kPopSeconds ? kPopScale - (kPopScale - 1) * (seconds / kPopSeconds) : 1.0f;
    // With a lifetime of 2.5, alpha is 1 until 2.1 s, 0.5 at 2.3 s and 0 from 2.5 s.
    const float fade = std::clamp((lifetime - seconds) / kFadeSeconds, 0.0f, 1.0f);
    transform().localScale = {pop, pop, 1};
    look_->labelColor.a = fade;
    look_->color.a = plateAlpha_ * fade;
}

void BannerCaption::onEnable() {
    if (auto* v = gameObject->getComponent<Visual>())
        v->label = title + (detail && !detail->empty() ? "  " + *detail + detailSuffix : std::string());
}

}  // namespace hr
