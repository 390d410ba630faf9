/*
 * Builds the mode bar and the five mode panels from layout files and ties their widgets to
 * UIManager, ModeButtons and the panel components. Click handlers go into the canvas's UiHandlers
 * before the binder that is given the same set. The bar's widgets are shared: ModeButtons and
 * UIManager hold pointers to the same images and texts, and a component in the scene lets go of
 * ModeButtons' set when it is destroyed. Both entry points need UIManager::Instance, and
 * bindModePanels() also needs the panels' scene objects to be there already.
 */
#include "modes/ModeScreens.h"

#include <string>
#include <utility>

#include "core/Content.h"
#include "core/DataManager.h"
#include "modes/BossRushModePanel.h"
#include "modes/BountyPanel.h"
#include "modes/ChallengeMapPanel.h"
#include "modes/EpicBossPanel.h"
#include "modes/OrcHordePanel.h"
#include "platform/Show.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElementLink.h"
#include "platform/ui/UiLoader.h"
#include "platform/ui/UiWidgets.h"
#include "ui/ModeButtons.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

// The mode buttons point into this scene's screens: they are let go with the scene, unless a
// newer scene has bound them meanwhile.
class ModeButtonsOwner : public Component {
  public:
    // Serves as the mark of this scene's binding. A newer scene puts its own text into
    // ModeButtons, the pointers then differ, and onDestroy() leaves the newer binding alone.
    UiText* boundText = nullptr;
    void onDestroy() override {
        if (ModeButtons::instance().bossRush.text == boundText) ModeButtons::instance() = ModeButtons{};
    }
};

UiElement& addScreen(UiCanvas& canvas, const char* layoutFile) {
    return canvas.addScreen(loadUiLayoutFile(contentDir() / "ui" / layoutFile));
}

// Without a DataManager the tutorial counts as unfinished, so the buttons that ask stay without
// effect.
bool tutorialFinished() {
    return DataManager::Instance && DataManager::Instance->onTutNum >= DataManager::tutorialFinished;
}

// The panels a close button may name, by the name of their screen.
GameObject* modePanelNamed(const std::string& name) {
    // The panel pointers are read from UIManager at each call, so a replaced panel is found too. A
    // name outside the list gives null.
    UIManager& ui = *UIManager::Instance;
    // The first entry spells out std::pair because it fixes the element type of the list; the
    // braced entries after it are converted to that type.
    for (auto [panelName, object] : {std::pair{"bossRushPanel", ui.bossRushPanel},
                                     {"orcHordePanel", ui.orcHordePanel},
                                     {"challengeMapPanel", ui.challengeMapPanel},
                                     {"epicBossPanel", ui.epicBossPanel},
                                     {"bountyPanel", ui.bountyPanel}})
        if (name == panelName) return object;
    return nullptr;
}

// The lambdas capture nothing and look up UIManager::Instance at the click, so they hold no
// pointer to the manager that existed when they were added.
void addButtonHandlers(UiHandlers& handlers) {
    handlers.add("clickedBountyButton",
                 [](const std::string&) { UIManager::Instance->clickedBountyButton(); });
    handlers.add("clickedTournamentButton", [](const std::string&) {
        UIManager& ui = *UIManager::Instance;
        // The tutorial check for the tournament and the epic boss sits in these handlers;
        // clickedOpenOrcHordePanel() makes its own.
        if (ui.tournPanel && tutorialFinished()) ui.clickedOpenButton(ui.tournPanel);
    });
    handlers.add("clickedOpenChallengeMapPanel",
                 [](const std::string&) { UIManager::Instance->clickedOpenChallengeMapPanel(); });
    handlers.add("clickedOpenEpicBossPanel", [](const std::string&) {
        if (tutorialFinished()) show(UIManager::Instance->epicBossPanel, true);
    });
    handlers.add("clickedOpenOrcHordePanel",
                 [](const std::string&) { UIManager::Instance->clickedOpenOrcHordePanel(); });
    handlers.add("clickedOpenBossRushPanel",
                 [](const std::string&) { UIManager::Instance->clickedOpenBossRushPanel(); });
    // One handler serves several close buttons: the layout passes the panel's name as the
    // argument, such as "bountyPanel".
    handlers.add("hideModePanel", [](const std::string& name) { show(modePanelNamed(name), false); });
}

