/*
 * Scales fixed base amounts by three factors, one each for gold, gems and orbs, which are worked
 * out once per call from the best wave and the perks.
 */
#include "rewards/PackAmounts.h"

#include "core/GameManager.h"

namespace hr {

namespace {

// The multipliers of gems (a), gold (b) and orbs (c).
struct Multipliers {
    int a, b, c;
};

Multipliers multipliers(const GameManager& g) {
    const int w = g.statHighestWave;
    const int s = g.iap2xGameSpeed ? 2 : 1;
    // The speed perk raises gems and gold but not orbs.
    Multipliers m{w >= 1000 ? s * 2 : s, s, w >= 1000 ? 2 : 1};
    if (g.iap2xGoldDrop) m.b *= 2;
    // The wave steps stack: at wave 2500 without perks or tree node, gold gets 2 * 2 * 2 = 8, gems
    // and orbs 2 * 2 = 4 each.
    if (w >= 600) m.b *= 2;
    if (w >= 1000) m.b *= 2;
    if (w >= 2500) m.a *= 2, m.b *= 2, m.c *= 2;
    if (w >= 3500) m.a *= 3, m.b *= 3, m.c *= 2;
    if (g.generalTree6 > 0) m.b *= 2;
    return m;
}

}  // namespace

std::array<ResourcePack, 5> shopPacks(const GameManager& g) {
    static constexpr int kGold[5] = {200, 500, 1250, 4000, 10000};
    static constexpr int kGemsAndOrbs[5] = {2, 5, 12, 40, 100};
    const Multipliers m = multipliers(g);
    std::array<ResourcePack, 5> packs;
    for (size_t i = 0; i < packs.size(); ++i)
        packs[i] = {m.b * kGold[i], m.a * kGemsAndOrbs[i], m.c * kGemsAndOrbs[i]};
    return packs;
}

ResourcePack compactOfferPack(const GameManager& g) {
    const Multipliers m = multipliers(g);
    return {m.b * 50000, m.a * 500, m.c * 500};
}

}  // namespace hr
