/*
 * Sends taps and drags through the UI and checks which nodes receive the pointer events, and in
 * what order. Recorder components add "node:event" lines to one shared log, which the tests
 * compare or search and clear between gestures. The hit node need not be the one that gets the
 * event: a kind it does not handle goes to the nearest ancestor that does. The last test looks at
 * a Button's own pressed state and click count instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

// Records every event kind it gets, by node name.
class Recorder : public Component, public IPointerHandler {
public:
    // Not owned, and used without a null check, so it must be set before the first event arrives;
    // Record does this.
    std::vector<std::string>* log = nullptr;
    bool dragToo = false;
    bool HandlesPointer(PointerEventKind kind) const override {
        // Without dragToo the four drag kinds are refused, which lets them bubble to an ancestor
        // while presses and clicks stay here.
        return dragToo || (kind != PointerEventKind::BeginDrag && kind != PointerEventKind::Drag &&
                           kind != PointerEventKind::EndDrag &&
                           kind != PointerEventKind::InitializePotentialDrag);
    }
    void OnPointerEvent(PointerEventKind kind, PointerEventData&) override {
        // Indexed by the numeric value of the kind, so the names must stay in the order of the
        // PointerEventKind values.
        static const char* names[] = {"enter", "exit",  "down", "up", "click",
                                      "init",  "begin", "drag", "end"};
        log->push_back(node()->name() + ":" + names[static_cast<int>(kind)]);
    }
};

struct PointerRoutingTest : ::testing::Test, testing::UiFixture {
    std::vector<std::string> log;
    Recorder* Record(Node* n) {
        auto* r = n->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
};

TEST_F(PointerRoutingTest, EventsGoToTheTopmostTargetAndBubbleToTheNearestHandler) {
    Node* back = Rect("back", {800, 800});
    back->AddComponent<Image>();
    Record(back);
    Node* card = Rect("card", {400, 400}, {0, 0}, back);
    card->AddComponent<Image>();
    Record(card);
    Node* icon = Rect("icon", {100, 100}, {0, 0}, card);  // no handler: bubbles to card
    icon->AddComponent<Image>();
    Node* label = Rect("label", {400, 400}, {0, 0}, card);  // on top, but not a ray target
    label->AddComponent<Image>()->raycastTarget = false;

    Tap({0, 0});
    // The whole log is compared, so this also shows that back, which lies under the same point,
    // hears nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"card:enter", "card:down", "card:up", "card:click",
                                             "card:exit"}));
    log.clear();
    Tap({300, 300});
    EXPECT_EQ(log.front(), "back:enter");
    // A tap logs enter, down, up, click and exit, so index 3 is the click.
    EXPECT_EQ(log.at(3), "back:click");
    log.clear();
    Tap({600, 0});  // outside everything
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerRoutingTest, MasksCutRaysSoTheHiddenPartOfAChildIsNotHit) {
    Node* below = Rect("below", {1000, 1000});
    below->AddComponent<Image>();
    Record(below);
    Node* viewport = Rect("viewport", {200, 200});
    viewport->AddComponent<RectMask>();
    Node* wide = Rect("wide", {800, 100}, {0, 0}, viewport);
    wide->AddComponent<Image>();
    Record(wide);

    Tap({50, 0});  // inside the mask
    EXPECT_EQ(log.at(3), "wide:click");
    log.clear();
    // The child spans x -400 to 400 but the mask only -100 to 100, so at 300 the ray passes on to
    // the node below.
    Tap({300, 0});  // the child reaches here, the mask does not
    EXPECT_EQ(log.at(3), "below:click");
}

TEST_F(PointerRoutingTest, LaterCanvasesAndHigherSortingOrdersAreOnTop) {
    Node* otherNode = Node::Create("Canvas2");
    auto* other = otherNode->AddComponent<Canvas>();
    Node* a = Rect("a", {300, 300});
    a->AddComponent<Image>();
    Record(a);
    Node* b = Rect("b", {300, 300}, {0, 0}, otherNode);
    b->AddComponent<Image>();
    Record(b);
    // With equal sorting orders, the canvas made later is on top.
    Tap({0, 0});
    EXPECT_EQ(log.at(3), "b:click");
    log.clear();
    canvas->sortingOrder = 10;
    Tap({0, 0});
    EXPECT_EQ(log.at(3), "a:click");
    log.clear();
    other->sortingOrder = 20;
    // Its canvas is now the highest at 20, but an inactive node takes no hits, so the tap reaches
    // the canvas below.
    b->SetActive(false);
    Tap({0, 0});
    EXPECT_EQ(log.at(3), "a:click");
}

TEST_F(PointerRoutingTest, ADragTakenByAnotherNodeCancelsTheClick) {
    Node* list = Rect("list", {600, 600});
    list->AddComponent<Image>();
    Record(list)->dragToo = true;
    Node* item = Rect("item", {200, 100}, {0, 0}, list);
    item->AddComponent<Image>();
    Record(item);

    Drag({0, 0}, {0, 5}, 2);  // under the threshold: still a click
    EXPECT_NE(std::find(log.begin(), log.end(), "item:click"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "list:begin"), log.end());
    log.clear();
    // Far enough to begin a drag. The item refuses drag events, so the list takes the drag and the
    // item loses its press and its click.
    Drag({0, 0}, {0, 200}, 5);
    EXPECT_EQ(std::find(log.begin(), log.end(), "item:click"), log.end());
    // The item's up comes before the first list:drag: the press is ended when the drag begins, not
    // when the finger lifts.
    const std::vector<std::string> expectOrder = {"item:down", "list:init", "list:begin", "item:up",
                                                  "list:drag"};
    std::size_t at = 0;
    // Matches the expected events as a subsequence, so other entries, such as enter or repeated
    // drags, may lie between them.
    for (const std::string& e : log) {
        if (at < expectOrder.size() && e == expectOrder[at]) {
            ++at;
        }
    }
    EXPECT_EQ(at, expectOrder.size());
    EXPECT_EQ(log.back(), "item:exit");
    EXPECT_NE(std::find(log.begin(), log.end(), "list:end"), log.end());
}

TEST_F(PointerRoutingTest, ReleasingAwayFromThePressedButtonDoesNotClick) {
    Node* n = Rect("button", {200, 100});
    n->AddComponent<Image>();
    auto* button = n->AddComponent<Button>();
    button->pressedScale = 0.9f;
    int clicks = 0;
    button->AddOnClick(Action::Keyed(&clicks, [&clicks] { ++clicks; }));
    Touch(1, input::TouchPhase::Began, {0, 0});
    EXPECT_TRUE(button->isPressed());
    EXPECT_FLOAT_EQ(n->localScale().x, 0.9f);
    EXPECT_EQ(n->GetComponent<Image>()->tint, button->pressedColor);
    // The button reaches only 50 units up from its centre, so the finger is well outside when it
    // lifts.
    Touch(1, input::TouchPhase::Moved, {0, 300});
    Touch(1, input::TouchPhase::Ended, {0, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());
    EXPECT_FLOAT_EQ(n->localScale().x, 1.0f);
    // A normal tap still counts after the abandoned press, so no pressed state was left behind.
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::ui
