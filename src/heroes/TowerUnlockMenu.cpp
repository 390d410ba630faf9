/*
 * Runs the hero pull screen. updatePanel() derives everything on it in one pass: batch sizes go
 * into useMult, prices are multiplied from those, then button states, colours and rarity shares
 * follow, so the order of its loops matters. bindScreen() has to come first; until then
 * updatePanel() returns early. A pull press takes no payment here: it copies the batch size to
 * NewTowersPanel and shows that panel. Trades change the balances in GameManager at once and then
 * refresh.
 */
#include "heroes/TowerUnlockMenu.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "combat/TowerManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "heroes/HeroPulls.h"
#include "heroes/NewTowersPanel.h"
#include "platform/scene/GameObject.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/Tutorial.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

// Turns a zero-based index into a one-based element name: "costText" with index 0 gives
// "costText1".
std::string numbered(const char* name, size_t i) {
    return name + std::to_string(i + 1);
}

std::string shareText(int percent) {
    return "(" + formatNumber(percent, NumberForm::N0) + "%)";
}

}  // namespace

void TowerUnlockMenu::bindScreen(UiElement& screen, UiHandlers& handlers) {
    screen_ = &screen;
    handlers.add("clickedBuyAmtButton",
                 [this](const std::string& a) { clickedBuyAmtButton(intArgument(a)); });
    handlers.add("clickedButtonUnlock",
                 [this](const std::string& a) { clickedButtonUnlock(intArgument(a)); });
    handlers.add("buttonTrade", [this](const std::string& a) { buttonTrade(intArgument(a)); });
    UiBinder b(screen, handlers);
    buyAmtSelBg = b.bind<UiImage>("buyAmtSelBg");
    for (size_t i = 0; i < buyAmtBut.size(); ++i) buyAmtBut[i] = b.bind<UiButton>(numbered("buyAmtBut", i));
    tradeButton1 = b.bind<UiButton>("tradeButton1");
    tradeButton2 = b.bind<UiButton>("tradeButton2");
    for (size_t i = 0; i < tradeText.size(); ++i) tradeText[i] = b.bind<UiText>(numbered("tradeText", i));
    for (size_t i = 0; i < buttonUnlock.size(); ++i) {
        buttonUnlock[i] = b.bind<UiButton>(numbered("buttonUnlock", i));
        buyText[i] = b.bind<UiText>(numbered("buyText", i));
        // Button 1 gets no cover, so coverButton[0] stays null and updatePanel() tests each cover
        // before using it.
        if (i > 0) coverButton[i] = b.bind<UiElement>(numbered("coverButton", i));
        for (size_t k = 0; k < 3; ++k)
            rareClass[k][i] =
                b.bind<UiText>("rare" + std::to_string(k + 1) + "Class" + std::to_string(i + 1));
    }
    for (size_t i = 0; i < costText.size(); ++i) costText[i] = b.bind<UiText>(numbered("costText", i));
    b.finish();
    // Selects x1 and so runs the first full refresh. It has to follow the binding, because the
    // refresh writes to nearly every widget bound above.
    clickedBuyAmtButton(0);
}

