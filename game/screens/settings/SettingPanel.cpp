/*
 * Shows the player's profile and settings and lets the player change them or log out. Taps and
 * drawing are kept apart: a tap writes the opposite value to PlayerDataMgr, and the handlers
 * subscribed to the setting events move the knobs. OnOpen attaches the taps, subscribes, fills the
 * profile and calls those same handlers once with the stored values. Close undoes the wiring, and
 * m_shown keeps either from running twice for one opening. The log out clears the player's session
 * and screens, closes the panel and announces the return to the login last.
 */
#include "game/screens/settings/SettingPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/tween/NodeTweens.h"
#include "game/economy/CZelmor.h"
#include "game/framework/audio/AudioMgr.h"
#include "game/framework/config/GlobalConfig.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"
#include "game/net/NetworkManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/UserData.h"
#include "game/screens/main/GameScreenSeams.h"
#include "game/screens/main/PaintRootPort.h"
#include "game/screens/main/UiMainPanel.h"
#include "game/screens/settings/Settings.h"
#include "game/ui/ToolsUi.h"
#include "game/ui/UIConst.h"
#include "game/ui/UIManager.h"
#include "platform/api/Platform.h"

namespace {

using Audio = GlobalEnum::GameAudioTye;
using Switch = engine::Delegate<void(bool)>;

// The handler is built from the method and the panel alone, with no lambda, so the list AttachTaps
// builds for detaching names the same pairs as the one it attached.
template <auto Method>
PointerHandler Tap(SettingPanel* panel) {
    return PointerHandler::Bind<Method>(panel);
}

void OpenUrl(const std::string& url) {
    // Without a platform host the tap does nothing.
    if (platform::Platform* host = engine::Engine::Current().platform()) {
        host->device().OpenURL(url);
    }
}

// Characters, not bytes: a Chinese nickname of 12 characters is 36 bytes of UTF-8.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes look like 10xxxxxx, so the mask 0xC0 leaves exactly 0x80 and
        // they are not counted. The three bytes E6 98 B5 of one Chinese character add 1, 0 and 0.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// Pauses or resumes everything of one audio type to follow its switch. Without an audio manager
// only the knob moves.
void MatchAudio(Audio type, bool on) {
    AudioMgr* audio = AudioMgr::Instance();
    if (!audio) {
        return;
    }
    if (on) {
        audio->ResumeAllAudioByType(type);
    } else {
        audio->PauceAllAudioByType(type);
    }
}

}  // namespace

// AttachTaps and ShowProfile use these fields without null checks, so each name here must match a
// widget in the view template; renaming one there means renaming it here.
void SettingPanelCtrl::Bind(const engine::ui::ViewBinder& view) {
    using engine::ui::Button;
    using engine::ui::Image;
    using engine::ui::RectTransform;
    using engine::ui::Text;
    EffectBtn = view.Require<Button>("EffectBtn");
    EffectIsOnRect = view.Require<RectTransform>("EffectIsOnRect");
    BGMBtn = view.Require<Button>("BGMBtn");
    BGMIsOnRect = view.Require<RectTransform>("BGMIsOnRect");
    VibratorBtn = view.Require<Button>("VibratorBtn");
    VibratorIsOnRect = view.Require<RectTransform>("VibratorIsOnRect");
    AutoSelectBtn = view.Require<Button>("AutoSelectBtn");
    AutoSelectIsOnRect = view.Require<RectTransform>("AutoSelectIsOnRect");
    TintLabelBtn = view.Require<Button>("TintLabelBtn");
    TintLabelIsOnRect = view.Require<RectTransform>("TintLabelIsOnRect");
    PatternAidBtn = view.Require<Button>("PatternAidBtn");
    PatternAidIsOnRect = view.Require<RectTransform>("PatternAidIsOnRect");
    HighlightBtn = view.Require<Button>("HighlightBtn");
    HighlightImg = view.Require<Image>("HighlightImg");
    HighlightCheckerSprite = view.Require<Image>("HighlightCheckerSprite");
    HighlightGraySprite = view.Require<Image>("HighlightGraySprite");
    OpenSprite = view.Require<Image>("OpenSprite");
    OffSprite = view.Require<Image>("OffSprite");
    TermsOfServiceBtn = view.Require<Button>("TermsOfServiceBtn");
    PrivacyPolicyBtn = view.Require<Button>("PrivacyPolicyBtn");
    CloseBtn = view.Require<Button>("CloseBtn");
    UiButton_Exit = view.Require<Button>("UiButton_Exit");
    NameText = view.Require<Text>("NameText");
    UserNameText = view.Require<Text>("UserNameText");
    UserIdText = view.Require<Text>("UserIdText");
    NameMask = view.Require<RectTransform>("NameMask");
    AvatarImage = view.Require<Image>("AvatarImage");
    DefaultAvatar = view.Require<Image>("DefaultAvatar");
}

