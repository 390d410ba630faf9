#pragma once
// The reward videos of the shop's offers: each asks the host for its video, and the host's report
// of the video watched grants the offer's catalogue entry. Bound to the offer screens' watch
// buttons.

#include <string>
#include <vector>

namespace hr {

class RewardVideoManager {
  public:
    static void BuySlayerBundle();
    static void BuyProgressBundle();
    static void BuyGoldDropx2();
    static void BuyGameSpeedx2();
    static void BuyHeroDamagex2();
    static void BuyHandfulOfGoodles();
    static void BuyStarterHeroPark();
    static void BuyProHeroPack();
    static void BuyEpicHeroPack();

    // An entry point: its ad type (its name, sent as "Reward" + ad type) and the identifier its
    // video grants.
    struct EntryPoint {
        std::string adType;
        std::string identifier;
    };
    static const std::vector<EntryPoint>& entryPoints();
    // The entry point named `adType`, or null.
    static const EntryPoint* find(const std::string& adType);
    // Asks for the video of the entry point named `adType`; nothing for an unknown one.
    static void watch(const std::string& adType);
};

}  // namespace hr
