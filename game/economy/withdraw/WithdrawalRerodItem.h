#pragma once
// One row of the withdrawal history: the state, the date and the amount of one withdrawal.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Text.h"
#include "game/net/protocol/ServerRecords.h"

class WithdrawalRerodItem : public engine::Component {
public:
    engine::Ref<engine::ui::Text> StateText;
    engine::Ref<engine::ui::Text> DateTimeText;
    engine::Ref<engine::ui::Text> GoldText;

    // Finds its three texts by name below its node (a row copied from the template).
    void BindTexts();
    void OnInit(const Record& record);
    // Hides the row before it is destroyed, so a page change never shows old rows.
    void OnHide();

    // "状态:提现中" while the transfer runs ("0" or no flag), "状态:提现成功" after.
    static std::string StateFor(const Record& record);
    static bool InProgress(const Record& record);

private:
    // The state text's colour as built (a finished transfer); a running one is drawn in amber.
    engine::Color m_doneColor;
};
