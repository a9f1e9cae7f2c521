#pragma once
// The settings panel: the profile (nickname, number, avatar), one sliding switch per setting
// of the player's record two, the terms and privacy pages, and the log out. The switches are
// drawn from the player data's events, so a change made anywhere shows here, and the music and
// the effects follow their switches at once.

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIEvent.h"

class SettingPanelCtrl : public UIBasePanelCtrl {
public:
    // Each switch: its button and the knob that slides inside it.
    engine::ui::Button* EffectBtn = nullptr;
    engine::ui::RectTransform* EffectIsOnRect = nullptr;
    engine::ui::Button* BGMBtn = nullptr;
    engine::ui::RectTransform* BGMIsOnRect = nullptr;
    engine::ui::Button* VibratorBtn = nullptr;
    engine::ui::RectTransform* VibratorIsOnRect = nullptr;
    engine::ui::Button* AutoSelectBtn = nullptr;
    engine::ui::RectTransform* AutoSelectIsOnRect = nullptr;
    engine::ui::Button* TintLabelBtn = nullptr;
    engine::ui::RectTransform* TintLabelIsOnRect = nullptr;
    engine::ui::Button* PatternAidBtn = nullptr;  // the colour-blind aid
    engine::ui::RectTransform* PatternAidIsOnRect = nullptr;
    engine::ui::Button* HighlightBtn = nullptr;
    engine::ui::Image* HighlightImg = nullptr;
    // Hidden holders of the pictures the switches change to.
    engine::ui::Image* HighlightCheckerSprite = nullptr;
    engine::ui::Image* HighlightGraySprite = nullptr;
    engine::ui::Image* OpenSprite = nullptr;
    engine::ui::Image* OffSprite = nullptr;
    engine::ui::Button* TermsOfServiceBtn = nullptr;
    engine::ui::Button* PrivacyPolicyBtn = nullptr;
    engine::ui::Button* CloseBtn = nullptr;
    engine::ui::Button* UiButton_Exit = nullptr;
    engine::ui::Text* NameText = nullptr;
    engine::ui::Text* UserNameText = nullptr;
    engine::ui::Text* UserIdText = nullptr;
    engine::ui::RectTransform* NameMask = nullptr;
    engine::ui::Image* AvatarImage = nullptr;
    engine::ui::Image* DefaultAvatar = nullptr;

    void Bind(const engine::ui::ViewBinder& view) override;
};

class SettingPanel : public UIBasePanel {
public:
    // A nickname longer than this many characters scrolls through its mask.
    static constexpr std::size_t NameScrollLength = 12;

    // The knob's horizontal offset from the switch's centre, and its slide time.
    int posX = 70;
    float playTime = 0.2f;

    explicit SettingPanel(UIOpenParam param = nullptr);
    ~SettingPanel() override;

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;

    void OnCloseBtnClick(PointerEventData& data);
    void OnBGMBtnClick(PointerEventData& data);
    void OnEffectBtnClick(PointerEventData& data);
    void OnVibratorBtnClick(PointerEventData& data);
    void OnAutoSelectBtnClick(PointerEventData& data);
    void OnHighlightBtnClick(PointerEventData& data);
    void OnTintLabelBtnClick(PointerEventData& data);
    void OnPatternAidBtnClick(PointerEventData& data);
    void OnTermsOfServiceBtnClick(PointerEventData& data);
    void OnPrivacyPolicyBtnClick(PointerEventData& data);
    // Log out: back to the login panel in its WeChat state.
    void ExitLoginClick(PointerEventData& data);

    // The switches' redraws, heard from the player data's events.
    void OnIsOpenMusic(bool on);
    void OnIsOpenSoundEffect(bool on);
    void OnIsOpenVibrator(bool on);
    void OnIsOpenAutoSelect(bool on);
    void OnIsCheckerHighlight(bool on);
    void OnIsTintLabels(bool on);
    void OnIsPatternAid(bool on);

    // Slides the knob to its on or off side; its switch takes the matching picture at the end.
    void ButtonOnOrOff(engine::ui::RectTransform* knob, bool on);

    SettingPanelCtrl* Ctrl() const;
    bool shown() const { return m_shown; }

private:
    void AttachTaps(bool attach);
    void Subscribe();
    void ShowProfile();

    bool m_shown = false;
};
