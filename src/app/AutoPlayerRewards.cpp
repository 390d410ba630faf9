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
    UiCanvas* canvas = scene().findComponent<UiCanvas>();
    UiElement* e = canvas ? canvas->find(elementName) : nullptr;
    if (!e || !e->activeInHierarchy()) return false;
    canvas->click(e->rect().center());
    return true;
}

void AutoPlayer::collectRewards() {
    UIManager& ui = *UIManager::Instance;

    // The offline gold comes over everything else; it is collected first.
    const int offlineGold = ui.saveOfflineGoldAmt;
    if (press("offGoldNoIapCollectButton") || press("offGoldYesIapCollectButton")) {
        rewardsTaken.offlineGoldCollected += 1;
        rewardsTaken.offlineGold += offlineGold;
        return;
    }

    if (press("dailyPlayButton")) {
        press("dailyPlayCollectButton");
        return;
    }

    if (press("videoAdButton")) {
        rewardsTaken.videoOffers += 1;
        videoAskedAt = -1;
    }
    if (!shown(ui.videoAdPanel)) return;
    const int reward = ui.videoAdRewardNum;
    if (press("videoAdCollectButton")) {
        rewardsTaken.videoOffersTaken += 1;
        if (reward >= 0 && reward < videoAdRewards::count)
            rewardsTaken.videoRewards[static_cast<size_t>(reward)] += 1;
        videoAskedAt = -1;
    } else if (videoAskedAt < 0) {
        if (press("videoAdWatchButton")) videoAskedAt = playedSeconds;
    } else if (playedSeconds - videoAskedAt > videoWaitSeconds) {
        press("videoAdExitButton");  // no host played it
        rewardsTaken.videoOffersUnanswered += 1;
        videoAskedAt = -1;
    }
}

}  // namespace hr
