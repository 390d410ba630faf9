/*
 * Turns a JSON layout into an element tree, noting each problem with the path of its element and
 * reading on, so that one failed load reports them together. The file loader parses the text and
 * passes it to the JSON loader, which starts a recursive reader at the root. For each element the
 * reader creates an object by kind, checks the keys, reads the common and then the kind's own
 * fields, and descends into the children. The tree is returned only if no problem was noted;
 * otherwise UiLoadError is thrown. The key tables, the kind factory and the field readers must be
 * changed together.
 */
#include "platform/ui/UiLoader.h"

#include <fstream>
#include <initializer_list>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/ui/UiLayout.h"

namespace hr {

namespace {

using nlohmann::json;

// A named pair of anchors. Equal corners pin the element to one point; where they differ on an
// axis, it stretches with the parent on that axis.
struct AnchorPreset {
    std::string_view name;
    Vec2 min, max;
};

// Fractions of the parent with y down, so the bottom edge is y = 1. "stretchTop" spans (0,0) to
// (1,0): the width follows the parent, while the vertical span is 0 and the height comes from the
// element's size alone.
constexpr AnchorPreset kAnchorPresets[] = {
    {"topLeft", {0, 0}, {0, 0}},
    {"top", {0.5f, 0}, {0.5f, 0}},
    {"topRight", {1, 0}, {1, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}},
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},
    {"bottomLeft", {0, 1}, {0, 1}},
    {"bottom", {0.5f, 1}, {0.5f, 1}},
    {"bottomRight", {1, 1}, {1, 1}},
    {"stretch", {0, 0}, {1, 1}},
    {"stretchTop", {0, 0}, {1, 0}},
    {"stretchBottom", {0, 1}, {1, 1}},
    {"stretchLeft", {0, 0}, {0, 1}},
    {"stretchRight", {1, 0}, {1, 1}},
};

// Keys accepted on every kind: those of readCommon plus "kind" and "children", which readElement
// handles. A key that is read but not listed here or in keysOf is reported as unknown; one that is
// listed but not read is silently ignored.
const std::set<std::string, std::less<>> kCommonKeys{"kind",   "name",      "active",    "decorative",
                                                     "anchor", "anchorMin", "anchorMax", "pivot",
                                                     "pos",    "size",      "children"};

// The keys a kind accepts beyond the common ones. These lists decide what a layout may say even
// where a shared reader looks for more: "fill" is read for buttons too, but is listed for images
// alone, so on a button it is a problem.
std::set<std::string, std::less<>> keysOf(UiKind kind) {
    switch (kind) {
        case UiKind::Panel:
            return {"color", "radius"};
        case UiKind::Text:
            return {"text", "color", "fontSize", "align", "verticalAlign", "rich", "wrap", "localized"};
        case UiKind::Image:
            return {"sprite", "color", "radius", "fill", "fillDirection"};
        case UiKind::Button:
            return {"sprite", "color", "radius", "interactable", "onClick", "arg"};
        case UiKind::Toggle:
            return {"sprite", "color", "radius", "interactable", "onClick", "arg", "isOn", "checkColor"};
        case UiKind::Slider:
            return {"sprite", "color", "radius",    "interactable", "onClick",
                    "arg",    "value", "fillColor", "fillDirection"};
        case UiKind::TextInput:
            return {"sprite", "color",       "radius",    "interactable", "onClick",       "arg",
                    "text",   "placeholder", "textColor", "fontSize",     "characterLimit"};
        case UiKind::Stack:
            return {"color", "radius", "direction", "spacing", "padding", "align", "stretchChildren"};
        case UiKind::Grid:
            return {"color", "radius", "cellSize", "spacing", "padding", "columns"};
    }
    return {};
}

// Creates an element with its default field values, which stay in force for keys the layout leaves
// out. An unknown kind gives null, which readElement reports.
std::unique_ptr<UiElement> makeElement(std::string_view kind) {
    if (kind == "panel") return std::make_unique<UiPanel>();
    if (kind == "text") return std::make_unique<UiText>();
    if (kind == "image") return std::make_unique<UiImage>();
    if (kind == "button") return std::make_unique<UiButton>();
    if (kind == "toggle") return std::make_unique<UiToggle>();
    if (kind == "slider") return std::make_unique<UiSlider>();
    if (kind == "input") return std::make_unique<UiTextInput>();
    if (kind == "stack") return std::make_unique<UiStack>();
    if (kind == "grid") return std::make_unique<UiGrid>();
    return nullptr;
}

// Reads one layout file, collecting problems instead of stopping at the first.
class LayoutReader {
public:
    // Stays empty exactly when the whole layout was read without fault; loadUiLayout tests it and
    // moves it into the error.
    std::vector<std::string> problems;

