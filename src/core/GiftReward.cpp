// The gift claim: the backend's title data names one player, a day and the amounts of a gift;
// that player can claim it once, on that day.

#include "core/GameManager.h"
#include "core/Gold.h"
#include "core/LoginManager.h"
#include "core/TitleDataValues.h"
#include "platform/Log.h"
#include "platform/Numeric.h"
#include "platform/backend/BackendClient.h"
#include "ui/GiftPanel.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

void enableGiftButton(bool enabled) {
    if (GiftPanel::Instance) GiftPanel::Instance->enableButton(enabled);
}

void grantGift(GameManager& g, const GiftAmounts& gift) {
    // Gold goes through addGoldPayout, which holds it at the limit even when the sum wraps:
    // 1,900,000,000 plus 500,000,000 turns negative in 32 bits and becomes 2,000,000,000. The
    // other amounts are added with wrapAdd alone.
    g.resGold = addGoldPayout(g.resGold, gift.gold);
    g.resBps = wrapAdd(g.resBps, gift.bps);
    g.resGems = wrapAdd(g.resGems, gift.gems);
    g.resOrbs = wrapAdd(g.resOrbs, gift.orbs);
    g.resSps = wrapAdd(g.resSps, gift.keys);
    // A gift without double speed leaves both fields as they are, so a speed the player already
    // has is kept.
    if (gift.doubleSpeed) {
        g.iap2xGameSpeed = true;
        g.settings2xSpeed = 2.0f;
    }
}

// `lastClaimDay`: the day of the last gift claimed when the button was pressed.
void onGiftTitleData(GameManager& g, const TitleDataValues& data, DateTime lastClaimDay) {
    const std::string giftFor = data.text("GiftId").value_or("");
    const std::optional<DateTime> giftDay = parseDateTime(data.text("GiftDate").value_or(""));
    const DateTime today = g.currTime.date();
    const LoginManager* login = LoginManager::Instance;
    // The order matters: login and giftDay must be known to hold something before they are read.
    // The last test also refuses a day earlier than the last claim, not just the same day.
    if (!login || giftFor != login->playFabID || !giftDay || giftDay->date() != today ||
        today <= lastClaimDay)
        return;
    GiftAmounts gift;
    gift.gold = data.integer("GiftGold").value_or(0);
    gift.bps = data.integer("GiftBps").value_or(0);
    gift.gems = data.integer("GiftGems").value_or(0);
    gift.orbs = data.integer("GiftOrbs").value_or(0);
    gift.keys = data.integer("GiftKeys").value_or(0);
    gift.doubleSpeed = data.integer("GiftSpeed").value_or(0) == 1;
    // clickedGiftReward parses this text on the next press, so the once-only rule depends on it
    // being written.
    g.lastGiftDate = formatDateTime(today);
    grantGift(g, gift);
    Log::info("gift claimed");
    if (UIManager::Instance) UIManager::Instance->updateResourcePanel();
    if (GiftPanel::Instance) GiftPanel::Instance->showSuccess(gift);
}

}  // namespace

void GameManager::clickedGiftReward() {
    BackendClient* client = BackendClient::Instance;
    if (!LoginManager::Instance || !LoginManager::Instance->isConnectedPlayfab || !client) return;
    enableGiftButton(false);
    // A last date that cannot be parsed counts as no claim yet: the minimum date lets the day test
    // pass.
    const DateTime lastClaimDay = parseDateTime(lastGiftDate).value_or(DateTime::minValue()).date();
    client->GetTitleData(
        {},
        [lastClaimDay](const GetTitleDataResult& result) {
            // The manager is looked up again when the answer arrives, since the one that sent the
            // request may be gone by then. Only the day travels along, by value.
            if (GameManager::Instance)
                onGiftTitleData(*GameManager::Instance, TitleDataValues(result.Data), lastClaimDay);
            enableGiftButton(true);
        },
        [](const BackendError& error) {
            Log::error("failed to get the gift");
            Log::error(error.report());
            enableGiftButton(true);
        });
}

}  // namespace hr
