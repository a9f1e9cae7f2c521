/*
 * Keeps the palette's entries and connects them to a recycling grid view. The grid is given a
 * count and calls back through CreateCell and BindCell, which records the view and lets its
 * ColorItem draw the entry. ShowColors comes first; DoneColor then follows painting, and NextColor
 * removes a completed colour. Since cells are reused, a recorded view may have moved to another
 * position, so the selection steps go through BoundView.
 */
#include "game/screens/palette/ColorGridAdapter.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/framework/config/PathConfig.h"
#include "game/screens/palette/ColorItem.h"
#include "game/screens/palette/MyGridItemViewsHolder.h"

engine::Node* ColorGridAdapter::MakeColorCell(engine::Node* parent) {
    engine::Node* cell = engine::Node::Create("cell", parent);
    engine::ui::RectTransform::Ensure(cell).SetSizeDelta({190, 200});

    // Behind the colour, shown while the cell is on.
    engine::Node* ring = engine::Node::Create("Ring", cell);
    // Each corner radius is half the side, giving circles: 93 for the 186 ring and 83 for the 166
    // disc. The ring shows as a rim of (186 - 166) / 2 = 10 units.
    engine::ui::RectTransform::Ensure(ring).SetSizeDelta({186, 186});
    auto* ringImage = ring->AddComponent<engine::ui::Image>();
    ringImage->color = engine::Color{0.961f, 0.722f, 0.180f, 1.0f};
    ringImage->cornerRadius = 93;
    ringImage->raycastTarget = false;

    engine::Node* colour = engine::Node::Create("Image_Color", cell);
    engine::ui::RectTransform::Ensure(colour).SetSizeDelta({166, 166});
    colour->AddComponent<engine::ui::Image>()->cornerRadius = 83;
    colour->AddComponent<engine::ui::Toggle>()->graphic = ringImage;

    // The colour-blind aid's pattern, over the colour (ColorItem fills it in).
    engine::Node* pattern = engine::Node::Create("Image_Pattern", colour);
    engine::ui::RectTransform::Ensure(pattern).Stretch();
    auto* patternImage = pattern->AddComponent<engine::ui::Image>();
    // The layers over the disc ignore raycasts, leaving taps to the disc, whose node holds the
    // toggle.
    patternImage->raycastTarget = false;
    pattern->SetActive(false);

    engine::Node* progress = engine::Node::Create("Image_Progress", colour);
    engine::ui::RectTransform::Ensure(progress).Stretch();
    auto* fill = progress->AddComponent<engine::ui::Image>();
    fill->type = engine::ui::ImageType::Filled;
    fill->fillMethod = engine::ui::FillMethod::Radial360;
    fill->cornerRadius = 83;
    // Invisible at first; ColorItem fades it to half alpha when the colour is selected.
    fill->color = engine::Color{1, 1, 1, 0};
    fill->raycastTarget = false;

    engine::Node* number = engine::Node::Create("Text_Num", colour);
    engine::ui::RectTransform::Ensure(number).Stretch();
    auto* text = number->AddComponent<engine::ui::Text>();
    text->fontSize = 64;
    text->outline = 3;
    text->outlineColor = engine::Color{0, 0, 0, 0.33f};
    text->raycastTarget = false;

    // Added after the children, because ColorItem looks them up by name when it wakes. The holder
    // comes last so that CollectViews can find the finished item.
    colour->AddComponent<ColorItem>();
    cell->AddComponent<MyGridItemViewsHolder>()->CollectViews();
    return cell;
}

// Can be repeated for each new palette: the toggle group and grid are reused, while entries and
// recorded views start empty.
void ColorGridAdapter::InitGridAdpter() {
    Data.clear();
    ViewDict.clear();
    if (!m_group) {
        m_group = node()->AddComponent<engine::ui::ToggleGroup>();
        // With automatic selection off a finished colour leaves no cell on.
        m_group->allowSwitchOff = true;
    }
    if (!m_grid) {
        m_grid = node()->GetComponent<engine::ui::GridView>();
        if (!m_grid) {
            m_grid = node()->AddComponent<engine::ui::GridView>();
        }
    }
    const auto ownFactory =
        engine::Delegate<engine::Node*(engine::Node*)>::Bind<&ColorGridAdapter::CreateCell>(this);
    // A factory that came with the grid is kept for CreateCell to use. On a second call the grid
    // already holds our own factory; storing that one would make CreateCell call itself without
    // end.
    if (m_grid->createCell && m_grid->createCell != ownFactory) {
        createCellView = m_grid->createCell;
    }
    m_grid->createCell = ownFactory;
    m_grid->bindCell =
        engine::Delegate<void(int, engine::Node*)>::Bind<&ColorGridAdapter::BindCell>(this);
    m_grid->SetItemCount(0);
}

void ColorGridAdapter::OnDataRetrieved(std::vector<GridItemModel> items) {
    // The entries must be in place before the grid hears the count, since binding reads Data.
    Data = std::move(items);
    if (m_grid) {
        m_grid->SetItemCount(static_cast<int>(Data.size()));
        m_grid->NotifyDataSetChanged();
        m_grid->Refresh();
    }
}

engine::Node* ColorGridAdapter::CreateCell(engine::Node* content) {
    return createCellView ? createCellView(content) : MakeColorCell(content);
}