void TowerUnlockMenu::updatePanel() {
    if (!tradeButton1) return;
    const GameManager& g = *GameManager::Instance;

    // The limits match what buttonTrade() takes: more than 4 means the 5 gems are there, more than
    // 7 means the 8 blueprints are. A gain is smaller than the price of the way back (5 gems bring
    // 7 blueprints, 8 blueprints bring 4 gems), so trading to and fro loses resources.
    const bool gemsForBps = g.resGems > 4, bpsForGems = g.resBps > 7;
    tradeButton1->interactable = gemsForBps;
    tradeText[0]->color = gemsForBps ? UIManager::colorWhite : UIManager::colorGreyDark;
    tradeText[1]->color = gemsForBps ? UIManager::colorGreen : UIManager::colorGreyDark;
    tradeButton2->interactable = bpsForGems;
    tradeText[2]->color = bpsForGems ? UIManager::colorWhite : UIManager::colorGreyDark;
    tradeText[3]->color = bpsForGems ? UIManager::colorGreen : UIManager::colorGreyDark;

    for (int button = 1; button <= kPullButtons; ++button) {
        const size_t i = static_cast<size_t>(button - 1);
        // Worked out per button, since the largest affordable batch depends on each button's own
        // price. A buyAmtNum outside 0 to 3 leaves the batch at 1.
        int batch = 1;
        if (buyAmtNum == 1) batch = 5;
        if (buyAmtNum == 2) batch = 25;
        if (buyAmtNum == 3) batch = affordableCount(g, button);
        useMult[i] = batch;
        buyText[i]->text = "购买 x" + std::to_string(batch);
    }
    // Reads useMult, so it may only be called after the loop above. A pull priced at 3 gems would
    // show 15 for a batch of 5. Button 6 is priced twice because it charges both resources.
    const auto price = [&](int button, bool gems) {
        const PullButton& b = pullButton(button);
        return (gems ? b.gems : b.blueprints) * useMult[static_cast<size_t>(button - 1)];
    };
    cost1 = price(1, false);
    cost2 = price(2, false);
    cost3 = price(3, true);
    cost4 = price(4, false);
    cost5 = price(5, true);
    cost6_1 = price(6, false);
    cost6_2 = price(6, true);
    // Same order as costText: indices 0 to 4 belong to buttons 1 to 5, indices 5 and 6 to button
    // 6.
    const int costs[7] = {cost1, cost2, cost3, cost4, cost5, cost6_1, cost6_2};
    for (size_t i = 0; i < costText.size(); ++i) costText[i]->text = std::to_string(costs[i]);

    for (int button = 1; button <= kPullButtons; ++button) {
        const size_t i = static_cast<size_t>(button - 1);
        const bool open = pullButtonOpen(g, button);
        buttonUnlock[i]->setActive(open);
        if (coverButton[i]) coverButton[i]->setActive(!open);
        // A tutorial pull is free only as a single pull; in a larger batch the same button must be
        // payable like the others. Only the label changes to free, while the cost fields keep the
        // normal price.
        const bool tutorial = isTutorialPull(button) && useMult[i] == 1;
        const bool affordable = tutorial || canPay(g, button, useMult[i]);
        buttonUnlock[i]->interactable = affordable;
        if (tutorial) costText[i]->text = "免费";
        const Color color = affordable ? UIManager::colorGreen : UIManager::colorGreyDark;
        costText[i]->color = color;
        if (button == 6) costText[6]->color = color;
    }

    const int top = topShare(g);
    int middle = middleShare(g);
    // Trims the middle share so the three add up to 100. With top 40 and middle 70, middle becomes
    // 60 and bottom 0; with 10 and 30 nothing is trimmed and bottom is 60.
    if (top + middle > 100) middle = 100 - top;
    const int bottom = std::max(0, 100 - top - middle);
    const int shares[3] = {bottom, middle, top};
    for (size_t k = 0; k < 3; ++k)
        for (UiText* t : rareClass[k]) t->text = shareText(shares[k]);
}

void TowerUnlockMenu::update() {
    // Refreshes on appearing, not every frame, so code that changes the balances while the screen
    // is up has to call updatePanel() itself, as buttonTrade() does.
    if (watch_.justShown(screen_)) updatePanel();
}

void TowerUnlockMenu::clickedBuyAmtButton(int num) {
    // Stored before the refresh, which reads it to size the batches. A number outside 0 to 3 still
    // refreshes, but the selection marker and label colours stay as they were.
    buyAmtNum = num;
    updatePanel();
    if (num < 0 || num > 3 || !buyAmtSelBg) return;
    UiButton* chosen = buyAmtBut[static_cast<size_t>(num)];
    buyAmtSelBg->position = chosen->position;
    for (UiButton* button : buyAmtBut)
        if (auto* label = dynamic_cast<UiText*>(button->child(0)))
            label->color = button == chosen ? UIManager::colorGreen : UIManager::colorWhite;
}

void TowerUnlockMenu::clickedButtonUnlock(int buttonNum) {
    if (DataManager::Instance && DataManager::Instance->onTutNum == 2 && Tutorial::Instance)
        Tutorial::Instance->closeUnlockOverlay();
    NewTowersPanel* panel = NewTowersPanel::Instance;
    if (!panel) return;
    panel->buttonNum = buttonNum;
    // Hands over the batch from the last refresh, the one the player saw on the button. A number
    // outside 1 to 6 gives 0 heroes. Both fields are set before show().
    panel->numHeroes =
        buttonNum >= 1 && buttonNum <= kPullButtons ? useMult[static_cast<size_t>(buttonNum - 1)] : 0;
    panel->show();
    SendMsgAndroidUtil::ClickSelectBtn("ButtonUnlock");
}

void TowerUnlockMenu::buttonTrade(int buttonNum) {
    GameManager& g = *GameManager::Instance;
    if (buttonNum == 0) {
        g.resGems -= 5;
        g.resBps += 7;
    } else {
        g.resBps -= 8;
        g.resGems += 4;
    }
    // Refreshing right after the trade greys out a trade button whose price is no longer covered.
    updatePanel();
    if (UIManager::Instance) UIManager::Instance->updateResourcePanel();
}

}  // namespace hr
