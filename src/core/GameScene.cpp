/*
 * Builds the whole game scene in code: managers and camera, five maps and a challenge map, a token
 * for each catalog hero, enemy templates and hidden panels. The builders share no state of their
 * own; they pass results on through the Instance pointers of the managers, filling lists and
 * fields that belong to those managers. The managers must therefore exist before any other builder
 * runs, and the maps must be built before useMap picks one. Layouts, heroes and enemy looks come
 * from shared data tables, so several lists here depend on matching the order of those tables.
 * useMap can also be called later to switch between the five ordinary maps.
 */
#include "core/GameScene.h"

#include <algorithm>
#include <string>

#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/EnemyRosters.h"
#include "combat/MapLayout.h"
#include "combat/Projectile.h"
#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/HeroCatalog.h"
#include "core/SceneBuilding.h"
#include "core/SceneLoadManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "heroes/TowerUpgradeMenu.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Visual.h"
#include "ui/CombatOverlay.h"
#include "ui/MusicManager.h"
#include "ui/ScreenBindings.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"
#include "rewards/IapManagerKong.h"
#include "rewards/ReciveAndroidMsgUtil.h"

namespace hr {

namespace {

// Enough shots in flight for the fastest hero with bounces.
constexpr int kProjectilesPerHero = 6;
// Where heroes off the field wait, out of sight.
constexpr Vec3 kHeroParking{0, TowerManager::parkingHeight, 0};

// Indexed by map number, in the same order as the layouts and the slot and path tables below. A
// new map needs an entry at the same position in each of them, since an entry left out here would
// be a null name.
const char* kMapObjectNames[MapLayouts::mapCount] = {"Map Dungeon", "Map Islands", "Map Temple", "Map Undead",
                                                     "Map Desert"};


// ---- Managers and camera -----------------------------------------------------------------------

void buildManagers(Scene& s) {
    // An existing DataManager is kept, so building the scene again does not add a second one. The
    // objects below are created on each call.
    if (!DataManager::Instance) s.createObject("Data Manager")->addComponent<DataManager>();
    s.createObject("Game Manager")->addComponent<GameManager>();
    GameObject* uiObject = s.createObject("UI Manager");
    uiObject->addComponent<UIManager>();
    uiObject->addComponent<SoundManager>();
    uiObject->addComponent<MusicManager>();
    s.createObject("Scene Load Manager")->addComponent<SceneLoadManager>();
    s.createObject("Enemy Manager")->addComponent<EnemyManager>();
    s.createObject("Tower Manager")->addComponent<TowerManager>();
    s.createObject("IapManagerKong")->addComponent<IapManagerKong>();
    s.createObject("ReciveAndroidMsgUtil")->addComponent<ReciveAndroidMsgUtil>();

    GameObject* camera = s.createObject("Main Camera");
    camera->addComponent<Camera>();
    // Straight down onto the ground, the top of the screen toward +z.
    camera->transform.localRotation = Quaternion::euler(90, 0, 0);
    // UIManager::Instance is dereferenced here, so the UI Manager object has to be created earlier
    // in this function. useMap later moves the camera through this pointer.
    UIManager::Instance->mainCamera = camera;
}

// ---- Maps and slots ----------------------------------------------------------------------------

std::vector<TowerPlacement*> buildSlots(Scene& s, GameObject* map, const std::vector<Vec3>& positions) {
    // Slots are returned in layout order, with placeNum counting from 1: positions[0] becomes
    // "Placement 1" with placeNum 1. Code that goes from placeNum back to a list index must
    // subtract 1.
    std::vector<TowerPlacement*> slots;
    for (size_t i = 0; i < positions.size(); ++i) {
        GameObject* o = s.createObject("Placement " + std::to_string(i + 1), map);
        // The position is local to the map object, which is the parent, so the slots move and hide
        // together with their map.
        o->transform.localPosition = positions[i];
        auto* slot = o->addComponent<TowerPlacement>();
        slot->placeNum = static_cast<int>(i) + 1;
        auto* collider = o->addComponent<Collider>();
        collider->radius = 1.0f;

        GameObject* circle = s.createObject("Circle", o);
        slot->circle = circle;
        // Each circle starts in the locked colour. The slot keeps the renderer as well as the
        // object, so the look can be changed without searching for it.
        slot->circleRenderer = addVisual(circle, Visual::Shape::Ring, UIManager::Instance->matPlacementLocked,
                                         1.8f, Visual::Slots);
        slot->circleRenderer->lineWidth = 0.15f;
        GameObject* flag = s.createObject("Flag", o);
        slot->flag = flag;
        addVisual(flag, Visual::Shape::Triangle, Color::fromBytes(230, 200, 80), 0.6f, Visual::Slots);
        slots.push_back(slot);
    }
    return slots;
}

// Makes the parts that ordinary maps and the challenge map have in common: a root, a ground with a
// box collider and one line per path. Slots are left to the caller, which hangs them under the
// returned root.
GameObject* buildMapGround(Scene& s, const std::string& name, const MapLayout& layout) {
    GameObject* map = s.createGroup(name);
    GameObject* ground = s.createObject("Ground", map);
    // The ground is centred 10 units toward -z from the camera's home. Its centre lies at y -0.05
    // and the box below has a half height of 0.05, so the top face is at -0.05 + 0.05 = 0. Change
    // the two numbers together to keep the surface at height zero.
    ground->transform.localPosition = {layout.cameraHome.x, -0.05f, layout.cameraHome.z - 10.0f};
    addVisual(ground, Visual::Shape::Square, layout.groundColor, 80.0f, Visual::Ground);
    auto* box = ground->addComponent<Collider>();
    box->shape = Collider::Shape::Box;
    // Half extents of 40 give a box 80 units wide, matching the size passed for the visible square
    // above.
    box->halfExtents = {40.0f, 0.05f, 40.0f};
    for (size_t p = 0; p < layout.paths.size(); ++p) {
        GameObject* path = s.createObject("Path " + std::to_string(p + 1), map);
        Visual* v = addVisual(path, Visual::Shape::Polyline, layout.pathColor, 1.0f, Visual::Path);
        // The polyline takes the layout's points unchanged, so the drawn path and the path handed
        // to the enemy manager in buildMaps come from the same data.
        v->points = layout.paths[p];
        v->lineWidth = 1.6f;
    }
    return map;
}

// Builds the five ordinary maps from parallel tables, then the challenge map by hand. An ordinary
// map hands over only its first path, even if its layout draws more, while the challenge layout
// must have at least three.
void buildMaps(Scene& s) {
    const MapLayouts& layouts = MapLayouts::shared();
    UIManager& ui = *UIManager::Instance;
    TowerManager& tm = *TowerManager::Instance;
    EnemyManager& em = *EnemyManager::Instance;

    // Entry m of this table and of the path table must belong to layout m. Swapping two entries
    // would pair one map's ground with another map's slots or path.
    std::vector<TowerPlacement*>* slotLists[MapLayouts::mapCount] = {
        &tm.listPlacementsDungeon, &tm.listPlacementsIslands, &tm.listPlacementsTemple,
        &tm.listPlacementsUndead, &tm.listPlacementsDesert};
    std::vector<Vec3>* paths[MapLayouts::mapCount] = {
        &em.listDungeonPath, &em.listIslandsPath, &em.listTemplePath, &em.listUndeadPath, &em.listDesertPath};
    for (int m = 0; m < MapLayouts::mapCount; ++m) {
        GameObject* map = buildMapGround(s, kMapObjectNames[m], layouts.maps[m]);
        *slotLists[m] = buildSlots(s, map, layouts.maps[m].slots);
        *paths[m] = layouts.maps[m].paths[0];
        // Map 0 alone starts active; useMap sets the final choice once the scene is filled. Maps
        // are pushed in index order because useMap compares positions in listMaps with the map
        // number.
        map->setActive(m == 0);
        ui.listMaps.push_back(map);
    }
    GameObject* challenge = buildMapGround(s, "Map Challenge", layouts.challenge);
    tm.listPlacementsChallenge = buildSlots(s, challenge, layouts.challenge.slots);
    em.listChallengePath1 = layouts.challenge.paths[0];
    em.listChallengePath2 = layouts.challenge.paths[1];
    em.listChallengePath3 = layouts.challenge.paths[2];
    challenge->setActive(false);
    // The challenge map is kept outside listMaps, so useMap neither shows nor hides it. Whoever
    // opens it has to switch it on and off.
    ui.mapChallenge = challenge;
}

// ---- Heroes ------------------------------------------------------------------------------------

Color heroTypeColor(int type) {
    const UIManager& ui = *UIManager::Instance;
    // Type 1 is melee and type 2 is range; any other value falls through to the mage colour. The
    // token of a hero and its shots both use this, so they match.
    return type == 1   ? ui.matPlacementUnlockedMelee
           : type == 2 ? ui.matPlacementUnlockedRange
                       : ui.matPlacementUnlockedMage;
}

// Turns each catalog definition into a parked hero object and files it twice: in listTowers, and
// then either in a rarity pool or in one of the three exotic fields. The named shortcuts at the
// end are looked up after the loop, when listTowers is complete.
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
        // The component is constructed from the catalog's definition. Shots are added through this
        // pointer further down because d is a const reference to the shared catalog entry.
        auto* subClass = o->addComponent<TowerSubClass>(d);
        Visual* v = addVisual(o, Visual::Shape::Token, heroTypeColor(d.towerType), 1.3f, Visual::Units);
        v->outlineColor = UIManager::rarityColor(d.rarity);
        v->lineWidth = 0.18f;
        v->label = d.towerName;
        v->labelInitialOnly = true;
        auto* hero = o->addComponent<Tower>();
        hero->attPriority = def.attPriority;
        // The flag must be set before the pools are partitioned below, since that step reads it.
        // For example, a pool of A (unlocked), B and C (both locked) ends up as B, C, A.
        for (int p : catalog.startUnlocked)
            if (p == d.towerID) hero->isUnlocked = true;

