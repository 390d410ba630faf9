#include "app/GameScenes.h"

#include "app/OnlineSetup.h"

#include <memory>

#include "core/Content.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/IntroSceneManager.h"
#include "core/LoginManager.h"
#include "core/StartSceneManager.h"
#include "platform/Log.h"
#include "platform/backend/BackendClient.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLoader.h"
#include "ui/CameraController.h"
#include "ui/DataFolderNotice.h"
#include "ui/LanguageChoice.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

// The data folder's lock, the device store and the backend (client, and the game's own server
// when no other is named), for as long as the game runs: made with the start scene, kept through
// every scene change. The client's answers are delivered once per frame; the store writes what it
// still holds when it goes. When another game holds the data folder there is neither store nor
// backend: this game touches nothing in the folder.
class GameServices : public Component {
public:
    static inline GameServices* Instance = nullptr;

    explicit GameServices(const GameStartOptions& options) {
        Instance = this;
        const std::filesystem::path folder =
            options.dataDir.empty() ? PreferencesStore::defaultFolder() : options.dataDir;
        lock = std::make_unique<DataFolderLock>(folder);
        if (lock->state() == DataFolderLock::State::HeldByAnother) {
            Log::error(lock->problem() + ": this game leaves the folder alone and quits");
            setUpLanguage(options.language);  // the stored choice is in the other game's store
            return;
        }
        if (lock->state() == DataFolderLock::State::Unavailable) Log::error(lock->problem());
        store = std::make_unique<PreferencesStore>(folder);
        if (!store->openProblem().empty()) Log::error(store->openProblem());
        setUpLanguage(options.language);
        online = std::make_unique<OnlineSetup>(OnlineOptions{folder, options.backendUrl, options.offline});
    }
    ~GameServices() override {
        if (Instance == this) Instance = nullptr;
    }

    bool folderHeldElsewhere() const { return !store; }
    void update() override {
        if (online) online->client().poll();
    }

    std::unique_ptr<DataFolderLock> lock;  // first made, last gone
    std::unique_ptr<PreferencesStore> store;
    std::unique_ptr<OnlineSetup> online;
};

std::filesystem::path layoutPath(const char* file) {
    return contentDir() / "ui" / file;
}

// Above every scene's screens, from the start scene on.
void buildDataFolderNotice(Scene& scene) {
    GameObject* screen = scene.createObject("Data Folder Notice");
    auto* canvas = screen->addComponent<UiCanvas>();
    canvas->sortOrder = DataFolderNotice::sortOrder;
    auto* notice = screen->addComponent<DataFolderNotice>();
    notice->bindScreen(canvas->addScreen(loadUiLayoutFile(layoutPath(DataFolderNotice::layoutFile))),
                       canvas->handlers);
    SceneManager::Instance->dontDestroyOnLoad(screen);
}

void buildStartScene(Scene& scene, const GameStartOptions& options) {
    if (!GameServices::Instance) {
        GameObject* services = scene.createObject("Game Services");
        services->addComponent<GameServices>(options);
        SceneManager::Instance->dontDestroyOnLoad(services);
    }
    if (!DataFolderNotice::Instance) buildDataFolderNotice(scene);
    if (GameServices::Instance->folderHeldElsewhere()) {
        // Only the start screen under the notice: no login, no save.
        DataFolderNotice::Instance->showFolderHeldElsewhere(GameServices::Instance->lock->folder());
    } else {
        scene.createObject("Login Manager")->addComponent<LoginManager>()->settings =
            GameServices::Instance->online->loginSettings();
        scene.createObject("Data Manager")->addComponent<DataManager>();
    }

    GameObject* screen = scene.createObject("Start Screen");
    auto* canvas = screen->addComponent<UiCanvas>();
    auto* start = screen->addComponent<StartSceneManager>();
    start->bindScreen(canvas->addScreen(loadUiLayoutFile(layoutPath(StartSceneManager::layoutFile))),
                      canvas->handlers);
}

void buildIntroScene(Scene& scene) {
    GameObject* screen = scene.createObject("Intro");
    auto* canvas = screen->addComponent<UiCanvas>();
    auto* intro = screen->addComponent<IntroSceneManager>();
    intro->bindScreen(canvas->addScreen(loadUiLayoutFile(layoutPath(IntroSceneManager::layoutFile))),
                      canvas->handlers);
}

// The scene loader applies the save at the scene's first frame.
void buildPlayedGameScene(Scene& scene) {
    buildGameScene(scene);
    UIManager::Instance->mainCamera->addComponent<CameraHandler>();
}

}  // namespace

void registerGameScenes(SceneManager& scenes, const GameStartOptions& options) {
    scenes.registerScene(kStartScene, [options](Scene& scene) { buildStartScene(scene, options); });
    scenes.registerScene("IntroScene", buildIntroScene);
    scenes.registerScene("GameScene", buildPlayedGameScene);
}

void quitGame() {
    if (GameManager::Instance) GameManager::Instance->onApplicationQuit();
    if (PreferencesStore::Instance) PreferencesStore::Instance->flush();
    // The last save may still be on its way to the backend: let it arrive before the server stops.
    if (GameServices::Instance && GameServices::Instance->online) GameServices::Instance->online->finish();
}

}  // namespace hr
