/*
 * Loads the layouts of the recurring rewards and connects them to the game. The buttons and boost
 * icons go straight into UIManager's fields, while each panel gets a scene object with its own
 * component, which binds its screen itself. Both entry points dereference UIManager::Instance, so
 * the manager must exist before either is called.
 */
#include "rewards/RewardScreens.h"

#include "core/Content.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLoader.h"
#include "rewards/DailyPlayPanel.h"
#include "rewards/OfflineGoldPanel.h"
#include "rewards/VideoAdPanel.h"
#include "ui/UIManager.h"

namespace hr {

namespace {
// The canvas takes over the loaded layout, and callers get a reference to the screen for binding.
UiElement& addScreen(UiCanvas& canvas, const char* layoutFile) {
    return canvas.addScreen(loadUiLayoutFile(contentDir() / "ui" / layoutFile));
}
}  // namespace

void bindRewardButtons(UiCanvas& canvas) {
    UIManager& ui = *UIManager::Instance;
    // The handlers look up UIManager::Instance at each click instead of capturing `ui`, so they
    // hold no reference to one particular manager.
    canvas.handlers.add("clickedDailyPlayButton",
                        [](const std::string&) { UIManager::Instance->clickedDailyPlayButton(); });
    canvas.handlers.add("clickedVideoAdButton",
                        [](const std::string&) { UIManager::Instance->clickedVideoAdButton(); });
    UiBinder b(addScreen(canvas, "rewardbuttons.json"), canvas.handlers);
    ui.dailyPlayButton = b.bind<UiElement>("dailyPlayButton");
    ui.videoAdButton = b.bind<UiElement>("videoAdButton");
    ui.videoAdDmgIcon = b.bind<UiElement>("videoAdDmgIcon");
    ui.videoAdGoldIcon = b.bind<UiElement>("videoAdGoldIcon");
    ui.videoAdSpeedIcon = b.bind<UiElement>("videoAdSpeedIcon");
    b.finish();
}

void bindRewardPanels(Scene& scene, UiCanvas& canvas) {
    UIManager& ui = *UIManager::Instance;
    // The component is created before its screen is bound, since bindScreen stores the widgets in
    // the component's fields.
    scene.createObject("Offline Gold Panel")
        ->addComponent<OfflineGoldPanel>()
        ->bindScreen(addScreen(canvas, "offlinegold.json"), canvas.handlers, ui);
    scene.createObject("Daily Play Panel")
        ->addComponent<DailyPlayPanel>()
        ->bindScreen(addScreen(canvas, "dailyplay.json"), canvas.handlers, ui);
    scene.createObject("Video Ad Panel")
        ->addComponent<VideoAdPanel>()
        ->bindScreen(addScreen(canvas, "videoad.json"), canvas.handlers, ui);
}

}  // namespace hr
