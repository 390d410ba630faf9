#pragma once
// How much health the base enemy gains from one wave to the next.

namespace hr {

// The health added when wave `w` (1 or more) begins: a product of fourteen stepped factors
// computed in single precision, as the running value in the save has always been built.
double waveHpIncrement(int w);

// `startHp` plus the increment of every wave from `startWave` to `endWave`, summed in double.
double sumWaveHp(double startHp, int startWave, int endWave);

}  // namespace hr
