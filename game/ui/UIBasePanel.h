#pragma once
// Base of every panel: the logic object behind one view. The constructor asks for the view
// template named like the panel; when it arrives the view is built under the manager's open
// root, bound to its controller, initialised and opened. Closing moves the view to the closed
// root, optionally after a closing animation, and releases the panel's event handles.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/ViewTemplate.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIOpenParameterBase.h"

class UIManager;

class UIBasePanel {
public:
    std::string mUiname;
    UIOpenParam mOpenParam;
    engine::Ref<engine::Node> mPanelRoot;
    engine::Ref<UIBasePanelCtrl> mCtrlBase;
    UIManager* m_UIMgr = nullptr;
    std::shared_ptr<engine::tween::Sequence> m_OpenSequence;
    std::shared_ptr<engine::tween::Sequence> m_CloseSequence;
    bool m_CustomOpenSequence = false;
    bool m_CustomCloseSequence = false;

    UIBasePanel(std::string UIName, UIOpenParam param);
    virtual ~UIBasePanel();
    UIBasePanel(const UIBasePanel&) = delete;
    UIBasePanel& operator=(const UIBasePanel&) = delete;

    virtual void OnInit();
    virtual void OnOpen(UIOpenParam param);
    virtual void OnDestroy();
    virtual void ResetPanel() {}
    virtual void InitOpenTween();
    virtual void InitCloseTween();
    virtual void OnPreClose();
    virtual void Close(engine::Action callBack = {});

    engine::Node* transform() const { return mPanelRoot.Get(); }
    engine::Node* gameObject() const { return mPanelRoot.Get(); }
    bool Mask() const;
    int SortingOrder() const;

    std::shared_ptr<engine::tween::Sequence> AppendOpenTween(const engine::tween::TweenPtr& t);
    std::shared_ptr<engine::tween::Sequence> JoinOpenTween(const engine::tween::TweenPtr& t);
    std::shared_ptr<engine::tween::Sequence> AppendCloseTween(const engine::tween::TweenPtr& t);

    void DisableLayer();

    // The template's arrival (also callable directly by hosts that load views themselves).
    void OnPanelLoadComplete(std::shared_ptr<const engine::ui::ViewTemplate> view);
    // An open from the manager: at once when the view exists, queued while it loads.
    void RequestOpen(UIOpenParam param);
    bool viewLoaded() const { return mPanelRoot.Get() != nullptr; }
    bool loadFailed() const { return m_loadFailed; }

    // Builds a panel view from its template and binds it: the root gets a canvas, a scaler and
    // the template's controller. Throws TemplateError (naming panel and node) when it fails.
    static engine::Node* BuildView(const engine::ui::ViewTemplate& view, engine::Node* parent);

private:
    bool m_loading = true;
    bool m_loadFailed = false;
    std::vector<UIOpenParam> m_queuedOpens;
};
