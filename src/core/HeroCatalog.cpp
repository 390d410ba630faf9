/*
 * Turns heroes.json into a checked HeroCatalog and stops at the first entry that breaks a rule.
 * The hero list is read first, each entry tested against the id its position demands, because the
 * list of starting heroes and the named registry are then resolved by searching the heroes already
 * read. A hero's place in the file is its slot in the save record, so reordering entries is an
 * error rather than a change of layout. Callers that want one common copy go through shared(),
 * which loads on first use.
 */
#include "core/HeroCatalog.h"

#include <set>

#include "core/Content.h"

namespace hr {

namespace {

constexpr const char* kFile = "heroes.json";

// The registry's named heroes and the rarity each must have.
const std::map<std::string, int> kRegistryRarity{{"ranger", 4},         {"assassin", 5}, {"necromancer", 6},
                                                 {"warden", 7},         {"godOfPrecision", 8},
                                                 {"godOfWar", 8}};

// The id the hero at `index` must carry: per rarity two melee, two ranged, two mage heroes
// (type × 100 + rarity × 10 + 1 or 2), then the three exotic heroes.
int expectedId(int index) {
    // Indices 48, 49 and 50 give 191, 291 and 391. For the rest, index 13 gives rarity 13 / 6 + 1
    // = 3, type 1 / 2 + 1 = 1 and last digit 2, so 132; index 47 gives 382.
    if (index >= 48) return (index - 48 + 1) * 100 + 91;
    int rarity = index / 6 + 1;
    int type = index % 6 / 2 + 1;
    return type * 100 + rarity * 10 + index % 2 + 1;
}

HeroDefinition readHero(const ContentEntry& e, int index) {
    HeroDefinition def;
    TowerSubClass& h = def.subClass;
    h.towerID = e.getInt("towerID");
    // This comes before the other id tests, which take the id's digits as the truth and compare
    // the authored fields with them.
    if (h.towerID != expectedId(index))
        e.fail("towerID must be " + std::to_string(expectedId(index)) + " at this place of the roster");
    h.towerName = e.getString("towerName");
    h.towerType = e.getInt("towerType", 1, 3);
    if (h.towerType != h.towerID / 100) e.fail("towerType does not match the towerID");
    h.rarity = e.getInt("rarity", 1, 8);
    h.isExoticTower = e.getBool("isExoticTower");
    bool exoticId = h.towerID % 100 == 91;
    if (h.isExoticTower != exoticId) e.fail("isExoticTower must be true exactly for the ids 191, 291 and 391");
    // An exotic id has 9 as its tens digit, outside the rarity range of 1 to 8, so exotic heroes
    // are left out of this comparison.
    if (!exoticId && h.rarity != h.towerID / 10 % 10) e.fail("rarity does not match the towerID");
    h.handicap = e.getFloat("handicap");
    // Written as a negated "above" so that a NaN is refused too.
    if (!(h.handicap > 0)) e.fail("handicap must be above 0");
    h.enumSpeed = static_cast<EnumSpeed>(e.getChoice("enumSpeed", {"VerySlow", "Slow", "Average", "Fast", "VeryFast"}));
    h.enumRange =
        static_cast<EnumRange>(e.getChoice("enumRange", {"VeryShort", "Short", "Average", "Long", "VeryLong"}));
    h.baseRange = e.getFloat("baseRange");
    h.baseCritChance = e.getInt("baseCritChance", 0, 100);
    h.activeCooldownTime = e.getInt("activeCooldownTime", 1, 100000);
    h.towerIcon = e.getString("towerIcon");
    h.activeSprite = e.getString("activeSprite");
    h.activeTitle = e.getString("activeTitle");
    h.activeDesc = e.getString("activeDesc");
    const auto& passives = e.getArray("passives");
    if (h.isExoticTower != (passives.size() == 5))
        e.fail("passives must hold five entries for an exotic hero and none otherwise");
    for (size_t k = 0; k < passives.size(); ++k) {
        ContentEntry p(passives[k], e.where() + " passives[" + std::to_string(k) + "]");
        h.passiveSprite[k] = p.getString("sprite");
        h.passiveTitle[k] = p.getString("title");
        h.passiveDesc[k] = p.getString("desc");
    }
    def.attPriority = e.getInt("attPriority", 0, 3);
    return def;
}

}  // namespace

int HeroCatalog::indexOf(int towerID) const {
    // The ids set by expectedId differ at every index, so in a loaded catalog the first match is
    // the sole one.
    for (size_t i = 0; i < heroes.size(); ++i)
        if (heroes[i].subClass.towerID == towerID) return static_cast<int>(i);
    return -1;
}

HeroCatalog HeroCatalog::load() {
    nlohmann::json doc = readContentJson(kFile);
    ContentEntry root(doc, kFile);
    HeroCatalog catalog;

    const auto& heroes = root.getArray("heroes");
    if (heroes.size() != heroCount)
        root.fail("\"heroes\" must hold " + std::to_string(heroCount) + " heroes, not " +
                  std::to_string(heroes.size()));
    for (size_t i = 0; i < heroes.size(); ++i) {
        std::string where = std::string(kFile) + ": heroes[" + std::to_string(i) + "]";
        // The raw id goes into the error text before the hero is read, so even an id of the wrong
        // type is shown in the message.
        if (heroes[i].is_object() && heroes[i].contains("towerID"))
            where += " (towerID " + heroes[i]["towerID"].dump() + ")";
        catalog.heroes.push_back(readHero(ContentEntry(heroes[i], where), static_cast<int>(i)));
    }
    for (const auto& id : root.getArray("startUnlocked")) {
        if (!id.is_number_integer() || catalog.indexOf(id.get<int>()) < 0)
            root.fail("\"startUnlocked\" holds " + id.dump() + ", which is no hero's towerID");
        catalog.startUnlocked.push_back(id.get<int>());
    }
    const auto& registry = root.getObject("registry");
    // The loop runs over the expected names, not over the file's, so a missing name is looked up
    // and an extra one is ignored.
    for (const auto& [name, rarity] : kRegistryRarity) {
        ContentEntry reg(registry, std::string(kFile) + ": registry");
        int id = reg.getInt(name);
        int index = catalog.indexOf(id);
        if (index < 0) reg.fail("\"" + name + "\" names " + std::to_string(id) + ", which is no hero's towerID");
        const TowerSubClass& hero = catalog.heroes[index].subClass;
        if (hero.rarity != rarity || hero.isExoticTower)
            reg.fail("\"" + name + "\" must be a hero of rarity " + std::to_string(rarity));
        catalog.registry[name] = id;
    }
    return catalog;
}

const HeroCatalog& HeroCatalog::shared() {
    // The first call does the loading. If load() throws, the static stays uninitialised and the
    // next call tries again.
    static const HeroCatalog catalog = load();
    return catalog;
}

}  // namespace hr
