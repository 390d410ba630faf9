/*
 * Loads the enemy looks from enemies.json and stops with an error on content that breaks the
 * rules. load walks the document, and each look, alone or in a list, passes through readLook, so
 * they all meet the same checks. Errors carry the path of the entry at fault, built up as the
 * reading descends. shared keeps one loaded copy for callers that only read.
 */
#include "combat/EnemyRosters.h"

#include "core/Content.h"

namespace hr {

namespace {

constexpr const char* kFile = "enemies.json";
constexpr std::array<const char*, 4> kRosterNames{"orc", "toon1", "pirate", "toon2"};

EnemyLook readLook(const nlohmann::json& v, const std::string& where) {
    ContentEntry e(v, where);
    EnemyLook look;
    look.name = e.getString("name");
    look.enemyType = e.getInt("enemyType", 0, 2);
    auto c = Color::parse(e.getString("color"));
    if (!c) e.fail("\"color\" must be a colour like \"#RRGGBB\"");
    look.color = *c;
    look.size = e.getFloat("size");
    // Written as a negated comparison so that a NaN is turned down along with zero and negative
    // sizes.
    if (!(look.size > 0)) e.fail("\"size\" must be above 0");
    return look;
}

// An `exactly` of 0 accepts any length but an empty list. With 6, a list of five looks fails.
std::vector<EnemyLook> readList(const ContentEntry& parent, const char* key, size_t exactly = 0) {
    const auto& list = parent.getArray(key);
    if (list.empty()) parent.fail(std::string("\"") + key + "\" must not be empty");
    if (exactly && list.size() != exactly)
        parent.fail(std::string("\"") + key + "\" must hold " + std::to_string(exactly) + " entries");
    std::vector<EnemyLook> out;
    for (size_t i = 0; i < list.size(); ++i)
        out.push_back(readLook(list[i], parent.where() + " " + key + "[" + std::to_string(i) + "]"));
    return out;
}

}  // namespace

EnemyRosters EnemyRosters::load() {
    nlohmann::json doc = readContentJson(kFile);
    ContentEntry root(doc, kFile);
    EnemyRosters r;
    const auto& rosters = root.getArray("rosters");
    if (rosters.size() != 4) root.fail("\"rosters\" must hold the four rosters orc, toon1, pirate, toon2");
    for (size_t i = 0; i < 4; ++i) {
        ContentEntry e(rosters[i], std::string(kFile) + ": rosters[" + std::to_string(i) + "]");
        r.rosters[i].name = e.getString("name");
        // The order matters because rosters are picked by index: wave 11 gives (11 - 1) / 10 mod 4
        // = 1, which has to be toon1.
        if (r.rosters[i].name != kRosterNames[i]) e.fail(std::string("must be the ") + kRosterNames[i] + " roster");
        r.rosters[i].enemies = readList(e, "enemies");
        r.rosters[i].miniBosses = readList(e, "miniBosses");
        r.rosters[i].bosses = readList(e, "bosses");
    }
    r.chestMimic = readLook(root.getObject("chestMimic"), std::string(kFile) + ": chestMimic");
    r.epicBosses = readList(root, "epicBosses", 6);
    r.bountyBosses = readList(root, "bountyBosses", 4);
    r.challengeMonsters = readList(root, "challengeMonsters");
    return r;
}

const EnemyRosters& EnemyRosters::shared() {
    // Loaded on the first call. If load throws, nothing is stored and the next call tries again.
    static const EnemyRosters rosters = load();
    return rosters;
}

}  // namespace hr
