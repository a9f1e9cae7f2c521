/*
 * Tests the panel framework: how UIManager stacks, reopens and closes panels, where the shared
 * mask goes, how UIEvent keeps its handlers, and how the cameras fit a screen. An opened panel
 * waits for its view template, then gets its init, open and reset calls and joins the stack.
 * Closing hides the view and keeps the panel for the next opening. The recording panels log these
 * calls in order, so many tests compare whole call lists. The handler and screen tests at the end
 * do without the panel fixture.
 */
#include <gtest/gtest.h>

#include "engine/tween/NodeTweens.h"
#include "tests/game/ui/PanelTestSupport.h"

namespace paneltest {
namespace {

// Joins gtest's own fixture with PanelFixture, which supplies the manager and the helpers such as
// Open, Define and Frame.
struct PanelFrameworkTest : ::testing::Test, PanelFixture {};

TEST_F(PanelFrameworkTest, StackedPanelsDrawFiveApartAndTheTopFollowsCloses) {
    PanelA* a = Open<PanelA>();
    PanelB* b = Open<PanelB>();
    EXPECT_EQ(a->SortingOrder(), 0);
    EXPECT_EQ(b->SortingOrder(), 5);
    EXPECT_EQ(ui->GetTopPanel(), b);
    EXPECT_EQ(a->calls, (std::vector<std::string>{"init", "open", "reset"}));
    EXPECT_EQ(a->gameObject()->name(), "PanelA");
    EXPECT_EQ(a->gameObject()->parent(), ui->m_2DUIRoot.Get());

    b->Close();
    EXPECT_EQ(ui->GetTopPanel(), a);
    EXPECT_FALSE(ui->IsOpen(b));
    // A closed view is not destroyed: it moves under the root for hidden panels, is switched off
    // and changes its layer, ready to be used again.
    EXPECT_EQ(b->gameObject()->parent(), ui->m_DisUIRoot.Get());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(b->gameObject()->layer(), UIManager::LayerDisUI());

    // Closing a panel that is not on top leaves it in the stack.
    Open<PanelB>();
    a->Close();
    EXPECT_EQ(ui->m_BasePanels, (std::vector<UIBasePanel*>{a, b}));
    // Only b leaves the stack. The closed a below it stays as the top entry, so GetTopPanel can
    // return a panel that is not open, and the next order is still counted from it.
    b->Close();
    EXPECT_EQ(ui->GetTopPanel(), a);
    EXPECT_FALSE(ui->IsOpen(a));
    EXPECT_EQ(ui->GetPlayerIndex(), a->SortingOrder() + UIManager::Step);
}

TEST_F(PanelFrameworkTest, OpeningAnOpenPanelOnlyRecomputesItsOrder) {
    PanelA* a = Open<PanelA>();
    Open<PanelB>();
    // Cleared so that the list below holds just what the second opening calls.
    a->calls.clear();
    EXPECT_EQ(ui->OpenPanel<PanelA>(), a);
    // b on top has order 5, so a moves one step of 5 above it, to 10.
    EXPECT_EQ(a->SortingOrder(), 10);
    EXPECT_EQ(a->calls, (std::vector<std::string>{"open"}));  // no reset, no push
    EXPECT_EQ(ui->m_BasePanels.size(), 2u);
}

TEST_F(PanelFrameworkTest, ReopeningAClosedPanelReusesItWithTheNewArgument) {
    auto first = std::make_shared<TextParam>("first");
    auto second = std::make_shared<TextParam>("second");
    PanelA* a = Open<PanelA>(first);
    engine::Node* view = a->gameObject();
    a->Close();
    PanelA* again = ui->OpenPanel<PanelA>(second);  // at once: the view exists
    EXPECT_EQ(again, a);
    EXPECT_EQ(a->gameObject(), view);
    EXPECT_TRUE(ui->IsOpen(a));
    EXPECT_EQ(a->params.back(), second);
    // mOpenParam keeps the argument the panel was created with; the one for this opening arrives
    // through OnOpen, which is where a reused panel has to read it.
    EXPECT_EQ(a->mOpenParam, first);
    EXPECT_EQ(ui->GetPanel<PanelA>(), a);
    EXPECT_EQ(ui->GetPanel<PanelB>(), nullptr);
    EXPECT_TRUE(ui->isObjOpen<PanelA>());
    EXPECT_FALSE(ui->isObjOpen<PanelB>());
}

TEST_F(PanelFrameworkTest, OpensAskedForWhileTheTemplateLoadsRunInOrderOnceItArrives) {
    PanelViewLoader::Current().holdLoads = true;
    auto p1 = std::make_shared<TextParam>("1");
    auto p2 = std::make_shared<TextParam>("2");
    PanelA* a = ui->OpenPanel<PanelA>(p1);
    EXPECT_EQ(ui->OpenPanel<PanelA>(p2), a);
    // A frame passes and the view is still not there: with loads held back, it comes only with
    // DeliverPending.
    Frame();
    EXPECT_FALSE(a->viewLoaded());
    EXPECT_EQ(ui->GetPanel<PanelA>(), a);  // known before its view
    PanelViewLoader::Current().DeliverPending();
    ASSERT_TRUE(a->viewLoaded());
    EXPECT_EQ(a->params, (std::vector<UIOpenParam>{p1, p2}));
    // The first request runs as a full opening. By the second the panel is open, so it adds just
    // another open, and the panel is on the stack once.
    EXPECT_EQ(a->calls, (std::vector<std::string>{"init", "open", "reset", "open"}));
    EXPECT_EQ(ui->m_BasePanels.size(), 1u);
}

TEST_F(PanelFrameworkTest, AFailedTemplateLeavesThePanelWithoutAView) {
    Missing* m = Open<Missing>();
    EXPECT_FALSE(m->viewLoaded());
    EXPECT_TRUE(m->loadFailed());
    // Asking again gives the same panel object, still without a view. Closing it is allowed and
    // reaches none of the recorded calls.
    EXPECT_EQ(ui->OpenPanel<Missing>(), m);
    m->Close();
    EXPECT_TRUE(m->calls.empty());
    EXPECT_EQ(ui->GetTopPanel(), nullptr);
}

TEST_F(PanelFrameworkTest, TheMaskMovesUpAndGoesBackOnlyToAnAlwaysShownPanel) {
    // The second argument gives the panel a mask, the third makes it always shown.
    Define("PanelA", true, true);
    Define("PanelB", true, false);
    Define("PanelC", true, false);
    engine::Node* mask = ui->m_Mask->node();
    PanelA* a = Open<PanelA>();
    EXPECT_EQ(mask->parent(), a->gameObject());
    // The mask goes in as the panel's first child, ahead of its own content.
    EXPECT_EQ(mask->siblingIndex(), 0);
    PanelB* b = Open<PanelB>();
    EXPECT_EQ(mask->parent(), b->gameObject());
    b->Close();
    EXPECT_EQ(mask->parent(), a->gameObject());

    // Over a masked panel that is not always shown, the mask stays with the closed one.
    a->Close();  // always shown: nothing happens, not even the callback
    EXPECT_TRUE(ui->IsOpen(a));
    Define("PanelA", false, false);
    PanelC* c = Open<PanelC>();
    Open<PanelB>();
    EXPECT_EQ(mask->parent(), b->gameObject());
    b->Close();
    EXPECT_NE(mask->parent(), c->gameObject());
}

TEST_F(PanelFrameworkTest, AlwaysShownPanelsIgnoreCloseAndItsCallback) {
    Define("PanelA", false, true);
    PanelA* a = Open<PanelA>();
    bool called = false;
    a->Close(engine::Action::Keyed(&called, [&called] { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(ui->IsOpen(a));
    EXPECT_EQ(ui->GetTopPanel(), a);
}

// Closes with a fade-like animation of its button when asked to.
class AnimatedPanel : public RecordingPanel {
public:
    // Borrows the template of PanelC, which has the Btn node that the tween scales.
    explicit AnimatedPanel(UIOpenParam p) : RecordingPanel("PanelC", std::move(p)) {}
    bool animate = false;
    void InitCloseTween() override {
        UIBasePanel::InitCloseTween();
        // Read while closing, so a test can set animate on a panel that is already open.
        if (animate) {
            AppendCloseTween(engine::tween::Scale(gameObject()->FindDeep("Btn"), 0.0f, 0.3));
        }
    }
};

TEST_F(PanelFrameworkTest, WithoutAClosingAnimationTheViewHidesBeforeTheCallbackWithOneAfter) {
    AnimatedPanel* p = Open<AnimatedPanel>();
    std::vector<bool> shownAtCallback;
    // Notes whether the view was still active at the moment the callback ran, which is the order
    // this test is about.
    auto callback = engine::Action::Keyed(
        &shownAtCallback, [&] { shownAtCallback.push_back(p->gameObject()->activeSelf()); });
    p->Close(callback);
    EXPECT_EQ(shownAtCallback, (std::vector<bool>{false}));

    ui->OpenPanel<AnimatedPanel>();
    p->animate = true;
    p->calls.clear();
    p->Close(callback);
    EXPECT_EQ(shownAtCallback.size(), 1u);  // waits for the animation
    EXPECT_TRUE(p->gameObject()->activeSelf());
    // The closing tween takes 0.3 seconds, so 0.4 sees it through along with the callback and the
    // hiding that follow.
    Frames(0.4);
    EXPECT_EQ(shownAtCallback, (std::vector<bool>{false, true}));
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->calls, (std::vector<std::string>{"reset"}));
}

// Attaches a tap handler on open and detaches it on close, as panels do.
class TapPanel : public RecordingPanel {
public:
    explicit TapPanel(UIOpenParam p) : RecordingPanel("PanelA", std::move(p)) {}
    int taps = 0;
    void OnOpen(UIOpenParam param) override {
        RecordingPanel::OnOpen(param);
        // The view is reused, so each opening attaches a handler to the same button and needs a
        // detach at the close. Binding the same method and object again gives an equal handler, by
        // which RemoveListener finds it.
        UIEvent::AddListener(Btn(), PointerEventKind::Click,
                             PointerHandler::Bind<&TapPanel::OnBtnClick>(this));
    }
    void Close(engine::Action callBack) override {
        UIEvent::RemoveListener(Btn(), PointerEventKind::Click,
                                PointerHandler::Bind<&TapPanel::OnBtnClick>(this));
        UIBasePanel::Close(std::move(callBack));
    }
    void OnBtnClick(PointerEventData&) { ++taps; }
    engine::Node* Btn() const { return gameObject()->FindDeep("Btn"); }
};

TEST_F(PanelFrameworkTest, HandlersAttachedOnOpenAndDetachedOnCloseFireOncePerTap) {
    TapPanel* p = Open<TapPanel>();
    // With handlers left behind, the first opening and these three would make one tap count 4
    // instead of 1.
    for (int i = 0; i < 3; ++i) {
        p->Close({});
        ui->OpenPanel<TapPanel>();
    }
    Tap({0, 0});
    EXPECT_EQ(p->taps, 1);
    Tap({500, 500});  // off the button
    EXPECT_EQ(p->taps, 1);
    p->Close({});
    ui->OpenPanel<TapPanel>();
    // Checked before the lookup below, because operator[] would add an entry for a node that is
    // not there.
    ASSERT_EQ(UIEvent::m_UIEvents().count(p->Btn()), 1u);
    EXPECT_EQ(UIEvent::m_UIEvents()[p->Btn()]->OnPointerClickrNotify.size(), 1u);
}

TEST(UIEventTest, RemoveListenerTakesOffTheLastEqualHandlerOnly) {
    engine::World world;
    engine::Node* widget = engine::Node::Create("w");
    int a = 0;
    int b = 0;
    // The key gives a lambda an identity, so a handler can be compared with others and found again
    // for removal.
    auto ha = PointerHandler::Keyed(&a, [&a](PointerEventData&) { ++a; });
    auto hb = PointerHandler::Keyed(&b, [&b](PointerEventData&) { ++b; });
    UIEvent::AddListener(widget, PointerEventKind::Click, ha);
    UIEvent::AddListener(widget, PointerEventKind::Click, hb);
    UIEvent::AddListener(widget, PointerEventKind::Click, ha);
    // The list was ha, hb, ha; one ha goes, so a single click raises a and b by 1 each.
    UIEvent::RemoveListener(widget, PointerEventKind::Click, ha);
    UIEvent::RemoveListener(widget, PointerEventKind::Down, hb);  // another kind: untouched
    PointerEventData data;
    UIEvent::Get(widget)->OnPointerEvent(PointerEventKind::Click, data);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(UIEvent::Get(widget)->HandlesPointer(PointerEventKind::Drag));
}

TEST(ScreenAdaptTest, MatchAndOrthographicSizeFollowTheAspect) {
    struct Case {
        float w, h, match, size;
    };
    // The reference aspect is 0.5625, that is 1080 / 1920. At or below it match is 0, and a
    // narrower screen gets a larger size; 1536 / 2048 = 0.75 is wider, so match is 1 and the size
    // stays 12.8.
    const Case cases[] = {{1080, 1920, 0, 12.8f},
                          {1080, 2340, 0, 0.5625f / (1080.0f / 2340.0f) * 12.8f},
                          {1536, 2048, 1, 12.8f},
                          {1440, 2560, 0, 12.8f}};
    for (const Case& c : cases) {
        EXPECT_EQ(AdaptUICamera::MatchFor(c.w, c.h), c.match) << c.w << "x" << c.h;
        EXPECT_NEAR(MainCameraAdapt::SizeFor(c.w, c.h), c.size, 1e-4f) << c.w << "x" << c.h;
    }
    // The table computes this case by formula; here it is as a plain number: 1080 / 2340 is about
    // 0.4615, 0.5625 / 0.4615 about 1.21875, and times 12.8 that is 15.6.
    EXPECT_NEAR(MainCameraAdapt::SizeFor(1080, 2340), 15.6f, 1e-4f);
}

}  // namespace
}  // namespace paneltest
