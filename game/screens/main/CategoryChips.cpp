/*
 * Builds and lays out the row of category chips and keeps one of them highlighted. SetCategories
 * stores the keys behind an empty key for the first chip, so a chip's index is also its key's
 * index. It reuses old chip nodes, copies the template when more are needed and hides the surplus.
 * A tap travels from CategoryChip to OnChipClick, which moves the highlight before it calls
 * onSelect.
 */
#include "game/screens/main/CategoryChips.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewTemplate.h"
#include "game/catalogue/PictureCategory.h"

namespace {

// Characters, not bytes: the labels are CJK.
std::size_t CodePoints(const std::string& text) {
    // In UTF-8 every byte of the form 10xxxxxx continues a character, so the others are counted:
    // the six bytes of "全部" give 2.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

void CategoryChip::OnClick() {
    if (CategoryChips* owner = row.Get()) {
        owner->OnChipClick(index);
    }
}

std::string CategoryChips::LabelOf(int index) const {
    return index == 0 ? std::string(AllLabel) : CategoryLabel(KeyOf(index));
}

engine::Node* CategoryChips::Chip(int index) const {
    // Chips past the current count may still exist, hidden for reuse, and are reported as null.
    if (index < 0 || index >= chipCount() || index >= static_cast<int>(m_chips.size())) {
        return nullptr;
    }
    return m_chips[static_cast<std::size_t>(index)].Get();
}

engine::Node* CategoryChips::MakeChip(int index) {
    auto* scroll = GetComponent<engine::ui::ScrollRect>();
    engine::Node* original = node()->Find("ChipTemplate");
    if (!scroll || !scroll->content.Get() || !original) {
        return nullptr;
    }
    engine::Node* copy = engine::ui::ViewBuilder::Instantiate(original, scroll->content->node());
    copy->SetName("Chip" + std::to_string(index));
    auto* chip = copy->AddComponent<CategoryChip>();
    chip->row = this;
    chip->index = index;
    if (auto* button = copy->GetComponent<engine::ui::Button>()) {
        button->AddOnClick(engine::Action::Bind<&CategoryChip::OnClick>(chip));
    }
    return copy;
}

void CategoryChips::SetCategories(const std::vector<std::string>& keys,
                                  const std::string& selected) {
    m_selected = std::find(keys.begin(), keys.end(), selected) != keys.end() ? selected : "";
    // The comparison skips the leading empty key. The emptiness test must come first: before the
    // first call there is no element to skip, and even an empty key list still has to build the
    // first chip.
    if (!m_keys.empty() && std::equal(keys.begin(), keys.end(), m_keys.begin() + 1, m_keys.end())) {
        Highlight();  // the same chips: the row keeps where it was scrolled to
        return;
    }
    m_keys.assign(1, std::string());
    m_keys.insert(m_keys.end(), keys.begin(), keys.end());
    auto* scroll = GetComponent<engine::ui::ScrollRect>();
    float x = padding;
    for (int i = 0; i < chipCount(); ++i) {
        if (i >= static_cast<int>(m_chips.size())) {
            // A failed copy is stored as null too, which keeps chip and key indices in step; the
            // loop then passes over it.
            m_chips.emplace_back(MakeChip(i));
        }
        engine::Node* chip = m_chips[static_cast<std::size_t>(i)].Get();
        if (!chip) {
            continue;
        }
        chip->SetActive(true);
        const std::string label = LabelOf(i);
        if (engine::Node* text = chip->FindDeep("ChipText")) {
            if (auto* widget = text->GetComponent<engine::ui::Text>()) {
                widget->SetText(label);
            }
        }
        engine::ui::RectTransform& rt = engine::ui::RectTransform::Ensure(chip);
        // With the default sizes a two-character label is 2 x 48 + 2 x 46 = 188 wide, so after a
        // first chip at 60 the next starts at 60 + 188 + 24 = 272.
        const float width =
            2.0f * labelPadding + glyphWidth * static_cast<float>(CodePoints(label));
        rt.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rt.SetPivot({0.0f, 0.5f});
        rt.SetSizeDelta({width, rt.sizeDelta().y});
        rt.SetAnchoredPosition({x, 0.0f});
        x += width + spacing;
    }
    for (std::size_t i = m_keys.size(); i < m_chips.size(); ++i) {
        if (engine::Node* chip = m_chips[i].Get()) {
            chip->SetActive(false);
        }
    }
    if (scroll && scroll->content.Get()) {
        // The content hangs from the row's left edge and is as wide as its chips.
        engine::ui::RectTransform& content = *scroll->content;
        content.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        content.SetPivot({0.0f, 0.5f});
        // `x` stands one spacing past the last chip, so that gap is swapped for the right padding:
        // a single chip 188 wide gives 272 - 24 + 60 = 308.
        content.SetSizeDelta({x - spacing + padding, 0.0f});
        // Stopped before the jump back to the start, so leftover scrolling does not carry the new
        // row away.
        scroll->StopMovement();
        content.SetAnchoredPosition({0.0f, 0.0f});
    }
    Highlight();
}

void CategoryChips::OnChipClick(int index) {
    if (index < 0 || index >= chipCount()) {
        return;
    }
    m_selected = KeyOf(index);
    Highlight();
    // A tap on the chip already selected is reported as well.
    if (onSelect) {
        onSelect(m_selected);
    }
}

void CategoryChips::Highlight() {
    for (int i = 0; i < chipCount(); ++i) {
        engine::Node* chip = Chip(i);
        if (!chip) {
            continue;
        }
        const bool on = KeyOf(i) == m_selected;
        if (auto* back = chip->GetComponent<engine::ui::Graphic>()) {
            back->SetColor(on ? selectedColor : chipColor);
        }
        if (engine::Node* text = chip->FindDeep("ChipText")) {
            if (auto* widget = text->GetComponent<engine::ui::Text>()) {
                widget->SetColor(on ? selectedTextColor : textColor);
            }
        }
    }
}
