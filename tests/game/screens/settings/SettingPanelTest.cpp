// The settings panel over its real template, without a server: each switch toggles, stores
// its value (kept through a reload of the saved record) and redraws its knob and picture;
// music and effects follow their switches; the profile texts and the nickname's scrolling;
// and what closing releases.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/text/TextSystem.h"
#include "engine/ui/UI.h"
#include "game/economy/CZelmor.h"
#include "game/framework/audio/AudioMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/screens/settings/SettingPanel.h"
#include "game/screens/settings/Settings.h"
#include "platform/headless/Fakes.h"
#include "platform/text/FreeTypeFont.h"
#include "tests/game/ui/RealViewFixture.h"

namespace {

using Knob = engine::ui::RectTransform* SettingPanelCtrl::*;
using Btn = engine::ui::Button* SettingPanelCtrl::*;
using Field = int UserGameContentTwo::*;

// Counts the bridge's native ad calls.
class NativeAdRecorder : public CZelmor {
public:
    int hides = 0;
    int loads = 0;
    // Both overrides only count and leave nativeIsShowed alone, so when a test sees that flag
    // change, the change came from the code around these calls.
    void HideNative() override { ++hides; }
    void LoadNativeAD() override { ++loads; }
};

// Opens the settings panel from its template and reads what it draws and stores. The player record
// belongs to the PlayerDataMgr singleton, so a test and the panel work on the same values.
struct SettingPanelTest : RealViewTest {
    // A failed EXPECT does not end the function, so the result can still be null; callers assert
    // on it before they use it.
    SettingPanel* Open() {
        OpenSettingPanel();
        Frame();  // the view template arrives in a later frame
        Frame();
        SettingPanel* panel = ui->GetPanel<SettingPanel>();
        EXPECT_TRUE(panel && panel->shown());
        return panel;
    }
    // Long enough for every knob to end its slide.
    void Settle() { Run(0.3); }

    // Gives the live record, not a copy. Writing a field through it changes the stored value
    // without going through the OnChange methods of PlayerDataMgr.
    static UserGameContentTwo& Two() { return PlayerDataMgr::Instance().m_UserGameContentTwo; }
    // Replaces the user info with a fresh record in which just these two fields are set. The
    // number the panel shows is the invitationCode.
    static void Profile(const std::string& nickname, const std::string& id) {
        UserInfoRecords info;
        info.nickname = nickname;
        info.invitationCode = id;
        PlayerDataMgr::Instance().m_UserInfoRecords.OnChangeUserInfoRecords(info);
    }
    static float KnobX(engine::ui::RectTransform* knob) { return knob->anchoredPosition().x; }
    // The switch's picture sits on the knob's parent, so the sprite is read one node up.
    static std::shared_ptr<engine::ui::Sprite> Track(engine::ui::RectTransform* knob) {
        return knob->node()->parent()->GetComponent<engine::ui::Image>()->sprite;
    }
    // The knob on its side and its switch in the matching picture.
    static void ExpectDrawn(SettingPanel* panel, engine::ui::RectTransform* knob, bool on) {
        SettingPanelCtrl* ctrl = panel->Ctrl();
        EXPECT_FLOAT_EQ(KnobX(knob), on ? 70.0f : -70.0f);
        EXPECT_FLOAT_EQ(knob->anchoredPosition().y, 0.0f);
        // Compares pointers, so the switch must carry the very sprite object held by OpenSprite or
        // OffSprite, not one that merely looks the same.
        EXPECT_EQ(Track(knob), (on ? ctrl->OpenSprite : ctrl->OffSprite)->sprite);
    }

