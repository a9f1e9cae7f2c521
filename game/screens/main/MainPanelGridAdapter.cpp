#include "game/screens/main/MainPanelGridAdapter.h"

#include "engine/core/Node.h"
#include "game/catalogue/MainItemData.h"
#include "game/screens/main/UiMainItem.h"

MainGridItemViewsHolder MainGridItemViewsHolder::For(engine::Node* cell) {
    MainGridItemViewsHolder holder;
    if (!cell) {
        return holder;
    }
    for (std::size_t i = 0; i < cell->childCount(); ++i) {
        if (auto* item = cell->GetChild(i)->GetComponent<UiMainItem>()) {
            holder.MainItem = item;
            break;
        }
    }
    return holder;
}

void MainPanelGridAdapter::Awake() {
    if (engine::ui::GridView* view = grid()) {
        view->bindCell = engine::Delegate<void(
            int, engine::Node*)>::Bind<&MainPanelGridAdapter::UpdateCellViewsHolder>(this);
    }
}

engine::ui::GridView* MainPanelGridAdapter::grid() const {
    return node()->GetComponent<engine::ui::GridView>();
}

void MainPanelGridAdapter::Reset() {
    Data.clear();
    if (engine::ui::GridView* view = grid()) {
        view->SetItemCount(0);
    }
}

void MainPanelGridAdapter::OnDataRetrieved(
    const std::vector<std::shared_ptr<MainItemData>>& items) {
    Data.insert(Data.end(), items.begin(), items.end());
    if (engine::ui::GridView* view = grid()) {
        view->SetItemCount(static_cast<int>(Data.size()));
        view->NotifyDataSetChanged();
    }
}

void MainPanelGridAdapter::UpdateCellViewsHolder(int index, engine::Node* cell) {
    MainGridItemViewsHolder holder = MainGridItemViewsHolder::For(cell);
    if (holder.MainItem && index >= 0 && index < static_cast<int>(Data.size())) {
        holder.MainItem->OnInitItem(Data[static_cast<std::size_t>(index)].get());
    }
}
