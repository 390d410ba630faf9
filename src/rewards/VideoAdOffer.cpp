// The video-ad offer of the main screen: one of six rewards drawn at random, paid for a watched
// video (or at once with the skip-ads perk); every fifth video a lasting damage milestone.

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Gold.h"
#include "platform/Numeric.h"
#include "platform/Random.h"
#include "platform/Show.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiElement.h"
#include "rewards/RewardAmounts.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "rewards/VideoAdPanel.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

constexpr int kTutorialPlacementStep = 3;
// The ad type the offer asks the host for.
constexpr const char* kVideoAdType = "VideoAdReward";

// The boost icons stand in a column: the first at its base height, each one already showing
// pushes the next a row further down. A shop offer button above them lowers the base.
constexpr float kBoostRow = 80;
float boostIconBase(const UIManager& ui) {
    const bool offerAbove = shown(ui.packStarterButton) || shown(ui.packProButton) ||
                            shown(ui.packEpicButton) || shown(ui.iapAdButton);
    return offerAbove ? 200.0f : 120.0f;
}

void placeBoostIcon(UiElement* icon, float x, float y) {
    if (!icon) return;
    icon->position = {x, y};
    icon->setActive(true);
}

}  // namespace

void UIManager::clickedVideoAdButton() {
    GameManager* g = GameManager::Instance;
    if (!g || (DataManager::Instance && DataManager::Instance->onTutNum == kTutorialPlacementStep)) return;
    show(videoAdButton, false);
    show(videoAdPanel, true);
    videoAdTimer = (g->statMoneySpent > 9 || g->iapSkipAds) ? 300.0f : 180.0f;
    videoAdRewardNum =
        Random::range(0, g->iap2xGameSpeed ? videoAdRewards::doubleSpeed : videoAdRewards::count);
    videoAdRewardAmt = videoAdRewardAmount(*g, videoAdRewardNum);
    VideoAdPanel* panel = VideoAdPanel::Instance;
    if (!panel) return;
    panel->showReward(videoAdRewardNum, videoAdRewardAmt);
    panel->showOffer();
    if (g->iapSkipAds) panel->videoWatched();
}

void UIManager::clickedWatchAdButton() {
    // The host plays the video and confirms it; the confirmation of this ad type always runs the
    // same callback, which grants whatever offer is waiting on screen.
    SendMsgAndroidUtil::ClickWatchAdBtn(kVideoAdType, [] {
        if (VideoAdPanel::Instance) VideoAdPanel::Instance->videoWatched();
    });
}

void UIManager::clickedCollectVideoAdButton() {
    GameManager* g = GameManager::Instance;
    if (!g) return;
    show(videoAdPanel, false);
    if (SoundManager::Instance) SoundManager::Instance->playReward();
    const int amount = videoAdRewardAmt;
    switch (videoAdRewardNum) {
        case videoAdRewards::doubleDamage:
            videoAdDmgBoostTimer += static_cast<float>(amount);
            placeBoostIcon(videoAdDmgIcon, -5,
                           boostIconBase(*this) + (shown(videoAdGoldIcon) ? kBoostRow : 0) +
                               (shown(videoAdSpeedIcon) ? kBoostRow : 0));
            break;
        case videoAdRewards::doubleGold:
            videoAdGoldBoostTimer += static_cast<float>(amount);
            placeBoostIcon(videoAdGoldIcon, -5,
                           boostIconBase(*this) + (shown(videoAdDmgIcon) ? kBoostRow : 0) +
                               (shown(videoAdSpeedIcon) ? kBoostRow : 0));
            break;
        case videoAdRewards::gold:
            g->resGold = addGoldPayout(g->resGold, amount);
            g->statGoldEarned = wrapAdd(g->statGoldEarned, amount);
            break;
        case videoAdRewards::blueprints:
            g->resBps = wrapAdd(g->resBps, amount);
            g->statBpsEarned = wrapAdd(g->statBpsEarned, amount);
            break;
        case videoAdRewards::gems:
            g->resGems = wrapAdd(g->resGems, amount);
            g->statGemsEarned = wrapAdd(g->statGemsEarned, amount);
            break;
        default:
            g->iap2xSpeedTemp = wrapAdd(g->iap2xSpeedTemp, amount);
            g->settings2xSpeed = 2;
            placeBoostIcon(videoAdSpeedIcon, 0,
                           boostIconBase(*this) + (shown(videoAdDmgIcon) ? kBoostRow : 0) +
                               (shown(videoAdGoldIcon) ? kBoostRow : 0));
            break;
    }
    updateResourcePanel();
}

}  // namespace hr