    // AudioMgr is given the address of this recorder by the tests that look at voices; as a
    // fixture member it outlives the test body.
    platform::RecordingAudio device;
};

TEST_F(SettingPanelTest, EachSwitchTogglesStoresAndRedrawsItsKnobAndPicture) {
    // Each row names its button, knob and stored field by pointers to members, so one loop covers
    // the four switches. A new row fits here only if its switch starts on, because the loop
    // expects 1, then 0, then 1 again.
    const struct {
        const char* name;
        Btn button;
        Knob knob;
        Field field;
    } cases[] = {
        {"music", &SettingPanelCtrl::BGMBtn, &SettingPanelCtrl::BGMIsOnRect,
         &UserGameContentTwo::musicState},
        {"effects", &SettingPanelCtrl::EffectBtn, &SettingPanelCtrl::EffectIsOnRect,
         &UserGameContentTwo::soundState},
        {"vibration", &SettingPanelCtrl::VibratorBtn, &SettingPanelCtrl::VibratorIsOnRect,
         &UserGameContentTwo::shakeState},
        {"auto select", &SettingPanelCtrl::AutoSelectBtn, &SettingPanelCtrl::AutoSelectIsOnRect,
         &UserGameContentTwo::autoSelectState},
    };
    SettingPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    Settle();
    SettingPanelCtrl* ctrl = panel->Ctrl();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ui::RectTransform* knob = ctrl->*c.knob;
        ASSERT_EQ(Two().*c.field, 1) << "every one of these starts on";
        ExpectDrawn(panel, knob, true);

        Tap(ctrl->*c.button);
        // Checked before time runs on: the value is stored at the tap, while the knob has yet to
        // slide.
        EXPECT_EQ(Two().*c.field, 0);
        // At 0.1 seconds the knob is between 70 and -70 and the old picture is still up; after
        // 0.15 more, at 0.25 in all, it rests at -70 with the new one.
        Run(0.1);
        EXPECT_LT(KnobX(knob), 70.0f) << "half way";
        EXPECT_GT(KnobX(knob), -70.0f);
        EXPECT_EQ(Track(knob), ctrl->OpenSprite->sprite) << "the picture changes at the end";
        Run(0.15);
        ExpectDrawn(panel, knob, false);

        // The second tap brings the field back to 1 and so covers the slide in the other
        // direction.
        Tap(ctrl->*c.button);
        EXPECT_EQ(Two().*c.field, 1);
        Settle();
        ExpectDrawn(panel, knob, true);
    }
}

TEST_F(SettingPanelTest, HighlightSwitchShowsTheCheckerWhenOnAndTheGreyWhenOff) {
    // Set before the panel opens, so the grey picture checked first is drawn by the opening and
    // not by a tap.
    Two().highlightState = 0;
    SettingPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    SettingPanelCtrl* ctrl = panel->Ctrl();
    // Were both slots to hold the same sprite, the comparisons below would pass whatever the
    // switch did.
    ASSERT_NE(ctrl->HighlightCheckerSprite->sprite, ctrl->HighlightGraySprite->sprite);
    EXPECT_EQ(ctrl->HighlightImg->sprite, ctrl->HighlightGraySprite->sprite);
    // No settling here: unlike the sliding switches, this picture has to change within the tap
    // itself.
    Tap(ctrl->HighlightBtn);
    EXPECT_EQ(Two().highlightState, 1);
    EXPECT_TRUE(PlayerDataMgr::Instance().IsHighlightState());
    EXPECT_EQ(ctrl->HighlightImg->sprite, ctrl->HighlightCheckerSprite->sprite);
    Tap(ctrl->HighlightBtn);
    EXPECT_EQ(Two().highlightState, 0);
    EXPECT_EQ(ctrl->HighlightImg->sprite, ctrl->HighlightGraySprite->sprite);
}

// The switches beyond the first five: tinted labels and the colour-blind aid.
TEST_F(SettingPanelTest, PlayerAidSwitchesStartOffAndSlideOnAndOff) {
    // Besides the stored field, each row names the getter of PlayerDataMgr, so a getter that reads
    // another switch's field would be noticed.
    const struct {
        const char* name;
        engine::ui::Button* SettingPanelCtrl::*button;
        engine::ui::RectTransform* SettingPanelCtrl::*knob;
        int UserGameContentTwo::*state;
        bool (PlayerDataMgr::*isOn)() const;
    } switches[] = {
        {"tinted labels", &SettingPanelCtrl::TintLabelBtn, &SettingPanelCtrl::TintLabelIsOnRect,
         &UserGameContentTwo::tintLabelState, &PlayerDataMgr::IsTintLabels},
        {"colour-blind aid", &SettingPanelCtrl::PatternAidBtn,
         &SettingPanelCtrl::PatternAidIsOnRect, &UserGameContentTwo::patternAidState,
         &PlayerDataMgr::IsPatternAid},
    };
    SettingPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    Settle();
    SettingPanelCtrl* ctrl = panel->Ctrl();
    for (const auto& sw : switches) {
        SCOPED_TRACE(sw.name);
        EXPECT_EQ(Two().*sw.state, 0);
        ExpectDrawn(panel, ctrl->*sw.knob, false);
        Tap(ctrl->*sw.button);
        EXPECT_EQ(Two().*sw.state, 1);
        // The outer parentheses are needed, because a call binds tighter than the .* operator.
        EXPECT_TRUE((PlayerDataMgr::Instance().*sw.isOn)());
        Settle();
        ExpectDrawn(panel, ctrl->*sw.knob, true);
        Tap(ctrl->*sw.button);
        EXPECT_EQ(Two().*sw.state, 0);
        Settle();
        ExpectDrawn(panel, ctrl->*sw.knob, false);
    }
}