    // Returns null only after noting a problem. A child that fails this way is left out while its
    // siblings are still read, so their problems are found as well.
    std::unique_ptr<UiElement> readElement(const json& j, const std::string& path) {
        path_ = path;
        if (!j.is_object()) {
            problem("is not an object");
            return nullptr;
        }
        std::string kind;
        if (!j.contains("kind") || !j["kind"].is_string()) {
            problem("needs a \"kind\" (panel, text, image, button, toggle, slider, input, stack or grid)");
            return nullptr;
        }
        kind = j["kind"].get<std::string>();
        std::unique_ptr<UiElement> e = makeElement(kind);
        if (!e) {
            problem("unknown kind \"" + kind + "\"");
            return nullptr;
        }
        // Unknown keys are noted but do not stop the reading, so bad values under known keys of
        // the same element show up in the same load.
        checkKeys(j, e->kind());
        readCommon(j, *e);
        readKind(j, *e);

        // Children come last because each recursive call overwrites path_; anything reported for
        // this element after the loop would carry the path of a descendant.
        if (const json* children = member(j, "children")) {
            if (!children->is_array()) {
                problem("\"children\" must be a list");
            } else {
                for (size_t i = 0; i < children->size(); ++i) {
                    const json& c = (*children)[i];
                    // A child without a usable name is identified by its zero-based index: the
                    // third child of "shop" becomes "shop/children[2]", and a "title" inside it
                    // "shop/children[2]/title".
                    std::string childName = c.is_object() && c.contains("name") && c["name"].is_string()
                                                ? c["name"].get<std::string>()
                                                : "children[" + std::to_string(i) + "]";
                    if (auto child = readElement(c, path + "/" + childName)) e->addChild(std::move(child));
                }
            }
        }
        return e;
    }

private:
    // The element being read, used as the prefix of each problem text. It is set on entry to
    // readElement and not restored on return.
    std::string path_;

    void problem(const std::string& text) { problems.push_back(path_ + ": " + text); }

    // Null when the key is absent. A key whose value is JSON null counts as present, so the
    // readers report it as the wrong type instead of falling back to the default.
    const json* member(const json& j, std::string_view key) {
        auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    }

    void checkKeys(const json& j, UiKind kind) {
        std::set<std::string, std::less<>> own = keysOf(kind);
        for (const auto& [key, value] : j.items())
            if (!kCommonKeys.contains(key) && !own.contains(key))
                problem("unknown key \"" + key + "\" for a " + std::string(UiElement::nameOf(kind)));
    }

