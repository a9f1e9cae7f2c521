#pragma once
// The row of category chips above the catalogue grid: "全部" (every picture) first, then one
// chip per category, left to right on a horizontal scroll view that scrolls when they do not
// fit. The selected chip is highlighted; a tap on a chip selects its category and tells
// onSelect. Chips are copies of the row's hidden child "ChipTemplate" (a button with a text
// child "ChipText"), laid under the scroll view's content and kept for reuse.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"

namespace engine {
class Node;
}

class CategoryChips : public engine::Component {
public:
    static constexpr const char* AllLabel = "全部";

    // Layout in canvas units: room left of the first chip, between chips, inside a chip around
    // its label, and a CJK glyph's advance at the label's size.
    float padding = 60.0f;
    float spacing = 24.0f;
    float labelPadding = 48.0f;
    float glyphWidth = 46.0f;
    engine::Color chipColor = engine::Color::White();
    engine::Color selectedColor = engine::Color::White();
    engine::Color textColor = engine::Color::White();
    engine::Color selectedTextColor = engine::Color::White();

    // Told the chosen key ("" for every picture) when a chip is tapped.
    engine::Delegate<void(const std::string&)> onSelect;

    // Shows "全部" and a chip per key, in the given order, with `selected` highlighted (an
    // unknown or empty key highlights "全部").
    void SetCategories(const std::vector<std::string>& keys, const std::string& selected);
    // A tap on chip `index`: highlight it and tell onSelect.
    void OnChipClick(int index);

    int chipCount() const { return static_cast<int>(m_keys.size()); }
    // The chip node shown at `index` (0 is "全部"), or null.
    engine::Node* Chip(int index) const;
    // The key of chip `index` ("" for "全部").
    const std::string& KeyOf(int index) const { return m_keys.at(static_cast<std::size_t>(index)); }
    const std::string& selected() const { return m_selected; }
    std::string LabelOf(int index) const;

private:
    engine::Node* MakeChip(int index);
    void Highlight();

    std::vector<std::string> m_keys;
    std::string m_selected;
    std::vector<engine::Ref<engine::Node>> m_chips;
};

// The tap target on one chip: hands its index to the row.
class CategoryChip : public engine::Component {
public:
    engine::Ref<CategoryChips> row;
    int index = 0;
    void OnClick();
};
