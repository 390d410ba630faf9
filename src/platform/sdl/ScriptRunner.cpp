/*
 * Carries out parsed commands against the live scenes, one after another. Whatever lets the game
 * run goes through frame(), which sets the input, steps the scenes once and clears the input
 * again. Names are looked up on the canvases the renderer would draw, topmost first, so clicks and
 * waits agree with the screenshots. A screenshot draws the state the last step left and does not
 * advance the game. Once the game has quit, no further command runs.
 */
#include "platform/sdl/ScriptRunner.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Renderer.h"
#include "platform/ui/UiCanvas.h"

namespace hr {

namespace {

class ScriptPlayer {
public:
    // An fps below 1 counts as 1 here, which keeps the step finite.
    ScriptPlayer(SceneManager& scenes, const ScriptRunOptions& options)
        : scenes_(scenes), options_(options), step_(1.0f / static_cast<float>(std::max(1, options.fps))) {}

    ScriptOutcome play(const std::vector<ScriptCommand>& commands) {
        nextFrame_ = Clock::now();
        for (const ScriptCommand& c : commands) {
            if (outcome_.gameQuit) break;
            switch (c.kind) {
                case ScriptCommand::Kind::Wait:
                    // Rounded to the nearest frame: at 30 fps 1.5 seconds make 45 frames, and 0.01
                    // seconds make none.
                    runFrames(
                        static_cast<int64_t>(std::lround(c.seconds * static_cast<float>(options_.fps))));
                    break;
                case ScriptCommand::Kind::Frames:
                    runFrames(c.frames);
                    break;
                case ScriptCommand::Kind::WaitFor:
                    waitFor(c);
                    break;
                case ScriptCommand::Kind::Click:
                    tap(centerOf(c));
                    break;
                case ScriptCommand::Kind::Tap:
                    tap(c.point);
                    break;
                case ScriptCommand::Kind::Key:
                    // Set before the step that should see it; frame() clears it afterwards, so one
                    // press lasts one frame.
                    Input::setBackPressed(true);
                    frame(Input::Phase::None);
                    break;
                case ScriptCommand::Kind::Screenshot:
                    screenshot(c.text);
                    break;
                case ScriptCommand::Kind::Quit:
                    outcome_.quit = true;
                    return outcome_;
            }
        }
        return outcome_;
    }

private:
    using Clock = std::chrono::steady_clock;

    // After the game has quit this does nothing, so loops and taps already under way run out
    // without stepping the scenes.
    void frame(Input::Phase phase, bool onTheClock = false) {
        if (outcome_.gameQuit) return;
        if (onTheClock || (options_.keepToTheClock && options_.keepToTheClock())) {
            std::this_thread::sleep_until(nextFrame_);
            // A slightly late frame keeps the rhythm, a long stall is not made up for. With steps
            // of 50 ms and a frame due at 100, waking at 103 makes the next due at 150; waking at
            // 400 makes it due at 400, not 150.
            nextFrame_ = std::max(nextFrame_, Clock::now() - stepDuration()) + stepDuration();
        } else {
            // Keeps the due time current, so a later switch to the clock starts from now.
            nextFrame_ = Clock::now();
        }
        Input::setPointer(pointer_, phase);
        scenes_.step(step_);
        ++outcome_.frames;
        // The pointer stays where it is, but its phase must not reach a second step.
        Input::setPointer(pointer_, Input::Phase::None);
        Input::setBackPressed(false);
        Input::setTyping("", 0, false);
        if (Application::quitRequested()) outcome_.gameQuit = true;
    }

    Clock::duration stepDuration() const {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(step_));
    }

    // Frames on the clock until a screen shows the element, for at most the command's seconds.
    void waitFor(const ScriptCommand& c) {
        // The limit is real time, not game time, which is why the frames below are forced onto the
        // clock.
        const auto giveUp = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<float>(c.seconds));
        // Looking before the first frame means an element already on screen costs no frames, and
        // one that appears in the last frame still counts even if the time is up.
        while (!shown(c.text)) {
            // A game that quits ends the wait without an error; play() then stops.
            if (outcome_.gameQuit) return;
            if (Clock::now() >= giveUp) {
                std::ostringstream seconds;
                seconds << c.seconds;
                throw ScriptError("line " + std::to_string(c.line) + ": wait-for " + c.text + ": no screen showed an element named \"" +
                                  c.text + "\" within " + seconds.str() + " seconds");
            }
            frame(Input::Phase::None, true);
        }
    }

    void runFrames(int64_t n) {
        for (int64_t i = 0; i < n; ++i) frame(Input::Phase::None);
    }

    // Press and release fall in two successive steps at the same point, so the game sees each
    // phase in a step of its own.
    void tap(Vec2 p) {
        pointer_ = p;
        frame(Input::Phase::Began);
        frame(Input::Phase::Ended);
    }

    // The same scenes Renderer::drawFrame takes from the manager; the two must stay alike, or a
    // script could find elements its screenshots lack. Read afresh on each call, so a change of
    // active scene is noticed.
    std::vector<Scene*> drawnScenes() {
        std::vector<Scene*> scenes{&scenes_.persistentScene()};
        if (scenes_.activeScene()) scenes.push_back(scenes_.activeScene());
        return scenes;
    }

    // The named element on the topmost canvas that shows it, or none.
    UiElement* shown(const std::string& name) {
        std::vector<Scene*> scenes = drawnScenes();
        std::vector<UiCanvas*> canvases = Renderer::canvasesOf(scenes);
        // canvasesOf gives the lowest first, so walking backwards meets the topmost first.
        // Inactive elements are passed over even when the name matches.
        for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
            for (UiElement* e : (*it)->root().findAll(name))
                if (e->activeInHierarchy()) return e;
        return nullptr;
    }

    // The middle of the named element on the topmost canvas that shows it.
    Vec2 centerOf(const ScriptCommand& c) {
        // Looks once and does not wait: an element that appears later needs a wait-for before the
        // click.
        if (UiElement* e = shown(c.text)) return e->rect().center();
        throw ScriptError("line " + std::to_string(c.line) + ": no screen shows an element named \"" +
                          c.text + "\"");
    }

    void screenshot(const std::filesystem::path& path) {
        // Built at the first screenshot and then reused, so a script without one loads no font and
        // creates no target.
        if (!target_) {
            fonts_ = std::make_unique<Fonts>(findCjkFont());
            target_ = std::make_unique<OffscreenTarget>(options_.width, options_.height);
            renderer_ = std::make_unique<Renderer>(target_->renderer(), *fonts_);
        }
        renderer_->drawFrame(scenes_);
        target_->savePng(path);
        outcome_.screenshots.push_back(path);
    }

    SceneManager& scenes_;
    ScriptRunOptions options_;
    float step_;
    Vec2 pointer_{};
    Clock::time_point nextFrame_{};
    ScriptOutcome outcome_;
    // The order of these three matters: members are destroyed last to first, so the renderer goes
    // while the fonts and the target whose SDL renderer it draws with still exist.
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<OffscreenTarget> target_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace

ScriptOutcome runScript(SceneManager& scenes, const std::vector<ScriptCommand>& commands,
                        const ScriptRunOptions& options) {
    return ScriptPlayer(scenes, options).play(commands);
}

}  // namespace hr
