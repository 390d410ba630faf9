// The real game scene rendered offscreen, as a player sees it: a new game on each map with heroes
// placed and a wave on its way, the build list and the upgrade menu opened by taps on slots, the
// exotic hero's view and the defeat screen. The PNGs go to the build folder
// (tests/sdl/screenshots); each shot is also checked for what must be there.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "combat/MapLayout.h"
#include "core/GameScene.h"
#include "heroes/TowerBuildMenu.h"
#include "heroes/TowerUpgradeMenu.h"
#include "platform/Input.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Visual.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "sdl/PixelColor.h"
#include "support/Canvases.h"
#include "support/GameFixture.h"
#include "support/TextCoverage.h"
#include "ui/Banners.h"
#include "ui/EnemyOverlay.h"

namespace hr {
namespace {

const std::filesystem::path kOut = HR_TEST_OUTPUT_DIR;

bool near(Color a, Color b, float tolerance = 6.0f) {
    return testsupport::nearColor(a, b, tolerance);
}

class GameScreens : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        renderer = std::make_unique<Renderer>(target.renderer(), fonts);
    }

    // A new game on map `mapNum`: `placed` heroes on slots in view, more owned, and a wave coming.
    void newGame(int mapNum, int placed, int owned, int wave) {
        game().onMapNum = mapNum;
        useMap(mapNum);
        std::vector<TowerPlacement*> inView;
        for (TowerPlacement* p : towers().listTowerPlacements) {
            Vec2 at = onScreen(p->transform().position());
            if (at.x > 60 && at.x < 1220 && at.y > 120 && at.y < 480) inView.push_back(p);
        }
        int count = 0;
        for (Tower* h : towers().listTowers) {
            if (h->subClass->isExoticTower || count == owned) continue;
            h->isUnlocked = true;
            if (count < placed) towers().buildTower(h, inView.at(static_cast<size_t>(count)));
            ++count;
        }
        closeMenus();
        game().onWaveNum = wave;
        game().baseEnemyHp = 3000;
        game().resGold = 12345;
        ui().updateResourcePanel();
        ui().updateWavePanel();
        enemies().needNewWave = true;
    }

    // Building leaves the upgrade menu open on the last hero built.
    void closeMenus() {
        towers().upgradeTowerMenu->setActive(false);
        towers().activePlacement = nullptr;
        towers().activeTower = nullptr;
        towers().updateRangeCircle();
    }

    TowerPlacement& slot(int num) { return *towers().listTowerPlacements[static_cast<size_t>(num - 1)]; }

    Vec2 onScreen(Vec3 world) const {
        Vec3 s = Camera::main->worldToScreenPoint(world);
        return {s.x, s.y};
    }

    void tapElement(const UiElement& e) { tap(e.rect().center()); }

    PngImage shoot(const std::string& file) {
        std::filesystem::path png = kOut / file;
        std::filesystem::remove(png);
        Scene* scenes[] = {scene.get()};
        renderer->drawFrame(scenes, scene->time());
        target.savePng(png);
        return PngImage::load(png);
    }

    UiElement& element(std::string_view name) {
        UiElement* e = testsupport::findOnAnyCanvas(name);
        EXPECT_NE(e, nullptr) << name;
        return *e;
    }

    SdlSession sdl{SdlSession::Video::Offscreen};
    Fonts fonts{findCjkFont()};
    OffscreenTarget target{1280, 720};
    std::unique_ptr<Renderer> renderer;
};

// The point of the map's path, seen on screen below the HUD, that lies farthest from every slot,
// hero and enemy: there only the path shows.
Vec2 clearPathPoint(const std::vector<Vec3>& path, const std::vector<Vec2>& busy, const Camera& camera) {
    Vec2 best{-1, -1};
    float bestDistance = -1;
    for (size_t i = 0; i + 1 < path.size(); ++i)
        for (int k = 0; k < 20; ++k) {
            Vec3 w = Vec3::lerp(path[i], path[i + 1], static_cast<float>(k) / 20.0f);
            Vec3 s = camera.worldToScreenPoint(w);
            if (s.x < 20 || s.x > 1260 || s.y < 100 || s.y > 700) continue;
            float nearest = std::numeric_limits<float>::max();
            for (Vec2 b : busy) nearest = std::min(nearest, std::hypot(b.x - s.x, b.y - s.y));
            if (nearest > bestDistance) bestDistance = nearest, best = {s.x, s.y};
        }
    return best;
}

class NewGameOnEachMap : public GameScreens, public ::testing::WithParamInterface<int> {};