TEST_F(SettingPanelTest, SwitchesKeepTheirValuesThroughTheSavedRecord) {
    std::string saved;
    releases.push_back(EventManager::OnContentRecordSaved().Subscribe(
        engine::Delegate<void(int, const std::string&)>::Keyed(
            this, [&saved](int index, const std::string& t) {
                // Index 2 is the record that SaveUserConentTwo writes and that holds the switches;
                // the text of another record must not overwrite it.
                if (index == 2) {
                    saved = t;
                }
            })));
    SettingPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    SettingPanelCtrl* ctrl = panel->Ctrl();
    // Music and vibration go from on to off, highlight and the pattern aid from off to on. Effects
    // and auto select stay untouched, to show that reading the record back leaves them at their
    // own values.
    Tap(ctrl->BGMBtn);
    Tap(ctrl->VibratorBtn);
    Tap(ctrl->HighlightBtn);
    Tap(ctrl->PatternAidBtn);
    Tap(ctrl->CloseBtn);
    // The save step uploads the record; the next start reads it back over fresh defaults.
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    player.SaveUserConentTwo();
    ASSERT_FALSE(saved.empty());
    // Puts the defaults back first; otherwise the checks after the read would pass on values still
    // in memory from the taps.
    player.OnInitData();
    ASSERT_TRUE(player.IsOpenMusic()) << "defaults before the record arrives";
    player.OnInitContentTwo(saved);
    EXPECT_FALSE(player.IsOpenMusic());
    EXPECT_TRUE(player.IsOpenSoundEffect());
    EXPECT_FALSE(player.IsOpenVibrator());
    EXPECT_TRUE(player.IsOpenAutoSelect());
    EXPECT_TRUE(player.IsHighlightState());
    EXPECT_TRUE(player.IsPatternAid());

    // ctrl from the first opening is used again below, which relies on a closed panel being kept
    // and reopened with the same view.
    panel = Open();
    Settle();
    ExpectDrawn(panel, ctrl->BGMIsOnRect, false);
    ExpectDrawn(panel, ctrl->EffectIsOnRect, true);
    ExpectDrawn(panel, ctrl->VibratorIsOnRect, false);
    ExpectDrawn(panel, ctrl->AutoSelectIsOnRect, true);
    EXPECT_EQ(ctrl->HighlightImg->sprite, ctrl->HighlightCheckerSprite->sprite);
    ExpectDrawn(panel, ctrl->PatternAidIsOnRect, true);
}

TEST_F(SettingPanelTest, MusicSwitchPausesThePlayingMusicAtOnceAndResumesTheSameVoice) {
    AudioMgr& audio = *AudioMgr::Instance();
    // The device has to be in place before Play, so that the started voice is recorded in it.
    audio.SetDevice(&device);
    audio.Play("Audio/BGM1", true, 0.6f);
    ASSERT_EQ(device.voices.size(), 1u);
    // A reference to the recorded voice itself, so the checks below see its current state without
    // looking it up again.
    const auto& music = device.voices.begin()->second;
    SettingPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(music.paused);

    Tap(panel->Ctrl()->BGMBtn);
    EXPECT_TRUE(music.paused) << "at the tap, not after the knob's slide";
    EXPECT_TRUE(audio.pauceMusicAll);
    Tap(panel->Ctrl()->BGMBtn);
    EXPECT_FALSE(music.paused);
    EXPECT_FALSE(audio.pauceMusicAll);
    EXPECT_EQ(device.voices.size(), 1u) << "resumed, not started again";

    // Effects follow their own switch and leave the music alone.
    Tap(panel->Ctrl()->EffectBtn);
    EXPECT_TRUE(audio.pauceSoundEffectAll);
    EXPECT_FALSE(music.paused);
    Tap(panel->Ctrl()->EffectBtn);
    EXPECT_FALSE(audio.pauceSoundEffectAll);
}

TEST_F(SettingPanelTest, StoredMusicOffPausesTheMusicAtEveryOpening) {
    AudioMgr& audio = *AudioMgr::Instance();
    audio.SetDevice(&device);
    audio.Play("Audio/BGM1", true, 0.6f);
    const auto& music = device.voices.begin()->second;
    // Written straight to the record, so no tap and no change method pauses the music; that is
    // left to the opening.
    Two().musicState = 0;
    // The second round opens a panel that already exists, so a pause done only when the panel is
    // first built would fail there.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        // Something else let the music go on meanwhile.
        audio.ResumeAllAudioByType(GlobalEnum::GameAudioTye::BGM);
        ASSERT_FALSE(music.paused);
        SettingPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(music.paused);
        Settle();
        ExpectDrawn(panel, panel->Ctrl()->BGMIsOnRect, false);
        // Closed again, so that the next round is a real opening and not a call on a panel still
        // on screen.
        Tap(panel->Ctrl()->CloseBtn);
        Frame();
    }
}