void ColorGridAdapter::BindCell(int index, engine::Node* cell) {
    auto* view = cell ? cell->GetComponent<MyGridItemViewsHolder>() : nullptr;
    if (!view) {
        return;
    }
    // Set first, because UpdateCellViewsHolder finds the entry through this index.
    view->ItemIndex = index;
    UpdateCellViewsHolder(view);
}

void ColorGridAdapter::UpdateCellViewsHolder(MyGridItemViewsHolder* view) {
    // A view can hold a position that no longer exists: index 4 is ignored once only four entries
    // remain.
    if (!view || view->ItemIndex < 0 || view->ItemIndex >= static_cast<int>(Data.size())) {
        return;
    }
    ViewDict[view->ItemIndex] = view;
    if (!view->colorItem) {
        view->CollectViews();
    }
    if (view->colorItem) {
        view->colorItem->OnInit(Data[static_cast<std::size_t>(view->ItemIndex)], node());
    }
}

MyGridItemViewsHolder* ColorGridAdapter::GetViews(int index) const {
    auto it = ViewDict.find(index);
    return it == ViewDict.end() ? nullptr : it->second.Get();
}

int ColorGridAdapter::IndexOfNum(int num) const {
    // Group numbers stay fixed while positions shift. With groups 0, 1, 2 and group 0 removed,
    // group 2 is at position 1.
    for (std::size_t i = 0; i < Data.size(); ++i) {
        if (Data[i].num == num) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ColorGridAdapter::RemoveAt(int index) {
    if (index < 0 || index >= static_cast<int>(Data.size())) {
        return;
    }
    // Later entries move down by one, so the grid is told to bind its cells again.
    Data.erase(Data.begin() + index);
    if (m_grid) {
        m_grid->SetItemCount(static_cast<int>(Data.size()));
        m_grid->NotifyDataSetChanged();
        m_grid->Refresh();
    }
}

void ColorGridAdapter::ReplaceAt(int index, const GridItemModel& item) {
    if (index < 0 || index >= static_cast<int>(Data.size())) {
        return;
    }
    // Only the stored entry changes here; DoneColor redraws the bound cell itself.
    Data[static_cast<std::size_t>(index)] = item;
}

void ColorGridAdapter::ScrollTo(int index) {
    if (m_grid && index >= 0) {
        m_grid->ScrollToItem(index);
    }
}

void ColorGridAdapter::ShowGroup(int num) const {
    if (showGroup) {
        showGroup(num);
        return;
    }
    // The showGroup delegate comes first, then the scene set in paintRoot, then the global
    // instance; with none of them nothing is selected.
    if (PaintRoot* paint = paintRoot ? paintRoot : PaintRoot::Instance()) {
        paint->showGroup(num);
    }
}

void ColorGridAdapter::ShowColors(std::vector<GridItemModel> items) {
    // Read before the list is moved away; -1 marks an empty palette, which selects nothing.
    const int first = items.empty() ? -1 : items.front().num;
    if (first >= 0) {
        // Stored before the cells are bound, as each one compares its number with it to decide
        // whether it is on.
        PathConfig::SelectColorIndex() = first;
    }
    InitGridAdpter();
    OnDataRetrieved(std::move(items));
    ScrollTo(0);
    if (first >= 0) {
        ShowGroup(first);
    }
}

bool ColorGridAdapter::DoneColor(int num, GroupInfo* group) {
    const int position = IndexOfNum(num);
    if (position < 0) {
        return false;
    }
    ReplaceAt(position, {group, num});
    // A position without a bound cell keeps the new entry until the grid binds it. For a complete
    // colour this redraw can broadcast OnNextColor and shorten Data before returning, so
    // `position` must not be used afterwards.
    if (MyGridItemViewsHolder* view = BoundView(position)) {
        UpdateCellViewsHolder(view);
    }
    return true;
}

bool ColorGridAdapter::NextColor(int num, bool autoSelect) {
    const int position = IndexOfNum(num);
    // The last remaining entry is not removed, so its cell stays in the palette when the picture
    // is finished.
    if (position < 0 || Data.size() <= 1) {
        return false;
    }
    RemoveAt(position);
    if (!autoSelect) {
        return true;  // the scene keeps the completed colour until the player picks one
    }
    // Removing position 2 of five brings the former position 3 here. Removing position 4 leaves no
    // entry here, and a view still recorded for it may be inactive, so the first cell is taken
    // instead.
    MyGridItemViewsHolder* view = BoundView(position);
    if (!view || !view->node()->activeInHierarchy()) {
        view = BoundView(0);
    }
    if (view) {
        view->colorItem->OnSetToggle(true);
    }
    return true;
}

void ColorGridAdapter::SelectColor(int num) {
    const int position = IndexOfNum(num);
    if (position >= 0) {
        // Scrolling comes first, as it may bring the wanted cell into view and get it bound.
        ScrollTo(position);
        if (MyGridItemViewsHolder* view = BoundView(position)) {
            view->colorItem->OnSetToggle(true);
        }
    }
    // Also reached when no entry or bound cell was found, so the scene follows the choice
    // regardless.
    ShowGroup(num);
}

MyGridItemViewsHolder* ColorGridAdapter::BoundView(int index) const {
    MyGridItemViewsHolder* view = GetViews(index);
    if (view && !view->colorItem) {
        view->CollectViews();
    }
    // The index is compared because a recycled view keeps its old ViewDict record after moving to
    // another position.
    return view && view->ItemIndex == index && view->colorItem ? view : nullptr;
}
