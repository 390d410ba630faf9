#pragma once
// The intro a new player sees once: a 47-second story of the enemies' march and the heroes who
// stand against them, told on a timeline of fades, texts and hero animations, with a skip and a
// sound button. At its end, or on skip, the game scene loads in the background behind a loading
// bar.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace hr {

struct SceneLoad;
class UiButton;
class UiElement;
class UiHandlers;
class UiImage;
class UiSlider;
class UiText;

class IntroSceneManager : public Component {
public:
    static inline IntroSceneManager* Instance = nullptr;
    static constexpr const char* layoutFile = "intro.json";  // in the content's ui folder
    static constexpr float introLength = 47.0f;

    // ---- The screen ----
    UiImage* fadeImage = nullptr;     // the background fader's picture, over everything but the buttons
    UiElement* cameraView = nullptr;  // what the camera shows: the enemy map, later the heroes' map
    UiElement* enemiesMap = nullptr;
    UiElement* heroesMap = nullptr;
    UiElement* doors = nullptr;      // the kingdom's gate, two halves that open
    std::array<UiText*, 4> texts{};  // the story, text 1 to 4 at index 0 to 3
    std::array<UiElement*, 4> textBackings{};
    UiElement* militia = nullptr;
    UiElement* druid = nullptr;
    UiElement* gladiator = nullptr;
    UiElement* skyMage = nullptr;
    UiButton* skipButton = nullptr;
    UiButton* soundButton = nullptr;
    UiElement* loadingPanel = nullptr;
    UiSlider* loadingSlider = nullptr;
    UiText* loadingText = nullptr;
    static constexpr const char* soundOnSprite = "soundOn";
    static constexpr const char* soundOffSprite = "soundOff";

    // ---- The intro music ----
    static constexpr const char* introMusic = "introMusic";
    bool musicPlaying = false;
    float musicVolume = 1.0f;

    // ---- Flags and clocks ----
    float timer = 0;  // seconds since the intro began
    bool soundStatus = true;
    bool loadedScene = false;  // the game scene is loading
    bool skipIntro = false;
    bool showLoadScreen = false;
    // One per step of the timeline: the step has run.
    bool fadeOutBg1 = false, cameraEnemies = false;
    bool showedText1 = false, showedText2 = false, showedText3 = false, showedText4 = false;
    bool hidText1 = false, hidText2 = false, hidText3 = false, hidText4 = false;
    bool openedDoors = false, fadeInBg2 = false, loadedHeroesMap = false, fadeOutBg2 = false,
         cameraHeroes = false;
    bool didMilitia1Anim = false, didDruid1Anim = false, didGladiator1Anim = false, didSkymage1Anim = false;
    bool didGladiator2Anim = false, didMilitia2Anim = false;
    bool fadeInBg3 = false, fadeOutBg3 = false;

    IntroSceneManager() { Instance = this; }
    ~IntroSceneManager() override;

    // Registers the screen's handlers and binds its elements; throws UiLoadError naming what is
    // missing.
    void bindScreen(UiElement& screen, UiHandlers& handlers);

    void awake() override;
    void update() override;
    void onDestroy() override;

    void clickedSkipButton();
    void clickedSoundButton();

    // The animation state `element` plays now ("Fade In", "Talking", ...), empty for none.
    std::string_view stateOf(const UiElement* element) const;

private:
    // An element's animation: how long it has played and where it stood when it began.
    struct Playing {
        UiElement* element;
        std::string state;
        float elapsed;
        Vec2 home;        // its position before any animation moved it
        float fullAlpha;  // how opaque it is once faded in
    };

    void runTimeline();
    void play(UiElement* element, std::string_view state);
    void playOnTextAndBacking(int text, std::string_view state);
    void stepAnimations(float frameTime);
    void startLoadingGameScene();
    void stepLoadingBar();

    std::vector<Playing> playing_;
    std::vector<std::pair<const UiElement*, float>> fullAlphas_;  // faded elements' opacity as authored
    std::shared_ptr<SceneLoad> sceneLoad_;
};

}  // namespace hr