TEST_P(NewGameOnEachMap, ShowsTheMapTheHeroesAndTheWave) {
    const int mapNum = GetParam();
    const MapLayout& layout = MapLayouts::shared().maps[static_cast<size_t>(mapNum)];
    const int wave = 15 + 10 * mapNum;
    newGame(mapNum, 6, 6, wave);
    run(6.0f);
    ASSERT_FALSE(enemies().listCurrEnemies.empty()) << "the wave is on its way";
    PngImage image = shoot("map-" + layout.name + ".png");
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);

    std::vector<Vec2> busy;
    for (TowerPlacement* p : towers().listTowerPlacements)
        busy.push_back(onScreen(p->transform().position()));
    for (Enemy* e : enemies().listCurrEnemies) busy.push_back(onScreen(e->transform().position()));
    Vec2 path = clearPathPoint(layout.paths[0], busy, *Camera::main);
    ASSERT_GE(path.x, 0) << "some of the path is in view";
    EXPECT_TRUE(near(image.at(static_cast<int>(path.x), static_cast<int>(path.y)), layout.pathColor))
        << "path at " << path.x << ", " << path.y;

    Tower* first = towers().listTowers[0];
    Vec2 hero = onScreen(first->transform().position());
    EXPECT_FALSE(near(image.at(static_cast<int>(hero.x), static_cast<int>(hero.y)), layout.groundColor))
        << "the first hero stands on its slot";
    EXPECT_EQ(ui().waveNumText->text, std::to_string(wave) + " 波");
    EXPECT_EQ(ui().resGoldText->text.substr(0, 3), "12,");
}

INSTANTIATE_TEST_SUITE_P(Maps, NewGameOnEachMap, ::testing::Range(0, MapLayouts::mapCount),
                         [](const ::testing::TestParamInfo<int>& map) {
                             return MapLayouts::shared().maps[static_cast<size_t>(map.param)].name;
                         });

// Each map from its camera home with a hero on nearly every slot: none stands under a panel, a
// selected hero's range ring passes under the wave panel, a hero moved from one slot
// to another leaves no ring behind, and the boss warning and the new highest wave, shown together,
// stand one under the other.
class HomeViewOnEachMap : public GameScreens, public ::testing::WithParamInterface<int> {
  protected:
    const MapLayout& layout() const {
        const MapLayouts& all = MapLayouts::shared();
        return GetParam() < MapLayouts::mapCount ? all.maps[static_cast<size_t>(GetParam())] : all.challenge;
    }
    // The challenge map has no switch of its own yet: shown the way its start will show it.
    void showMap() {
        if (GetParam() < MapLayouts::mapCount) {
            game().onMapNum = GetParam();
            useMap(GetParam());
            return;
        }
        for (GameObject* m : ui().listMaps) m->setActive(false);
        ui().mapChallenge->setActive(true);
        towers().listTowerPlacements = towers().listPlacementsChallenge;
        ui().mainCamera->transform.setPosition(layout().cameraHome);
    }
};