        // Exotic heroes get no shots here, so their projectilePool gains nothing from this loop.
        // The others each get six hidden ones of their own.
        if (!d.isExoticTower)
            for (int i = 0; i < kProjectilesPerHero; ++i) {
                GameObject* shot = makeHidden(s, d.towerName + " shot", shotsRoot);
                Visual* sv = addVisual(shot, Visual::Shape::Disc, heroTypeColor(d.towerType), 0.35f,
                                       Visual::Projectiles);
                sv->outlineColor = Color::white();
                subClass->projectilePool.push_back(shot->addComponent<Projectile>());
            }

        // Every hero is added here, exotic or not, with none skipped. That keeps positions equal
        // to catalog positions, which the byId lookup relies on.
        tm.listTowers.push_back(hero);
        if (d.isExoticTower) {
            // The reference picks which manager field the assignment below writes to. Each field
            // holds one hero, so if two exotics shared a type the later one in the catalog would
            // replace the earlier.
            Tower*& exotic = d.towerType == 1   ? tm.exoticMelee
                             : d.towerType == 2 ? tm.exoticRange
                                                : tm.exoticMage;
            exotic = hero;
        } else {
            // Rarity counts from 1 and the table from 0, so rarity 3 goes to pools[2], the rare
            // pool. A hero that is not exotic must have a rarity from 1 to 8, as the index is not
            // checked.
            pools[d.rarity - 1]->push_back(hero);
        }
    }
    auto byId = [&](const char* name) {
        // Goes from name to registry entry, to catalog index, to the hero at the same position in
        // listTowers. The name must belong to a hero in the catalog, because the index is used
        // unchecked.
        return tm.listTowers[static_cast<size_t>(catalog.indexOf(catalog.registry.at(name)))];
    };
    // The heroes a new player owns stand last in their pools: the first hero of a pool is the
    // one the tutorial's first pull brings, and it must be new to the player.
    for (std::vector<Tower*>* pool : pools)
        std::stable_partition(pool->begin(), pool->end(), [](const Tower* t) { return !t->isUnlocked; });
    tm.ranger = byId("ranger");
    tm.assassin = byId("assassin");
    tm.necromancer = byId("necromancer");
    tm.warden = byId("warden");
    tm.godOfPrecision = byId("godOfPrecision");
    tm.godOfWar = byId("godOfWar");