    // This and the typed readers below share one contract: an absent key leaves the output as it
    // was, and a value of the wrong type or range is reported and leaves it unchanged too.
    void readString(const json& j, std::string_view key, std::string& out) {
        if (const json* v = member(j, key)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                problem("\"" + std::string(key) + "\" must be text");
        }
    }
    void readBool(const json& j, std::string_view key, bool& out) {
        if (const json* v = member(j, key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                problem("\"" + std::string(key) + "\" must be true or false");
        }
    }
    // Both bounds are inclusive and nothing is clamped: with a range of 0 to 1, a value of 1 is
    // stored and 1.5 becomes a problem. The comparison is made in double, before the value is
    // narrowed to float.
    void readFloat(const json& j, std::string_view key, float& out, float min, float max) {
        if (const json* v = member(j, key)) {
            if (v->is_number() && v->get<double>() >= min && v->get<double>() <= max)
                out = v->get<float>();
            else
                problem("\"" + std::string(key) + "\" must be a number from " + number(min) + " to " +
                        number(max));
        }
    }
    // Accepts integers only: 3.0 is refused because the JSON library keeps it as a floating-point
    // number. The upper bound keeps the conversion to int in range.
    void readInt(const json& j, std::string_view key, int& out, int min) {
        if (const json* v = member(j, key)) {
            if (v->is_number_integer() && v->get<int64_t>() >= min && v->get<int64_t>() <= 1000000)
                out = v->get<int>();
            else
                problem("\"" + std::string(key) + "\" must be a whole number of at least " +
                        std::to_string(min));
        }
    }
    // Needs exactly two numbers; their range is not limited, so negative positions and anchors
    // outside 0 to 1 pass.
    std::optional<Vec2> vec2(const json& v) {
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
            return Vec2{v[0].get<float>(), v[1].get<float>()};
        return std::nullopt;
    }
    void readVec2(const json& j, std::string_view key, Vec2& out) {
        if (const json* v = member(j, key)) {
            if (auto p = vec2(*v))
                out = *p;
            else
                problem("\"" + std::string(key) + "\" must be [x, y]");
        }
    }
    void readColor(const json& j, std::string_view key, Color& out) {
        if (const json* v = member(j, key)) {
            std::optional<Color> c = v->is_string() ? Color::parse(v->get<std::string>()) : std::nullopt;
            if (c)
                out = *c;
            else
                problem("\"" + std::string(key) + "\" must be a colour: a name, #RRGGBB or #RRGGBBAA");
        }
    }
    // Maps a text to an enum value by exact, case-sensitive match. A value that is not text and a
    // text that matches nothing both end at the problem below, which spells out the choices, such
    // as: start, center, end.
    template <class E>
    void readChoice(const json& j, std::string_view key, E& out,
                    std::initializer_list<std::pair<std::string_view, E>> choices) {
        const json* v = member(j, key);
        if (!v) return;
        if (v->is_string())
            for (const auto& [text, value] : choices)
                if (text == v->get<std::string>()) {
                    out = value;
                    return;
                }
        std::string allowed;
        for (const auto& [text, value] : choices)
            allowed += (allowed.empty() ? "" : ", ") + std::string(text);
        problem("\"" + std::string(key) + "\" must be one of " + allowed);
    }
    // One number sets all four sides, so 8 means {8, 8, 8, 8}; a list must have four numbers in
    // the field order of UiPadding.
    void readPadding(const json& j, UiPadding& out) {
        const json* v = member(j, "padding");
        if (!v) return;
        if (v->is_number()) {
            float p = v->get<float>();
            out = {p, p, p, p};
        } else if (v->is_array() && v->size() == 4 &&
                   std::all_of(v->begin(), v->end(), [](const json& x) { return x.is_number(); })) {
            out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()};
        } else {
            problem("\"padding\" must be a number or [left, top, right, bottom]");
        }
    }
    // Stream formatting keeps the bounds short in messages: 500 is printed as 500, where
    // std::to_string would give 500.000000.
    static std::string number(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    // The order matters here: the anchor shorthand first, then the separate corners, then the
    // pivot derived from them, and last an explicit pivot. Each step may replace what an earlier
    // one set.
    void readCommon(const json& j, UiElement& e) {
        readString(j, "name", e.name);
        bool active = true;
        readBool(j, "active", active);
        e.setActive(active);
        readBool(j, "decorative", e.decorative);

        if (const json* a = member(j, "anchor")) {
            if (a->is_string()) {
                auto preset =
                    std::find_if(std::begin(kAnchorPresets), std::end(kAnchorPresets),
                                 [&](const AnchorPreset& p) { return p.name == a->get<std::string>(); });
                if (preset != std::end(kAnchorPresets)) {
                    e.anchorMin = preset->min;
                    e.anchorMax = preset->max;
                } else {
                    problem("unknown anchor \"" + a->get<std::string>() + "\"");
                }
            } else if (auto p = vec2(*a)) {
                e.anchorMin = e.anchorMax = *p;
            } else {
                problem("\"anchor\" must be a name (topLeft, center, stretch, ...) or [x, y]");
            }
        }
        // These refine the shorthand: "left" gives (0,0.5) for both corners, and an anchorMax of
        // [1, 0.5] then makes the element span the parent's width at half its height.
        readVec2(j, "anchorMin", e.anchorMin);
        readVec2(j, "anchorMax", e.anchorMax);
        // Unless told otherwise the pivot is the middle of the anchors, so that "topLeft" with
        // a position of [10, 10] means 10 pixels from the top-left corner.
        e.pivot = (e.anchorMin + e.anchorMax) * 0.5f;
        readVec2(j, "pivot", e.pivot);
        readVec2(j, "pos", e.position);
        readVec2(j, "size", e.size);
    }

    // Shared by plain images and, through readSelectable, by the interactive kinds.
    void readImage(const json& j, UiImage& image) {
        readString(j, "sprite", image.sprite);
        readColor(j, "color", image.color);
        readFloat(j, "radius", image.cornerRadius, 0, 1000);
        readFloat(j, "fill", image.fillAmount, 0, 1);
        readChoice<UiImage::FillDirection>(j, "fillDirection", image.fillDirection,
                                           {{"leftToRight", UiImage::FillDirection::LeftToRight},
                                            {"rightToLeft", UiImage::FillDirection::RightToLeft},
                                            {"topToBottom", UiImage::FillDirection::TopToBottom},
                                            {"bottomToTop", UiImage::FillDirection::BottomToTop},
                                            {"radial", UiImage::FillDirection::Radial}});
    }

    void readSelectable(const json& j, UiSelectable& s) {
        readImage(j, s);
        readBool(j, "interactable", s.interactable);
        readString(j, "onClick", s.handlerName);
        readString(j, "arg", s.argument);
    }

    // The tests follow the class hierarchy, not the kind, so several blocks can run for one
    // element: a stack first gets its panel colour and radius, then its own fields.
    void readKind(const json& j, UiElement& e) {
        if (auto* panel = dynamic_cast<UiPanel*>(&e)) {
            readColor(j, "color", panel->color);
            readFloat(j, "radius", panel->cornerRadius, 0, 1000);
        }
        if (auto* stack = dynamic_cast<UiStack*>(&e)) {
            readChoice<UiStack::Direction>(
                j, "direction", stack->direction,
                {{"vertical", UiStack::Direction::Vertical}, {"horizontal", UiStack::Direction::Horizontal}});
            readFloat(j, "spacing", stack->spacing, -10000, 10000);
            readPadding(j, stack->padding);
            readChoice<UiStack::Align>(j, "align", stack->align,
                                       {{"start", UiStack::Align::Start},
                                        {"center", UiStack::Align::Center},
                                        {"end", UiStack::Align::End}});
            readBool(j, "stretchChildren", stack->stretchChildren);
        }
        if (auto* grid = dynamic_cast<UiGrid*>(&e)) {
            readVec2(j, "cellSize", grid->cellSize);
            // A single number is used for both gaps, across and down; anything else has to be an
            // [x, y] pair. In a stack the same key is one plain number.
            if (const json* v = member(j, "spacing")) {
                if (v->is_number())
                    grid->spacing = {v->get<float>(), v->get<float>()};
                else
                    readVec2(j, "spacing", grid->spacing);
            }
            readPadding(j, grid->padding);
            // 0 is allowed and lets UiGrid::columnsFor choose the number of columns from the
            // width.
            readInt(j, "columns", grid->columns, 0);
        }
        if (auto* text = dynamic_cast<UiText*>(&e)) {
            readString(j, "text", text->text);
            readColor(j, "color", text->color);
            readFloat(j, "fontSize", text->fontSize, 1, 500);
            readChoice<UiText::HAlign>(j, "align", text->align,
                                       {{"left", UiText::HAlign::Left},
                                        {"center", UiText::HAlign::Center},
                                        {"right", UiText::HAlign::Right}});
            readChoice<UiText::VAlign>(j, "verticalAlign", text->verticalAlign,
                                       {{"top", UiText::VAlign::Top},
                                        {"middle", UiText::VAlign::Middle},
                                        {"bottom", UiText::VAlign::Bottom}});
            readBool(j, "rich", text->richText);
            readBool(j, "wrap", text->wrap);
            readBool(j, "localized", text->localized);
        }
        // A selectable is also an image and readSelectable already reads the image fields. Without
        // the else they would be read twice and each bad value reported twice.
        if (auto* s = dynamic_cast<UiSelectable*>(&e)) {
            readSelectable(j, *s);
        } else if (auto* image = dynamic_cast<UiImage*>(&e)) {
            readImage(j, *image);
        }
        if (auto* toggle = dynamic_cast<UiToggle*>(&e)) {
            readBool(j, "isOn", toggle->isOn);
            readColor(j, "checkColor", toggle->checkColor);
        }
        if (auto* slider = dynamic_cast<UiSlider*>(&e)) {
            readFloat(j, "value", slider->value, 0, 1);
            readColor(j, "fillColor", slider->fillColor);
            // The shared image reader accepts "radial", so it is refused here, once the direction
            // has been set. UiSlider::valueAt has no radial mapping and would treat it as left to
            // right.
            if (slider->fillDirection == UiImage::FillDirection::Radial)
                problem("a slider cannot fill radially");
        }
        if (auto* input = dynamic_cast<UiTextInput*>(&e)) {
            readString(j, "text", input->text);
            readString(j, "placeholder", input->placeholder);
            readColor(j, "textColor", input->textColor);
            readFloat(j, "fontSize", input->fontSize, 1, 500);
            // 0 means no limit, as UiTextInput::type checks the limit only when it is positive.
            readInt(j, "characterLimit", input->characterLimit, 0);
        }
    }
};

}  // namespace

// Never returns null: a root that could not be created has left a problem behind, which throws.
// The source is only used to name the layout in the error.
std::unique_ptr<UiElement> loadUiLayout(const nlohmann::json& layout, const std::string& source) {
    LayoutReader reader;
    std::string rootName = layout.is_object() && layout.contains("name") && layout["name"].is_string()
                               ? layout["name"].get<std::string>()
                               : "(root)";
    std::unique_ptr<UiElement> root = reader.readElement(layout, rootName);
    if (!reader.problems.empty()) throw UiLoadError(source, std::move(reader.problems));
    return root;
}

// A file that cannot be opened or parsed is reported as UiLoadError too, with the full path and a
// single problem, so callers can handle these like faults in the layout. An empty file counts as
// invalid JSON.
std::unique_ptr<UiElement> loadUiLayoutFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UiLoadError(path.string(), {"cannot open the file"});
    std::stringstream text;
    text << in.rdbuf();
    json layout;
    try {
        layout = json::parse(text.str());
    } catch (const json::parse_error& e) {
        throw UiLoadError(path.string(), {std::string("not valid JSON: ") + e.what()});
    }
    return loadUiLayout(layout, path.filename().string());
}

}  // namespace hr
