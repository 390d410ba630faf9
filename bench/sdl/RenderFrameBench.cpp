// One frame of a busy battlefield at 1280 x 720 drawn by SDL's software renderer on one core:
// the ground and the path, 24 slots with their rings, 20 hero tokens with their levels,
// 56 enemies each with a health bar that follows it on screen, 30 projectiles, the range ring
// and a HUD of a dozen texts. Goal: under 8 ms a frame.
//
//   SDL_VIDEODRIVER=offscreen build/release/bench/sdl/hr_bench_sdl_render

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Visual.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/TextTextures.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLayout.h"

namespace hr {
namespace {

const std::vector<Vec3> kPath = {{-15, 0, 9}, {9, 0, 9},  {11, 0, 7},   {11, 0, 3},
                                 {9, 0, 1},   {-9, 0, 1}, {-11, 0, -1}, {-11, 0, -5},
                                 {-9, 0, -7}, {9, 0, -7}, {11, 0, -9},  {11, 0, -13}};

// The point `t` (0 to 1) of the way along the path.
Vec3 alongPath(float t) {
    std::vector<float> lengths;
    float total = 0;
    for (size_t i = 0; i + 1 < kPath.size(); ++i) total += Vec3::distance(kPath[i], kPath[i + 1]);
    float want = std::fmod(t, 1.0f) * total;
    for (size_t i = 0; i + 1 < kPath.size(); ++i) {
        float d = Vec3::distance(kPath[i], kPath[i + 1]);
        if (want <= d) return Vec3::lerp(kPath[i], kPath[i + 1], want / d);
        want -= d;
    }
    return kPath.back();
}

Visual* addVisual(Scene& scene, const char* name, Vec3 at, Visual::Shape shape, int layer, Color color,
                  float size) {
    GameObject* object = scene.createObject(name);
    object->transform.localPosition = at;
    auto* v = object->addComponent<Visual>();
    v->shape = shape;
    v->layer = layer;
    v->color = color;
    v->size = size;
    return v;
}

UiText& addText(UiElement& parent, const std::string& text, Vec2 pos, float fontSize) {
    auto& t = parent.add<UiText>();
    t.setAnchor({0, 0});
    t.pivot = {0, 0};
    t.position = pos;
    t.size = {240, fontSize * 1.4f};
    t.text = text;
    t.fontSize = fontSize;
    t.wrap = false;
    return t;
}

class Battlefield {
public:
    Battlefield() {
        GameObject* cameraObject = scene.createObject("Main Camera");
        cameraObject->transform.localPosition = {0, 20, 3};
        cameraObject->transform.localRotation = Quaternion::euler(90, 0, 0);
        camera = cameraObject->addComponent<Camera>();

        Visual* ground = addVisual(scene, "Ground", {}, Visual::Shape::Polygon, Visual::Ground,
                                   Color::fromBytes(58, 52, 66), 1);
        ground->points = {{-30, 0, 20}, {30, 0, 20}, {30, 0, -20}, {-30, 0, -20}};
        Visual* path = addVisual(scene, "Path", {}, Visual::Shape::Polyline, Visual::Path,
                                 Color::fromBytes(122, 111, 92), 1);
        path->points = kPath;
        path->lineWidth = 1.4f;

        for (int i = 0; i < 24; ++i) {
            Vec3 at{-13.0f + 3.0f * static_cast<float>(i % 9), 0, 11.5f - 5.0f * static_cast<float>(i / 9)};
            Visual* ring =
                addVisual(scene, "Slot", at, Visual::Shape::Ring, Visual::Slots, Color::grey(), 1.8f);
            ring->lineWidth = 0.15f;
            if (i >= 20)
                addVisual(scene, "Flag", at, Visual::Shape::Diamond, Visual::Slots, Color::yellow(), 0.6f);
        }
        for (int i = 0; i < 20; ++i) {
            Vec3 at{-13.0f + 3.0f * static_cast<float>(i % 9), 0, 11.5f - 5.0f * static_cast<float>(i / 9)};
            Visual* hero = addVisual(scene, "Hero", at, Visual::Shape::Token, Visual::Units,
                                     Color::fromBytes(40, 120, 220), 1.4f);
            hero->outlineColor = Color::fromBytes(255, 215, 0);
            hero->label = std::to_string(10 + i);
            hero->transform().localRotation = Quaternion::euler(0, 20.0f * static_cast<float>(i), 0);
        }
        auto* canvasObject = scene.createObject("Canvas");
        canvas = canvasObject->addComponent<UiCanvas>();
        UiElement& bars = canvas->root().add<UiPanel>("hpBars");
        bars.stretch();
        for (int i = 0; i < 56; ++i) {
            Visual* enemy =
                addVisual(scene, "Enemy", {}, i % 3 == 0 ? Visual::Shape::Triangle : Visual::Shape::Disc,
                          Visual::Units, Color::fromBytes(200, 60, 60), 0.9f);
            enemy->lineWidth = 0.08f;
            enemies.push_back(enemy);
            auto& bar = bars.add<UiSlider>("hpBar");
            bar.size = {50, 7};
            bar.interactable = false;
            bar.decorative = true;
            bar.color = Color::fromBytes(60, 0, 0);
            bar.fillColor = Color::fromBytes(220, 30, 30);
            bar.value = 0.3f + 0.01f * static_cast<float>(i);
            hpBars.push_back(&bar);
        }
        for (int i = 0; i < 30; ++i)
            projectiles.push_back(addVisual(scene, "Projectile", {}, Visual::Shape::Disc, Visual::Projectiles,
                                            Color::fromBytes(255, 240, 160), 0.3f));
        Visual* range = addVisual(scene, "Range", {2, 0.1f, 6.5f}, Visual::Shape::Ring, Visual::Overlay,
                                  Color::fromBytes(255, 255, 255, 150), 1);
        range->transform().localScale = {12, 12, 1};
        range->lineWidth = 0.12f;

        UiElement& hud = canvas->root().add<UiPanel>("hud");
        hud.stretch();
        auto& top = hud.add<UiPanel>("resourcePanel");
        top.setAnchor({0, 0});
        top.pivot = {0, 0};
        top.size = {1280, 60};
        top.color = Color::fromBytes(0, 0, 0, 160);
        const char* labels[] = {"1,234,567",  "8,910", "345",  "<color=yellow>120 波</color>",
                                "1.23M 生命", "x2",    "升级", "建造",
                                "研究",       "卡牌",  "挑战", "设置"};
        for (int i = 0; i < 12; ++i)
            addText(hud, labels[i], {20.0f + 105.0f * static_cast<float>(i), 12}, i < 6 ? 26.0f : 20.0f);
    }

