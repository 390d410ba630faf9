#pragma once
// The screen controller of the game scene: panels, menus, shared colours and the text forms
// every screen uses.

#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace hr {

class UIManager : public Component {
public:
    static inline UIManager* Instance = nullptr;

    UIManager();
    ~UIManager() override;

    // The short form of a non-negative whole number given as its plain digits ("1234567" ->
    // "1.23M"); reads and keeps no state. Callers format the value with "0" first.
    static std::string convertNumberFormat(std::string_view inputNumString);
};

}  // namespace hr
