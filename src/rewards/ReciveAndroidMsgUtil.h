#pragma once
// The game's receiver of the host's answers: a watched reward video runs the reward registered
// for its key, and a custom reward passes its amount on. It lives across scene loads; a second
// one created in the scene the living one came from removes itself.

#include <functional>
#include <string>

#include "platform/scene/Component.h"

namespace hr {

class ReciveAndroidMsgUtil : public Component {
  public:
    static inline ReciveAndroidMsgUtil* instance = nullptr;
    static ReciveAndroidMsgUtil* Instance() { return instance; }
    // The scene in which the living receiver was created.
    static inline std::string mark;

    // The handler of custom rewards; the game registers none.
    std::function<void(int)> rewardAct;

    void awake() override;
    void onDestroy() override;

    // A watched reward video; `msg` is the key the game sent ("Reward" + ad type). The reward
    // runs once per video asked for: an answer nobody asked for, or a second answer to one
    // request, is logged and grants nothing.
    void GetAndroidMsg(const std::string& msg);
    // A custom reward: the whole number after the text's last "m" (or the whole text).
    void CustomReward(const std::string& msg);
};

}  // namespace hr
