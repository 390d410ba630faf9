/*
 * Computes the child rectangles of the two arranging containers. Both clear the output and push
 * one rectangle per child in child order, so results can be matched to children by index. Inactive
 * children still get an entry, placed by their own anchors, but do not move the cursor or use up a
 * cell.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace hr {

void UiStack::layoutChildren(const UiRect& self, std::vector<UiRect>& out) const {
    out.clear();
    bool vertical = direction == Direction::Vertical;
    float innerX = self.x + padding.left, innerY = self.y + padding.top;
    float innerW = self.width - padding.left - padding.right;
    float innerH = self.height - padding.top - padding.bottom;
    float cursor = vertical ? innerY : innerX;
    // Position and length on the axis the stack does not run along. With room 200 and a child of
    // 80, Center starts 60 in and End 120 in.
    auto across = [&](float start, float room, float own) {
        if (stretchChildren) return std::pair{start, room};
        switch (align) {
            case Align::Center:
                return std::pair{start + (room - own) * 0.5f, own};
            case Align::End:
                return std::pair{start + room - own, own};
            case Align::Start:
                break;
        }
        return std::pair{start, own};
    };
    for (const auto& c : children()) {
        if (!c->activeSelf()) {
            out.push_back(c->placeIn(self));
            continue;
        }
        if (vertical) {
            auto [x, w] = across(innerX, innerW, c->size.x);
            out.push_back({x, cursor, w, c->size.y});
            cursor += c->size.y + spacing;
        } else {
            auto [y, h] = across(innerY, innerH, c->size.y);
            out.push_back({cursor, y, c->size.x, h});
            cursor += c->size.x + spacing;
        }
    }
}

int UiGrid::columnsFor(const UiRect& self) const {
    if (columns > 0) return columns;
    float inner = self.width - padding.left - padding.right;
    float step = cellSize.x + spacing.x;
    // n columns need only n - 1 gaps, hence the extra spacing in the numerator: 320 of room, cells
    // of 100 and gaps of 10 give 330 / 110 = 3. The result is raised to at least 1 because
    // layoutChildren divides by it.
    int fit = step > 0 ? static_cast<int>(std::floor((inner + spacing.x) / step)) : 1;
    return std::max(fit, 1);
}

void UiGrid::layoutChildren(const UiRect& self, std::vector<UiRect>& out) const {
    out.clear();
    int perRow = columnsFor(self);
    int placed = 0;
    for (const auto& c : children()) {
        if (!c->activeSelf()) {
            out.push_back(c->placeIn(self));
            continue;
        }
        int row = placed / perRow, column = placed % perRow;
        out.push_back({self.x + padding.left + static_cast<float>(column) * (cellSize.x + spacing.x),
                       self.y + padding.top + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x,
                       cellSize.y});
        ++placed;
    }
}

}  // namespace hr