// Widget names are made from the mode: "bounty" looks for "bountyImage", "bountyText" and
// "bountyNoticeDot". `icon` is a reference to UIManager's field, so the manager and the returned
// button hold the same image.
ModeButton bindButton(UiBinder& b, const std::string& mode, UiImage*& icon) {
    icon = b.bind<UiImage>(mode + "Image");
    return ModeButton{{icon}, b.bind<UiText>(mode + "Text"), b.bind<UiElement>(mode + "NoticeDot")};
}

void bindModeButtonsScreen(Scene& scene, UIManager& ui, UiElement& screen, const UiHandlers& handlers) {
    auto* owner = scene.createObject("Mode Buttons")->addComponent<ModeButtonsOwner>();
    ModeButtons& mb = ModeButtons::instance();
    UiBinder b(screen, handlers);
    mb.bounty = bindButton(b, "bounty", ui.bountyImage);
    mb.tournament = bindButton(b, "tournament", ui.tournamentImage);
    mb.challengeMap = bindButton(b, "challengeMap", ui.challengeMapImage);
    mb.epicBoss = bindButton(b, "epicBoss", ui.epicBossImage);
    mb.orcHorde = bindButton(b, "orcHorde", ui.orcHordeImage);
    mb.bossRush = bindButton(b, "bossRush", ui.bossRushImage);
    ui.bossRushImage1 = b.bind<UiImage>("bossRushImage1");
    // Boss rush has a second image. It must be added after bindButton(), whose result replaces the
    // whole button and with it the icon list.
    mb.bossRush.icons.push_back(ui.bossRushImage1);
    // UIManager keeps the same text pointers, so a change such as the one in
    // clickedPlayOrcHordeButton() shows on the bar's own label.
    ui.orcHordeText = mb.orcHorde.text;
    ui.bossRushText = mb.bossRush.text;
    // Recorded before finish(), so the owner already knows its binding should finish() throw.
    owner->boundText = mb.bossRush.text;
    b.finish();
}

// `panel` is the screen of `object`, shown exactly while the object is active.
template <class Panel>
Panel* bindPanel(GameObject* object, UiElement& screen, UiCanvas& canvas, const char* panelName) {
    auto* panel = object->addComponent<Panel>();
    panel->bindScreen(screen, canvas.handlers);
    // The panel's own element is looked up by name inside its screen. A layout without it is
    // refused here, before a null element could be linked to the object.
    UiElement* element = screen.find(panelName);
    if (!element) throw UiLoadError(panelName, {std::string("the layout has no element ") + panelName});
    object->addComponent<UiElementLink>()->link(element);
    return panel;
}

}  // namespace

void bindModeButtons(Scene& scene, UiCanvas& canvas) {
    UIManager& ui = *UIManager::Instance;
    // The handlers come first because the binder of the bar's screen is built from this set.
    addButtonHandlers(canvas.handlers);
    bindModeButtonsScreen(scene, ui, addScreen(canvas, "modebuttons.json"), canvas.handlers);
    // These two calls give boss rush and orc horde their looks and work on the widgets bound just
    // above, so they must come last.
    ui.updateBossRushButton();
    ModeButtons::instance().orcHorde.showReady();
}

void bindModePanels(UiCanvas& canvas) {
    UIManager& ui = *UIManager::Instance;
    // The addScreen() argument is evaluated before bindPanel() runs, so the screens join the
    // canvas in the order of these calls.
    bindPanel<BossRushModePanel>(ui.bossRushPanel, addScreen(canvas, "bossrush.json"), canvas,
                                 "bossRushPanel");
    bindPanel<OrcHordePanel>(ui.orcHordePanel, addScreen(canvas, "orchorde.json"), canvas, "orcHordePanel");
    bindPanel<ChallengeMapPanel>(ui.challengeMapPanel, addScreen(canvas, "challengemap.json"), canvas,
                                 "challengeMapPanel");
    bindPanel<EpicBossPanel>(ui.epicBossPanel, addScreen(canvas, "epicboss.json"), canvas, "epicBossPanel");
    bindPanel<BountyPanel>(ui.bountyPanel, addScreen(canvas, "bounty.json"), canvas, "bountyPanel");
    show(ui.challengeMapStartButton, false);
    show(ui.challengeMapDefeatPanel, false);
}

}  // namespace hr
