#pragma once
// The video-ad offer (UIManager::videoAdPanel): the reward drawn, with its picture in four
// places, the offer to watch a short video for it (or, with the skip-ads perk, the reward at
// once), and the milestones of watched videos, each worth 10 % hero damage for good.

#include <array>
#include <string>

#include "platform/scene/Component.h"

namespace hr {

class UIManager;
class UiButton;
class UiElement;
class UiHandlers;
class UiImage;
class UiSlider;
class UiText;

class VideoAdPanel : public Component {
  public:
    static inline VideoAdPanel* Instance = nullptr;
    // The pictures of the rewards.
    static constexpr const char* dmgSprite = "attack";
    static constexpr const char* goldSprite = "gold";
    static constexpr const char* bpSprite = "blueprint";
    static constexpr const char* gemSprite = "diamond";
    static constexpr const char* speedSprite = "speed";
    // One milestone every this many watched videos.
    static constexpr int adsPerMilestone = 5;

    UiButton* videoAdExitButton = nullptr;
    UiButton* videoAdWatchButton = nullptr;
    UiButton* videoAdCollectButton = nullptr;
    UiText* videoAdDesc = nullptr;
    UiText* videoAdRewardText = nullptr;
    std::array<UiImage*, 4> videoAdIcons{};  // videoAdIcon1 ... videoAdIcon4
    UiElement* adMilestoneNo = nullptr;
    UiText* adMilestoneNoProgressText = nullptr;
    UiSlider* adMilestoneNoSlider = nullptr;
    UiElement* adMilestoneYes = nullptr;
    UiText* videoAdTotalBonusText = nullptr;

    VideoAdPanel() { Instance = this; }
    ~VideoAdPanel() override;

    // Binds `screen` (videoad.json) and registers its buttons; hands the panel to `ui`.
    void bindScreen(UiElement& screen, UiHandlers& handlers, UIManager& ui);

    // The reward `rewardNum` of `amount` in the picture and the text.
    void showReward(int rewardNum, int amount);
    // Asks for the video: the exit and watch buttons, no collect button yet.
    void showOffer();
    // A video counts as watched (or the perk skips it): one more towards the next milestone, and
    // the collect button. Does nothing unless an offer is waiting for its video.
    void videoWatched();
    // Whether the offer on screen waits for its video.
    bool awaitsVideo() const;

  private:
    void showMilestoneProgress();
    void showTotalBonus();
};

}  // namespace hr
