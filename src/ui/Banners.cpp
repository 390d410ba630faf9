#include "ui/Banners.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Visual.h"

namespace hr {

namespace {
constexpr float kPopSeconds = 0.18f, kPopScale = 1.35f, kFadeSeconds = 0.4f;
}

void BannerMotion::onEnable() {
    timer_ = 0;
    showAt(0);
}

void BannerMotion::update() {
    timer_ += scene().deltaTime();
    showAt(timer_);
}

void BannerMotion::showAt(float seconds) {
    if (!look_) {
        look_ = gameObject->getComponent<Visual>();
        if (!look_) return;
        plateAlpha_ = look_->color.a;
    }
    const float pop = seconds < kPopSeconds ? kPopScale - (kPopScale - 1) * (seconds / kPopSeconds) : 1.0f;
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
