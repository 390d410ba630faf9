/*
 * Sends texts to the host and keeps the books on reward videos. Two tables that last as long as
 * the program hold the callback of each key and the keys still awaiting an answer; ClickWatchAdBtn
 * fills both, and takePendingVideo clears a key when its answer arrives.
 */
#include "rewards/SendMsgAndroidUtil.h"

#include "platform/HostBridge.h"
#include "platform/Log.h"

namespace hr {

namespace {

std::set<std::string>& pending() {
    static std::set<std::string> keys;
    return keys;
}

}  // namespace

HostBridge* SendMsgAndroidUtil::javaObj() {
    return HostBridge::installed();
}

std::map<std::string, std::function<void()>>& SendMsgAndroidUtil::actDict() {
    static std::map<std::string, std::function<void()>> dict;
    return dict;
}

const std::set<std::string>& SendMsgAndroidUtil::pendingVideos() {
    return pending();
}

bool SendMsgAndroidUtil::takePendingVideo(const std::string& key) {
    return pending().erase(key) > 0;
}

void SendMsgAndroidUtil::forgetPendingVideos() {
    pending().clear();
}

void SendMsgAndroidUtil::send(const std::string& message) {
    if (HostBridge* host = javaObj()) host->invoke(message);
}

void SendMsgAndroidUtil::ClickWatchAdBtn(const std::string& adType, std::function<void()> act) {
    if (adType.empty()) {
        Log::error("广告类型为空!");
        return;
    }
    const std::string key = "Reward" + adType;
    // Without a host no answer could come, so nothing is registered or marked.
    if (!javaObj()) return;
    actDict().try_emplace(key, std::move(act));
    // Marked before sending, so that a host answering within the call finds its key. Asking twice
    // before an answer still leaves one mark, good for one reward.
    pending().insert(key);
    send(key);
}

}  // namespace hr
