/*
 * Computes the enemy health each wave adds, as a product of whole-number steps scaled by the wave
 * number, and sums those increments over a run of waves.
 */
#include "combat/WaveHealth.h"

#include "platform/Numeric.h"

namespace hr {

namespace {
// A factor that applies only from wave `from` on: scale × ((w − from) / step) + scale, else 1.
int lateFactor(int w, int from, int step, int scale) { return w >= from ? scale * ((w - from) / step) + scale : 1; }
}  // namespace

// Integer division makes the factors rise in steps. Wave 100 gives 5 × 3 with the other factors at
// 1, so it adds (15 + 2) × 100 = 1700.
double waveHpIncrement(int w) {
    const int factors[14] = {
        w / 20,
        w / 50 + 1,
        w / 120 + 1,
        2 * (w / 250) + 1,
        2 * (w / 400) + 1,
        3 * (w / 750) + 1,
        3 * (w / 1000) + 1,
        lateFactor(w, 2000, 200, 2),
        lateFactor(w, 3500, 150, 3),
        lateFactor(w, 5000, 100, 4),
        lateFactor(w, 10000, 100, 5),
        lateFactor(w, 12500, 100, 6),
        lateFactor(w, 15000, 100, 7),
        lateFactor(w, 17500, 100, 10),
    };
    float product = static_cast<float>(factors[0]);
    for (int i = 1; i < 14; ++i) product *= static_cast<float>(factors[i]);
    // Below wave 20 the first factor is 0 and so is the product; the added 2 still gives wave 10
    // an increment of 20.
    float sum = product + 2.0f;
    float value = sum * static_cast<float>(w);
    return roundHalfEven(static_cast<double>(value));
}

// Both ends are included; a startWave above endWave returns startHp unchanged.
double sumWaveHp(double startHp, int startWave, int endWave) {
    double hp = startHp;
    for (int w = startWave; w <= endWave; ++w) hp += waveHpIncrement(w);
    return hp;
}

}  // namespace hr
