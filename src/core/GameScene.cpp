#include "core/GameScene.h"

#include <algorithm>
#include <string>

#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/EnemyRosters.h"
#include "combat/GoldDrop.h"
#include "combat/MapLayout.h"
#include "combat/Projectile.h"
#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/HeroCatalog.h"
#include "core/SceneLoadManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "heroes/TowerUpgradeMenu.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Visual.h"
#include "ui/Banners.h"
#include "ui/EnemyFocusArrow.h"
#include "ui/EnemyOverlay.h"
#include "ui/ScreenBindings.h"
#include "ui/MusicManager.h"
#include "ui/SoundManager.h"
#include "ui/StatusMarkers.h"
#include "ui/UIManager.h"
#include "ui/VisualFeedback.h"

namespace hr {

namespace {

// How many copies each pool holds: enough for a full field (31 wave enemies and 25 orcs) with
// every effect showing at once.
constexpr int kEnemyBars = 40, kOrcBars = 30, kFollowers = 72, kDamageTexts = 64, kShieldsPerType = 32;
constexpr int kMarkersPerKind = 40, kHitParticles = 48, kCritParticles = 16, kSkillParticles = 12;
constexpr int kGoldDrops = 64, kCoinBursts = 24, kTelePuffs = 12, kProjectilesPerHero = 6;
// Where heroes off the field wait, out of sight.
constexpr Vec3 kHeroParking{0, TowerManager::parkingHeight, 0};

const char* kMapObjectNames[MapLayouts::mapCount] = {"Map Dungeon", "Map Islands", "Map Temple", "Map Undead",
                                                     "Map Desert"};

// The first character of a UTF-8 text (a hero's token shows it).
std::string firstCharacter(const std::string& text) {
    if (text.empty()) return text;
    auto lead = static_cast<unsigned char>(text[0]);
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return text.substr(0, std::min(length, text.size()));
}

Visual* addVisual(GameObject* o, Visual::Shape shape, Color color, float size, int layer, bool screenSpace = false) {
    auto* v = o->addComponent<Visual>();
    v->shape = shape;
    v->color = color;
    v->size = size;
    v->layer = layer;
    v->screenSpace = screenSpace;
    return v;
}

GameObject* makeHidden(Scene& s, const std::string& name, GameObject* parent) {
    GameObject* o = s.createObject(name, parent);
    o->setActive(false);
    return o;
}

// A pool of `count` hidden objects, each set up by `make`.
template <class Make>
std::vector<GameObject*> makePool(Scene& s, const std::string& name, GameObject* parent, int count, Make&& make) {
    std::vector<GameObject*> pool;
    for (int i = 0; i < count; ++i) {
        GameObject* o = makeHidden(s, name + " " + std::to_string(i + 1), parent);
        make(o);
        pool.push_back(o);
    }
    return pool;
}

// A world effect that shows for `seconds` and hides itself.
std::vector<GameObject*> makeEffectPool(Scene& s, const std::string& name, GameObject* parent, int count, Color color,
                                        float size, float seconds) {
    return makePool(s, name, parent, count, [&](GameObject* o) {
        addVisual(o, Visual::Shape::Disc, color, size, Visual::Effects)->lineWidth = 0;
        o->addComponent<ParticlesPlayThenHide>()->hideAfterTime = seconds;
    });
}

GameObject* makeBanner(Scene& s, const std::string& name, GameObject* parent, const std::string& text, Vec3 at,
                       bool bossBanner) {
    GameObject* o = makeHidden(s, name, parent);
    o->transform.localPosition = at;
    // Words on a dark plate, shadowed: legible over any map.
    Visual* v = addVisual(o, Visual::Shape::Label, Color::fromBytes(18, 22, 34, 215), 32, Visual::Overlay, true);
    v->label = text;
    v->labelSize = 34;
    v->labelColor = UIManager::colorYellow;
    if (bossBanner)
        o->addComponent<BossIncomingText>();
    else
        o->addComponent<PlayMainAnimThenHide>()->hideTime = 2.5f;
    o->addComponent<BannerMotion>()->lifetime = 2.5f;
    return o;
}

// ---- Managers and camera -----------------------------------------------------------------------

void buildManagers(Scene& s) {
    if (!DataManager::Instance) s.createObject("Data Manager")->addComponent<DataManager>();
    s.createObject("Game Manager")->addComponent<GameManager>();
    GameObject* uiObject = s.createObject("UI Manager");
    uiObject->addComponent<UIManager>();
    uiObject->addComponent<SoundManager>();
    uiObject->addComponent<MusicManager>();
    s.createObject("Scene Load Manager")->addComponent<SceneLoadManager>();
    s.createObject("Enemy Manager")->addComponent<EnemyManager>();
    s.createObject("Tower Manager")->addComponent<TowerManager>();

    GameObject* camera = s.createObject("Main Camera");
    camera->addComponent<Camera>();
    // Straight down onto the ground, the top of the screen toward +z.
    camera->transform.localRotation = Quaternion::euler(90, 0, 0);
    UIManager::Instance->mainCamera = camera;
}

// ---- Maps and slots ----------------------------------------------------------------------------

std::vector<TowerPlacement*> buildSlots(Scene& s, GameObject* map, const std::vector<Vec3>& positions) {
    std::vector<TowerPlacement*> slots;
    for (size_t i = 0; i < positions.size(); ++i) {
        GameObject* o = s.createObject("Placement " + std::to_string(i + 1), map);
        o->transform.localPosition = positions[i];
        auto* slot = o->addComponent<TowerPlacement>();
        slot->placeNum = static_cast<int>(i) + 1;
        auto* collider = o->addComponent<Collider>();
        collider->radius = 1.0f;

        GameObject* circle = s.createObject("Circle", o);
        slot->circle = circle;
        slot->circleRenderer = addVisual(circle, Visual::Shape::Ring, UIManager::Instance->matPlacementLocked, 1.8f,
                                         Visual::Slots);
        slot->circleRenderer->lineWidth = 0.15f;
        GameObject* flag = s.createObject("Flag", o);
        slot->flag = flag;
        addVisual(flag, Visual::Shape::Triangle, Color::fromBytes(230, 200, 80), 0.6f, Visual::Slots);
        slots.push_back(slot);
    }
    return slots;
}

GameObject* buildMapGround(Scene& s, const std::string& name, const MapLayout& layout) {
    GameObject* map = s.createGroup(name);
    GameObject* ground = s.createObject("Ground", map);
    ground->transform.localPosition = {layout.cameraHome.x, -0.05f, layout.cameraHome.z - 10.0f};
    addVisual(ground, Visual::Shape::Square, layout.groundColor, 80.0f, Visual::Ground);
    auto* box = ground->addComponent<Collider>();
    box->shape = Collider::Shape::Box;
    box->halfExtents = {40.0f, 0.05f, 40.0f};
    for (size_t p = 0; p < layout.paths.size(); ++p) {
        GameObject* path = s.createObject("Path " + std::to_string(p + 1), map);
        Visual* v = addVisual(path, Visual::Shape::Polyline, layout.pathColor, 1.0f, Visual::Path);
        v->points = layout.paths[p];
        v->lineWidth = 1.6f;
    }
    return map;
}

void buildMaps(Scene& s) {
    const MapLayouts& layouts = MapLayouts::shared();
    UIManager& ui = *UIManager::Instance;
    TowerManager& tm = *TowerManager::Instance;
    EnemyManager& em = *EnemyManager::Instance;

    std::vector<TowerPlacement*>* slotLists[MapLayouts::mapCount] = {
        &tm.listPlacementsDungeon, &tm.listPlacementsIslands, &tm.listPlacementsTemple, &tm.listPlacementsUndead,
        &tm.listPlacementsDesert};
    std::vector<Vec3>* paths[MapLayouts::mapCount] = {&em.listDungeonPath, &em.listIslandsPath, &em.listTemplePath,
                                                      &em.listUndeadPath, &em.listDesertPath};
    for (int m = 0; m < MapLayouts::mapCount; ++m) {
        GameObject* map = buildMapGround(s, kMapObjectNames[m], layouts.maps[m]);
        *slotLists[m] = buildSlots(s, map, layouts.maps[m].slots);
        *paths[m] = layouts.maps[m].paths[0];
        map->setActive(m == 0);
        ui.listMaps.push_back(map);
    }
    GameObject* challenge = buildMapGround(s, "Map Challenge", layouts.challenge);
    tm.listPlacementsChallenge = buildSlots(s, challenge, layouts.challenge.slots);
    em.listChallengePath1 = layouts.challenge.paths[0];
    em.listChallengePath2 = layouts.challenge.paths[1];
    em.listChallengePath3 = layouts.challenge.paths[2];
    challenge->setActive(false);
    ui.mapChallenge = challenge;
}

// ---- Heroes ------------------------------------------------------------------------------------

Color heroTypeColor(int type) {
    const UIManager& ui = *UIManager::Instance;
    return type == 1 ? ui.matPlacementUnlockedMelee : type == 2 ? ui.matPlacementUnlockedRange : ui.matPlacementUnlockedMage;
}

void buildHeroes(Scene& s) {
    const HeroCatalog& catalog = HeroCatalog::shared();
    TowerManager& tm = *TowerManager::Instance;
    GameObject* heroesRoot = s.createGroup("Heroes");
    GameObject* shotsRoot = s.createGroup("Projectiles");
    std::vector<Tower*>* pools[8] = {&tm.commonTowers,    &tm.uncommonTowers,  &tm.rareTowers,
                                     &tm.ultrarareTowers, &tm.legendaryTowers, &tm.mythicTowers,
                                     &tm.celestialTowers, &tm.godTowers};

    for (const HeroDefinition& def : catalog.heroes) {
        const TowerSubClass& d = def.subClass;
        GameObject* o = s.createObject(d.towerName, heroesRoot);
        o->transform.localPosition = kHeroParking;
        auto* animator = o->addComponent<Animator>();
        animator->stateLengths = {{"Idle", 1.0f},    {"Attack1", 0.6f}, {"Attack2", 0.6f},
                                  {"Attack3", 0.7f}, {"Spell", 1.0f},   {"Victory", 1.0f}};
        auto* subClass = o->addComponent<TowerSubClass>(d);
        Visual* v = addVisual(o, Visual::Shape::Token, heroTypeColor(d.towerType), 1.3f, Visual::Units);
        v->outlineColor = UIManager::rarityColor(d.rarity);
        v->lineWidth = 0.18f;
        v->label = firstCharacter(d.towerName);
        auto* hero = o->addComponent<Tower>();
        hero->attPriority = def.attPriority;
        for (int p : catalog.startUnlocked)
            if (p == d.towerID) hero->isUnlocked = true;

        if (!d.isExoticTower)
            for (int i = 0; i < kProjectilesPerHero; ++i) {
                GameObject* shot = makeHidden(s, d.towerName + " shot", shotsRoot);
                Visual* sv = addVisual(shot, Visual::Shape::Disc, heroTypeColor(d.towerType), 0.35f,
                                       Visual::Projectiles);
                sv->outlineColor = Color::white();
                subClass->projectilePool.push_back(shot->addComponent<Projectile>());
            }

        tm.listTowers.push_back(hero);
        if (d.isExoticTower) {
            Tower*& exotic = d.towerType == 1 ? tm.exoticMelee : d.towerType == 2 ? tm.exoticRange : tm.exoticMage;
            exotic = hero;
        } else {
            pools[d.rarity - 1]->push_back(hero);
        }
    }
    auto byId = [&](const char* name) { return tm.listTowers[static_cast<size_t>(catalog.indexOf(catalog.registry.at(name)))]; };
    tm.ranger = byId("ranger");
    tm.assassin = byId("assassin");
    tm.necromancer = byId("necromancer");
    tm.warden = byId("warden");
    tm.godOfPrecision = byId("godOfPrecision");
    tm.godOfWar = byId("godOfWar");

    GameObject* ring = makeHidden(s, "Tower Range Circle", nullptr);
    Visual* rv = addVisual(ring, Visual::Shape::Ring, Color::fromBytes(255, 255, 255, 160), 1.0f, Visual::Slots);
    rv->lineWidth = 0.08f;
    tm.towerRangeCircle = ring;
}

// ---- Enemies -----------------------------------------------------------------------------------

Enemy* makeEnemyTemplate(Scene& s, GameObject* root, const EnemyLook& look, void (*kind)(Enemy&)) {
    GameObject* o = s.createObject(look.name, root);
    auto* animator = o->addComponent<Animator>();
    animator->stateLengths = {{"Run", 0.8f}, {"Idle", 1.0f}, {"Die", 1.5f}};
    Visual* v = addVisual(o, Visual::Shape::Disc, look.color, look.size, Visual::Units);
    v->outlineColor = Color::black();
    auto* collider = o->addComponent<Collider>();
    collider->radius = look.size * 0.6f;
    auto* e = o->addComponent<Enemy>();
    e->enemyName = look.name;
    e->enemyType = look.enemyType;
    if (kind) kind(*e);
    return e;
}

std::vector<Enemy*> makeTemplates(Scene& s, GameObject* root, const std::vector<EnemyLook>& looks,
                                  void (*kind)(Enemy&) = nullptr) {
    std::vector<Enemy*> list;
    for (const auto& look : looks) list.push_back(makeEnemyTemplate(s, root, look, kind));
    return list;
}

void buildEnemyTemplates(Scene& s) {
    const EnemyRosters& rosters = EnemyRosters::shared();
    EnemyManager& em = *EnemyManager::Instance;
    em.enemiesParent = s.createGroup("Enemies");
    // Templates sit under a hidden root: they never run, only their copies do.
    GameObject* root = s.createGroup("Enemy Templates");
    root->setActive(false);

    auto miniBoss = [](Enemy& e) { e.isMiniBoss = true; };
    auto boss = [](Enemy& e) { e.isBoss = true; };
    struct RosterLists {
        std::vector<Enemy*>*enemies, *miniBosses, *bosses;
    };
    const RosterLists lists[4] = {{&em.listOrcEnemies, &em.listOrcMiniBosses, &em.listOrcBosses},
                                  {&em.listToon1Enemies, &em.listToon1MiniBosses, &em.listToon1Bosses},
                                  {&em.listPirateEnemies, &em.listPirateMiniBosses, &em.listPirateBosses},
                                  {&em.listToon2Enemies, &em.listToon2MiniBosses, &em.listToon2Bosses}};
    for (int r = 0; r < 4; ++r) {
        *lists[r].enemies = makeTemplates(s, root, rosters.rosters[r].enemies);
        *lists[r].miniBosses = makeTemplates(s, root, rosters.rosters[r].miniBosses, miniBoss);
        *lists[r].bosses = makeTemplates(s, root, rosters.rosters[r].bosses, boss);
    }
    em.chestMimic = makeEnemyTemplate(s, root, rosters.chestMimic, [](Enemy& e) { e.isChestMimic = true; });
    em.listEpicBosses = makeTemplates(s, root, rosters.epicBosses, [](Enemy& e) { e.isEpicBoss = true; });
    em.listBountyBosses = makeTemplates(s, root, rosters.bountyBosses, [](Enemy& e) { e.isBountyBoss = true; });
    em.challengeListMonsters = makeTemplates(s, root, rosters.challengeMonsters);
}

// ---- Combat overlay ----------------------------------------------------------------------------

GameObject* makeHpBar(Scene& s, const std::string& name, GameObject* parent, float width, float height) {
    GameObject* o = makeHidden(s, name, parent);
    Visual* v = addVisual(o, Visual::Shape::Bar, Color::fromBytes(28, 8, 8, 230), width, Visual::Overlay, true);
    v->height = height;
    v->fillColor = Color::fromBytes(230, 60, 50);
    v->lineWidth = 1;
    auto* bar = o->addComponent<EnemyHpBar>();
    // An armoured enemy's bar has a frame of its armour's colour, and a pip over it for each hit
    // the armour still takes.
    auto frame = [&](const std::string& frameName, Color c) {
        GameObject* f = makeHidden(s, frameName, o);
        Visual* fv = addVisual(f, Visual::Shape::Bar, c, width + 6, Visual::Overlay - 1, true);
        fv->height = height + 6;
        fv->fill = 0;
        fv->lineWidth = 0;
        return f;
    };
    auto pip = [&](const std::string& pipName, float x, Color c) {
        GameObject* p = makeHidden(s, pipName, o);
        p->transform.localPosition = {x, -(height * 0.5f + 8), 0};
        addVisual(p, Visual::Shape::Diamond, c, 9, Visual::Overlay, true)->lineWidth = 1;
        return p;
    };
    const Color light = Color::fromBytes(222, 226, 234), heavy = Color::fromBytes(125, 160, 215);
    bar->lightArmor = frame("Light Armor", light);
    bar->lightArmor1 = pip("Light Armor 1", -9, light);
    bar->lightArmor2 = pip("Light Armor 2", 0, light);
    bar->lightArmor3 = pip("Light Armor 3", 9, light);
    bar->heavyArmor = frame("Heavy Armor", heavy);
    bar->heavyArmor1 = pip("Heavy Armor 1", -18, heavy);
    bar->heavyArmor2 = pip("Heavy Armor 2", -9, heavy);
    bar->heavyArmor3 = pip("Heavy Armor 3", 0, heavy);
    bar->heavyArmor4 = pip("Heavy Armor 4", 9, heavy);
    bar->heavyArmor5 = pip("Heavy Armor 5", 18, heavy);
    return o;
}

struct MarkerLook {
    Visual::Shape shape;
    Color color;
    float size;
    float lineWidth = 0.1f;
    Color outline = Color::clear();
    const char* label = "";
};

template <class Marker>
std::vector<GameObject*> makeMarkerPool(Scene& s, const std::string& name, GameObject* parent, const MarkerLook& look,
                                        int statusEffect = 0) {
    return makePool(s, name, parent, kMarkersPerKind, [&](GameObject* o) {
        Visual* v = addVisual(o, look.shape, look.color, look.size, Visual::Effects);
        v->lineWidth = look.lineWidth;
        v->outlineColor = look.outline;
        v->label = look.label;
        if (*look.label) {
            v->labelColor = look.color;
            v->color = Color::clear();
            v->outlineColor = Color::black();
        }
        auto* m = o->addComponent<Marker>();
        if constexpr (std::is_same_v<Marker, StatusEffectFollower>) m->statusEffect = statusEffect;
    });
}

GameObject* makeChest(Scene& s, const std::string& name, GameObject* parent, Color color, float size) {
    GameObject* o = makeHidden(s, name, parent);
    Visual* v = addVisual(o, Visual::Shape::Square, color, size, Visual::Effects);
    v->outlineColor = Color::fromBytes(80, 48, 16);
    v->lineWidth = 0.1f;
    o->addComponent<GoldDrop>();
    return o;
}

void buildOverlay(Scene& s) {
    UIManager& ui = *UIManager::Instance;
    GameObject* overlay = s.createGroup("Combat UI");
    GameObject* world = s.createGroup("Combat Objects");
    ui.combatUiParent = overlay;
    ui.combatObjectsParent = world;

    for (int i = 0; i < kEnemyBars; ++i) ui.enemyHpBarPool.push_back(makeHpBar(s, "Enemy Hp Bar", overlay, 38, 7));
    for (int i = 0; i < kOrcBars; ++i) ui.orcHordeHpBarPool.push_back(makeHpBar(s, "Orc Hp Bar", overlay, 32, 6));
    ui.enemyHpBarBoss = makeHpBar(s, "Boss Hp Bar", overlay, 72, 10);
    ui.enemyHpBarEpicBoss = makeHpBar(s, "Epic Boss Hp Bar", overlay, 110, 12);
    ui.enemyHpBarBountyBoss = makeHpBar(s, "Bounty Boss Hp Bar", overlay, 110, 12);

    ui.enemyUiFollowerPool = makePool(s, "Enemy Ui Follower", overlay, kFollowers,
                                      [](GameObject* o) { o->addComponent<EnemyUiFollower>(); });
    ui.dmgTextPool = makePool(s, "Dmg Text", overlay, kDamageTexts, [&](GameObject* o) {
        // No plate, a dark shadow: numbers read over any ground.
        addVisual(o, Visual::Shape::Label, Color::clear(), 20, Visual::Overlay, true)->labelSize = 20;
        o->addComponent<Animator>();
        o->addComponent<DamageText>()->parentPoolObject = overlay;
    });
    ui.enemyFocusArrow = makeHidden(s, "Enemy Focus Arrow", overlay);
    Visual* arrow = addVisual(ui.enemyFocusArrow, Visual::Shape::Triangle, UIManager::colorYellow, 20, Visual::Overlay, true);
    arrow->lineWidth = 2;  // a dark outline: legible over any ground
    ui.enemyFocusArrow->addComponent<EnemyFocusArrow>();

    auto shieldPool = [&](const char* name, Color c) {
        return makePool(s, name, world, kShieldsPerType, [&](GameObject* o) {
            // A bubble in the colour of the hero type it stops.
            Visual* v = addVisual(o, Visual::Shape::Disc, c.withAlpha(0.16f), 1.75f, Visual::Effects);
            v->outlineColor = c.withAlpha(0.85f);
            v->lineWidth = 0.07f;
            o->addComponent<EnemyShield>();
        });
    };
    ui.enemyMeleeShieldPool = shieldPool("Melee Shield", ui.matPlacementUnlockedMelee);
    ui.enemyRangeShieldPool = shieldPool("Range Shield", ui.matPlacementUnlockedRange);
    ui.enemyMageShieldPool = shieldPool("Mage Shield", ui.matPlacementUnlockedMage);

    // Rings at the feet for what slows, a block of ice for a freeze, stars over a stunned head and a
    // coin over one marked for gold.
    ui.frostPool = makeMarkerPool<StatusEffectFollower>(
        s, "Frost", world, {Visual::Shape::Ring, Color::fromBytes(150, 215, 255), 1.35f, 0.12f}, 1);
    ui.bleedPool = makeMarkerPool<StatusEffectFollower>(
        s, "Bleed", world, {Visual::Shape::Ring, Color::fromBytes(210, 30, 30), 1.2f, 0.1f}, 3);
    ui.freezePool = makeMarkerPool<StatusEffectFollower>(s, "Freeze", world,
                                                         {Visual::Shape::Diamond, Color::fromBytes(200, 240, 255, 150),
                                                          1.7f, 0.06f, Color::fromBytes(235, 250, 255)},
                                                         4);
    ui.poisonPool = makeMarkerPool<StatusEffectFollower>(
        s, "Poison", world, {Visual::Shape::Ring, Color::fromBytes(90, 200, 60), 1.3f, 0.1f}, 2);
    ui.stunPool = makeMarkerPool<StunEffectFollower>(
        s, "Stun", world, {Visual::Shape::Label, UIManager::colorYellow, 1.0f, 0.1f, Color::clear(), "★★"});
    ui.goldLustMarkPool = makeMarkerPool<GoldLustMark>(
        s, "Gold Lust", world,
        {Visual::Shape::Disc, Color::fromBytes(255, 205, 40), 0.5f, 0.06f, Color::fromBytes(150, 100, 10)});

    auto hitPool = [&](const char* name, int count, Color c, float size) {
        return makePool(s, name, world, count, [&](GameObject* o) {
            addVisual(o, Visual::Shape::Disc, c, size, Visual::Effects)->lineWidth = 0;
            o->addComponent<HitParticles>();
        });
    };
    ui.bloodPool = hitPool("Blood", kHitParticles, Color::fromBytes(160, 20, 20, 180), 0.5f);
    ui.meleeCritPool = hitPool("Melee Crit", kCritParticles, ui.matPlacementUnlockedMelee, 0.9f);
    ui.rangeCritPool = hitPool("Range Crit", kCritParticles, ui.matPlacementUnlockedRange, 0.9f);
    ui.mageCritPool = hitPool("Mage Crit", kCritParticles, ui.matPlacementUnlockedMage, 0.9f);

    ui.enemySkillHealPool = makeEffectPool(s, "Heal Puff", world, kTelePuffs, Color::fromBytes(80, 230, 80, 160), 1.5f, 1);
    ui.enemySkillTelePool = makeEffectPool(s, "Teleport Puff", world, kTelePuffs, Color::fromBytes(180, 80, 230, 160),
                                           1.5f, 1);
    ui.particlesPierceShot = makeEffectPool(s, "Pierce Shot", world, kSkillParticles, Color::white(), 1.0f, 1);
    ui.particlesPowerShot = makeEffectPool(s, "Power Shot", world, kSkillParticles, Color::fromBytes(255, 140, 0), 1.2f, 1);
    ui.particlesFireExplosion =
        makeEffectPool(s, "Fire Explosion", world, kSkillParticles, Color::fromBytes(255, 90, 0, 150), 8.0f, 1);
    ui.particlesExplosiveShot =
        makeEffectPool(s, "Explosive Shot", world, kSkillParticles, Color::fromBytes(255, 200, 0, 150), 8.0f, 1);
    ui.particlesLightning =
        makeEffectPool(s, "Lightning", world, kSkillParticles, Color::fromBytes(160, 200, 255, 150), 8.0f, 1);
    ui.useSpellParticlesPool = makePool(s, "Use Spell", world, 24, [&](GameObject* o) {
        addVisual(o, Visual::Shape::Ring, UIManager::colorCyan, 1.6f, Visual::Effects);
        o->addComponent<UseSpell>();
    });

    ui.goldDropPool = makePool(s, "Gold Drop", world, kGoldDrops, [&](GameObject* o) {
        auto* drop = o->addComponent<GoldDrop>();
        GameObject* coins[3];
        for (int c = 0; c < 3; ++c) {
            coins[c] = s.createObject("Coin " + std::to_string(c + 1), o);
            Visual* coin = addVisual(coins[c], Visual::Shape::Disc, Color::fromBytes(255, 210, 40), 0.38f, Visual::Effects);
            coin->outlineColor = Color::fromBytes(170, 120, 20);
            coin->lineWidth = 0.05f;
        }
        drop->coin1 = coins[0], drop->coin2 = coins[1], drop->coin3 = coins[2];
    });
    ui.chestDropSmall = makeChest(s, "Chest Small", world, Color::fromBytes(170, 120, 50), 0.8f);
    ui.chestDropMedium = makeChest(s, "Chest Medium", world, Color::fromBytes(190, 140, 50), 1.0f);
    ui.chestDropBig = makeChest(s, "Chest Big", world, Color::fromBytes(210, 160, 60), 1.3f);
    ui.chestDropHuge = makeChest(s, "Chest Huge", world, Color::fromBytes(240, 190, 70), 1.7f);
    ui.goldDropParticlesPool =
        makeEffectPool(s, "Gold Burst", world, kCoinBursts, Color::fromBytes(255, 220, 60, 150), 0.8f, 1);
    ui.goldDropBossParticles = makeEffectPool(s, "Boss Gold Burst", world, 1, Color::fromBytes(255, 220, 60), 2.0f, 1)[0];
    ui.goldDropChestParticles = makeEffectPool(s, "Chest Burst", world, 1, Color::fromBytes(255, 255, 200), 2.5f, 1)[0];
    ui.particlesTeleportEnemyAwayEnd =
        makeEffectPool(s, "Teleport Away", world, 1, Color::fromBytes(180, 80, 230, 160), 2.0f, 1)[0];
    ui.spDropPuff = makeEffectPool(s, "Key Puff", world, 1, Color::fromBytes(120, 255, 255, 160), 2.0f, 1.5f)[0];
    ui.spDropGlow = makeEffectPool(s, "Key Glow", world, 1, Color::fromBytes(255, 255, 255, 120), 3.0f, 1.5f)[0];
    ui.particlesBuiltTower = makeEffectPool(s, "Built Tower", world, 1, Color::fromBytes(255, 255, 255, 200), 2.4f, 2)[0];
    // A flash around the new hero, not over it.
    if (auto* flash = ui.particlesBuiltTower->getComponent<Visual>()) {
        flash->shape = Visual::Shape::Ring;
        flash->lineWidth = 0.12f;
    }

    ui.miniBossIncomingPanel = makeBanner(s, "Mini Boss Incoming", overlay, "小Boss 来袭!", {640, 200, 0}, true);
    ui.bossIncomingPanel = makeBanner(s, "Boss Incoming", overlay, "Boss 来袭!", {640, 200, 0}, true);
    ui.highestWavePanel = makeBanner(s, "Highest Wave", overlay, "新的最高波数!", {640, 150, 0}, false);
    auto* caption = ui.highestWavePanel->addComponent<BannerCaption>();
    caption->title = "新的最高波数!";
    caption->detail = &ui.highestWavePanelText;
    caption->detailSuffix = " 蓝图";
    ui.wave50MilestonePanel = makeBanner(s, "Wave 50 Milestone", overlay, "里程碑!", {640, 250, 0}, false);
    ui.exoticSkillMelee = makeBanner(s, "Exotic Skill Melee", overlay, "释放野兽!", {640, 300, 0}, false);
    ui.exoticSkillRange = makeBanner(s, "Exotic Skill Range", overlay, "炼金术士!", {640, 300, 0}, false);
    ui.exoticSkillMage = makeBanner(s, "Exotic Skill Mage", overlay, "恢复活力!", {640, 300, 0}, false);
}

// Panels of the screens that are not built yet stand here as plain hidden objects, so that the
// game can show and hide them and tests can see that it did.
void buildPanelPlaceholders(Scene& s) {
    UIManager& ui = *UIManager::Instance;
    TowerManager& tm = *TowerManager::Instance;
    GameObject* screens = s.createGroup("Screens");
    for (auto [field, name] : std::initializer_list<std::pair<GameObject**, const char*>>{
             {&ui.mainMenu, "Main Menu"},
             {&ui.hardModePanel, "Hard Mode Panel"},
             {&ui.chalModePanel, "Challenge Mode Panel"},
             {&ui.defeatPanel, "Defeat Panel"},
             {&ui.defeatNewPlayerPanel, "Defeat New Player Panel"},
             {&ui.challengeMapPanel, "Challenge Map Panel"},
             {&ui.epicBossPanel, "Epic Boss Panel"},
             {&ui.orcHordePanel, "Orc Horde Panel"},
             {&ui.tournNaPanel, "Tournament Panel"},
             {&ui.bossRushPanel, "Boss Rush Panel"},
             {&ui.bountyPanel, "Bounty Panel"},
             {&ui.packStarterButton, "Pack Starter Button"},
             {&ui.packProButton, "Pack Pro Button"},
             {&ui.packEpicButton, "Pack Epic Button"},
             {&ui.prestigeWhiteBg, "Prestige White Bg"},
             {&ui.tut3Panel, "Tutorial 3 Panel"},
             {&ui.tut3PlacementGlow, "Tutorial 3 Placement Glow"},
             {&tm.buildTowerMenu, "Build Tower Menu"},
             {&tm.infoTowerMenu, "Info Tower Menu"},
             {&tm.upgradeTowerMenu, "Upgrade Tower Menu"},
             {&tm.newUnlockedLoadingMenu, "New Unlocked Loading Menu"},
             {&tm.newTowersPanel, "New Towers Panel"},
         })
        *field = makeHidden(s, name, screens);
    tm.upgradeTowerMenu->addComponent<TowerUpgradeMenu>();
}

}  // namespace

void useMap(int mapNum) {
    TowerManager& tm = *TowerManager::Instance;
    EnemyManager& em = *EnemyManager::Instance;
    UIManager& ui = *UIManager::Instance;
    const std::vector<TowerPlacement*>* slots[MapLayouts::mapCount] = {
        &tm.listPlacementsDungeon, &tm.listPlacementsIslands, &tm.listPlacementsTemple, &tm.listPlacementsUndead,
        &tm.listPlacementsDesert};
    if (mapNum < 0 || mapNum >= MapLayouts::mapCount) return;
    tm.listTowerPlacements = *slots[mapNum];
    if (const auto* path = em.pathOfMap(mapNum)) em.listUsePath = *path;
    for (int m = 0; m < static_cast<int>(ui.listMaps.size()); ++m) ui.listMaps[m]->setActive(m == mapNum);
    if (ui.mainCamera) ui.mainCamera->transform.setPosition(MapLayouts::shared().maps[mapNum].cameraHome);
}

void buildGameScene(Scene& scene) {
    buildManagers(scene);
    buildMaps(scene);
    buildHeroes(scene);
    buildEnemyTemplates(scene);
    buildOverlay(scene);
    buildPanelPlaceholders(scene);
    useMap(GameManager::Instance->onMapNum);
    buildGameScreens(scene);
}

}  // namespace hr
