/*
 * Runs the main menu's two levels of navigation: header tabs choose a panel, and five of the
 * panels have a TabGroup of sub-tabs that choose a page. bindScreen must come first, since it
 * fills the parallel lists that showHeader and showTab index. Taps and openOnPage end in those two
 * methods, which switch pages on and off and move the selection marks. After a change that may
 * bring the settings into view, refreshShownSettings updates them. Opening the menu can also
 * advance the tutorial.
 */
#include "ui/MainMenu.h"

#include <charconv>

#include "core/DataManager.h"
#include "platform/Show.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/SettingsPanel.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

struct TabNames {
    const char* button;
    const char* label;
    const char* page;
};

// Buttons, labels and pages are appended together, so one index means the same tab in all three
// lists. They are never cleared here; binding a group twice would double its tabs.
void bindGroup(UiBinder& b, MainMenu::TabGroup& group, const char* marker,
               std::initializer_list<TabNames> tabs) {
    group.marker = b.bind<UiElement>(marker);
    for (const TabNames& t : tabs) {
        group.buttons.push_back(b.bind<UiButton>(t.button));
        group.labels.push_back(b.bind<UiText>(t.label));
        group.pages.push_back(b.bind<UiElement>(t.page));
    }
}

// Without a DataManager the tutorial counts as finished, so it cannot hold the menu back.
int tutorialStep() {
    return DataManager::Instance ? DataManager::Instance->onTutNum : DataManager::tutorialFinished;
}

}  // namespace

void MainMenu::bindScreen(UiElement& screen, UiHandlers& handlers) {
    // The handlers capture this, so the menu has to outlive them. The button list is searched at
    // the time of the tap, which is why registering before the list is bound works.
    handlers.add("clickedMenuHeaderButton", [this](const std::string& name) {
        for (UiButton* b : mainMenuButtons)
            if (b->name == name) clickedMenuHeaderButton(b);
    });
    handlers.add("clickedHeroPanelButton", [this](const std::string& n) { clickedHeroPanelButton(intArgument(n)); });
    handlers.add("clickedResearchPanelButton",
                 [this](const std::string& n) { clickedResearchPanelButton(intArgument(n)); });
    handlers.add("clickedCollectionsPanelButton",
                 [this](const std::string& n) { clickedCollectionsPanelButton(intArgument(n)); });
    handlers.add("clickedChallengesPanelButton",
                 [this](const std::string& n) { clickedChallengesPanelButton(intArgument(n)); });
    handlers.add("clickedSettingsPanelButton",
                 [this](const std::string& n) { clickedSettingsPanelButton(intArgument(n)); });

    UiBinder b(screen, handlers);
    mainMenu = b.bind<UiElement>("mainMenu");
    mainMenuButtons = b.bindChildren<UiButton>("mainMenuButtonList");
    mainMenuPanels = b.bindChildren<UiElement>("mainMenuPages");
    mainMenuIcon = b.bind<UiImage>("mainMenuIcon");
    mainMenuTitle = b.bind<UiText>("mainMenuTitle");
    mainMenuButtonSelectedBg = b.bind<UiElement>("mainMenuButtonSelectedBg");
    bindGroup(b, heroTabs, "heroButtonSelectBg",
              {{"heroButtonUnlock", "heroButtonUnlockText", "heroUnlockPanel"},
               {"heroButtonView", "heroButtonViewText", "heroViewPanel"}});
    bindGroup(b, researchTabs, "researchSelectBg",
              {{"researchButton", "researchButtonText", "researchPanel"},
               {"runestonesButton", "runestonesButtonText", "runestonesPanel"},
               {"treeButton", "treeButtonText", "treePanel"}});
    bindGroup(b, collectionsTabs, "collectionsSelectBg",
              {{"artifactsButton", "artifactsButtonText", "artifactsPanel"},
               {"cardsButton", "cardsButtonText", "cardsPanel"}});
    bindGroup(b, challengesTabs, "challengesButtonSelectBg",
              {{"achievementsButton", "achievementsButtonText", "achievementsPanel"},
               {"missionsButton", "missionsButtonText", "missionsPanel"}});
    bindGroup(b, settingsTabs, "settingsButtonSelectBg",
              {{"settingsButton", "settingsButtonText", "settingsPanel"},
               {"faqButton", "faqButtonText", "faqPanel"},
               {"changeLogButton", "changeLogButtonText", "changeLogPanel"}});
    // Each header tab's picture and title are those of its button.
    for (UiButton* button : mainMenuButtons) {
        auto* icon = dynamic_cast<UiImage*>(button->find(button->name + "Icon"));
        auto* title = dynamic_cast<UiText*>(button->find(button->name + "Text"));
        // A missing picture or title still adds an empty string, which keeps both lists in step
        // with mainMenuButtons.
        mainMenuIcons.push_back(icon ? icon->sprite : std::string());
        mainMenuTitles.push_back(title ? title->text : std::string());
    }
    b.finish();

    for (TabGroup* g : {&heroTabs, &researchTabs, &collectionsTabs, &challengesTabs, &settingsTabs})
        showTab(*g, 0);
    // Needs the icon and title lists collected above, because showHeader reads them at the chosen
    // index.
    showHeader(0);
}

// Searches the sub-tab pages first, then the direct children of each header panel, and returns
// null when no name matches.
UiElement* MainMenu::page(const std::string& pageName) const {
    for (const TabGroup* g : {&heroTabs, &researchTabs, &collectionsTabs, &challengesTabs, &settingsTabs})
        for (UiElement* p : g->pages)
            if (p->name == pageName) return p;
    // A header tab without sub-tabs (the shop) holds its one page directly.
    for (UiElement* panel : mainMenuPanels)
        for (const auto& child : panel->children())
            if (child->name == pageName) return child.get();
    return nullptr;
}

