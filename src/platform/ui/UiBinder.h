#pragma once
// Binds game code to a loaded screen by element names:
//
//     UiBinder binder(screen, canvas.handlers);
//     resGoldText = binder.bind<UiText>("resGoldText");
//     mainMenuButtons = binder.bindChildren<UiButton>("mainMenuButtonList");
//     binder.finish();  // throws UiLoadError naming every missing or mistyped element
//
// Making the binder also gives every button, toggle, slider and text input under the screen
// the handler its layout names; a name the registry lacks is one more problem. A failed bind
// returns null, so nothing is half-bound when finish() throws.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UiElement.h"
#include "platform/ui/UiHandlers.h"
#include "platform/ui/UiLoadError.h"

namespace hr {

class UiBinder {
public:
    UiBinder(UiElement& screen, const UiHandlers& handlers);

    // The one element named `elementName`, which must be a T (UiElement for any kind).
    template <class T>
    T* bind(std::string_view elementName) {
        UiElement* e = findOne(elementName);
        if (!e) return nullptr;
        if (auto* typed = dynamic_cast<T*>(e)) return typed;
        wrongKind(*e, T::kindName);
        return nullptr;
    }

    // The children of the one element named `elementName`, in order, each of which must be a T:
    // the screen's lists (pools, tabs, cells).
    template <class T>
    std::vector<T*> bindChildren(std::string_view elementName) {
        std::vector<T*> list;
        UiElement* parent = findOne(elementName);
        if (!parent) return list;
        for (const auto& c : parent->children()) {
            if (auto* typed = dynamic_cast<T*>(c.get()))
                list.push_back(typed);
            else
                wrongKind(*c, T::kindName);
        }
        return list;
    }

    const std::vector<std::string>& problems() const { return problems_; }
    // Throws UiLoadError when anything failed to bind.
    void finish() const;

private:
    UiElement* findOne(std::string_view elementName);
    void wrongKind(const UiElement& e, std::string_view wanted);
    void resolveHandlers(UiElement& e, const UiHandlers& handlers);

    UiElement& screen_;
    std::vector<std::string> problems_;
};

}  // namespace hr
