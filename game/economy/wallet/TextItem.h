#pragma once
// One row of the wallet's level table: a level range, marked when it is the player's.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class TextItem : public engine::Component {
public:
    static constexpr const char* NowText = "（当前）";

    engine::ui::Text* m_ItemTitleText = nullptr;

    // Shows row `row` of the table (0 to 5), marked as the current one or not.
    void Show(int row, bool current);
    std::string text() const;

private:
    void BindView();
};