    GameObject* ring = makeHidden(s, "Tower Range Circle", nullptr);
    Visual* rv =
        addVisual(ring, Visual::Shape::Ring, Color::fromBytes(255, 255, 255, 160), 1.0f, Visual::Slots);
    rv->lineWidth = 0.08f;
    tm.towerRangeCircle = ring;
}

// ---- Enemies -----------------------------------------------------------------------------------

Enemy* makeEnemyTemplate(Scene& s, GameObject* root, const EnemyLook& look, void (*kind)(Enemy&)) {
    // kind sets the flag that marks a special enemy and runs last, on an otherwise filled
    // template. Null means an ordinary enemy with no flag set here. It is a plain function
    // pointer, so the lambdas passed in must not capture anything.
    GameObject* o = s.createObject(look.name, root);
    auto* animator = o->addComponent<Animator>();
    animator->stateLengths = {{"Run", 0.8f}, {"Idle", 1.0f}, {"Die", 1.5f}};
    Visual* v = addVisual(o, Visual::Shape::Disc, look.color, look.size, Visual::Units);
    v->outlineColor = Color::black();
    auto* collider = o->addComponent<Collider>();
    // The collider follows the drawn size: a look of size 2 gets a radius of 1.2. Resizing an
    // enemy in the rosters therefore changes how large a target it is too.
    collider->radius = look.size * 0.6f;
    auto* e = o->addComponent<Enemy>();
    e->enemyName = look.name;
    e->enemyType = look.enemyType;
    if (kind) kind(*e);
    return e;
}

