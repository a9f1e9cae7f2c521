/*
 * Tests the UI helpers and small animated components on a hand-stepped clock, so that positions
 * can be compared with values worked out from speed and time. The rolling tests start a motion,
 * check it half way and then just past its end. The scrolling texture is stepped directly instead,
 * with a fixed time step. Rolling text needs a real font, and its test is skipped where none
 * loads.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/text/TextSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RawImage.h"
#include "game/framework/core/TimeMgr.h"
#include "platform/text/FreeTypeFont.h"
#include "tests/game/ui/PanelTestSupport.h"

namespace paneltest {
namespace {

struct ToolsUiTest : ::testing::Test, PanelFixture {};

TEST_F(ToolsUiTest, ReparentingResetsPositionAndRotationAndOptionallyScale) {
    engine::Node* from = engine::Node::Create("from");
    // The old parent's offset and the new parent's scale are not neutral, so keeping the world
    // placement would give other local values than those expected.
    from->SetLocalPosition({100, 0, 0});
    engine::Node* to = engine::Node::Create("to");
    to->SetLocalScale({2, 2, 2});
    engine::Node* n = engine::Node::Create("n", from);
    n->SetLocalPosition({5, 6, 7});
    n->SetLocalEulerAngles({0, 0, 30});
    n->SetLocalScale({3, 3, 3});
    ToolsUi::SetParentKeepScale(n, to);
    EXPECT_EQ(n->parent(), to);
    EXPECT_EQ(n->localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(n->localRotation(), engine::Quaternion::Identity());
    EXPECT_EQ(n->localScale(), engine::Vector3(3, 3, 3));
    // The plain variant sets the scale back to 1, where the one above left it at 3.
    ToolsUi::SetParent(n, from);
    EXPECT_EQ(n->localScale(), engine::Vector3(1, 1, 1));
}

TEST_F(ToolsUiTest, RollingNodeArrivesAfterTenSecondsAndCallsBackTwoSecondsLater) {
    TimeMgr::Instance();
    engine::Node* n = engine::Node::Create("roll");
    int called = 0;
    ToolsUi::TextRollAnimation({500, 20, 0}, n, nullptr,
                               engine::Action::Keyed(&called, [&called] { ++called; }));
    EXPECT_EQ(n->localPosition().x, 500);
    Frames(5.0);
    EXPECT_NEAR(n->localPosition().x, (500.0f + (-1440.0f - 825.0f)) / 2.0f,
                5.0f);  // constant speed
    // 10.1 s in total: the node has covered its 2765 units, from 500 to -2265, but the callback is
    // not due until 12 s.
    Frames(5.1);
    EXPECT_FLOAT_EQ(n->localPosition().x, -1440 - 825);
    EXPECT_EQ(called, 0);
    Frames(2.1);
    EXPECT_EQ(called, 1);
}

TEST_F(ToolsUiTest, RollingTextFitsItsWidthAndEndsPastIt) {
    std::unique_ptr<platform::FreeTypeFont> font;
    try {
        font = std::make_unique<platform::FreeTypeFont>(platform::FindFontFile());
    } catch (const platform::FontError& error) {
        GTEST_SKIP() << error.what();
    }
    platform::UnibreakLineBreaker breaker;
    engine::TextSystem::Current().SetBackend(font.get(), &breaker);
    engine::Node* canvas = engine::Node::Create("canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::Node* n = engine::Node::Create("name", canvas);
    auto* text = n->AddComponent<engine::ui::Text>();
    text->SetText("一个很长很长的昵称在这里滚动");
    ToolsUi::TextRollAnimation({400, 0, 0}, text, nullptr);
    EXPECT_FALSE(
        engine::tween::TweenManager::Current().IsTweening(n));  // only for self-sizing texts
    // The same call now starts a tween, because the text sizes itself to its content.
    text->fitWidth = true;
    ToolsUi::TextRollAnimation({400, 0, 0}, text, nullptr);
    const float width = engine::ui::RectTransform::Of(n)->rect().width;
    EXPECT_GT(width, 300.0f);
    Frames(2.5);
    // Half of a five-second run from 400 to -width; a width of 600 would give -100 here.
    EXPECT_NEAR(n->localPosition().x, (400.0f - width) / 2.0f, 5.0f);
    Frames(2.6);
    EXPECT_FLOAT_EQ(n->localPosition().x, -width);
    // The font and the breaker are locals, so the text system must let go of them before they are
    // destroyed.
    engine::TextSystem::Current().SetBackend(nullptr, nullptr);
}

TEST_F(ToolsUiTest, SpinnerPulseAndScrollingTexture) {
    engine::Node* spin = engine::Node::Create("spin");
    spin->AddComponent<Rotate>();
    engine::Node* pulse = engine::Node::Create("pulse");
    auto* scale = pulse->AddComponent<UIScale>();
    scale->trfScale = {2, 2, 1};
    scale->speed = 1.0f;
    Frames(0.5);
    // Half a second gives 50 degrees about y, so the spinner turns about 100 degrees a second.
    EXPECT_NEAR(spin->localEulerAngles().y, 50.0f, 2.0f);
    EXPECT_NEAR(pulse->localScale().x, 1.5f, 0.05f);
    // At 1.5 s the scale has reached 2 after one second and is half way back to 1.
    Frames(1.0);
    EXPECT_NEAR(pulse->localScale().x, 1.5f, 0.05f);  // on its way back (yoyo)

    engine::Node* bg = engine::Node::Create("bg");
    auto* raw = bg->AddComponent<engine::ui::RawImage>();
    auto* uv = bg->AddComponent<RawImageUV>();
    uv->spd = 0.5f;
    uv->Step(0.1f);
    // First step from rest: to = 0.05, v = 1, result = 0.05 - 1 + e^-0.05 * 1.
    EXPECT_NEAR(raw->uvRect.x, 0.05f - 1.0f + std::exp(-0.05f), 1e-6f);
    // Enough steps for the start-up part of the smoothing to die away, leaving the steady step of
    // about 0.00238.
    for (int i = 0; i < 200; ++i) {
        uv->Step(0.1f);
    }
    const float before = raw->uvRect.x;
    uv->Step(0.1f);
    // The smoothing settles at h * h / (1 + h) per step, h = spd * dt: steady, never stopping.
    EXPECT_NEAR(raw->uvRect.x - before, 0.05f * 0.05f / 1.05f, 1e-5f);
}

}  // namespace
}  // namespace paneltest
