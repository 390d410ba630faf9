/*
 * Works out a state's progress on demand from the scene clock, measured since the last play() or
 * "AnimSpeed" change; play() keeps the speed already set.
 */
#include "platform/scene/Animator.h"

#include "platform/scene/Scene.h"

namespace hr {

double Animator::now() const { return gameObject ? scene().time() : 0.0; }

void Animator::play(std::string_view stateName) {
    currentState_.assign(stateName);
    speedChangedAt_ = now();
    playedBefore_ = 0.0f;
}

float Animator::stateTime() const {
    return playedBefore_ + static_cast<float>(now() - speedChangedAt_) * speed_;
}

float Animator::currentStateLength() const {
    for (const auto& [state, length] : stateLengths)
        if (state == currentState_) return length;
    return defaultLength;
}

float Animator::normalizedTime() const {
    float length = currentStateLength();
    // A state without length counts as finished.
    return length > 0.0f ? stateTime() / length : 1.0f;
}

void Animator::setFloat(std::string_view name, float value) {
    if (name == "AnimSpeed") {
        // Bank the time at the old speed before replacing it: 2 s at speed 1, then 1 s at speed 2,
        // reads 2 + 1 * 2 = 4.
        playedBefore_ = stateTime();
        speedChangedAt_ = now();
        speed_ = value;
    }
    auto it = floats_.find(name);
    if (it != floats_.end())
        it->second = value;
    else
        floats_.emplace(std::string(name), value);
}

float Animator::getFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
}

}  // namespace hr
