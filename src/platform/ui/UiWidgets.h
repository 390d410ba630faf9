#pragma once
// The element kinds that show something: panels, texts, images and the elements the player
// works (buttons, toggles, sliders, text inputs).

#include <functional>
#include <string>

#include "platform/Color.h"
#include "platform/ui/UiElement.h"

namespace hr {

// What a button, toggle, slider or text input calls; `argument` is the one the layout gives.
using UiHandler = std::function<void(const std::string& argument)>;

// A rectangle of one colour (none by default) holding other elements; it takes the pointer
// only where its colour shows.
class UiPanel : public UiElement {
public:
    static constexpr std::string_view kindName = "panel";
    UiPanel() : UiElement(UiKind::Panel) {}

    Color color = Color::clear();
    float cornerRadius = 0.0f;  // canvas pixels

protected:
    explicit UiPanel(UiKind kind) : UiElement(kind) {}
    bool drawsSomething() const override { return color.a > 0.0f; }
    std::unique_ptr<UiElement> cloneSelf() const override { return std::make_unique<UiPanel>(*this); }
};

// A label on whatever lies behind it: it never takes the pointer itself.
class UiText : public UiElement {
public:
    static constexpr std::string_view kindName = "text";
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    UiText() : UiElement(UiKind::Text) {}

    std::string text;  // may hold colour tags (RichText.h) when `richText` is on
    Color color = Color::white();
    float fontSize = 24.0f;  // canvas pixels
    HAlign align = HAlign::Left;
    VAlign verticalAlign = VAlign::Middle;
    bool richText = true;
    bool wrap = true;  // long lines break at the rectangle's width
    // Shown in the player's language (TextCatalog); off for what players wrote themselves.
    bool localized = true;
    // The text is a name of which only the initial is shown (a picture's caption).
    bool initialOnly = false;

protected:
    std::unique_ptr<UiElement> cloneSelf() const override { return std::make_unique<UiText>(*this); }
};

// A picture. There are no image files: the renderer shows a sprite as a rounded rectangle
// coloured after its name, with the name's initial; no sprite is a plain rectangle.
class UiImage : public UiElement {
public:
    static constexpr std::string_view kindName = "image";
    enum class FillDirection { LeftToRight, RightToLeft, TopToBottom, BottomToTop, Radial };

    UiImage() : UiElement(UiKind::Image) {}

    std::string sprite;
    Color color = Color::white();  // tints the sprite
    // Canvas pixels; negative leaves it to the picture: a sprite is rounded a little, a plain
    // rectangle not at all.
    float cornerRadius = -1.0f;
    float fillAmount = 1.0f;  // the part shown, 0 to 1, from the start of `fillDirection`
    FillDirection fillDirection = FillDirection::LeftToRight;

protected:
    explicit UiImage(UiKind kind) : UiElement(kind) {}
    bool drawsSomething() const override { return true; }
    std::unique_ptr<UiElement> cloneSelf() const override { return std::make_unique<UiImage>(*this); }
};

// An element the player works. Its handler is named in the layout (`handlerName`) and found in
// the screen's handler registry when the screen is bound (UiBinder).
class UiSelectable : public UiImage {
public:
    static constexpr std::string_view kindName = "button, toggle, slider or input";
    bool interactable = true;
    std::string handlerName;
    std::string argument;
    UiHandler handler;

    void callHandler() const {
        if (handler) handler(argument);
    }

protected:
    explicit UiSelectable(UiKind kind) : UiImage(kind) {}
};

class UiButton : public UiSelectable {
public:
    static constexpr std::string_view kindName = "button";
    UiButton() : UiSelectable(UiKind::Button) {}

protected:
    std::unique_ptr<UiElement> cloneSelf() const override { return std::make_unique<UiButton>(*this); }
};

// A tap flips `isOn`, then calls the handler.
class UiToggle : public UiSelectable {
public:
    static constexpr std::string_view kindName = "toggle";
    UiToggle() : UiSelectable(UiKind::Toggle) {}

    bool isOn = false;
    Color checkColor = Color::black();

protected:
    std::unique_ptr<UiElement> cloneSelf() const override { return std::make_unique<UiToggle>(*this); }
};

// A bar filled to `value` along `fillDirection` (not radial); pressing or dragging on an
// interactable one sets the value there and calls the handler.
class UiSlider : public UiSelectable {
public:
    static constexpr std::string_view kindName = "slider";
    UiSlider() : UiSelectable(UiKind::Slider) { color = Color::grey(); }

    float value = 0.0f;  // 0 to 1
    Color fillColor = Color::green();

    // The value at canvas point `p` of the slider's rectangle `self`.
    float valueAt(Vec2 p, const UiRect& self) const;
    void setValue(float v);

protected:
    std::unique_ptr<UiElement> cloneSelf() const override { return std::make_unique<UiSlider>(*this); }
};

// A one-line text field: a tap gives it the keyboard; the handler is called when editing ends
// (Enter, or a tap elsewhere).
class UiTextInput : public UiSelectable {
public:
    static constexpr std::string_view kindName = "input";
    UiTextInput() : UiSelectable(UiKind::TextInput) {}

    std::string text;
    std::string placeholder;  // shown, faded, while the text is empty
    Color textColor = Color::black();
    float fontSize = 24.0f;
    int characterLimit = 0;  // characters (not bytes); 0 = no limit

    bool isFocused() const { return focused_; }
    // Edits as the keyboard does; `typed` is UTF-8.
    void type(std::string_view typed);
    void backspace();

protected:
    std::unique_ptr<UiElement> cloneSelf() const override { return std::make_unique<UiTextInput>(*this); }

private:
    friend class UiCanvas;
    bool focused_ = false;
};

}  // namespace hr
