/*
 * Looks up the result dialog's elements once and stores them in UIManager, through which
 * IapManagerKong switches between the dialog's states after a grant.
 */
#include "rewards/IapResultDialog.h"

#include "platform/ui/UiBinder.h"
#include "ui/UIManager.h"

namespace hr {

void IapResultDialog::bindScreen(UIManager& ui, UiElement& screen, UiHandlers& handlers) {
    UiBinder b(screen, handlers);
    ui.iapBlackBg = b.bind<UiElement>("iapBlackBg");
    ui.iapSuccessful = b.bind<UiElement>("iapSuccessful");
    ui.iapPurchasing = b.bind<UiElement>("iapPurchasing");
    ui.iapFailed = b.bind<UiElement>("iapFailed");
    b.finish();
}

}  // namespace hr
