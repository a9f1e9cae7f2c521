#pragma once
// Toasts: each open shows its text in a toast that waits, rises and disappears; toasts overlap
// and move independently, and finished ones are kept idle for reuse. The panel stays open.

#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"

class TextTipsPanelParam : public UIOpenParameterBase {
public:
    TextTipsPanelParam() = default;
    explicit TextTipsPanelParam(std::string tips) : TipsStr(std::move(tips)) {}
    std::string TipsStr;
};

class TextTipItem : public engine::Component {
public:
    static constexpr double WaitSeconds = 0.5;
    static constexpr double RiseSeconds = 0.8;
    static constexpr float RiseTo = 300.0f;

    engine::Ref<engine::ui::Text> m_Tip;

    // Shows the text, waits, rises to local y 300, then hides, goes back to (0, 0, 0) and
    // calls onDone with itself.
    void Show(const std::string& text, engine::Delegate<void(TextTipItem*)> onDone);
    bool running() const { return m_running; }

private:
    void Finish();
    engine::Delegate<void(TextTipItem*)> m_onDone;
    bool m_running = false;
};

class TextTipsPanelCtrl : public UIBasePanelCtrl {
public:
    engine::Node* TipsParentTrans = nullptr;
    TextTipItem* TipItem = nullptr;
    void Bind(const engine::ui::ViewBinder& view) override;
};

class TextTipsPanel : public UIBasePanel {
public:
    explicit TextTipsPanel(UIOpenParam param);

    void OnOpen(UIOpenParam param) override;
    void ShowTip(const std::string& text);

    std::deque<engine::Ref<TextTipItem>> m_Items;

private:
    void OnTipDone(TextTipItem* item);
    TextTipsPanelCtrl* Ctrl() const;
};
