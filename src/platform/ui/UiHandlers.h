#pragma once
// The click handlers a screen's layout may name, registered by game code before it binds the
// screen ("clickedOpenButton" -> a function taking the layout's argument).

#include <charconv>
#include <map>
#include <string>
#include <string_view>

#include "platform/ui/UiWidgets.h"

namespace hr {

// A layout's argument read as a whole number (a button's tab, cell or amount); 0 when it is not one.
inline int intArgument(std::string_view argument) {
    int value = 0;
    std::from_chars(argument.data(), argument.data() + argument.size(), value);
    return value;
}

class UiHandlers {
public:
    void add(std::string handlerName, UiHandler handler) {
        handlers_[std::move(handlerName)] = std::move(handler);
    }
    const UiHandler* find(std::string_view handlerName) const {
        auto it = handlers_.find(handlerName);
        return it == handlers_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, UiHandler, std::less<>> handlers_;
};

}  // namespace hr
