#pragma once
// The authored battlefields (content/maps.json): the five maps in map order and the challenge
// map, each with its path(s), build slots and camera home.

#include <array>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"

namespace hr {

struct MapLayout {
    std::string name;   // dungeon, islands, temple, undead, desert, challenge
    std::string title;  // shown to the player
    Vec3 cameraHome;
    Color groundColor;
    Color pathColor;
    std::vector<std::vector<Vec3>> paths;  // one path on a regular map, three on the challenge map
    std::vector<Vec3> slots;               // slot k is entry k - 1
};

struct MapLayouts {
    static constexpr int mapCount = 5;
    std::array<MapLayout, mapCount> maps;  // index = onMapNum
    MapLayout challenge;

    // Reads and checks content/maps.json; throws ContentError naming the entry at fault.
    static MapLayouts load();
    static const MapLayouts& shared();
};

// The ground the camera can show while it pans within its bounds: paths and slots must lie inside.
struct ViewableGround {
    static constexpr float minX = -35.0f, maxX = 35.0f;
    static constexpr float minZ = -46.0f, maxZ = 16.0f;
    static bool contains(Vec3 p) { return p.x >= minX && p.x <= maxX && p.z >= minZ && p.z <= maxZ; }
};

// Length of a path in world units, and the distance from a point to the nearest of its segments.
float pathLength(const std::vector<Vec3>& path);
float distanceToPath(Vec3 point, const std::vector<Vec3>& path);

}  // namespace hr