    // Moves everything a little, as a frame of play does, and puts the bars over their enemies.
    void advance(int frame) {
        float t = static_cast<float>(frame) * 0.0005f;
        for (size_t i = 0; i < enemies.size(); ++i) {
            Vec3 at = alongPath(t + static_cast<float>(i) / static_cast<float>(enemies.size()));
            enemies[i]->transform().localPosition = at;
            Vec3 s = camera->worldToScreenPoint(at + Vec3{0, 1.5f, 0});
            hpBars[i]->setScreenPosition({s.x, s.y - 18});
        }
        for (size_t i = 0; i < projectiles.size(); ++i)
            projectiles[i]->transform().localPosition =
                alongPath(t + static_cast<float>(i) * 0.03f) + Vec3{1, 0, 1};
    }

    Scene scene{"GameScene"};
    Camera* camera = nullptr;
    UiCanvas* canvas = nullptr;
    std::vector<Visual*> enemies, projectiles;
    std::vector<UiSlider*> hpBars;
};

void BM_RenderBattlefieldFrame(benchmark::State& state) {
    SdlSession sdl(SdlSession::Video::Offscreen);
    Fonts fonts(findCjkFont());
    Battlefield field;
    OffscreenTarget target(1280, 720);
    Renderer renderer(target.renderer(), fonts);
    Scene* scenes[] = {&field.scene};
    int frame = 0;
    for (auto _ : state) {
        field.advance(frame++);
        renderer.drawFrame(scenes, frame / 30.0);
        target.finish();
    }
    state.counters["texts made"] = static_cast<double>(renderer.texts().texturesMade());
    if (const char* out = std::getenv("HR_BENCH_PNG")) target.savePng(out);
}
BENCHMARK(BM_RenderBattlefieldFrame)->Unit(benchmark::kMillisecond);

// The same with eight floating damage numbers that are new every frame: texts that miss the cache.
void BM_RenderBattlefieldFrameWithNewDamageTexts(benchmark::State& state) {
    SdlSession sdl(SdlSession::Video::Offscreen);
    Fonts fonts(findCjkFont());
    Battlefield field;
    std::vector<UiText*> damage;
    for (int i = 0; i < 8; ++i) {
        UiText& t = addText(field.canvas->root(), "", {200.0f + 100.0f * static_cast<float>(i), 300}, 22);
        t.color = Color::fromBytes(255, 80, 80);
        damage.push_back(&t);
    }
    OffscreenTarget target(1280, 720);
    Renderer renderer(target.renderer(), fonts);
    Scene* scenes[] = {&field.scene};
    int frame = 0;
    for (auto _ : state) {
        field.advance(frame);
        for (size_t i = 0; i < damage.size(); ++i)
            damage[i]->text = "-" + std::to_string(frame * 8 + static_cast<int>(i));
        ++frame;
        renderer.drawFrame(scenes, frame / 30.0);
        target.finish();
    }
}
BENCHMARK(BM_RenderBattlefieldFrameWithNewDamageTexts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hr
