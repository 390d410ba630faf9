#pragma once
// The main menu: six header tabs (heroes, research, collections, challenges, settings, shop), the
// first five each a page with its own row of sub-tabs, the shop one page. The pages are plain containers: the screens of those
// subjects are loaded on their own and attached to them (content/ui/README.md).

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace hr {

class UiButton;
class UiElement;
class UiHandlers;
class UiImage;
class UiText;

class MainMenu : public Component {
public:
    static inline MainMenu* Instance = nullptr;

    // One row of sub-tabs: a button with its label per tab, and the page each one shows.
    struct TabGroup {
        UiElement* marker = nullptr;
        std::vector<UiButton*> buttons;
        std::vector<UiText*> labels;
        std::vector<UiElement*> pages;
        int selected = 0;
    };

    UiElement* mainMenu = nullptr;
    std::vector<UiButton*> mainMenuButtons;
    std::vector<UiElement*> mainMenuPanels;
    std::vector<std::string> mainMenuIcons;   // each header tab's picture
    std::vector<std::string> mainMenuTitles;  // each header tab's title
    UiImage* mainMenuIcon = nullptr;
    UiText* mainMenuTitle = nullptr;
    UiElement* mainMenuButtonSelectedBg = nullptr;
    TabGroup heroTabs, researchTabs, collectionsTabs, challengesTabs, settingsTabs;

    MainMenu() { Instance = this; }
    ~MainMenu() override {
        if (Instance == this) Instance = nullptr;
    }

    // Binds the menu to its screen and registers its buttons' handlers; problems are thrown as a
    // UiLoadError. The menu starts on its first tab of every row.
    void bindScreen(UiElement& screen, UiHandlers& handlers);

    // The menu's page element named `pageName` (heroUnlockPanel, researchPanel, ...), for the
    // screens that fill it; null when there is none.
    UiElement* page(const std::string& pageName) const;

    void openMainMenu();
    // Opens the menu on the page named `pageName`, its header tab and sub-tab chosen.
    void openOnPage(const std::string& pageName);
    void clickedMenuHeaderButton(UiButton* thisButton);
    void clickedHeroPanelButton(int buttonNum);
    void clickedResearchPanelButton(int buttonNum);
    void clickedCollectionsPanelButton(int buttonNum);
    void clickedChallengesPanelButton(int buttonNum);
    void clickedSettingsPanelButton(int buttonNum);

    // The header tab shown (its index in mainMenuButtons).
    int selectedHeader() const { return selectedHeader_; }

private:
    void showHeader(size_t index);
    static void showTab(TabGroup& group, int buttonNum);
    void refreshShownSettings();

    int selectedHeader_ = 0;
};

}  // namespace hr
