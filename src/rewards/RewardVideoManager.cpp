/*
 * Turns a shop offer's name into a request for a reward video, and the watched video into a grant.
 * The Buy methods and callers with a name at hand all go through watch, which finds the name in
 * one fixed table and registers a callback with SendMsgAndroidUtil. Nothing is granted at the time
 * of the request: the callback hands the entry's identifier to IapManagerKong later.
 */
#include "rewards/RewardVideoManager.h"

#include "platform/Log.h"
#include "rewards/IapManagerKong.h"
#include "rewards/SendMsgAndroidUtil.h"

namespace hr {

using K = IapManagerKong;

void RewardVideoManager::BuySlayerBundle() {
    watch("BuySlayerBundle");
}
void RewardVideoManager::BuyProgressBundle() {
    watch("BuyProgressBundle");
}
void RewardVideoManager::BuyGoldDropx2() {
    watch("BuyGoldDropx2");
}
void RewardVideoManager::BuyGameSpeedx2() {
    watch("BuyGameSpeedx2");
}
void RewardVideoManager::BuyHeroDamagex2() {
    watch("BuyHeroDamagex2");
}
void RewardVideoManager::BuyHandfulOfGoodles() {
    watch("BuyHandfulOfGoodles");
}
void RewardVideoManager::BuyStarterHeroPark() {
    watch("BuyStarterHeroPark");
}
void RewardVideoManager::BuyProHeroPack() {
    watch("BuyProHeroPack");
}
void RewardVideoManager::BuyEpicHeroPack() {
    watch("BuyEpicHeroPack");
}

const std::vector<RewardVideoManager::EntryPoint>& RewardVideoManager::entryPoints() {
    // The names must match the texts passed to watch letter for letter, "BuyStarterHeroPark"
    // included, as a name not found here asks for no video. The table is built once and never
    // changed, which keeps the pointers from find valid for the callbacks that hold them.
    static const std::vector<EntryPoint> points = {
        {"BuySlayerBundle", K::iapSlayerBundle},   {"BuyProgressBundle", K::iapProgressBundle},
        {"BuyGoldDropx2", K::iap2xGoldDrop},       {"BuyGameSpeedx2", K::iap2xGameSpeed},
        {"BuyHeroDamagex2", K::iap2xHeroDamage},   {"BuyHandfulOfGoodles", K::iapRes2},
        {"BuyStarterHeroPark", K::iapStarterPack}, {"BuyProHeroPack", K::iapProPack},
        {"BuyEpicHeroPack", K::iapEpicPack},
    };
    return points;
}

const RewardVideoManager::EntryPoint* RewardVideoManager::find(const std::string& adType) {
    for (const EntryPoint& p : entryPoints())
        if (p.adType == adType) return &p;
    return nullptr;
}

// An unknown name is logged and goes no further, so neither a callback nor a request is left
// behind for it.
void RewardVideoManager::watch(const std::string& adType) {
    const EntryPoint* entry = find(adType);
    if (!entry) {
        Log::error("no reward video is called " + adType);
        return;
    }
    // The entry's one callback: the table outlives every scene.
    SendMsgAndroidUtil::ClickWatchAdBtn(adType, [entry] { IapManagerKong::grant(entry->identifier); });
}

}  // namespace hr