SettingPanel::SettingPanel(UIOpenParam param)
    : UIBasePanel(std::string(UIConst::SettingPanel), std::move(param)) {
    // The constructor runs before OnOpen, which needs the controller, so the controller's kind is
    // registered by then.
    RegisterSettingKinds();
}

SettingPanel::~SettingPanel() = default;

// Null when the panel has no controller of this kind. OnOpen, ButtonOnOrOff and Close check for
// that; the setting handlers use the result directly and so need an open panel.
SettingPanelCtrl* SettingPanel::Ctrl() const {
    return dynamic_cast<SettingPanelCtrl*>(mCtrlBase.Get());
}

void SettingPanel::OnOpen(UIOpenParam param) {
    // A repeated open while the panel is shown would subscribe to every setting event a second
    // time.
    if (m_shown) {
        return;
    }
    UIBasePanel::OnOpen(param);
    // The controller is fetched after the base class has opened. Without one m_shown stays false,
    // so a later Close returns at once as well.
    SettingPanelCtrl* ctrl = Ctrl();
    if (!ctrl) {
        return;
    }
    m_shown = true;
    AttachTaps(true);
    Subscribe();
    ShowProfile();
    const PlayerDataMgr& player = PlayerDataMgr::Instance();
    // Subscribing brings only later changes, so the handlers are called by hand with the stored
    // values. This slides the knobs into place and also pauses or resumes the music and effects to
    // match.
    OnIsOpenMusic(player.IsOpenMusic());
    OnIsOpenSoundEffect(player.IsOpenSoundEffect());
    OnIsOpenVibrator(player.IsOpenVibrator());
    OnIsOpenAutoSelect(player.IsOpenAutoSelect());
    OnIsCheckerHighlight(player.IsHighlightState());
    OnIsTintLabels(player.IsTintLabels());
    OnIsPatternAid(player.IsPatternAid());
    // Paired with the OnCloseEndPos broadcast that ends Close.
    EventManager::OnAddEndPos().BroadCastEvent(GlobalEnum::AppEndPos::Setting);
}

// One list serves both directions, so a new button needs a single entry here to be both bound and
// released. The controller must exist.
void SettingPanel::AttachTaps(bool attach) {
    SettingPanelCtrl* ctrl = Ctrl();
    UIEvent::BindClicks(
        {
            {ctrl->CloseBtn->node(), Tap<&SettingPanel::OnCloseBtnClick>(this)},
            {ctrl->BGMBtn->node(), Tap<&SettingPanel::OnBGMBtnClick>(this)},
            {ctrl->EffectBtn->node(), Tap<&SettingPanel::OnEffectBtnClick>(this)},
            {ctrl->VibratorBtn->node(), Tap<&SettingPanel::OnVibratorBtnClick>(this)},
            {ctrl->AutoSelectBtn->node(), Tap<&SettingPanel::OnAutoSelectBtnClick>(this)},
            {ctrl->HighlightBtn->node(), Tap<&SettingPanel::OnHighlightBtnClick>(this)},
            {ctrl->TintLabelBtn->node(), Tap<&SettingPanel::OnTintLabelBtnClick>(this)},
            {ctrl->PatternAidBtn->node(), Tap<&SettingPanel::OnPatternAidBtnClick>(this)},
            {ctrl->TermsOfServiceBtn->node(), Tap<&SettingPanel::OnTermsOfServiceBtnClick>(this)},
            {ctrl->PrivacyPolicyBtn->node(), Tap<&SettingPanel::OnPrivacyPolicyBtnClick>(this)},
            {ctrl->UiButton_Exit->node(), Tap<&SettingPanel::ExitLoginClick>(this)},
        },
        attach);
}

