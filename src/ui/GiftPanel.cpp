/*
 * Connects the gift button to GameManager's claim and shows the amounts a gift brought. bindScreen
 * has to run before the other methods, as it fills the widget pointers they use; the amounts come
 * in from the caller and are not kept here.
 */
#include "ui/GiftPanel.h"

#include "core/GameManager.h"
#include "platform/Show.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

// "+{0} 金币" and the like, hidden when the gift brings none of it.
void showAmount(UiText* line, const char* unit, int amount) {
    // A zero amount hides the line, so a line left over from an earlier gift does not stay on
    // view.
    show(line, amount != 0);
    if (line) line->text = "+" + formatNumber(amount, NumberForm::N0) + " " + unit;
}

}  // namespace

void GiftPanel::bindScreen(UiElement& screen, UiHandlers& handlers) {
    handlers.add("clickedGiftReward", [](const std::string&) {
        if (GameManager::Instance) GameManager::Instance->clickedGiftReward();
    });
    UiBinder b(screen, handlers);
    giftButton = b.bind<UiButton>("giftButton");
    giftSuccessPanel = b.bind<UiElement>("giftSuccessPanel");
    giftGoldText = b.bind<UiText>("giftGoldText");
    giftBpsText = b.bind<UiText>("giftBpsText");
    giftGemsText = b.bind<UiText>("giftGemsText");
    giftOrbsText = b.bind<UiText>("giftOrbsText");
    giftKeysText = b.bind<UiText>("giftKeysText");
    giftSpeedText = b.bind<UiText>("giftSpeedText");
    b.finish();
}

void GiftPanel::enableButton(bool enabled) {
    UIManager::updateButton(giftButton, enabled, enabled ? UIManager::colorWhite : UIManager::colorGreyDark);
}

void GiftPanel::showSuccess(const GiftAmounts& gift) {
    showAmount(giftGoldText, "金币", gift.gold);
    showAmount(giftBpsText, "蓝图", gift.bps);
    showAmount(giftGemsText, "钻石", gift.gems);
    showAmount(giftOrbsText, "魔法球", gift.orbs);
    showAmount(giftKeysText, "技能树钥匙", gift.keys);
    // Double speed has no amount, so its line is only shown or hidden and its text is left alone.
    show(giftSpeedText, gift.doubleSpeed);
    // The panel comes last, when its lines already match this gift.
    show(giftSuccessPanel, true);
}

}  // namespace hr