TEST_P(HomeViewOnEachMap, ShowsEverySlotTheRangeRingUnderTheHudAndBannersApart) {
    showMap();
    auto& slots = towers().listTowerPlacements;
    const size_t moveFrom = 2, moveTo = 3;  // slots 3 and 4
    std::vector<Tower*> heroes;
    for (Tower* h : towers().listTowers)
        if (!h->subClass->isExoticTower) heroes.push_back(h);
    ASSERT_GE(heroes.size(), slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        heroes[i]->isUnlocked = true;
        if (i != moveTo) towers().buildTower(heroes[i], slots[i]);
    }
    run(0.5f);
    towers().removeTower(heroes[moveFrom]);
    towers().buildTower(heroes[moveFrom], slots[moveTo]);
    closeMenus();

    // The hero whose range ring runs longest under the wave panel, away from its texts, selected.
    const UiRect wavePanel = element("wavePanel").rect();
    auto ringUnderThePanel = [&](const Tower& hero) {
        const Vec2 c = onScreen(hero.transform().position());
        const float r = std::abs(onScreen({hero.getRange(false), 0, 0}).x - onScreen({0, 0, 0}).x);
        std::vector<Vec2> points;
        for (int deg = 0; deg < 360; ++deg) {
            const float a = static_cast<float>(deg) * 3.14159265f / 180.0f;
            Vec2 p{c.x + r * std::cos(a), c.y - r * std::sin(a)};
            if (p.x < wavePanel.x + 8 || p.x > wavePanel.x + wavePanel.width - 8 || p.y < wavePanel.y + 2 ||
                p.y > wavePanel.y + wavePanel.height - 2)
                continue;
            if (std::abs(p.x - (wavePanel.x + wavePanel.width / 2)) < 55) continue;  // the texts
            points.push_back(p);
        }
        return points;
    };
    Tower* ringed = nullptr;
    for (TowerPlacement* p : slots)
        if (p->thisTower &&
            (!ringed || ringUnderThePanel(*p->thisTower).size() > ringUnderThePanel(*ringed).size()))
            ringed = p->thisTower.get();
    ASSERT_NE(ringed, nullptr);
    towers().activeTower = ringed;
    towers().updateRangeCircle();
    game().onWaveNum = 20;
    game().baseEnemyHp = 3000;
    ui().updateWavePanel();
    ui().highestWavePanelText = "+1";
    ui().bossIncomingPanel->setActive(true);
    ui().highestWavePanel->setActive(true);
    run(0.5f);
    testsupport::useShippedCatalogue(Language::English);
    shoot("home-" + layout().name + "-en.png");
    testsupport::useShippedCatalogue(Language::Chinese);
    PngImage image = shoot("home-" + layout().name + ".png");

    for (TowerPlacement* p : slots) {
        Vec2 at = onScreen(p->transform().position());
        for (const char* panel : {"wavePanel", "resourcePanel", "skillButtonList"}) {
            UiRect r = element(panel).rect();
            EXPECT_FALSE(at.x > r.x && at.x < r.x + r.width && at.y > r.y && at.y < r.y + r.height)
                << "slot " << p->placeNum << " under " << panel;
        }
    }
    // Where the flash of the first build would still ring the emptied slot, the ground shows.
    const Vec2 emptied = onScreen(slots[moveFrom]->transform().position());
    const float flashRadius = std::abs(onScreen({1.2f, 0, 0}).x - onScreen({0, 0, 0}).x);
    EXPECT_FALSE(near(image.at(static_cast<int>(emptied.x + flashRadius), static_cast<int>(emptied.y)),
                      Color::white(), 60.0f))
        << "a ring is left around the emptied slot";
    // The ring where it runs under the panel: darkened by the panel, not drawn over it.
    const std::vector<Vec2> underThePanel = ringUnderThePanel(*ringed);
    EXPECT_FALSE(underThePanel.empty()) << "a ring reaches under the wave panel";
    for (Vec2 p : underThePanel) {
        Color under = image.at(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_LT(under.r + under.g + under.b, 1.2f)
            << "the ring shows over the panel at " << p.x << ", " << p.y;
    }
    const float bossY = ui().bossIncomingPanel->transform.localPosition.y;
    const float bestY = ui().highestWavePanel->transform.localPosition.y;
    EXPECT_GE(std::abs(bossY - bestY), ui().bossIncomingPanel->getComponent<BannerMotion>()->rowHeight());
}

INSTANTIATE_TEST_SUITE_P(Maps, HomeViewOnEachMap, ::testing::Range(0, MapLayouts::mapCount + 1),
                         [](const ::testing::TestParamInfo<int>& map) {
                             return map.param < MapLayouts::mapCount
                                        ? MapLayouts::shared().maps[static_cast<size_t>(map.param)].name
                                        : std::string("challenge");
                         });

// Late in the game: armoured and shielded enemies under status effects, damage numbers, loot,
// a boss banner and the focus arrow over the enemy the player tapped.
TEST_F(GameScreens, ABusyBattlefieldShowsTheCombatOverlay) {
    newGame(0, 8, 8, 2555);
    game().baseEnemyHp = 1e30;
    enemies().shieldChance = 40;
    enemies().spawnNewWave();
    for (int i = 0; i < 8; ++i) {
        Enemy* orc = enemies().spawnEnemy(*enemies().listOrcEnemies[0], 0);
        orc->isOrcHorde = true;
    }
    frame();  // everyone starts
    // Spread along the first half of the path, each one a waypoint or so from the next.
    const auto& path = enemies().listUsePath;
    auto& list = enemies().listCurrEnemies;
    const float spacing = pathLength(path) * 0.55f / static_cast<float>(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        Enemy* e = list[i];
        float want = spacing * (static_cast<float>(i) + 0.5f);
        size_t wp = 1;
        while (wp + 1 < path.size() && want > Vec3::distance(path[wp - 1], path[wp])) {
            want -= Vec3::distance(path[wp - 1], path[wp]);
            ++wp;
        }
        e->waitToMoveTimer = 0;
        e->isInGameArea = true;
        e->onPathNum = static_cast<int>(wp);
        e->placeAt(Vec3::lerp(path[wp - 1], path[wp], want / Vec3::distance(path[wp - 1], path[wp])));
    }
    // Status effects on enemies in view, which have no immunity to spells.
    const size_t n = list.size();
    for (size_t back : {3u, 5u, 7u, 9u, 11u}) list[n - back]->skillNum = 0;
    list[n - 3]->applyFrost(0.3f, 10);
    list[n - 5]->applyStun(10);
    list[n - 7]->applyBleed(0.2f, 1, nullptr, 10);
    list[n - 9]->applyFreeze(10);
    list[n - 11]->applyGoldLust(5);
    for (size_t i : {1u, 5u, 9u}) list[i]->currHp = 1;  // about to drop their coins
    run(2.0f);
    tap(onScreen(list.back()->transform().position()));
    ASSERT_TRUE(towers().focusEnemy) << "the tap picked an enemy";
    ui().highestWavePanelText = "+3";
    ui().highestWavePanel->setActive(true);
    run(0.4f);
    PngImage image = shoot("battlefield.png");

    // Bars overlap where enemies crowd; most show their fill where they stand.
    int bars = 0, filled = 0;
    scene->forEach<EnemyHpBar>([&](EnemyHpBar& b) {
        if (!b.gameObject->activeSelf() || !b.thisEnemy || b.value() < 0.5f) return;
        ++bars;
        Vec3 at = b.transform().position();
        const Visual& look = *b.gameObject->getComponent<Visual>();
        Vec2 probe{at.x - look.size * 0.25f, at.y + look.height * 0.25f};
        if (probe.y > 90 &&
            near(image.at(static_cast<int>(probe.x), static_cast<int>(probe.y)), look.fillColor))
            ++filled;
    });
    EXPECT_GT(bars, 20);
    EXPECT_GT(filled, bars / 2) << "health bars show their filled part";
}

TEST_F(GameScreens, TappingAnEmptySlotOpensTheBuildListAndBuildingOpensTheUpgradeMenu) {
    newGame(0, 2, 7, 3);
    run(1.0f);
    tap(onScreen(slot(8).transform().position()));
    ASSERT_TRUE(towers().buildTowerMenu->activeSelf());
    ASSERT_TRUE(element("buildTowerScreen").activeSelf());
    std::vector<TowerBuildCell*> listed = TowerBuildMenu::Instance->buildableCells();
    ASSERT_EQ(listed.size(), 5u) << "the owned heroes off the field";
    PngImage build = shoot("build-list.png");
    UiRect cell = listed[0]->element()->rect();
    EXPECT_TRUE(
        near(build.at(static_cast<int>(cell.x + cell.width - 4), static_cast<int>(cell.y + cell.height / 2)),
             Color::fromBytes(0xEF, 0xE6, 0xD0)))
        << "the first cell's card";

    Tower* chosen = listed[0]->thisTower;
    tapElement(*listed[0]->buildButton);
    EXPECT_EQ(slot(8).thisTower.get(), chosen);
    EXPECT_FALSE(element("buildTowerScreen").activeSelf());
    ASSERT_TRUE(element("upgradeTowerScreen").activeSelf());
    EXPECT_EQ(TowerUpgradeMenu::Instance->nameText->text, chosen->subClass->towerName);
    EXPECT_EQ(TowerUpgradeMenu::Instance->levelText->text, "Lv. 1");
    PngImage upgrade = shoot("upgrade-menu.png");
    UiRect card = element("heroCard").rect();
    EXPECT_TRUE(near(upgrade.at(static_cast<int>(card.x + 4), static_cast<int>(card.y + card.height - 4)),
                     Color::fromBytes(0xEF, 0xE6, 0xD0)))
        << "the hero's card";
}

TEST_F(GameScreens, AnExoticHeroShowsItsSkills) {
    newGame(0, 2, 2, 3);
    Tower& exotic = *towers().exoticMage;
    exotic.isUnlocked = true;
    game().exotic3Tree2 = 1;
    towers().buildTower(&exotic, &slot(8));
    closeMenus();
    run(0.5f);
    tap(onScreen(slot(8).transform().position()));
    ASSERT_TRUE(element("exoticMenu").activeInHierarchy());
    shoot("upgrade-menu-exotic.png");
    EXPECT_EQ(TowerUpgradeMenu::Instance->exoticNameText->text, exotic.subClass->towerName);
}

TEST_F(GameScreens, TheDefeatScreenCoversTheField) {
    newGame(0, 2, 2, 41);
    game().statHighestWave = 40;
    run(1.0f);
    ui().defeatPanel->setActive(true);
    PngImage image = shoot("defeat.png");
    EXPECT_EQ(element("defeatHighestWaveText").kind(), UiKind::Text);
    EXPECT_EQ(static_cast<UiText&>(element("defeatHighestWaveText")).text, "(新的最高波数!)");
    UiRect box = element("defeatBox").rect();
    EXPECT_TRUE(near(image.at(static_cast<int>(box.x + 12), static_cast<int>(box.y + box.height / 2)),
                     Color::fromBytes(0x1B, 0x20, 0x30), 16.0f))
        << "the defeat box";
}

}  // namespace
}  // namespace hr
