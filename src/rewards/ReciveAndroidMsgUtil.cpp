/*
 * Takes the host's answers and turns them into rewards. The bridge calls one free function, which
 * looks up the living receiver at that moment and passes the text to the method for its kind of
 * answer. Video answers are checked against the keys and pending requests kept by
 * SendMsgAndroidUtil, while custom rewards go to rewardAct.
 */
#include "rewards/ReciveAndroidMsgUtil.h"

#include <charconv>

#include "platform/HostBridge.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "rewards/SendMsgAndroidUtil.h"

namespace hr {

namespace {

void receive(HostBridge::Inbound method, const std::string& message) {
    ReciveAndroidMsgUtil* receiver = ReciveAndroidMsgUtil::Instance();
    if (!receiver) {
        Log::error("host answer with no receiver in the game: " + message);
        return;
    }
    if (method == HostBridge::Inbound::GetAndroidMsg)
        receiver->GetAndroidMsg(message);
    else
        receiver->CustomReward(message);
}

}  // namespace

void ReciveAndroidMsgUtil::awake() {
    const std::string sceneName = scene().name();
    // A receiver that went with its scene leaves no mark behind.
    const bool twin = instance && mark == sceneName;
    mark = sceneName;
    // Leaves before the bridge is touched; the living receiver has already registered there.
    if (twin) {
        scene().destroy(gameObject);
        return;
    }
    if (!instance) instance = this;
    // Only an object without a parent is kept across scene loads here.
    if (SceneManager::Instance && !gameObject->parent())
        SceneManager::Instance->dontDestroyOnLoad(gameObject);
    HostBridge::setReceiver(receive);
}

void ReciveAndroidMsgUtil::onDestroy() {
    // A twin being destroyed ends here, so the living receiver keeps its pointer and mark.
    if (instance != this) return;
    instance = nullptr;
    mark.clear();
}

void ReciveAndroidMsgUtil::GetAndroidMsg(const std::string& msg) {
    auto& dict = SendMsgAndroidUtil::actDict();
    auto found = dict.find(msg);
    if (found == dict.end()) {
        Log::error("参数异常或未注册Action:" + msg);
        return;
    }
    // The request is used up before the reward runs. A reward that asks for the same video again
    // thus sets a fresh mark, which is not wiped afterwards.
    if (!SendMsgAndroidUtil::takePendingVideo(msg)) {
        Log::error("reward video answered that was not asked for, or answered already: " + msg);
        return;
    }
    // A copy: the reward may ask for the next video, which may touch the dictionary.
    std::function<void()> act = found->second;
    if (act) act();
    Log::info("有参奖励发放!");
}

void ReciveAndroidMsgUtil::CustomReward(const std::string& msg) {
    // "item25" gives "25"; a text ending in "m" leaves nothing and is logged.
    const size_t p = msg.rfind('m');
    const std::string amountText = p == std::string::npos ? msg : msg.substr(p + 1);
    if (amountText.empty()) {
        Log::error("未添加数量");
        return;
    }
    int amount = 0;
    const char* end = amountText.data() + amountText.size();
    auto [ptr, ec] = std::from_chars(amountText.data(), end, amount);
    // The rest must be a number to its last character and fit an int: "25x" or a value too large
    // is dropped without a log line.
    if (ec != std::errc() || ptr != end) return;
    if (amount == 0) return;
    if (rewardAct) rewardAct(amount);
    Log::info("自定义:" + std::to_string(amount));
}

}  // namespace hr