// Each event carries the new value as a bool, which goes straight to the handler of the same name.
// Runs once per opening.
void SettingPanel::Subscribe() {
    // Released with the controller's other handles when the panel closes.
    SettingPanelCtrl* ctrl = Ctrl();
    ctrl->AutoRelease(
        EventManager::OnIsOpenMusic().Subscribe(Switch::Bind<&SettingPanel::OnIsOpenMusic>(this)));
    ctrl->AutoRelease(EventManager::OnIsOpenSoundEffect().Subscribe(
        Switch::Bind<&SettingPanel::OnIsOpenSoundEffect>(this)));
    ctrl->AutoRelease(EventManager::OnIsOpenVibrator().Subscribe(
        Switch::Bind<&SettingPanel::OnIsOpenVibrator>(this)));
    ctrl->AutoRelease(EventManager::OnIsOpenAutoSelect().Subscribe(
        Switch::Bind<&SettingPanel::OnIsOpenAutoSelect>(this)));
    ctrl->AutoRelease(EventManager::OnIsCheckerHighlight().Subscribe(
        Switch::Bind<&SettingPanel::OnIsCheckerHighlight>(this)));
    ctrl->AutoRelease(EventManager::OnIsTintLabels().Subscribe(
        Switch::Bind<&SettingPanel::OnIsTintLabels>(this)));
    ctrl->AutoRelease(EventManager::OnIsPatternAid().Subscribe(
        Switch::Bind<&SettingPanel::OnIsPatternAid>(this)));
}

void SettingPanel::ShowProfile() {
    SettingPanelCtrl* ctrl = Ctrl();
    const UserInfoRecordsData& info = PlayerDataMgr::Instance().m_UserInfoRecords;
    const std::string& nickname = info.userName();
    // The label reads "guest" for an empty nickname, otherwise "nickname:" in front of the name.
    ctrl->NameText->SetText(nickname.empty() ? "游客" : "昵称:");
    ctrl->UserNameText->SetText(nickname);
    ctrl->UserIdText->SetText("编号: " + info.userID());
    engine::Node* name = ctrl->UserNameText->node();
    // A tween still on the name is stopped and the text put back at zero first, so a short name
    // does not stay where an earlier roll left it.
    engine::tween::Kill(name);
    if (auto* rect = engine::ui::RectTransform::Of(name)) {
        rect->SetAnchoredPosition({0.0f, 0.0f});
    }
    // The limit itself still fits: 12 characters stand still, 13 roll.
    if (CharacterCount(nickname) > NameScrollLength) {
        ToolsUi::TextRollAnimation({0.0f, 0.0f, 0.0f}, ctrl->UserNameText, ctrl->NameMask);
    }

    const std::string& avatar = info.avatarUrl();
    // Both branches set the colour, because the same Image serves both pictures and would
    // otherwise keep the tint of the one shown before.
    if (avatar.empty()) {
        ctrl->AvatarImage->sprite = ctrl->DefaultAvatar->sprite;
        ctrl->AvatarImage->color = ctrl->DefaultAvatar->color;
        return;
    }
    // The downloaded picture is drawn untinted.
    ctrl->AvatarImage->color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    NetworkManager::Instance().LoadAvatar(ctrl->AvatarImage, avatar);
}