void MainMenu::openMainMenu() {
    DataManager* data = DataManager::Instance;
    // At tutorial step 3 the request to open is dropped before anything is shown or reported.
    if (tutorialStep() == 3) return;
    show(mainMenu, true);
    if (data && data->onTutNum == 1) {
        // The tutorial's first unlock waits on the heroes' first page.
        showHeader(0);
        showTab(heroTabs, 0);
        // The step moves from 1 to 2 before doTutorial is called, so it runs with the new step,
        // and opening the menu again does not repeat this branch.
        data->onTutNum = 2;
        if (UIManager::Instance) UIManager::Instance->doTutorial();
    }
    // Comes after the menu and its tabs are set, since the refresh depends on what is active by
    // then.
    refreshShownSettings();
    SendMsgAndroidUtil::ClickSelectBtn("openMainMenu");
}

void MainMenu::openOnPage(const std::string& pageName) {
    // A group's place here is also its header index, so this order must match the first five
    // header buttons and panels. For example, "runestonesPanel" is tab 1 of group 1, giving
    // showHeader(1) and showTab(researchTabs, 1).
    TabGroup* groups[] = {&heroTabs, &researchTabs, &collectionsTabs, &challengesTabs, &settingsTabs};
    for (size_t header = 0; header < std::size(groups); ++header)
        for (size_t tab = 0; tab < groups[header]->pages.size(); ++tab)
            if (groups[header]->pages[tab]->name == pageName) {
                showHeader(header);
                showTab(*groups[header], static_cast<int>(tab));
            }
    // A name found in no group leaves header and tabs as they were, and the menu opens on those.
    show(mainMenu, true);
    refreshShownSettings();
}

void MainMenu::clickedMenuHeaderButton(UiButton* thisButton) {
    for (size_t i = 0; i < mainMenuButtons.size(); ++i)
        if (mainMenuButtons[i] == thisButton) showHeader(i);
    refreshShownSettings();
    if (thisButton) SendMsgAndroidUtil::ClickSelectBtn(thisButton->name);
}

// Activates the panel at index and turns the others off, so an index past the last panel would
// leave none showing.
void MainMenu::showHeader(size_t index) {
    for (size_t i = 0; i < mainMenuPanels.size(); ++i) {
        const bool chosen = i == index;
        mainMenuPanels[i]->setActive(chosen);
        // A panel without a button of its own can still be shown, but icon, title and selection
        // background then keep their last state, as there is no entry to read for it.
        if (!chosen || i >= mainMenuButtons.size()) continue;
        selectedHeader_ = static_cast<int>(i);
        mainMenuIcon->sprite = mainMenuIcons[i];
        mainMenuTitle->text = mainMenuTitles[i];
        mainMenuButtonSelectedBg->setScreenPosition(mainMenuButtons[i]->rect().center());
    }
}

// buttonNum must be a valid page index: any other number turns every page of the group off while
// selected and the marker stay on the previous tab.
void MainMenu::showTab(TabGroup& group, int buttonNum) {
    for (size_t i = 0; i < group.pages.size(); ++i) {
        const bool chosen = static_cast<int>(i) == buttonNum;
        group.pages[i]->setActive(chosen);
        group.labels[i]->color = chosen ? UIManager::colorGreen : UIManager::colorWhite;
        if (chosen) {
            group.selected = buttonNum;
            // The marker sits at the chosen button's position, shifted by 2 on the second axis.
            group.marker->position = group.buttons[i]->position + Vec2{0, 2};
        }
    }
}

void MainMenu::clickedHeroPanelButton(int buttonNum) {
    showTab(heroTabs, buttonNum);
    // Only tab 1, the hero view, is reported; the other panels' handlers report every tap.
    if (buttonNum == 1) SendMsgAndroidUtil::ClickSelectBtn("HeroPanelButton");
}

void MainMenu::clickedResearchPanelButton(int buttonNum) {
    showTab(researchTabs, buttonNum);
    SendMsgAndroidUtil::ClickSelectBtn("ResearchPanelButton");
}

void MainMenu::clickedCollectionsPanelButton(int buttonNum) {
    showTab(collectionsTabs, buttonNum);
    SendMsgAndroidUtil::ClickSelectBtn("CollectionsPanelButton");
}

void MainMenu::clickedChallengesPanelButton(int buttonNum) {
    showTab(challengesTabs, buttonNum);
    SendMsgAndroidUtil::ClickSelectBtn("ChallengesPanelButton");
}

void MainMenu::clickedSettingsPanelButton(int buttonNum) {
    showTab(settingsTabs, buttonNum);
    // Must follow showTab, because the refresh does nothing unless the settings page is already
    // active.
    refreshShownSettings();
    SendMsgAndroidUtil::ClickSelectBtn("SettingsPanelButton" + std::to_string(buttonNum));
}

// The settings screen shows the settings as they are each time it comes into view.
void MainMenu::refreshShownSettings() {
    // activeInHierarchy also covers the parents, so a settings page that is chosen in its group
    // but sits under a hidden header panel is not refreshed.
    if (SettingsPanel::Instance && mainMenu && mainMenu->activeSelf() && settingsTabs.pages[0]->activeInHierarchy())
        SettingsPanel::Instance->updatePanel();
}

}  // namespace hr