TEST_F(SettingPanelTest, ProfileShowsNicknameAndNumberAndScrollsOnlyPastTwelveCharacters) {
    // A scroll runs over the text's shaped width.
    std::unique_ptr<platform::FreeTypeFont> font;
    // A machine without a usable font throws here, and GTEST_SKIP then leaves the test as skipped
    // instead of failed.
    try {
        font = std::make_unique<platform::FreeTypeFont>(platform::FindFontFile());
    } catch (const platform::FontError& error) {
        GTEST_SKIP() << error.what();
    }
    platform::UnibreakLineBreaker breaker;
    engine::TextSystem::Current().SetBackend(font.get(), &breaker);
    // The limit counts characters, not bytes: the twelve-character name has 36 bytes and stays
    // still, while thirteen Latin letters in 13 bytes scroll. An empty nickname changes the label
    // and leaves the name text empty.
    const struct {
        const char* nickname;
        const char* label;
        bool scrolls;
    } cases[] = {
        {"", "游客", false},
        {"一二三四五六七八九十甲乙", "昵称:", false},  // 12 characters, 36 bytes
        {"一二三四五六七八九十甲乙丙", "昵称:", true},
        {"abcdefghijklm", "昵称:", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nickname);
        // The profile is written before the panel opens, so the opening has to pick up the new
        // texts.
        Profile(c.nickname, "1008611");
        SettingPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        SettingPanelCtrl* ctrl = panel->Ctrl();
        EXPECT_EQ(ctrl->NameText->text(), c.label);
        EXPECT_EQ(ctrl->UserNameText->text(), c.nickname);
        EXPECT_EQ(ctrl->UserIdText->text(), "编号: 1008611");
        // Time for a scroll to show: a long name has moved left by more than one unit, a short one
        // is still at exactly 0.
        Run(1.0);
        const float x =
            engine::ui::RectTransform::Of(ctrl->UserNameText->node())->anchoredPosition().x;
        if (c.scrolls) {
            EXPECT_LT(x, -1.0f);
        } else {
            EXPECT_FLOAT_EQ(x, 0.0f);
        }
        // No address: the default picture.
        EXPECT_EQ(ctrl->AvatarImage->sprite, ctrl->DefaultAvatar->sprite);
        Tap(ctrl->CloseBtn);
        Frame();
    }
    // The text system holds only the addresses of the font and the breaker, both locals of this
    // test, so it is detached before they are destroyed.
    engine::TextSystem::Current().SetBackend(nullptr, nullptr);
}

TEST_F(SettingPanelTest, OpeningReportsItsScreenAndClosingReleasesTapsAndSwitchEvents) {
    SettingPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(endPositions, std::vector<End>{End::Setting});
    SettingPanelCtrl* ctrl = panel->Ctrl();
    Settle();
    Tap(ctrl->CloseBtn);
    EXPECT_FALSE(panel->shown());
    EXPECT_FALSE(Shown(ctrl->node()));
    EXPECT_EQ(endsClosed, 1);

    // Closed, the panel no longer draws or plays what the switches do.
    PlayerDataMgr::Instance().OnChangeNusicState(false);
    Settle();
    EXPECT_FLOAT_EQ(KnobX(ctrl->BGMIsOnRect), 70.0f);
    EXPECT_FALSE(AudioMgr::Instance()->pauceMusicAll);
    // Puts the music back on, so the record again matches the knob that stayed at 70.
    PlayerDataMgr::Instance().OnChangeNusicState(true);

    // Opened again, one tap is one change.
    panel = Open();
    // A tap handler left over from the first opening would switch twice, 1 to 0 and back to 1, and
    // the check for 0 would fail.
    Tap(ctrl->VibratorBtn);
    EXPECT_EQ(Two().shakeState, 0);
    Tap(ctrl->CloseBtn);
    EXPECT_EQ(endsClosed, 2);
    Tap(ctrl->CloseBtn);
    EXPECT_EQ(endsClosed, 2) << "closing twice reports once";
}

TEST_F(SettingPanelTest, ClosingOverANativeAdHidesItAndLoadsTheNext) {
    auto recorder = std::make_unique<NativeAdRecorder>();
    // Taken before the move, which empties the unique_ptr; the recorder then belongs to the
    // installed bridge, and this pointer just reads its counters.
    NativeAdRecorder* bridge = recorder.get();
    CZelmor::Install(std::move(recorder));
    SettingPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    Tap(panel->Ctrl()->CloseBtn);
    EXPECT_EQ(bridge->hides, 0) << "no native ad on screen";
    EXPECT_EQ(bridge->loads, 0);

    panel = Open();
    // The flag stands for an ad on screen. It is raised after the opening, so the counters below
    // come from the close.
    bridge->nativeIsShowed = true;
    Tap(panel->Ctrl()->CloseBtn);
    EXPECT_EQ(bridge->hides, 1);
    EXPECT_EQ(bridge->loads, 1);
    EXPECT_FALSE(bridge->nativeIsShowed);
}

}  // namespace
