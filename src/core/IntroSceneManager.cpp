/*
 * Plays the intro as a table of timed steps and then hands over to the game scene. Each frame,
 * update() advances the clock and runs the steps that have come due; these mostly call play(),
 * which records a named state for an element, and stepAnimations() turns the recorded states into
 * positions and opacities. The last step and the skip button both end in startLoadingGameScene(),
 * after which the clock stands still while the animations and the loading bar keep moving.
 * bindScreen() has to run before the first update, since it stores the authored opacities that
 * fades need and hides the texts.
 */
#include "core/IntroSceneManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Show.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiHandlers.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/SendMsgAndroidUtil.h"

namespace hr {

namespace {

constexpr float kFadeSeconds = 1.0f;
constexpr float kDoorsOpenSeconds = 2.5f;
constexpr float kDoorTravel = 340.0f;  // canvas pixels each half of the gate moves aside
constexpr float kCameraPanSeconds = 20.0f;
constexpr float kCameraTravel = 80.0f;
constexpr float kLoadReady = 0.9f;  // a background load holds here until it may activate
constexpr float kPi = std::numbers::pi_v<float>;

// The colour that carries an element's opacity, or null for a kind that has none.
Color* colorOf(UiElement* e) {
    if (auto* text = dynamic_cast<UiText*>(e)) return &text->color;
    if (auto* image = dynamic_cast<UiImage*>(e)) return &image->color;
    if (auto* panel = dynamic_cast<UiPanel*>(e)) return &panel->color;
    return nullptr;
}

void setAlpha(UiElement* e, float alpha) {
    if (Color* c = colorOf(e)) c->a = alpha;
}


// 0 to 1 over `seconds`, then held at 1.
float progress(float elapsed, float seconds) {
    return std::min(1.0f, elapsed / seconds);
}

// A bump that rises and falls once over `seconds`.
float bump(float elapsed, float seconds) {
    // Half a sine wave: 0 at the start, 1 at half time, and back to about 0, where it stays
    // because progress() holds at 1. An "Attack" of 0.5 seconds therefore reaches its full 40
    // pixels at 0.25 seconds.
    return std::sin(kPi * progress(elapsed, seconds));
}

}  // namespace

IntroSceneManager::~IntroSceneManager() {
    // A manager created later has already put itself in Instance, and that one must not be
    // cleared.
    if (Instance == this) Instance = nullptr;
}

void IntroSceneManager::bindScreen(UiElement& screen, UiHandlers& handlers) {
    // Both handlers capture this object, so they must not be called once it is destroyed.
    handlers.add("clickedSkipButton", [this](const std::string&) { clickedSkipButton(); });
    handlers.add("clickedSoundButton", [this](const std::string&) { clickedSoundButton(); });
    UiBinder binder(screen, handlers);
    fadeImage = binder.bind<UiImage>("fadeImage");
    cameraView = binder.bind<UiElement>("cameraView");
    enemiesMap = binder.bind<UiElement>("enemiesMap");
    heroesMap = binder.bind<UiElement>("heroesMap");
    doors = binder.bind<UiElement>("doors");
    for (size_t i = 0; i < texts.size(); ++i) {
        texts[i] = binder.bind<UiText>("text" + std::to_string(i + 1));
        textBackings[i] = binder.bind<UiElement>("textBacking" + std::to_string(i + 1));
    }
    militia = binder.bind<UiElement>("militia");
    druid = binder.bind<UiElement>("druid");
    gladiator = binder.bind<UiElement>("gladiator");
    skyMage = binder.bind<UiElement>("skyMage");
    skipButton = binder.bind<UiButton>("skipButton");
    soundButton = binder.bind<UiButton>("soundButton");
    loadingPanel = binder.bind<UiElement>("loadingPanel");
    loadingSlider = binder.bind<UiSlider>("loadingSlider");
    loadingText = binder.bind<UiText>("loadingText");
    binder.finish();
    // play() starts the two halves by child index for "Intro Doors", so the count is settled here
    // at load time.
    if (doors->children().size() != 2)
        throw UiLoadError("intro", {"doors: must hold the gate's two halves, left then right"});

    // The story starts unseen: each text and its backing fade in to the opacity they are authored with.
    for (size_t i = 0; i < texts.size(); ++i)
        for (UiElement* e : {static_cast<UiElement*>(texts[i]), textBackings[i]})
            if (Color* c = colorOf(e)) {
                // The opacity has to be saved before it is set to 0, or every later fade in would
                // end at 0. Elements whose kind has no colour are not listed.
                fullAlphas_.emplace_back(e, c->a);
                c->a = 0;
            }
    soundButton->sprite = soundOnSprite;
}

void IntroSceneManager::awake() {
    SendMsgAndroidUtil::LoadScene("IntroScene");
}

void IntroSceneManager::update() {
    const float frameTime = scene().deltaTime();
    // Both the last step and a skip stop the clock here. Animations below go on, so one that is
    // still running finishes.
    if (!skipIntro && !loadedScene) {
        timer += frameTime;
        runTimeline();
    }
    stepAnimations(frameTime);
    if (sceneLoad_) stepLoadingBar();
}

void IntroSceneManager::runTimeline() {
    struct Step {
        float time;
        bool IntroSceneManager::*done;
        void (*run)(IntroSceneManager&);
    };
    using I = IntroSceneManager;
    // Rows run from top to bottom within a frame, so rows with equal times depend on their order:
    // at 24 the maps are swapped before the cover fades out. A slow frame that takes the clock
    // from 20.5 to 24.2 runs the row for 21 and the three for 24 in one pass.
    static constexpr Step kTimeline[] = {
        {0, &I::fadeOutBg1, [](I& m) { m.play(m.fadeImage, "Fade Out"); }},
        {0, &I::cameraEnemies, [](I& m) { m.play(m.cameraView, "Enemies"); }},
        {1, &I::showedText1,
         [](I& m) {
             m.playOnTextAndBacking(0, "Fade In");
             // Music starts with the first text, at the volume the sound button has chosen by
             // then. A press during the first second changes only the flag and the stored volume.
             if (!m.musicPlaying) {
                 m.musicPlaying = true;
                 m.musicVolume = m.soundStatus ? 1.0f : 0.0f;
                 Audio::playMusic(introMusic, m.musicVolume);
             }
         }},
        {9, &I::hidText1, [](I& m) { m.playOnTextAndBacking(0, "Fade Out"); }},
        {10.5f, &I::openedDoors, [](I& m) { m.play(m.doors, "Intro Doors"); }},
        {13, &I::showedText2, [](I& m) { m.playOnTextAndBacking(1, "Fade In"); }},
        {20, &I::hidText2, [](I& m) { m.playOnTextAndBacking(1, "Fade Out"); }},
        {21, &I::fadeInBg2, [](I& m) { m.play(m.fadeImage, "Fade In"); }},
        {24, &I::loadedHeroesMap,
         [](I& m) {
             show(m.enemiesMap, false);
             show(m.heroesMap, true);
         }},
        {24, &I::fadeOutBg2, [](I& m) { m.play(m.fadeImage, "Fade Out"); }},
        {24, &I::cameraHeroes, [](I& m) { m.play(m.cameraView, "Heroes"); }},
        {26, &I::showedText3, [](I& m) { m.playOnTextAndBacking(2, "Fade In"); }},
        {29, &I::didMilitia1Anim, [](I& m) { m.play(m.militia, "Talking"); }},
        {30, &I::didDruid1Anim, [](I& m) { m.play(m.druid, "Talking"); }},
        {32, &I::hidText3, [](I& m) { m.playOnTextAndBacking(2, "Fade Out"); }},
        {32, &I::didGladiator1Anim, [](I& m) { m.play(m.gladiator, "Attack"); }},
        {34, &I::didSkymage1Anim, [](I& m) { m.play(m.skyMage, "Spell"); }},
        {35, &I::showedText4, [](I& m) { m.playOnTextAndBacking(3, "Fade In"); }},
        {37, &I::didGladiator2Anim, [](I& m) { m.play(m.gladiator, "Victory"); }},
        {40, &I::didMilitia2Anim, [](I& m) { m.play(m.militia, "Attack"); }},
        {41, &I::hidText4, [](I& m) { m.playOnTextAndBacking(3, "Fade Out"); }},
        {42, &I::fadeInBg3,
         [](I& m) {
             // Changes the cover from its own tint to white while keeping its current opacity,
             // because the fade itself writes nothing but opacity.
             if (m.fadeImage) m.fadeImage->color = Color::white().withAlpha(m.fadeImage->color.a);
             m.play(m.fadeImage, "Fade In");
         }},
        {45, &I::showLoadScreen,
         [](I& m) {
             show(m.skipButton, false);
             show(m.soundButton, false);
             show(m.loadingPanel, true);
         }},
        {45, &I::fadeOutBg3, [](I& m) { m.play(m.fadeImage, "Fade Out"); }},
        {introLength, &I::loadedScene, [](I& m) { m.startLoadingGameScene(); }},
    };
    for (const Step& step : kTimeline) {
        // The flag makes a step run once, although its time stays in the past for the rest of the
        // intro.
        if (timer < step.time || this->*step.done) continue;
        this->*step.done = true;
        step.run(*this);
    }
}

void IntroSceneManager::clickedSkipButton() {
    // Setting both flags keeps the remaining story steps from running behind the loading panel,
    // including the last one, which would ask for the load again.
    loadedScene = true;
    skipIntro = true;
    show(skipButton, false);
    show(soundButton, false);
    // The picture may be half faded in at this moment and would stay over the loading panel.
    show(fadeImage, false);
    show(loadingPanel, true);
    startLoadingGameScene();
    SendMsgAndroidUtil::ClickSelectBtn("clickedSkipButton");
}

// The intro's music belongs to its scene and ends with it.
void IntroSceneManager::onDestroy() {
    if (musicPlaying) Audio::stopMusic();
}

void IntroSceneManager::clickedSoundButton() {
    soundStatus = !soundStatus;
    if (soundButton) soundButton->sprite = soundStatus ? soundOnSprite : soundOffSprite;
    musicVolume = soundStatus ? 1.0f : 0.0f;
    // Before the music has started there is nothing to adjust; the first text's step works out the
    // volume from soundStatus.
    if (musicPlaying) Audio::setMusicVolume(musicVolume);
    if (soundStatus) SendMsgAndroidUtil::ClickSelectBtn("clickedSoundButton");
}

// ---- The animations ----------------------------------------------------------------------------

std::string_view IntroSceneManager::stateOf(const UiElement* element) const {
    // Finished animations stay in the list, so this keeps reporting an element's last state. The
    // returned view points into that entry and must not be kept across a call to play().
    for (const Playing& p : playing_)
        if (p.element == element) return p.state;
    return {};
}

void IntroSceneManager::playOnTextAndBacking(int text, std::string_view state) {
    play(texts[static_cast<size_t>(text)], state);
    play(textBackings[static_cast<size_t>(text)], state);
}

void IntroSceneManager::play(UiElement* element, std::string_view state) {
    if (!element) return;
    // Elements without a saved opacity, such as the fade picture, fade to and from fully opaque.
    float fullAlpha = 1.0f;
    for (const auto& [e, alpha] : fullAlphas_)
        if (e == element) fullAlpha = alpha;
    // An element has at most one entry, and its home passes from the old one to the new. When
    // "Heroes" replaces "Enemies" at 24 seconds, the view has moved 80 pixels left, yet the new
    // pan starts from the original position.
    auto it = std::find_if(playing_.begin(), playing_.end(),
                           [&](const Playing& p) { return p.element == element; });
    // A new state starts from where the element rests, not from where the last one moved it.
    const Vec2 home = it != playing_.end() ? it->home : element->position;
    if (it != playing_.end()) playing_.erase(it);
    playing_.push_back({element, std::string(state), 0.0f, home, fullAlpha});
    // The gate's own entry moves nothing, as stepAnimations() has no case for its state; it serves
    // stateOf(). The movement comes from the entries added for the two halves.
    if (state == "Intro Doors") {
        play(element->child(0), "Open Left");
        play(element->child(1), "Open Right");
    }
}

void IntroSceneManager::stepAnimations(float frameTime) {
    for (Playing& p : playing_) {
        p.elapsed += frameTime;
        const float t = p.elapsed;
        // Each offset is worked out from home and the total time, not added to the last position,
        // so rounding does not build up. With the gate at 1.25 of its 2.5 seconds, each half
        // stands 340 × 0.5 = 170 pixels aside.
        Vec2 at = p.home;
        if (p.state == "Fade In")
            setAlpha(p.element, p.fullAlpha * progress(t, kFadeSeconds));
        else if (p.state == "Fade Out")
            setAlpha(p.element, p.fullAlpha * (1.0f - progress(t, kFadeSeconds)));
        else if (p.state == "Open Left" || p.state == "Open Right")
            at.x += (p.state == "Open Left" ? -kDoorTravel : kDoorTravel) * progress(t, kDoorsOpenSeconds);
        else if (p.state == "Enemies" || p.state == "Heroes")
            at.x -= kCameraTravel * progress(t, kCameraPanSeconds);
        else if (p.state == "Talking")
            at.y += t < 1.5f ? 4.0f * std::sin(t * 14.0f) : 0.0f;
        else if (p.state == "Attack")
            at.x += 40.0f * bump(t, 0.5f);
        else if (p.state == "Spell")
            at.y -= 30.0f * bump(t, 0.8f);
        else if (p.state == "Victory")
            at.y -= t < 2.0f ? 24.0f * std::fabs(std::sin(t * 6.0f)) : 0.0f;
        // Written each frame even for fades and finished states, so a position set elsewhere on a
        // listed element is overwritten.
        p.element->position = at;
    }
}

// ---- Loading the game scene --------------------------------------------------------------------

void IntroSceneManager::startLoadingGameScene() {
    // One load at most: a second request would replace the load under way and start the bar again.
    if (sceneLoad_) return;
    if (!SceneManager::Instance) {
        Log::error("no scene manager: cannot load GameScene");
        return;
    }
    if (loadingSlider) loadingSlider->value = 0;
    if (loadingText) loadingText->text = "正在加载游戏 ...";
    sceneLoad_ = SceneManager::Instance->loadSceneAsync("GameScene");
    // Keeps the new scene from taking over until stepLoadingBar() has shown a full bar.
    sceneLoad_->allowSceneActivation = false;
}

void IntroSceneManager::stepLoadingBar() {
    if (sceneLoad_->isDone) return;
    // Stretches the loader's range up to 0.9 over the whole bar: 0.45 shows as half full. The cap
    // covers progress beyond 0.9.
    if (loadingSlider) loadingSlider->value = std::min(1.0f, sceneLoad_->progress / kLoadReady);
    // The comparison is exact, so the handover needs the loader to report precisely this float
    // value while it waits.
    if (sceneLoad_->progress == kLoadReady) {
        if (loadingSlider) loadingSlider->value = 1.0f;
        if (loadingText) loadingText->text = "开始载入 ...";
        sceneLoad_->allowSceneActivation = true;
    }
}

}  // namespace hr
