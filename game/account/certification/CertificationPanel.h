#pragma once
// The real-name certification panel: the identity form checked by the server, the notice that
// play is not allowed now (quit only) and the age-appropriateness notice, one group per mode.
// CertificationGatePanel keeps the game screen shut after the start-up form is closed unchecked.
// May use: game/ui, account/tips, net, analytics, persistence and the framework.

#include <memory>
#include <string_view>

#include "engine/core/Delegate.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/framework/utils/DateTime.h"
#include "game/net/protocol/ServerRecords.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIEvent.h"

class CertificationPanelParam : public UIOpenParameterBase {
public:
    CertificationPanelParam() = default;
    explicit CertificationPanelParam(GlobalEnum::AuditVerificationType type,
                                     engine::Action succeed = {}, engine::Action cancel = {})
        : PanelType(type),
          RealNameSucceedAction(std::move(succeed)),
          RealNameCancelAction(std::move(cancel)) {}
    GlobalEnum::AuditVerificationType PanelType = GlobalEnum::AuditVerificationType::RealName;
    // Runs once, after the panel has closed on a successful check.
    engine::Action RealNameSucceedAction;
    // Runs after the close button has closed the form without a successful check, so that an
    // opener that waits for the check can keep play shut.
    engine::Action RealNameCancelAction;
};

class CertificationPanelCtrl : public UIBasePanelCtrl {
public:
    engine::Node* realNameObj = nullptr;
    engine::Node* exitGameObj = nullptr;
    engine::Node* age_AppApproproateTipsObj = nullptr;
    engine::ui::InputField* nameInput = nullptr;
    engine::ui::InputField* cardInput = nullptr;
    engine::ui::Button* bindBtn = nullptr;
    engine::ui::Button* confimBtn = nullptr;
    engine::ui::Button* closeBtn = nullptr;
    void Bind(const engine::ui::ViewBinder& view) override;
};

class CertificationPanel : public UIBasePanel {
public:
    // Adults under the anti-addiction rules play at any time.
    static constexpr int AdultAge = 18;

    explicit CertificationPanel(UIOpenParam param);

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;

    void OnBindBtnClick(PointerEventData& data);
    void OnConfimBtnClick(PointerEventData& data);
    void OnCloseBtnClick(PointerEventData& data);
    void OnRealNameVerification(const IdentityInfo& info);

    // Whole years from the birthday to the server date, one less before this year's birthday,
    // never below 0; a birthday that is not a date counts as the server date (age 0).
    static int AgeOn(std::string_view birthday, DateTime serverDate);
    // Adults always; anyone else only on Friday, Saturday or Sunday between 20:00 and 21:00.
    static bool Admitted(int age, DateTime serverDate);

    // Shows the group of the mode and hides the other two; the exit notice has no close button.
    void ShowMode(GlobalEnum::AuditVerificationType type);
    GlobalEnum::AuditVerificationType mode() const { return m_mode; }

private:
    CertificationPanelCtrl* Ctrl() const;
    void DetachButtons(CertificationPanelCtrl* ctrl);
    std::shared_ptr<CertificationPanelParam> m_param;
    GlobalEnum::AuditVerificationType m_mode = GlobalEnum::AuditVerificationType::RealName;
};

// Makes the panel's controller kind known (once per process).
void RegisterCertificationKinds();
