/*
 * Turns maps.json into checked map layouts and provides the path geometry used for the checks.
 * load reads the maps through readMap, which takes the paths before the slots because each slot is
 * measured against them. After the single maps it compares them with each other, then reads the
 * challenge map. shared holds one loaded copy.
 */
#include "combat/MapLayout.h"

#include <algorithm>
#include <cmath>

#include "core/Content.h"

namespace hr {

namespace {

constexpr const char* kFile = "maps.json";
constexpr std::array<const char*, MapLayouts::mapCount> kMapNames{"dungeon", "islands", "temple", "undead",
                                                                  "desert"};
// A slot closer than this to the path would stand on it.
constexpr float kMinSlotDistance = 1.5f;

// The pair holds x and z; the height is always 0. The types are checked before the values are
// read, and the limits themselves are allowed: a z of 16 passes and 20 fails.
Vec3 readGroundPoint(const nlohmann::json& v, const ContentEntry& at, const std::string& what) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        at.fail(what + " must be a pair [x, z] of numbers");
    Vec3 p{v[0].get<float>(), 0.0f, v[1].get<float>()};
    if (!ViewableGround::contains(p)) at.fail(what + " lies outside the ground the camera can show");
    return p;
}

// Two waypoints are the least that make a segment. With a single one, distanceToPath would return
// infinity and any slot would pass the distance check.
std::vector<Vec3> readPath(const nlohmann::json& list, const ContentEntry& at, const std::string& what) {
    if (!list.is_array() || list.size() < 2) at.fail(what + " must list at least two waypoints");
    std::vector<Vec3> path;
    for (size_t i = 0; i < list.size(); ++i)
        path.push_back(readGroundPoint(list[i], at, what + "[" + std::to_string(i) + "]"));
    return path;
}

Color readColor(const ContentEntry& e, const char* key) {
    auto c = Color::parse(e.getString(key));
    if (!c) e.fail(std::string("\"") + key + "\" must be a colour like \"#RRGGBB\"");
    return *c;
}

MapLayout readMap(const ContentEntry& e, bool challenge) {
    MapLayout m;
    m.name = e.getString("name");
    m.title = e.getString("title");
    const auto& home = e.getArray("cameraHome");
    // The camera position has a height of its own and is not held to the viewable ground.
    if (home.size() != 3 || !home[0].is_number() || !home[1].is_number() || !home[2].is_number())
        e.fail("\"cameraHome\" must be [x, y, z]");
    m.cameraHome = {home[0].get<float>(), home[1].get<float>(), home[2].get<float>()};
    m.groundColor = readColor(e, "ground");
    m.pathColor = readColor(e, "pathColor");
    if (challenge) {
        const auto& paths = e.getArray("paths");
        if (paths.size() != 3) e.fail("\"paths\" must hold the three challenge paths");
        for (size_t i = 0; i < paths.size(); ++i)
            m.paths.push_back(readPath(paths[i], e, "paths[" + std::to_string(i) + "]"));
    } else {
        m.paths.push_back(readPath(e.getArray("path"), e, "path"));
    }
    const auto& slots = e.getArray("slots");
    if (slots.empty()) e.fail("\"slots\" must list at least one build slot");
    for (size_t i = 0; i < slots.size(); ++i) {
        std::string what = "slots[" + std::to_string(i) + "]";
        Vec3 p = readGroundPoint(slots[i], e, what);
        // Measured against each path, so on the challenge map a slot has to keep clear of all
        // three. A distance of exactly 1.5 is still allowed.
        for (const auto& path : m.paths)
            if (distanceToPath(p, path) < kMinSlotDistance) e.fail(what + " stands on the path");
        m.slots.push_back(p);
    }
    return m;
}

}  // namespace

// Gives 0 for an empty path or a single point. Through (0, 0), (3, 0) and (3, 4) it gives 3 + 4 =
// 7.
float pathLength(const std::vector<Vec3>& path) {
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += Vec3::distance(path[i - 1], path[i]);
    return total;
}

// Projects the point onto each segment and keeps the shortest distance. For a segment from (0, 0)
// to (10, 0), the point (4, 3) gives t = 0.4 and distance 3, while (13, 4) is clamped to t = 1 and
// gives 5.
float distanceToPath(Vec3 point, const std::vector<Vec3>& path) {
    float best = INFINITY;
    for (size_t i = 1; i < path.size(); ++i) {
        Vec3 a = path[i - 1], b = path[i];
        Vec3 ab = b - a;
        float len2 = ab.sqrMagnitude();
        // Two equal waypoints in a row have length 0; t = 0 then measures to that point instead of
        // dividing by zero.
        float t = len2 > 0 ? std::clamp(Vec3::dot(point - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, Vec3::distance(point, a + ab * t));
    }
    return best;
}

MapLayouts MapLayouts::load() {
    nlohmann::json doc = readContentJson(kFile);
    ContentEntry root(doc, kFile);
    MapLayouts layouts;
    const auto& maps = root.getArray("maps");
    if (maps.size() != mapCount) root.fail("\"maps\" must hold the five maps in map order");
    for (int i = 0; i < mapCount; ++i) {
        ContentEntry entry(maps[i], std::string(kFile) + ": maps[" + std::to_string(i) + "]");
        layouts.maps[i] = readMap(entry, false);
        // Maps are looked up by index, so a swapped order would show the wrong battlefield; the
        // name ties each entry to its place.
        if (layouts.maps[i].name != kMapNames[i])
            entry.fail(std::string("must be the ") + kMapNames[i] + " map, not \"" + layouts.maps[i].name + "\"");
    }
    // Heroes kept through a prestige move to the same slot number on the next map.
    for (int i = 1; i < mapCount; ++i)
        if (layouts.maps[i].slots.size() != layouts.maps[0].slots.size())
            root.fail("every map must have as many build slots as the dungeon (" +
                      std::to_string(layouts.maps[0].slots.size()) + "); " + layouts.maps[i].name + " has " +
                      std::to_string(layouts.maps[i].slots.size()));
    // Read apart from the five, so its slot count may differ from theirs.
    layouts.challenge = readMap(ContentEntry(root.getObject("challenge"), std::string(kFile) + ": challenge"), true);
    return layouts;
}

const MapLayouts& MapLayouts::shared() {
    // Loaded on first use; if load throws, the next call reads the file again.
    static const MapLayouts layouts = load();
    return layouts;
}

}  // namespace hr
