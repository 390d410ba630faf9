#include "rewards/SendMsgAndroidUtil.h"

#include "platform/HostBridge.h"

namespace hr {

std::map<std::string, std::function<void()>>& SendMsgAndroidUtil::actDict() {
    static std::map<std::string, std::function<void()>> dict;
    return dict;
}

void SendMsgAndroidUtil::send(const std::string& message) { HostBridge::invoke(message); }

void SendMsgAndroidUtil::ClickWatchAdBtn(const std::string& adType, std::function<void()> act) {
    std::string key = "Reward" + adType;
    actDict()[key] = std::move(act);
    send(key);
}

}  // namespace hr
