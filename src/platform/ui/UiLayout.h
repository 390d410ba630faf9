#pragma once
// Containers that arrange their active children themselves, ignoring the children's anchors
// and positions: a stack puts them one after another, a grid in rows of cells. Inactive
// children take no room.

#include "platform/ui/UiWidgets.h"

namespace hr {

struct UiPadding {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class UiStack : public UiPanel {
public:
    static constexpr std::string_view kindName = "stack";
    enum class Direction { Vertical, Horizontal };
    enum class Align { Start, Center, End };

    UiStack() : UiPanel(UiKind::Stack) {}

    Direction direction = Direction::Vertical;
    float spacing = 0.0f;
    UiPadding padding;
    // Across the stack: children keep their own size and line up by `align`, or, with
    // `stretchChildren`, fill the stack's width (vertical) or height (horizontal).
    Align align = Align::Start;
    bool stretchChildren = false;

    void layoutChildren(const UiRect& self, std::vector<UiRect>& out) const override;

protected:
    std::unique_ptr<UiElement> cloneSelf() const override { return std::make_unique<UiStack>(*this); }
};

// Cells of `cellSize` left to right, then top to bottom; `columns` per row, or as many as fit
// the width when 0.
class UiGrid : public UiPanel {
public:
    static constexpr std::string_view kindName = "grid";
    UiGrid() : UiPanel(UiKind::Grid) {}

    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    UiPadding padding;
    int columns = 0;

    int columnsFor(const UiRect& self) const;
    void layoutChildren(const UiRect& self, std::vector<UiRect>& out) const override;

protected:
    std::unique_ptr<UiElement> cloneSelf() const override { return std::make_unique<UiGrid>(*this); }
};

}  // namespace hr
