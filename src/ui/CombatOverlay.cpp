/*
 * Creates the objects combat shows and hands them to UIManager, some as pools of like copies and
 * some as single objects. The small factories in the unnamed namespace each make one kind of
 * object: a visual for the look and a component that runs it. buildCombatOverlay() calls them
 * under two parents, one for the screen and one for the field, and stores the results in the
 * manager's fields. The manager has to exist first, with its hero type colours set, since shields
 * and crit effects copy them.
 */
#include "ui/CombatOverlay.h"

#include <string>
#include <vector>

#include "combat/GoldDrop.h"
#include "core/SceneBuilding.h"
#include "platform/scene/Animator.h"
#include "ui/Banners.h"
#include "ui/EnemyFocusArrow.h"
#include "ui/EnemyOverlay.h"
#include "ui/StatusMarkers.h"
#include "ui/UIManager.h"
#include "ui/VisualFeedback.h"

namespace hr {

namespace {

// How many copies each pool holds: enough for a full field (31 wave enemies and 25 orcs) with
// every effect showing at once.
constexpr int kEnemyBars = 40, kOrcBars = 30, kFollowers = 72, kDamageTexts = 64, kShieldsPerType = 32;
// The marker count holds for each status separately: six marker pools of 40 make 240 objects. The
// crit count likewise holds for each of the three hero types.
constexpr int kMarkersPerKind = 40, kHitParticles = 48, kCritParticles = 16, kSkillParticles = 12;
constexpr int kGoldDrops = 64, kCoinBursts = 24, kTelePuffs = 12, kFieldEffects = 8;

// A world effect that shows for `seconds` and hides itself.
std::vector<GameObject*> makeEffectPool(Scene& s, const std::string& name, GameObject* parent, int count,
                                        Color color, float size, float seconds) {
    // Callers use the returned order for nothing but [0] on pools of one; the copies are otherwise
    // alike.
    return makePool(s, name, parent, count, [&](GameObject* o) {
        addVisual(o, Visual::Shape::Disc, color, size, Visual::Effects)->lineWidth = 0;
        o->addComponent<ParticlesPlayThenHide>()->hideAfterTime = seconds;
    });
}

// bossBanner picks the component that times the banner; the look and the motion are the same
// either way.
GameObject* makeBanner(Scene& s, const std::string& name, GameObject* parent, const std::string& text,
                       Vec3 at, bool bossBanner) {
    GameObject* o = makeHidden(s, name, parent);
    // BannerMotion records this position as home when first enabled, so it has to be set before
    // the banner is shown.
    o->transform.localPosition = at;
    // Words on a dark plate, shadowed: legible over any map.
    Visual* v =
        addVisual(o, Visual::Shape::Label, Color::fromBytes(18, 22, 34, 215), 32, Visual::Overlay, true);
    v->label = text;
    // BannerMotion::rowHeight() reads this size, so a larger font also spreads stacked banners
    // further apart.
    v->labelSize = 34;
    v->labelColor = UIManager::colorYellow;
    if (bossBanner)
        o->addComponent<BossIncomingText>();
    else
        o->addComponent<PlayMainAnimThenHide>()->hideTime = 2.5f;
    // Keep this equal to hideTime above: the fade fills the last 0.4 s of the lifetime, so hiding
    // sooner would cut it off and hiding later would leave an invisible banner holding its row.
    o->addComponent<BannerMotion>()->lifetime = 2.5f;
    return o;
}

// Builds one bar with all its armour parts as hidden children, and gives EnemyHpBar a pointer to
// each. Any bar can thus serve an enemy with light, heavy or no armour, without objects being made
// during combat.
GameObject* makeHpBar(Scene& s, const std::string& name, GameObject* parent, float width, float height) {
    GameObject* o = makeHidden(s, name, parent);
    Visual* v =
        addVisual(o, Visual::Shape::Bar, Color::fromBytes(28, 8, 8, 230), width, Visual::Overlay, true);
    v->height = height;
    v->fillColor = Color::fromBytes(230, 60, 50);
    v->lineWidth = 1;
    auto* bar = o->addComponent<EnemyHpBar>();
    // An armoured enemy's bar has a frame of its armour's colour, and a pip over it for each hit
    // the armour still takes.
    auto frame = [&](const std::string& frameName, Color c) {
        GameObject* f = makeHidden(s, frameName, o);
        // One layer below the bar and 6 larger both ways, so a rim of 3 shows on each side: a 38
        // by 7 bar gets a 44 by 13 frame.
        Visual* fv = addVisual(f, Visual::Shape::Bar, c, width + 6, Visual::Overlay - 1, true);
        fv->height = height + 6;
        fv->fill = 0;
        fv->lineWidth = 0;
        return f;
    };
    auto pip = [&](const std::string& pipName, float x, Color c) {
        GameObject* p = makeHidden(s, pipName, o);
        // Canvas y runs down, so a negative offset is above the bar: a height of 7 puts the pip at
        // -11.5.
        p->transform.localPosition = {x, -(height * 0.5f + 8), 0};
        addVisual(p, Visual::Shape::Diamond, c, 9, Visual::Overlay, true)->lineWidth = 1;
        return p;
    };
    const Color light = Color::fromBytes(222, 226, 234), heavy = Color::fromBytes(125, 160, 215);
    bar->lightArmor = frame("Light Armor", light);
    // Light and heavy pips use the same row, 9 apart and centred on the bar: three span -9 to 9,
    // five span -18 to 18.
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

// What differs from one marker pool to the next. A look that gives a label is treated as text, and
// its colour then goes to the letters instead of the shape.
struct MarkerLook {
    Visual::Shape shape;
    Color color;
    float size;
    float lineWidth = 0.1f;
    Color outline = Color::clear();
    const char* label = "";
};

// Fills a pool with markers of one component type. statusEffect reaches only StatusEffectFollower;
// for other types the argument is ignored.
template <class Marker>
std::vector<GameObject*> makeMarkerPool(Scene& s, const std::string& name, GameObject* parent,
                                        const MarkerLook& look, int statusEffect = 0) {
    return makePool(s, name, parent, kMarkersPerKind, [&](GameObject* o) {
        Visual* v = addVisual(o, look.shape, look.color, look.size, Visual::Effects);
        v->lineWidth = look.lineWidth;
        v->outlineColor = look.outline;
        v->label = look.label;
        // A text marker shows its letters alone: the body turns clear, and the outline becomes
        // black whatever the look asked for.
        if (*look.label) {
            v->labelColor = look.color;
            v->color = Color::clear();
            v->outlineColor = Color::black();
        }
        auto* m = o->addComponent<Marker>();
        // The branch is dropped at compile time for other marker types, so they need no
        // statusEffect member.
        if constexpr (std::is_same_v<Marker, StatusEffectFollower>) m->statusEffect = statusEffect;
    });
}

// A chest uses the same GoldDrop component as the pooled coins, but its own square is the look and
// no coin objects are bound to it.
GameObject* makeChest(Scene& s, const std::string& name, GameObject* parent, Color color, float size) {
    GameObject* o = makeHidden(s, name, parent);
    Visual* v = addVisual(o, Visual::Shape::Square, color, size, Visual::Effects);
    v->outlineColor = Color::fromBytes(80, 48, 16);
    v->lineWidth = 0.1f;
    o->addComponent<GoldDrop>();
    return o;
}

}  // namespace

// Meant to run once for a UIManager: a second call would append to the enemy and orc bar pools but
// overwrite the other fields, whose earlier objects would stay in the scene unreferenced.
void buildCombatOverlay(Scene& s) {
    UIManager& ui = *UIManager::Instance;
    GameObject* overlay = s.createGroup("Combat UI");
    GameObject* world = s.createGroup("Combat Objects");
    // Sizes under the first parent suit the screen, such as a bar 38 wide, and under the second
    // the field, such as a coin of 0.38. An object moved from one to the other needs new numbers.
    ui.combatUiParent = overlay;
    ui.combatObjectsParent = world;
    overlay->addComponent<EnemyOverlayWaker>();

    // 40 bars for 31 wave enemies leave 9 spare; the orcs' 30 for 25 leave 5.
    for (int i = 0; i < kEnemyBars; ++i)
        ui.enemyHpBarPool.push_back(makeHpBar(s, "Enemy Hp Bar", overlay, 38, 7));
    for (int i = 0; i < kOrcBars; ++i)
        ui.orcHordeHpBarPool.push_back(makeHpBar(s, "Orc Hp Bar", overlay, 32, 6));
    // Each boss kind has one bar of its own, so two bosses of the same kind cannot both have one
    // at once.
    ui.enemyHpBarBoss = makeHpBar(s, "Boss Hp Bar", overlay, 72, 10);
    ui.enemyHpBarEpicBoss = makeHpBar(s, "Epic Boss Hp Bar", overlay, 110, 12);
    ui.enemyHpBarBountyBoss = makeHpBar(s, "Bounty Boss Hp Bar", overlay, 110, 12);

    // A full field of 31 and 25 needs 56 followers, which leaves 16 of the 72 spare.
    ui.enemyUiFollowerPool = makePool(s, "Enemy Ui Follower", overlay, kFollowers,
                                      [](GameObject* o) { o->addComponent<EnemyUiFollower>(); });
    ui.dmgTextPool = makePool(s, "Dmg Text", overlay, kDamageTexts, [&](GameObject* o) {
        // No plate, a dark shadow: numbers read over any ground.
        addVisual(o, Visual::Shape::Label, Color::clear(), 20, Visual::Overlay, true)->labelSize = 20;
        o->addComponent<Animator>();
        o->addComponent<DamageText>()->parentPoolObject = overlay;
    });
    ui.enemyFocusArrow = makeHidden(s, "Enemy Focus Arrow", overlay);
    Visual* arrow = addVisual(ui.enemyFocusArrow, Visual::Shape::Triangle, UIManager::colorYellow, 20,
                              Visual::Overlay, true);
    arrow->lineWidth = 2;  // a dark outline: legible over any ground
    ui.enemyFocusArrow->addComponent<EnemyFocusArrow>();

    auto shieldPool = [&](const char* name, Color c) {
        // The builder holds c by reference, so makePool has to run it before returning; a builder
        // kept for later would read a dead parameter.
        return makePool(s, name, world, kShieldsPerType, [&](GameObject* o) {
            // A bubble in the colour of the hero type it stops.
            Visual* v = addVisual(o, Visual::Shape::Disc, c.withAlpha(0.16f), 1.75f, Visual::Effects);
            // The body at 16% alpha lets the enemy show through, so this stronger rim carries the
            // colour.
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
    // The closing number goes into each follower's statusEffect: frost 1, poison 2, bleed 3,
    // freeze 4. The calls are not in that order, so keep each number with its pool when moving
    // them.
    ui.bleedPool = makeMarkerPool<StatusEffectFollower>(
        s, "Bleed", world, {Visual::Shape::Ring, Color::fromBytes(210, 30, 30), 1.2f, 0.1f}, 3);
    // At alpha 150 of 255, about 59%, the enemy stays visible inside the ice, while the opaque
    // outline marks its edge.
    ui.freezePool =
        makeMarkerPool<StatusEffectFollower>(s, "Freeze", world,
                                             {Visual::Shape::Diamond, Color::fromBytes(200, 240, 255, 150),
                                              1.7f, 0.06f, Color::fromBytes(235, 250, 255)},
                                             4);
    ui.poisonPool = makeMarkerPool<StatusEffectFollower>(
        s, "Poison", world, {Visual::Shape::Ring, Color::fromBytes(90, 200, 60), 1.3f, 0.1f}, 2);
    // The clear outline given here is replaced by black, because this look has a label.
    ui.stunPool = makeMarkerPool<StunEffectFollower>(
        s, "Stun", world, {Visual::Shape::Label, UIManager::colorYellow, 1.0f, 0.1f, Color::clear(), "★★"});
    ui.goldLustMarkPool = makeMarkerPool<GoldLustMark>(
        s, "Gold Lust", world,
        {Visual::Shape::Disc, Color::fromBytes(255, 205, 40), 0.5f, 0.06f, Color::fromBytes(150, 100, 10)});

    // Hit effects carry HitParticles instead of the timed component makeEffectPool adds, so no
    // duration is passed.
    auto hitPool = [&](const char* name, int count, Color c, float size) {
        return makePool(s, name, world, count, [&](GameObject* o) {
            addVisual(o, Visual::Shape::Disc, c, size, Visual::Effects)->lineWidth = 0;
            o->addComponent<HitParticles>();
        });
    };
    ui.bloodPool = hitPool("Blood", kHitParticles, Color::fromBytes(160, 20, 20, 180), 0.5f);
    // A crit has the same base colour as the shield against that hero type, as both read one
    // UIManager field.
    ui.meleeCritPool = hitPool("Melee Crit", kCritParticles, ui.matPlacementUnlockedMelee, 0.9f);
    ui.rangeCritPool = hitPool("Range Crit", kCritParticles, ui.matPlacementUnlockedRange, 0.9f);
    ui.mageCritPool = hitPool("Mage Crit", kCritParticles, ui.matPlacementUnlockedMage, 0.9f);

    ui.enemySkillHealPool =
        makeEffectPool(s, "Heal Puff", world, kTelePuffs, Color::fromBytes(80, 230, 80, 160), 1.5f, 1);
    ui.enemySkillTelePool =
        makeEffectPool(s, "Teleport Puff", world, kTelePuffs, Color::fromBytes(180, 80, 230, 160), 1.5f, 1);
    ui.particlesPierceShot =
        makeEffectPool(s, "Pierce Shot", world, kSkillParticles, Color::white(), 1.0f, 1);
    ui.particlesPowerShot =
        makeEffectPool(s, "Power Shot", world, kSkillParticles, Color::fromBytes(255, 140, 0), 1.2f, 1);
    // The area effects have size 8 against 1 to 1.2 for the shots, and alpha 150 keeps the field
    // visible beneath them.
    ui.particlesFireExplosion = makeEffectPool(s, "Fire Explosion", world, kSkillParticles,
                                               Color::fromBytes(255, 90, 0, 150), 8.0f, 1);
    ui.particlesExplosiveShot = makeEffectPool(s, "Explosive Shot", world, kSkillParticles,
                                               Color::fromBytes(255, 200, 0, 150), 8.0f, 1);
    ui.particlesLightning =
        makeEffectPool(s, "Lightning", world, kSkillParticles, Color::fromBytes(160, 200, 255, 150), 8.0f, 1);
    // The power spells' effects: a curtain of fire, and a pall of death, over the whole field.
    ui.particlesRainOfFire = makeEffectPool(s, "Rain Of Fire", world, kFieldEffects,
                                            Color::fromBytes(255, 110, 20, 140), 7.0f, 2);
    ui.particlesDeathAwaits = makeEffectPool(s, "Death Awaits", world, kFieldEffects,
                                             Color::fromBytes(120, 40, 160, 140), 7.0f, 2);
    ui.useSpellParticlesPool = makePool(s, "Use Spell", world, 24, [&](GameObject* o) {
        addVisual(o, Visual::Shape::Ring, UIManager::colorCyan, 1.6f, Visual::Effects);
        o->addComponent<UseSpell>();
    });

    // The drop has no visual of its own: what the player sees is its three coin children.
    ui.goldDropPool = makePool(s, "Gold Drop", world, kGoldDrops, [&](GameObject* o) {
        auto* drop = o->addComponent<GoldDrop>();
        GameObject* coins[3];
        for (int c = 0; c < 3; ++c) {
            coins[c] = s.createObject("Coin " + std::to_string(c + 1), o);
            Visual* coin = addVisual(coins[c], Visual::Shape::Disc, Color::fromBytes(255, 210, 40), 0.38f,
                                     Visual::Effects);
            coin->outlineColor = Color::fromBytes(170, 120, 20);
            coin->lineWidth = 0.05f;
        }
        // GoldDrop has three named fields and no array, so a fourth coin would need a new field as
        // well as a longer loop.
        drop->coin1 = coins[0], drop->coin2 = coins[1], drop->coin3 = coins[2];
    });
    // The four chests differ in colour and size alone, growing from 0.8 to 1.7.
    ui.chestDropSmall = makeChest(s, "Chest Small", world, Color::fromBytes(170, 120, 50), 0.8f);
    ui.chestDropMedium = makeChest(s, "Chest Medium", world, Color::fromBytes(190, 140, 50), 1.0f);
    ui.chestDropBig = makeChest(s, "Chest Big", world, Color::fromBytes(210, 160, 60), 1.3f);
    ui.chestDropHuge = makeChest(s, "Chest Huge", world, Color::fromBytes(240, 190, 70), 1.7f);
    ui.goldDropParticlesPool =
        makeEffectPool(s, "Gold Burst", world, kCoinBursts, Color::fromBytes(255, 220, 60, 150), 0.8f, 1);
    // A pool of one, made for its single object. The vector holds plain pointers, so dropping it
    // leaves the object in the scene; the count must stay at least 1 for [0] to be valid.
    ui.goldDropBossParticles =
        makeEffectPool(s, "Boss Gold Burst", world, 1, Color::fromBytes(255, 220, 60), 2.0f, 1)[0];
    ui.goldDropChestParticles =
        makeEffectPool(s, "Chest Burst", world, 1, Color::fromBytes(255, 255, 200), 2.5f, 1)[0];
    ui.particlesTeleportEnemyAwayEnd =
        makeEffectPool(s, "Teleport Away", world, 1, Color::fromBytes(180, 80, 230, 160), 2.0f, 1)[0];
    // Puff and glow both last 1.5 s, so they end together when started together.
    ui.spDropPuff =
        makeEffectPool(s, "Key Puff", world, 1, Color::fromBytes(120, 255, 255, 160), 2.0f, 1.5f)[0];
    ui.spDropGlow =
        makeEffectPool(s, "Key Glow", world, 1, Color::fromBytes(255, 255, 255, 120), 3.0f, 1.5f)[0];
    ui.particlesBuiltTower =
        makeEffectPool(s, "Built Tower", world, 1, Color::fromBytes(255, 255, 255, 200), 2.4f, 2)[0];
    // A flash around the new hero, not over it.
    if (auto* flash = ui.particlesBuiltTower->getComponent<Visual>()) {
        // The pool made a disc with a line width of 0, so a ring needs its width set along with
        // the shape.
        flash->shape = Visual::Shape::Ring;
        flash->lineWidth = 0.12f;
    }

    // Only this banner and the next pass true and get BossIncomingText; the rest, epic and bounty
    // bosses included, hide by the 2.5 s timer.
    ui.miniBossIncomingPanel =
        makeBanner(s, "Mini Boss Incoming", overlay, "小Boss 来袭!", {640, 200, 0}, true);
    ui.bossIncomingPanel = makeBanner(s, "Boss Incoming", overlay, "Boss 来袭!", {640, 200, 0}, true);
    // 150 and 200 are closer than a row of about 77.9, so a boss warning shown while this is up
    // lands at about 227.9.
    ui.highestWavePanel = makeBanner(s, "Highest Wave", overlay, "新的最高波数!", {640, 150, 0}, false);
    auto* caption = ui.highestWavePanel->addComponent<BannerCaption>();
    // Repeats the banner's text because BannerCaption rebuilds the whole label from the title when
    // enabled.
    caption->title = "新的最高波数!";
    // Read through the pointer at each enable, so the text has to be written before the panel is
    // shown. With "12" the label ends in "  12 蓝图"; when empty, the title stands alone.
    caption->detail = &ui.highestWavePanelText;
    caption->detailSuffix = " 蓝图";
    ui.orcHordeIncomingPanel = makeBanner(s, "Orc Horde Incoming", overlay, "兽人部落 来袭!", {640, 200, 0}, false);
    ui.epicBossIncomingPanel = makeBanner(s, "Epic Boss Incoming", overlay, "史诗Boss 来袭!", {640, 200, 0}, false);
    ui.bountyBossIncomingPanel = makeBanner(s, "Bounty Boss Incoming", overlay, "赏金Boss 来袭!", {640, 200, 0}, false);
    ui.wave50MilestonePanel = makeBanner(s, "Wave 50 Milestone", overlay, "里程碑!", {640, 250, 0}, false);
    // The three skill banners share one place: shown together, they stand at 300, about 377.9 and
    // about 455.8.
    ui.exoticSkillMelee = makeBanner(s, "Exotic Skill Melee", overlay, "释放野兽!", {640, 300, 0}, false);
    ui.exoticSkillRange = makeBanner(s, "Exotic Skill Range", overlay, "炼金术士!", {640, 300, 0}, false);
    ui.exoticSkillMage = makeBanner(s, "Exotic Skill Mage", overlay, "恢复活力!", {640, 300, 0}, false);
}

}  // namespace hr
