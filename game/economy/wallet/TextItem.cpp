/*
 * Writes one row of the level table with text from wallet::RowText, looking up its text widget on
 * first use; text() gives an empty string before that.
 */
#include "game/economy/wallet/TextItem.h"

#include "engine/ui/ViewTemplate.h"
#include "game/economy/wallet/WalletLevels.h"

void TextItem::BindView() {
    if (!m_ItemTitleText) {
        m_ItemTitleText =
            engine::ui::ViewBinder(node(), "TextItem").Require<engine::ui::Text>("ItemTitleText");
    }
}

void TextItem::Show(int row, bool current) {
    BindView();
    m_ItemTitleText->SetText(wallet::RowText(row, current));
}

std::string TextItem::text() const {
    return m_ItemTitleText ? m_ItemTitleText->text() : std::string();
}