// Returns one template per look, in the same order, so list positions match roster positions. An
// empty roster gives an empty list.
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
    // The root is switched off before any template is added beneath it, so the templates are under
    // an inactive parent from the start.
    root->setActive(false);

    auto miniBoss = [](Enemy& e) { e.isMiniBoss = true; };
    auto boss = [](Enemy& e) { e.isBoss = true; };
    struct RosterLists {
        std::vector<Enemy*>*enemies, *miniBosses, *bosses;
    };
    // Row r must match rosters.rosters[r]. The rows run orc, toon 1, pirate, toon 2, so the two
    // toon sets are not next to each other.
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
    em.listBountyBosses =
        makeTemplates(s, root, rosters.bountyBosses, [](Enemy& e) { e.isBountyBoss = true; });
    // No kind is passed, so challenge monsters carry none of the boss flags, just like the plain
    // enemies of the four rosters.
    em.challengeListMonsters = makeTemplates(s, root, rosters.challengeMonsters);
}

// Panels of the screens that are not built yet stand here as plain hidden objects, so that the
// game can show and hide them and tests can see that it did.
void buildPanelPlaceholders(Scene& s) {
    // Each row below pairs the address of a manager field with an object name, and the loop stores
    // a new hidden object in that field. Adding a placeholder takes one more row.
    UIManager& ui = *UIManager::Instance;
    TowerManager& tm = *TowerManager::Instance;
    GameObject* screens = s.createGroup("Screens");
    for (auto [field, name] : std::initializer_list<std::pair<GameObject**, const char*>>{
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
             {&tm.buildTowerMenu, "Build Tower Menu"},
             {&tm.infoTowerMenu, "Info Tower Menu"},
             {&tm.upgradeTowerMenu, "Upgrade Tower Menu"},
             {&tm.newUnlockedLoadingMenu, "New Unlocked Loading Menu"},
             {&tm.newTowersPanel, "New Towers Panel"},
         })
        *field = makeHidden(s, name, screens);
    // This has to follow the loop, which is what fills upgradeTowerMenu.
    tm.upgradeTowerMenu->addComponent<TowerUpgradeMenu>();
}

}  // namespace

// Makes one ordinary map current: its slots, its enemy path, its visibility and the camera
// position. With mapNum 2 the temple lists are taken, listMaps[2] is shown and the other entries
// are hidden.
void useMap(int mapNum) {
    TowerManager& tm = *TowerManager::Instance;
    EnemyManager& em = *EnemyManager::Instance;
    UIManager& ui = *UIManager::Instance;
    const std::vector<TowerPlacement*>* slots[MapLayouts::mapCount] = {
        &tm.listPlacementsDungeon, &tm.listPlacementsIslands, &tm.listPlacementsTemple,
        &tm.listPlacementsUndead, &tm.listPlacementsDesert};
    // An out-of-range number returns before anything is touched, so the current map stays as it
    // was. The check must come before the table is indexed.
    if (mapNum < 0 || mapNum >= MapLayouts::mapCount) return;
    tm.listTowerPlacements = *slots[mapNum];
    // If no path is found for the map, listUsePath keeps its previous contents while the rest of
    // the switch goes on.
    if (const auto* path = em.pathOfMap(mapNum)) em.listUsePath = *path;
    for (int m = 0; m < static_cast<int>(ui.listMaps.size()); ++m) ui.listMaps[m]->setActive(m == mapNum);
    // Only the position changes; the downward rotation set in buildManagers stays.
    if (ui.mainCamera) ui.mainCamera->transform.setPosition(MapLayouts::shared().maps[mapNum].cameraHome);
}

// Managers come first because the later steps dereference their Instance pointers. useMap needs
// the maps and their lists in place, and it reads the starting map number from the GameManager
// made in the first step.
void buildGameScene(Scene& scene) {
    buildManagers(scene);
    buildMaps(scene);
    buildHeroes(scene);
    buildEnemyTemplates(scene);
    buildCombatOverlay(scene);
    buildPanelPlaceholders(scene);
    useMap(GameManager::Instance->onMapNum);
    buildGameScreens(scene);
}

}  // namespace hr
