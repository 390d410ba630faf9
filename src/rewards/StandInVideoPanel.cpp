/*
 * Plays a timed panel in place of a real reward video. play starts the countdown for a key, update
 * runs it down by the scene's frame time, and at the end the key goes back through HostBridge as
 * the same kind of answer a host gives. Closing early stops the panel without an answer, so no
 * reward follows. bindScreen must come before play, which writes to the bound texts.
 */
#include "rewards/StandInVideoPanel.h"

#include <cmath>
#include <utility>

#include "platform/HostBridge.h"
#include "platform/Log.h"
#include "platform/Show.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"

namespace hr {

namespace {

// The same prefix ClickWatchAdBtn puts before the ad type.
constexpr std::string_view kRewardPrefix = "Reward";

}  // namespace

std::string StandInVideoPanel::entryName(const std::string& adType) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"BuySlayerBundle", "屠戮者礼包"},      {"BuyProgressBundle", "进度礼包"},
        {"BuyGoldDropx2", "两倍金币掉落"},      {"BuyGameSpeedx2", "两倍游戏速度"},
        {"BuyHeroDamagex2", "两倍英雄伤害"},    {"BuyHandfulOfGoodles", "一把资源"},
        {"BuyStarterHeroPark", "新手英雄礼包"}, {"BuyProHeroPack", "专业英雄礼包"},
        {"BuyEpicHeroPack", "史诗英雄礼包"},    {"TimeWarp", "时间扭曲"},
        {"VideoAdReward", "视频广告奖励"},
    };
    // A type without an entry is shown under its own name, so a new video still gets a title.
    for (const auto& [type, name] : kNames)
        if (adType == type) return name;
    return adType;
}

void StandInVideoPanel::bindScreen(UiElement& screen, UiHandlers& handlers) {
    // The handler captures this panel, so it may be called only while the panel lives.
    handlers.add("closeStandInVideo", [this](const std::string&) { closeEarly(); });
    UiBinder b(screen, handlers);
    standInVideoPanel = b.bind<UiElement>("standInVideoPanel");
    nameText = b.bind<UiText>("standInVideoName");
    countdownText = b.bind<UiText>("standInVideoCountdown");
    progress = b.bind<UiImage>("standInVideoProgress");
    b.finish();
}

void StandInVideoPanel::play(const std::string& key) {
    // A new request replaces the running video, whose key then gets no answer from here.
    if (isPlaying()) Log::info("stand-in video " + playingKey_ + " dropped unwatched for " + key);
    playingKey_ = key;
    secondsLeft_ = kVideoSeconds;
    // Only the title uses the shortened form: "RewardTimeWarp" is looked up as "TimeWarp", while
    // the answer carries the full key.
    const std::string adType = key.starts_with(kRewardPrefix) ? key.substr(kRewardPrefix.size()) : key;
    nameText->text = entryName(adType);
    refresh();
    show(standInVideoPanel, true);
    Log::info("stand-in video playing: " + key);
}

void StandInVideoPanel::closeEarly() {
    if (!isPlaying()) return;
    Log::info("stand-in video closed before its end, not watched: " + playingKey_);
    stop();
}

void StandInVideoPanel::update() {
    if (!isPlaying()) return;
    secondsLeft_ -= scene().deltaTime();
    if (secondsLeft_ > 0) {
        refresh();
        return;
    }
    // Copied because stop clears playingKey_. The panel is stopped before the answer goes out,
    // since the reward may ask for another video, and a later stop would end that one.
    const std::string key = playingKey_;
    stop();
    Log::info("stand-in video watched: " + key);
    HostBridge::callReceiver(HostBridge::Inbound::GetAndroidMsg, key);
}

void StandInVideoPanel::refresh() {
    // Rounded up, so 0.2 seconds left still reads 1 and the text does not reach 0 while the video
    // runs.
    const int seconds = static_cast<int>(std::ceil(secondsLeft_));
    countdownText->text = std::to_string(seconds) + " 秒后领取奖励";
    // The bar grows from 0 at the start towards 1 as the time runs out.
    progress->fillAmount = 1.0f - secondsLeft_ / kVideoSeconds;
}

void StandInVideoPanel::stop() {
    playingKey_.clear();
    show(standInVideoPanel, false);
}

}  // namespace hr
