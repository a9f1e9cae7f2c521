/*
 * Drives scroll views, grids, toggles, sliders, input fields and buttons in a live World and
 * checks what a user would see. Input arrives in two ways: straight into the EventSystem through
 * the fixture's Touch, Tap and Drag, or through small platform::Input sources that the input
 * system drains during a frame. Such a source is a local of its test, so it has to be detached
 * with SetSource(nullptr) before the test ends. Frame moves the fixture's clock, which also stamps
 * the fixture's touches, so the placing of Frame calls between touches decides the speeds a scroll
 * view measures.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/input/PinchGesture.h"
#include "platform/api/Input.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

struct WidgetsTest : ::testing::Test, testing::UiFixture {
    // A vertical scroll view of 1000 x 1000 with a masked viewport and a content rect.
    ScrollRect* MakeScroll(Node*& viewNode) {
        // Handed back through the reference because callers add further components, such as a
        // GridView, to the same node.
        viewNode = Rect("view", {1000, 1000});
        viewNode->AddComponent<Image>();
        viewNode->AddComponent<RectMask>();
        // The content starts without size: a GridView sets its height from the item count, and
        // tests without a grid give it anchors and a size themselves.
        Node* contentNode = Rect("content", {0, 0}, {0, 0}, viewNode);
        auto* scroll = viewNode->AddComponent<ScrollRect>();
        scroll->content = RectTransform::Of(contentNode);
        return scroll;
    }
};

// Supplies a GridView's two callbacks. The delegates are bound to the adapter's address, so it has
// to stay alive while the grid may still create or bind cells.
struct GridAdapter {
    std::set<int> boundNow;
    Node* Create(Node* content) {
        Node* cell = Node::Create("cell", content);
        cell->AddComponent<Image>();
        return cell;
    }
    void Bind(int index, Node* cell) {
        // Create names every cell "cell", so a name with a number shows which item a reused cell
        // was last bound to.
        cell->SetName("cell" + std::to_string(index));
        boundNow.insert(index);
    }
};

TEST_F(WidgetsTest, GridOfTenThousandItemsMakesAndBindsOnlyTheVisibleCells) {
    Node* viewNode = nullptr;
    ScrollRect* scroll = MakeScroll(viewNode);
    auto* grid = viewNode->AddComponent<GridView>();
    // Four columns of 250 fill the 1000 wide view exactly.
    grid->cellSize = {250, 250};
    grid->columns = 4;
    GridAdapter adapter;
    grid->createCell = Delegate<Node*(Node*)>::Bind<&GridAdapter::Create>(&adapter);
    grid->bindCell = Delegate<void(int, Node*)>::Bind<&GridAdapter::Bind>(&adapter);
    // Cells are made and bound inside this call, with no frame in between, so the callbacks, cell
    // size and columns have to be set before it.
    grid->SetItemCount(10000);

    // 1000 px of view shows 4 rows; one row of margin below: 5 rows of 4.
    EXPECT_EQ(grid->cellCount(), 20u);
    EXPECT_EQ(grid->bindCount(), 20u);
    // 10,000 items in 4 columns make 2500 rows. The content has its full height although just 20
    // cells exist.
    EXPECT_FLOAT_EQ(scroll->content->rect().height, 2500 * 250);
    ASSERT_NE(grid->CellFor(0), nullptr);
    // Item 40 is in row 10, far below the five bound rows; an item without a cell gives null.
    EXPECT_EQ(grid->CellFor(40), nullptr);

    // Scrolling by two rows hands the top cells to the items coming in; no new cells.
    scroll->SetContentPosition({0, 500});
    // At 500 the view shows rows 2 to 5. Item 24 opens row 6, the margin row below, and item 0 is
    // two rows above the view, so its cell is free for reuse. The limit of 28 is seven rows of 4.
    EXPECT_LE(grid->cellCount(), 28u);
    ASSERT_NE(grid->CellFor(24), nullptr);
    EXPECT_EQ(grid->CellFor(24)->name(), "cell24");
    EXPECT_EQ(grid->CellFor(0), nullptr);
    const std::size_t cellsAfterScroll = grid->cellCount();

    grid->ScrollToItem(9999);
    // A jump across thousands of rows must be served from the cells that already exist.
    EXPECT_EQ(grid->cellCount(), cellsAfterScroll);
    ASSERT_NE(grid->CellFor(9999), nullptr);
    EXPECT_EQ(grid->CellFor(9999)->name(), "cell9999");
    // The scroll stops where the content's end meets the view's lower edge: 625,000 - 1000 =
    // 624,000.
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().y, 2500 * 250 - 1000);
    // The cell sits at its row: 2499 rows down from the top of the content.
    EXPECT_FLOAT_EQ(RectTransform::Of(grid->CellFor(9999))->anchoredPosition().y, -2499 * 250.0f);

    // A changed item is rebound in place; far items are not touched.
    const std::size_t binds = grid->bindCount();
    // Item 9998 shares the last row with 9999 and has a cell, while item 5 has none, so the two
    // calls add one bind between them.
    grid->NotifyItemChanged(9998);
    grid->NotifyItemChanged(5);
    EXPECT_EQ(grid->bindCount(), binds + 1);
    // Three items leave one row of 250, shorter than the view. The old position of 624,000 is then
    // out of range and has to return to the top.
    grid->SetItemCount(3);
    EXPECT_NE(grid->CellFor(2), nullptr);
    EXPECT_EQ(grid->CellFor(3), nullptr);
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().y, 0);
}

TEST_F(WidgetsTest, GridInAViewNotLaidOutYetShowsItsFirstRowThenFillsTheView) {
    // The view stretched inside a parent still without size, with a top inset deeper than a
    // row: its height is negative until the parent gets its size.
    Node* parent = Rect("panel", {0, 0});
    Node* viewNode = Node::Create("view", parent);
    RectTransform& view = RectTransform::Ensure(viewNode);
    view.SetAnchors({0, 0}, {1, 1});
    view.SetOffsetMin({0, 0});
    // With a parent of height 0 the inset alone counts, so the view is -850 high.
    view.SetOffsetMax({0, -850});
    Node* contentNode = Rect("content", {0, 0}, {0, 0}, viewNode);
    auto* scroll = viewNode->AddComponent<ScrollRect>();
    scroll->content = RectTransform::Of(contentNode);
    auto* grid = viewNode->AddComponent<GridView>();
    // Two cells of 630, the gap of 40 and the padding of 70 on both sides make 1440, the width the
    // parent gets later. A row takes 760 + 44 = 804.
    grid->cellSize = {630, 760};
    grid->spacing = {40, 44};
    grid->padding = 70;
    grid->columns = 2;
    GridAdapter adapter;
    grid->createCell = Delegate<Node*(Node*)>::Bind<&GridAdapter::Create>(&adapter);
    grid->bindCell = Delegate<void(int, Node*)>::Bind<&GridAdapter::Bind>(&adapter);
    grid->SetItemCount(40);
    // Guards the premise: with a view of positive height the two checks below would say nothing
    // about the case meant here.
    ASSERT_LT(scroll->viewportSize().y, 0.0f);
    EXPECT_NE(grid->CellFor(0), nullptr);
    EXPECT_NE(grid->CellFor(1), nullptr);

    // Sized, it binds the rows in view (1710 of 804 per row: three) and one of margin.
    RectTransform::Ensure(parent).SetSizeDelta({1440, 2560});
    // Called by hand because no frame runs in this test. The view is now 2560 - 850 = 1710 high.
    grid->Refresh();
    EXPECT_NE(grid->CellFor(0), nullptr);
    // The third row starts at 70 + 2 * 804 = 1678, so its top 32 units are in view. The margin row
    // after it holds items 6 and 7, and item 8 would open a fifth row.
    EXPECT_NE(grid->CellFor(7), nullptr);
    EXPECT_EQ(grid->CellFor(8), nullptr);
}

TEST_F(WidgetsTest, AHorizontalScrollViewWhoseRowGetsItsWidthStaysAtItsStart) {
    // A row without width yet, its view stretched over it and a content wider than the row
    // will be, hanging from the left edge.
    Node* row = Rect("row", {0, 140});
    Node* viewNode = Node::Create("view", row);
    RectTransform::Ensure(viewNode).Stretch();
    Node* contentNode = Node::Create("content", viewNode);
    RectTransform& content = RectTransform::Ensure(contentNode);
    // Anchors and pivot on the left edge make an anchored x of 0 mean the start of the row,
    // whatever width the view has.
    content.SetAnchors({0, 0}, {0, 1});
    content.SetPivot({0, 0.5f});
    content.SetSizeDelta({1858, 0});
    content.SetAnchoredPosition({0, 0});
    auto* scroll = viewNode->AddComponent<ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->content = &content;
    // One frame with a width of 0, so that the scroll view has already run on the old size when
    // the row grows.
    Frame(1.0 / 60.0);

    // The row is sized between two layout passes; the content is inside its bounds all along.
    RectTransform::Ensure(row).SetSizeDelta({1440, 140});
    // Step is called directly, with no layout pass after the resize. The view's left edge has
    // moved from 0 to -720, and taking that for movement of the content would start a scroll or a
    // spring; half a second of steps would show it.
    for (int i = 0; i < 30; ++i) {
        scroll->Step(1.0f / 60.0f);
    }
    // The content overhangs by 1858 - 1440 = 418, so 0 is a valid resting place and there is
    // nothing to correct.
    EXPECT_FLOAT_EQ(content.anchoredPosition().x, 0.0f);
    EXPECT_EQ(scroll->velocity().x, 0.0f);
}

TEST_F(WidgetsTest, ScrollViewFollowsTheFingerKeepsMomentumAndSpringsBack) {
    Node* viewNode = nullptr;
    ScrollRect* scroll = MakeScroll(viewNode);
    RectTransform& content = *scroll->content;
    // Hung from the top edge with its pivot there, the content has y = 0 at the top of the list
    // and y = 2000 at the end, 3000 less the view's 1000.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 3000});
    content.SetAnchoredPosition({0, 0});

    // A fling upwards: the content moves with the finger, then keeps going and slows down.
    const int id = nextFinger++;
    Touch(id, input::TouchPhase::Began, {0, -300});
    for (int i = 1; i <= 6; ++i) {
        Touch(id, input::TouchPhase::Moved, {0, -300 + 60.0f * static_cast<float>(i)});
        // The frame moves the clock between touches. 60 units in a sixtieth of a second is 3600
        // units per second, well above the 1000 asked for after the release.
        Frame(1.0 / 60.0);
    }
    Touch(id, input::TouchPhase::Ended, {0, 60});
    const float released = content.anchoredPosition().y;
    // The finger travels 360 in all and the first 60 are not applied to the content, which leaves
    // 300.
    EXPECT_NEAR(released, 300, 1.0f);  // the drag starts where the first move crossed the threshold
    EXPECT_GT(scroll->velocity().y, 1000.0f);
    Frame(1.0 / 60.0);
    const float v1 = scroll->velocity().y;
    for (int i = 0; i < 30; ++i) {
        Frame(1.0 / 60.0);
    }
    EXPECT_GT(content.anchoredPosition().y, released);
    EXPECT_LT(scroll->velocity().y, v1);

    // Pulled past the top edge, it gives less than the finger moved and springs back.
    scroll->StopMovement();
    content.SetAnchoredPosition({0, 0});
    Drag({0, 0}, {0, -400}, 8);
    const float pulled = content.anchoredPosition().y;
    // Below zero means that the content's top has come down inside the view.
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -390.0f);
    // Two seconds of frames give the spring time to settle within half a unit.
    for (int i = 0; i < 120; ++i) {
        Frame(1.0 / 60.0);
    }
    EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 0.5f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f, 1e-3f);  // at the top
    // Normalized y runs from 1 at the top to 0 at the bottom, so 0 lands on the largest offset,
    // 2000.
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(content.anchoredPosition().y, 2000.0f, 1e-2f);
}

TEST_F(WidgetsTest, AQuickReleasedDragFlingsOnAndSlowsDown) {
    Node* viewNode = nullptr;
    ScrollRect* scroll = MakeScroll(viewNode);
    RectTransform& content = *scroll->content;
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    // Leaves 5000 units of travel. The 20 frames checked below cover at most about 833 at 2500 per
    // second, so the end of the list cannot be what slows the scroll.
    content.SetSizeDelta({0, 6000});
    content.SetAnchoredPosition({0, 0});

    // A mouse flick: events 8 ms apart, all in two frames, released while still moving at
    // 2500 px/s.
    const int id = nextFinger++;
    const double t0 = now;
    // The fixture's Touch stamps events with the frame clock, which would give touches within one
    // frame the same time. This passes the time explicitly, so events can be 8 ms apart.
    const auto at = [&](input::TouchPhase phase, float y, double t) {
        EventSystem::Current().ProcessTouch(input::Touch{id, phase, Screen({0, y}), t});
    };
    at(input::TouchPhase::Began, -300, t0);
    at(input::TouchPhase::Moved, -280, t0 + 0.008);
    at(input::TouchPhase::Moved, -260, t0 + 0.016);
    Frame(1.0 / 60.0);
    at(input::TouchPhase::Moved, -240, t0 + 0.024);
    at(input::TouchPhase::Moved, -220, t0 + 0.032);
    // Released at the time and place of the last move, so no pause lowers the speed: 20 units in 8
    // ms is 2500 per second. It has to come from the event times, since the frames are spaced
    // differently.
    at(input::TouchPhase::Ended, -220, t0 + 0.032);
    EXPECT_NEAR(scroll->velocity().y, 2500.0f, 1.0f);
    float last = content.anchoredPosition().y;
    const float released = last;
    // Starts huge so that the first step passes the slowing check; from then on a step is compared
    // with the one before it.
    float lastStep = 1e9f;
    for (int i = 0; i < 20; ++i) {
        Frame(1.0 / 60.0);
        const float step = content.anchoredPosition().y - last;
        EXPECT_GT(step, 0.0f) << "still scrolling at frame " << i;
        EXPECT_LT(step, lastStep) << "slowing down at frame " << i;
        last = content.anchoredPosition().y;
        lastStep = step;
    }
    EXPECT_GT(last - released, 500.0f);

    // Held still before letting go: no fling.
    scroll->StopMovement();
    const int held = nextFinger++;
    const double t1 = now;
    EventSystem::Current().ProcessTouch(
        input::Touch{held, input::TouchPhase::Began, Screen({0, -300}), t1});
    EventSystem::Current().ProcessTouch(
        input::Touch{held, input::TouchPhase::Moved, Screen({0, -200}), t1 + 0.01});
    // The finger stays down and still through this frame. The last move, 100 units in 10 ms, was
    // very fast, but the release comes 190 ms later, so that speed must no longer count.
    Frame(0.2);
    EventSystem::Current().ProcessTouch(
        input::Touch{held, input::TouchPhase::Ended, Screen({0, -200}), t1 + 0.2});
    EXPECT_EQ(scroll->velocity().y, 0.0f);
}

// Wheel turns from the platform, as the desktop window sends them.
struct Wheel : platform::Input {
    std::vector<platform::WheelRecord> pending;
    std::vector<platform::TouchRecord> TakeTouches() override { return {}; }
    std::vector<platform::WheelRecord> TakeWheel() override {
        std::vector<platform::WheelRecord> out;
        // The swap empties the queue, so a turn is handed out once; otherwise it would scroll
        // again in the next frame.
        out.swap(pending);
        return out;
    }
};

TEST_F(WidgetsTest, TheWheelScrollsAListClicksNothingAndStopsAtItsEnds) {
    Node* viewNode = nullptr;
    ScrollRect* scroll = MakeScroll(viewNode);
    RectTransform& content = *scroll->content;
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    // Leaves 500 units of travel in the view of 1000, few enough for the turns below to run into
    // both ends.
    content.SetSizeDelta({0, 1500});
    content.SetAnchoredPosition({0, 0});
    Node* item = Rect("item", {1000, 1500}, {0, 0}, content.node());
    RectTransform::Of(item)->SetPivot({0.5f, 1});
    item->AddComponent<Image>();
    int clicks = 0;
    item->AddComponent<Button>()->AddOnClick(Action::Keyed(&clicks, [&clicks] { ++clicks; }));
    // A pinch elsewhere on the screen, as the picture's zoom listens.
    input::PinchGesture pinch;
    input::InputSystem::Current().gestures().Add(pinch);
    int pinches = 0;
    struct Count {
        int* n;
        // Counts a callback just in the Executing state, so other state changes of the recognizer
        // do not raise the number.
        void On(input::GestureRecognizer& r) { *n += r.state() == input::GestureState::Executing; }
    } count{&pinches};
    pinch.SetCallback(input::GestureRecognizer::Callback::Bind<&Count::On>(&count));

    Wheel wheel;
    input::InputSystem::Current().SetSource(&wheel);
    const Vector2 over = Screen({0, 0});
    struct Case {
        float notches;
        float position;  // content position after the turn
    };
    // Down scrolls on down the list, and no further than its end; up back to the top.
    for (const Case c : {Case{-1, 160}, Case{-2, 480}, Case{-3, 500}, Case{1, 340}, Case{5, 0}}) {
        // A case starts where the one before it stopped, so their order matters. One notch is 160
        // units: 0, 160, then 480; three more would reach 960 and stop at 500; one back gives 340;
        // five back would pass the top and stop at 0.
        wheel.pending = {{over.x, over.y, 0, c.notches, now}};
        Frame(1.0 / 60.0);
        EXPECT_FLOAT_EQ(content.anchoredPosition().y, c.position) << c.notches;
    }
    EXPECT_EQ(clicks, 0) << "a wheel turn over an item is no tap";
    EXPECT_EQ(pinches, 0) << "the list takes the turns from the gestures";

    // The list reaches from -500 to 500, so y = 900 is outside it.
    wheel.pending = {{Screen({0, 900}).x, Screen({0, 900}).y, 0, 1, now}};  // beside the list
    Frame(1.0 / 60.0);
    // This also proves that the pinch was listening, without which the zero count above would mean
    // nothing.
    EXPECT_EQ(pinches, 1);
    // Detached while wheel still exists: the world belongs to the fixture and outlives this local.
    input::InputSystem::Current().SetSource(nullptr);
}

TEST_F(WidgetsTest, TogglesInAGroupKeepExactlyOneOn) {
    Node* groupNode = Rect("group", {600, 200});
    auto* group = groupNode->AddComponent<ToggleGroup>();
    Toggle* toggles[3];
    // The toggles are centred at x = -200, 0 and 200, so a tap at 200 hits the third.
    for (int i = 0; i < 3; ++i) {
        Node* n = Rect("t" + std::to_string(i), {200, 200},
                       {-200.0f + 200.0f * static_cast<float>(i), 0}, groupNode);
        n->AddComponent<Image>();
        Node* check = Rect("check", {50, 50}, {0, 0}, n);
        toggles[i] = n->AddComponent<Toggle>();
        toggles[i]->graphic = check->AddComponent<Image>();
        toggles[i]->SetGroup(group);
    }
    int changes = 0;
    // Listens to the third toggle alone, so switching the first one on or off is not counted.
    toggles[2]->AddOnValueChanged(
        Delegate<void(bool)>::Keyed(&changes, [&changes](bool) { ++changes; }));
    toggles[0]->SetIsOn(true);
    Tap({200, 0});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // The mark is shown and hidden through the graphic, so both toggles are checked for a mark
    // that matches their state.
    EXPECT_TRUE(toggles[2]->graphic->enabled());
    EXPECT_FALSE(toggles[0]->graphic->enabled());
    Tap({200, 0});  // the last one on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    // One change from two taps: the refused switch-off must not be reported.
    EXPECT_EQ(changes, 1);
    // Lifts the rule that the last toggle stays on, so the same tap now leaves the group with
    // none.
    group->allowSwitchOff = true;
    Tap({200, 0});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, ToggleShowsACheckMarkStoredOnAnInactiveNode) {
    Node* n = Rect("toggle", {200, 200});
    n->AddComponent<Image>();
    Node* check = Rect("check", {50, 50}, {0, 0}, n);
    // Enabling the Image alone would not make it visible, as its node is inactive. The toggle has
    // to activate the node too.
    check->SetActive(false);
    auto* toggle = n->AddComponent<Toggle>();
    toggle->graphic = check->AddComponent<Image>();
    Tap({0, 0});
    ASSERT_TRUE(toggle->isOn());
    EXPECT_TRUE(toggle->graphic->enabled());
    EXPECT_TRUE(check->activeInHierarchy());
    Tap({0, 0});
    EXPECT_FALSE(toggle->isOn());
    // Asks for the combined state, so the mark may be hidden by disabling the Image or by
    // deactivating its node.
    EXPECT_FALSE(toggle->graphic->isActiveAndEnabled());
}

TEST_F(WidgetsTest, SliderFollowsTheFingerWithinItsRange) {
    Node* n = Rect("slider", {1000, 50});
    n->AddComponent<Image>();
    Node* area = Rect("area", {0, 0}, {0, 0}, n);
    RectTransform::Of(area)->Stretch();
    Node* fill = Rect("fill", {0, 0}, {0, 0}, area);
    RectTransform::Of(fill)->Stretch();
    auto* slider = n->AddComponent<Slider>();
    slider->fillRect = RectTransform::Of(fill);
    slider->SetRange(10, 20);
    // Starts outside the range of 10 to 20, so a value in range can only have come from the
    // callback.
    float last = -1;
    slider->AddOnValueChanged(Delegate<void(float)>::Keyed(&last, [&last](float v) { last = v; }));
    // The slider ends at x = 500 and the finger goes on to 1000; the value has to stop at the
    // maximum.
    Drag({-250, 0}, {1000, 0}, 4);
    EXPECT_FLOAT_EQ(slider->value(), 20);
    EXPECT_FLOAT_EQ(last, 20);
    // x = -250 is 250 units from the left edge of 1000, a quarter of the way: 10 + 0.25 * 10 =
    // 12.5, and the fill is a quarter of the width.
    Tap({-250, 0});
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    EXPECT_FLOAT_EQ(RectTransform::Of(fill)->rect().width, 250);
    slider->wholeNumbers = true;
    // Rounds to the nearest whole number; cutting off the fraction would give 14.
    slider->SetValue(14.6f);
    EXPECT_FLOAT_EQ(slider->value(), 15);
}

TEST_F(WidgetsTest, InputFieldTakesFilteredTextWhileFocused) {
    Node* n = Rect("field", {600, 100});
    n->AddComponent<Image>();
    Node* label = Rect("label", {600, 100}, {0, 0}, n);
    Node* hint = Rect("hint", {600, 100}, {0, 0}, n);
    auto* field = n->AddComponent<InputField>();
    field->textComponent = label->AddComponent<Text>();
    field->placeholder = hint->AddComponent<Text>();
    // The limit counts characters, not bytes: the four kept below take 12 bytes in UTF-8.
    field->characterLimit = 4;
    std::string ended;
    field->AddOnEndEdit(Delegate<void(const std::string&)>::Keyed(
        &ended, [&ended](const std::string& s) { ended = s; }));

    EventSystem& events = EventSystem::Current();
    // Sent before the field has the focus, so it is dropped and does not turn up later.
    events.SubmitText("ignored");
    EXPECT_EQ(field->text(), "");
    Tap({0, 0});
    EXPECT_TRUE(field->isFocused());
    EXPECT_FALSE(field->placeholder->enabled());
    // Unfinished input is shown with the caret but is not part of the field's text. Its five
    // letters appear in full although the limit is 4.
    events.SubmitComposition("zhang");
    EXPECT_EQ(field->textComponent->text(), "zhang|");
    // Committed text takes the place of the composition, and the fifth character is cut off by the
    // limit.
    events.SubmitText("张三丰来了");
    EXPECT_EQ(field->text(), "张三丰来");
    // Removes a whole character of three bytes, which leaves valid UTF-8.
    events.SubmitBackspace();
    EXPECT_EQ(field->text(), "张三丰");
    Tap({0, 500});  // elsewhere ends the edit
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "张三丰");
    field->contentType = InputField::ContentType::IntegerNumber;
    // The filter drops the letter and the point and keeps the digits, so the result is 1235 and
    // not the number 12 or 123. It applies to SetText too, with no focus needed.
    field->SetText("12a3.5");
    EXPECT_EQ(field->text(), "1235");
}

// A host keyboard: what the platform reports as typed reaches the focused field in the frame.
struct Keyboard : platform::Input {
    std::vector<platform::TextRecord> typed;
    std::vector<platform::TouchRecord> TakeTouches() override { return {}; }
    std::vector<platform::TextRecord> TakeText() override {
        std::vector<platform::TextRecord> out;
        // Hands over the whole batch in the order it was typed and leaves the queue empty for the
        // next frame.
        out.swap(typed);
        return out;
    }
};

TEST_F(WidgetsTest, HostKeyboardTypingReachesTheFocusedFieldInItsFrame) {
    Node* n = Rect("field", {600, 100});
    n->AddComponent<Image>();
    auto* field = n->AddComponent<InputField>();
    field->textComponent = Rect("label", {600, 100}, {0, 0}, n)->AddComponent<Text>();
    Keyboard keyboard;
    input::InputSystem::Current().SetSource(&keyboard);
    using Kind = platform::TextEventKind;
    // This batch is used up in a frame without focus. The later check for the exact text also
    // shows that it was not kept for the field.
    keyboard.typed = {{Kind::Text, "lost"}};
    Frame(0.02);
    EXPECT_EQ(field->text(), "") << "nothing is focused";
    Tap({0, 0});
    // Six events in one frame have to be applied in order: the composition appears and is cleared,
    // the name is committed, x is added and deleted again, and Enter comes last. Handling them
    // grouped by kind could delete the wrong character or end the edit too early.
    keyboard.typed = {{Kind::Composition, "li"}, {Kind::Composition, ""}, {Kind::Text, "李四"},
                      {Kind::Text, "x"},         {Kind::Backspace, ""},   {Kind::Enter, ""}};
    Frame(0.02);
    EXPECT_EQ(field->text(), "李四");
    EXPECT_FALSE(field->isFocused()) << "Enter ends the edit";
    input::InputSystem::Current().SetSource(nullptr);
}

// A host's touches: the platform reports a tap and nothing else asks for the event system.
struct Touchscreen : platform::Input {
    std::vector<platform::TouchRecord> pending;
    std::vector<platform::TouchRecord> TakeTouches() override {
        std::vector<platform::TouchRecord> out;
        // Emptied on reading, so one tap cannot be delivered again in a later frame.
        out.swap(pending);
        return out;
    }
};

// Builds its own World without the fixture, whose Tap calls EventSystem::Current() itself. Here
// the tap has to find its way from the input source to the button through the frame alone.
TEST(CanvasInput, AHostTapReachesAButtonOnANewCanvas) {
    World world;
    Node* canvasNode = Node::Create("Canvas");
    canvasNode->AddComponent<Canvas>();
    Node* n = Node::Create("button", canvasNode);
    RectTransform::Ensure(n).SetSizeDelta({200, 100});
    n->AddComponent<Image>();
    int clicks = 0;
    n->AddComponent<Button>()->AddOnClick(Action::Keyed(&clicks, [&clicks] { ++clicks; }));
    Touchscreen screen;
    input::InputSystem::Current().SetSource(&screen);
    // A first frame without touches lets the new canvas and button run once before the tap.
    Engine::Current().loop().RunFrameAt(0.0);
    // The centre of the 1440 x 2560 reference screen, where the button is.
    screen.pending = {{1, platform::TouchPhase::Began, 720, 1280, 0.02},
                      {1, platform::TouchPhase::Ended, 720, 1280, 0.05}};
    // Press and release arrive together in this one frame, with times between the two frames, and
    // still have to make exactly one click.
    Engine::Current().loop().RunFrameAt(0.1);
    EXPECT_EQ(clicks, 1);
    input::InputSystem::Current().SetSource(nullptr);
}

}  // namespace
}  // namespace engine::ui