void SettingPanel::ButtonOnOrOff(engine::ui::RectTransform* knob, bool on) {
    SettingPanelCtrl* ctrl = Ctrl();
    if (!knob || !ctrl) {
        return;
    }
    // Stops an earlier slide, as after two quick taps, so that two tweens do not pull the knob to
    // different sides. The new one reads its start through the getter, from wherever the knob is
    // now.
    engine::tween::Kill(knob);
    // The knob can be destroyed in mid slide, so both the tween's alive check and the completion
    // ask this reference before they touch it.
    const engine::Ref<engine::ui::RectTransform> ref(knob);
    // With posX at 70 the knob goes to x = 70 for on and x = -70 for off, at height 0.
    const engine::Vector2 to{on ? static_cast<float>(posX) : -static_cast<float>(posX), 0.0f};
    auto slide = engine::tween::AnchorMove(
        knob,
        engine::Delegate<engine::Vector2()>::Keyed(knob,
                                                   [knob] { return knob->anchoredPosition(); }),
        engine::Delegate<void(engine::Vector2)>::Keyed(
            knob, [knob](engine::Vector2 v) { knob->SetAnchoredPosition(v); }),
        to, playTime, engine::Delegate<bool()>::Keyed(knob, [ref] { return ref.IsValid(); }));
    engine::ui::Image* picture = on ? ctrl->OpenSprite : ctrl->OffSprite;
    // The picture belongs to the switch, which is the parent of the knob's node. If the knob, the
    // parent or its Image is gone, nothing is changed.
    slide->OnComplete(engine::Action::Keyed(knob, [ref, picture] {
        engine::ui::RectTransform* done = ref.Get();
        engine::Node* parent = done ? done->node()->parent() : nullptr;
        if (auto* image = parent ? parent->GetComponent<engine::ui::Image>() : nullptr) {
            image->sprite = picture->sprite;
        }
    }));
}

void SettingPanel::OnIsOpenMusic(bool on) {
    ButtonOnOrOff(Ctrl()->BGMIsOnRect, on);
    MatchAudio(Audio::BGM, on);
}

void SettingPanel::OnIsOpenSoundEffect(bool on) {
    ButtonOnOrOff(Ctrl()->EffectIsOnRect, on);
    MatchAudio(Audio::Effect, on);
}

void SettingPanel::OnIsOpenVibrator(bool on) {
    ButtonOnOrOff(Ctrl()->VibratorIsOnRect, on);
}

void SettingPanel::OnIsOpenAutoSelect(bool on) {
    ButtonOnOrOff(Ctrl()->AutoSelectIsOnRect, on);
}

// The highlight has no knob to slide: its picture changes at once.
void SettingPanel::OnIsCheckerHighlight(bool on) {
    SettingPanelCtrl* ctrl = Ctrl();
    ctrl->HighlightImg->sprite =
        on ? ctrl->HighlightCheckerSprite->sprite : ctrl->HighlightGraySprite->sprite;
}

void SettingPanel::OnIsTintLabels(bool on) {
    ButtonOnOrOff(Ctrl()->TintLabelIsOnRect, on);
}

void SettingPanel::OnIsPatternAid(bool on) {
    ButtonOnOrOff(Ctrl()->PatternAidIsOnRect, on);
}

void SettingPanel::OnCloseBtnClick(PointerEventData&) {
    Close();
}

// The knob is not touched here. It moves when the OnIsOpenMusic event arrives, so a tap and a
// change made elsewhere take the same path; the other setting taps work alike.
void SettingPanel::OnBGMBtnClick(PointerEventData&) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    player.OnChangeNusicState(!player.IsOpenMusic());
}

void SettingPanel::OnEffectBtnClick(PointerEventData&) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    player.OnChangeSoundEffectState(!player.IsOpenSoundEffect());
}

void SettingPanel::OnVibratorBtnClick(PointerEventData&) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    player.OnChangeVibratorState(!player.IsOpenVibrator());
}

void SettingPanel::OnAutoSelectBtnClick(PointerEventData&) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    player.OnChangeAutoSelectState(!player.IsOpenAutoSelect());
}

void SettingPanel::OnHighlightBtnClick(PointerEventData&) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    // True stands for the checker picture, since OnOpen passes this same state to
    // OnIsCheckerHighlight.
    player.OnChangeHighlightState(!player.IsHighlightState());
}

