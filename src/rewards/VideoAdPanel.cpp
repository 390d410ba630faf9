/*
 * Fills and switches the screen that offers a reward for a watched video. An offer has two states,
 * told apart by whether the collect button is shown: showOffer() makes it wait for the video, and
 * videoWatched() opens the reward for collecting, counts the video and may add a milestone. The
 * caller shows the panel and calls showReward() and showOffer() before a video can count; the
 * payout itself is left to UIManager. The counts live in GameManager, and the milestone texts are
 * worked out from them at each change.
 */
#include "rewards/VideoAdPanel.h"

#include "core/GameManager.h"
#include "platform/Show.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/RewardAmounts.h"
#include "ui/ScreenText.h"
#include "ui/UIManager.h"

namespace hr {

VideoAdPanel::~VideoAdPanel() {
    // A newer panel may already have put itself into Instance; clearing it unconditionally would
    // disconnect that one.
    if (Instance == this) Instance = nullptr;
}

void VideoAdPanel::bindScreen(UiElement& screen, UiHandlers& handlers, UIManager& ui) {
    // The handlers look up UIManager::Instance at the moment of the click instead of keeping `ui`,
    // so an instance must exist whenever these buttons can be pressed.
    handlers.add("clickedWatchAdButton",
                 [](const std::string&) { UIManager::Instance->clickedWatchAdButton(); });
    handlers.add("clickedCollectVideoAdButton",
                 [](const std::string&) { UIManager::Instance->clickedCollectVideoAdButton(); });
    UiBinder b(screen, handlers);
    ui.videoAdPanel = b.bind<UiElement>("videoAdPanel");
    videoAdExitButton = b.bind<UiButton>("videoAdExitButton");
    videoAdWatchButton = b.bind<UiButton>("videoAdWatchButton");
    videoAdCollectButton = b.bind<UiButton>("videoAdCollectButton");
    videoAdDesc = b.bind<UiText>("videoAdDesc");
    videoAdRewardText = b.bind<UiText>("videoAdRewardText");
    for (size_t i = 0; i < videoAdIcons.size(); ++i)
        videoAdIcons[i] = b.bind<UiImage>("videoAdIcon" + std::to_string(i + 1));
    adMilestoneNo = b.bind<UiElement>("adMilestoneNo");
    adMilestoneNoProgressText = b.bind<UiText>("adMilestoneNoProgressText");
    adMilestoneNoSlider = b.bind<UiSlider>("adMilestoneNoSlider");
    adMilestoneYes = b.bind<UiElement>("adMilestoneYes");
    videoAdTotalBonusText = b.bind<UiText>("videoAdTotalBonusText");
    b.finish();
}

void VideoAdPanel::showReward(int rewardNum, int amount) {
    const std::string seconds = std::to_string(amount);
    // Gold is the preset picture because both the double gold and the plain gold case leave it as
    // it is.
    const char* sprite = goldSprite;
    std::string text;
    switch (rewardNum) {
        case videoAdRewards::doubleDamage:
            sprite = dmgSprite;
            text = "两倍伤害\n持续 " + seconds + " 秒";
            break;
        case videoAdRewards::doubleGold:
            text = "两倍金币掉落\n持续 " + seconds + " 秒";
            break;
        case videoAdRewards::gold:
            text = "+" + shortNumber(amount) + " 金币";
            break;
        case videoAdRewards::blueprints:
            sprite = bpSprite;
            text = "+" + std::to_string(amount) + " 蓝图";
            break;
        case videoAdRewards::gems:
            sprite = gemSprite;
            text = "+" + std::to_string(amount) + " 钻石";
            break;
        default:
            sprite = speedSprite;
            text = "两倍游戏速度\n持续 " + seconds + " 秒";
            break;
    }
    for (UiImage* icon : videoAdIcons) icon->sprite = sprite;
    videoAdRewardText->text = text;
}

void VideoAdPanel::showOffer() {
    show(videoAdExitButton, true);
    show(videoAdWatchButton, true);
    show(videoAdCollectButton, false);
    videoAdDesc->text = "观看一个15到30秒的短视频广告来获得这个令人敬畏的奖励？";
    showMilestoneProgress();
    showTotalBonus();
}

bool VideoAdPanel::awaitsVideo() const {
    return UIManager::Instance && shown(UIManager::Instance->videoAdPanel) && !shown(videoAdCollectButton);
}

void VideoAdPanel::videoWatched() {
    GameManager* g = GameManager::Instance;
    // A second confirmation of the same offer ends here, because the first one has already shown
    // the collect button.
    if (!g || !awaitsVideo()) return;
    show(videoAdExitButton, false);
    show(videoAdWatchButton, false);
    show(videoAdCollectButton, true);
    videoAdDesc->text = "享受您的奖励！";
    g->adsWatched += 1;
    // The count is raised before this test: going from 4 to 5 gives a remainder of 0 and a
    // milestone, going from 5 to 6 shows 1 / 5.
    if (g->adsWatched % adsPerMilestone == 0) {
        g->adMilestones += 1;
        show(adMilestoneYes, true);
        show(adMilestoneNo, false);
    } else {
        showMilestoneProgress();
    }
    showTotalBonus();
}

void VideoAdPanel::showMilestoneProgress() {
    const GameManager* g = GameManager::Instance;
    show(adMilestoneNo, true);
    show(adMilestoneYes, false);
    const int progress = g->adsWatched % adsPerMilestone;
    // The 5 in the text is written out, so it has to change together with adsPerMilestone. With 7
    // videos watched the text shows 2 / 5 and the slider stands at 0.4.
    adMilestoneNoProgressText->text = std::to_string(progress) + " / 5 广告";
    adMilestoneNoSlider->setValue(static_cast<float>(progress) / static_cast<float>(adsPerMilestone));
}

void VideoAdPanel::showTotalBonus() {
    // Ten percent per milestone: 3 milestones read as +30%.
    videoAdTotalBonusText->text = "当前总奖金: <color=blue>+" +
                                  formatNumber(GameManager::Instance->adMilestones * 10, NumberForm::N0) +
                                  "% 伤害</color>";
}

}  // namespace hr
