// The auto-player's recurring rewards: it collects the offline gold the moment it shows, opens and
// collects the daily reward, and takes every video-ad offer: at once with the skip-ads perk,
// otherwise by asking the host for the video and collecting once the host confirms it (closing
// the offer when no host answers in time).

#include "app/AutoPlayer.h"
#include "platform/Show.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "rewards/RewardAmounts.h"
#include "ui/UIManager.h"

namespace hr {

bool AutoPlayer::press(const char* elementName) {
    UiCanvas* canvas = gameCanvas();
    UiElement* e = canvas ? canvas->find(elementName) : nullptr;
    if (!e || !e->activeInHierarchy()) return false;
    // A finger reaches only what lies on top: a panel over the button (a defeat) takes the tap.
    const Vec2 point = e->rect().center();
    if (canvas->selectableAt(point) != e) return false;
    // A disabled button takes the tap and does nothing: there is nothing to press.
    if (auto* selectable = dynamic_cast<UiSelectable*>(e); selectable && !selectable->interactable) return false;
    canvas->click(point);
    return true;
}

bool AutoPlayer::collectRewards() {
    UIManager& ui = *UIManager::Instance;

    // The offline gold comes over everything else; it is collected first.
    const int offlineGold = ui.saveOfflineGoldAmt;
    if (press("offGoldNoIapCollectButton") || press("offGoldYesIapCollectButton")) {
        rewardsTaken.offlineGoldCollected += 1;
        rewardsTaken.offlineGold += offlineGold;
        return true;
    }

    if (press("dailyPlayButton")) return press("dailyPlayCollectButton");

    const bool opened = press("videoAdButton");
    if (opened) {
        rewardsTaken.videoOffers += 1;
        videoAskedAt = -1;
    }
    if (!shown(ui.videoAdPanel)) return opened;
    const int reward = ui.videoAdRewardNum;
    if (press("videoAdCollectButton")) {
        rewardsTaken.videoOffersTaken += 1;
        if (reward >= 0 && reward < videoAdRewards::count)
            rewardsTaken.videoRewards[static_cast<size_t>(reward)] += 1;
        videoAskedAt = -1;
        return true;
    }
    if (videoAskedAt < 0) {
        if (!press("videoAdWatchButton")) return opened;
        videoAskedAt = playedSeconds;
        return true;
    }
    // While the host is asked, the game goes on.
    if (playedSeconds - videoAskedAt <= videoWaitSeconds || !press("videoAdExitButton")) return opened;
    rewardsTaken.videoOffersUnanswered += 1;  // no host played it
    videoAskedAt = -1;
    return true;
}

}  // namespace hr