void SettingPanel::OnTintLabelBtnClick(PointerEventData&) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    player.OnChangeTintLabelState(!player.IsTintLabels());
}

void SettingPanel::OnPatternAidBtnClick(PointerEventData&) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    player.OnChangePatternAidState(!player.IsPatternAid());
}

void SettingPanel::OnTermsOfServiceBtnClick(PointerEventData&) {
    OpenUrl(GlobalConfig::XieYiUrl());
}

void SettingPanel::OnPrivacyPolicyBtnClick(PointerEventData&) {
    OpenUrl(GlobalConfig::YinSiUrl());
}

void SettingPanel::ExitLoginClick(PointerEventData&) {
    // Close clears m_shown, so a second tap on the button cannot log out twice.
    if (!m_shown) {
        return;
    }
    // What changed since the last autosave goes up while the player still has an identity:
    // the progress waits on the server for the next login (the application root saves).
    EventManager::OnLogOut().BroadCastEvent();
    // The identity is cleared only after the OnLogOut broadcast; the other way round, its
    // listeners would find cid already 0 when they save.
    if (UserData* user = UserData::Instance()) {
        // Written at once, so a restart after the log out also starts at the WeChat login.
        user->Set(&UserData::cid, 0);
        user->SaveToStore();
    }
    // Back to the silence of a fresh start: the login starts the music when it finishes (left
    // playing, it would play twice over), and the next player's switches are their own.
    if (AudioMgr* audio = AudioMgr::Instance()) {
        audio->StopAll();
        // Both types are resumed because MatchAudio may have paused them for the last player's
        // switches.
        audio->ResumeAllAudioByType(Audio::BGM);
        audio->ResumeAllAudioByType(Audio::Effect);
    }
    // The picture, the main panel and the reward HUD go while the old records are still in place;
    // those are reset further down.
    PaintRootPort::Current().Clear();
    if (UiMainPanel* main = UiMainPanel::Opened()) {
        main->Close();
    }
    GameScreenSeams::Current().CloseRewardHud({});
    Close();
    // The next login waits for its own answers and never shows the last player's records.
    NetworkManager& net = NetworkManager::Instance();
    net.loadOkNum = 0;
    net.startUpAnswers = 0;
    // By now Close has dropped the panel's subscriptions, so a change event from this reset no
    // longer reaches its switches.
    PlayerDataMgr::Instance().OnInitData();
    // Sent last, so that its listeners find the old screens closed, the counters at zero and the
    // records reset.
    EventManager::OnBackToLogin().BroadCastEvent();
}

void SettingPanel::Close(engine::Action callBack) {
    SettingPanelCtrl* ctrl = Ctrl();
    if (!ctrl || !m_shown) {
        return;
    }
    // Cleared before the steps below, so a Close called again from within one of them returns at
    // once.
    m_shown = false;
    CZelmor& zelmor = CZelmor::Instance();
    // A native ad on show is hidden, the next one is requested, and the flag is cleared so that
    // the next close does not repeat this.
    if (zelmor.nativeIsShowed) {
        zelmor.HideNative();
        zelmor.LoadNativeAD();
        zelmor.nativeIsShowed = false;
    }
    // A slide still running ends where it was going, its switch in the final picture.
    for (engine::ui::RectTransform* knob :
         {ctrl->BGMIsOnRect, ctrl->EffectIsOnRect, ctrl->VibratorIsOnRect, ctrl->AutoSelectIsOnRect,
          ctrl->TintLabelIsOnRect, ctrl->PatternAidIsOnRect}) {
        // The second argument finishes the slide rather than dropping it, so its completion still
        // sets the picture. The knob of a new switch must join this list.
        engine::tween::Kill(knob, true);
    }
    UIBasePanel::Close(std::move(callBack));
    AttachTaps(false);
    // Releases the handles that Subscribe gave to AutoRelease, so the next opening can subscribe
    // afresh without doubling them.
    ctrl->RemoveAllListener();
    EventManager::OnCloseEndPos().BroadCastEvent();
}
