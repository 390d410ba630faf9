#pragma once
// Plays named animation states. There are no clips to show: a state is a name and a length, so
// game code can start states, read how long the current one lasts and set its float parameters
// ("AnimSpeed"), and the renderer can show which state an object is in.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"

namespace hr {

class Animator : public Component {
public:
    // Length in seconds of each state the object can play (a handful, looked up at every attack,
    // so a list rather than a tree; the first entry of a name counts); unknown states last
    // `defaultLength`.
    std::vector<std::pair<std::string, float>> stateLengths;
    float defaultLength = 1.0f;

    void play(std::string_view stateName);
    bool isPlaying(std::string_view stateName) const { return currentState_ == stateName; }
    const std::string& currentState() const { return currentState_; }
    float currentStateLength() const;
    // Seconds since the current state started, scaled by "AnimSpeed".
    float stateTime() const;
    // Fraction of the current state played, 0 to 1 and beyond for a finished state.
    float normalizedTime() const;

    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;

private:
    // The state's time is worked out from the scene clock when asked, so an animator costs
    // nothing per frame: `playedBefore_` holds the scaled time up to the last speed change.
    double now() const;

    std::string currentState_ = "Idle";
    double speedChangedAt_ = 0.0;
    float playedBefore_ = 0.0f;
    float speed_ = 1.0f;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace hr
