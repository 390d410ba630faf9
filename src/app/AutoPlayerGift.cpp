// The auto-player asks for the day's gift once a server day, as a player looking in each day
// would: the success panel, when a gift came, is closed at the next decision.

#include "app/AutoPlayer.h"
#include "core/GameManager.h"
#include "core/LoginManager.h"
#include "platform/Show.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "ui/GiftPanel.h"

namespace hr {

void AutoPlayer::claimGift() {
    GiftPanel* gift = GiftPanel::Instance;
    const GameManager* g = GameManager::Instance;
    if (!gift || !g || !gift->giftButton) return;
    if (shown(gift->giftSuccessPanel)) show(gift->giftSuccessPanel, false);
    const bool connected = LoginManager::Instance && LoginManager::Instance->isConnectedPlayfab;
    const DateTime today = g->currTime.date();
    if (!connected || today == DateTime::minValue() || today == lastGiftDay ||
        !gift->giftButton->interactable)
        return;
    UiCanvas* canvas = gameCanvas();
    if (!canvas || !gift->giftButton->activeInHierarchy()) return;
    canvas->click(gift->giftButton->rect().center());
    lastGiftDay = today;
    ++giftTaps;
}

}  // namespace hr
