/*
 * Checks that subscriptions handed to an auto-release controller end when their owner closes, and
 * that a bindable property reports real changes only. Subscribe returns a release handle,
 * AutoRelease stores it in the controller, and Disabled or RemoveAllListener later calls Release
 * on what was stored. The panel type ties these steps to an open and close cycle that can be
 * repeated.
 */
#include "game/framework/events/BindableProperty.h"
#include "game/framework/events/FEvent.h"
#include "game/framework/events/UIFEventAutoRelease.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A panel-like owner: subscribes on open, its controller releases on close.
struct Panel {
    explicit Panel(FEvent<>* e) : event(e) {}
    FEvent<>* event;
    int calls = 0;
    UIFEventAutoRelease ctrl;
    void OnEvent() { ++calls; }
    // The handler is bound to this panel's address, so the panel must stay at the same place in
    // memory for as long as it is open.
    void Open() { ctrl.AutoRelease(event->Subscribe(engine::Action::Bind<&Panel::OnEvent>(this))); }
    void Close() { ctrl.Disabled(); }
};

TEST(AutoReleaseTest, PanelHearsItsEventsExactlyWhileOpen) {
    FEvent<> event;
    Panel panel{&event};
    panel.Open();
    event.BroadCastEvent();
    panel.Close();
    event.BroadCastEvent();
    EXPECT_EQ(panel.calls, 1);

    panel.Close();  // a second release finds nothing more to remove
    EXPECT_FALSE(event.HasHandlers());

    panel.Open();
    event.BroadCastEvent();
    panel.Close();
    event.BroadCastEvent();
    EXPECT_EQ(panel.calls, 2);
    EXPECT_FALSE(event.HasHandlers());
}

TEST(AutoReleaseTest, ReleasesInOrderAndLeavesOtherHandlersAlone) {
    struct Recorder : IRelease {
        std::vector<int>* order;
        int id;
        Recorder(std::vector<int>* o, int i) : order(o), id(i) {}
        void Release() override { order->push_back(id); }
    };
    std::vector<int> order;
    UIFEventAutoRelease ctrl;
    ctrl.AutoRelease(std::make_shared<Recorder>(&order, 1));
    ctrl.AutoRelease(std::make_shared<Recorder>(&order, 2));
    ctrl.AutoRelease(std::make_shared<Recorder>(&order, 3));
    ctrl.RemoveAllListener();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // RemoveAllListener calls Release on the handles but keeps them in the list, so a later call
    // releases them again. Release therefore has to tolerate being repeated.
    EXPECT_EQ(ctrl.releaseIDList.size(), 3u);

    FEvent<> event;
    Panel panel{&event};
    int other = 0;
    event.AddEventHandler(engine::Action::Keyed(&other, [&other] { ++other; }));
    panel.Open();
    panel.Close();
    panel.Close();
    event.BroadCastEvent();
    EXPECT_EQ(other, 1);
    EXPECT_EQ(panel.calls, 0);
}

TEST(AutoReleaseTest, DisabledCanBeOverridden) {
    struct HidingCtrl : UIFEventAutoRelease {
        bool hidden = false;
        void Disabled() override {
            // The base call does the actual releasing. An override that left it out would keep the
            // handler attached, and calls would end at 1.
            UIFEventAutoRelease::Disabled();
            hidden = true;
        }
    };
    FEvent<> event;
    int calls = 0;
    HidingCtrl ctrl;
    ctrl.AutoRelease(event.Subscribe(engine::Action::Keyed(&calls, [&calls] { ++calls; })));
    UIFEventAutoRelease& base = ctrl;
    // Calling through the base type shows that the override is reached by virtual dispatch.
    base.Disabled();
    event.BroadCastEvent();
    EXPECT_TRUE(ctrl.hidden);
    EXPECT_EQ(calls, 0);
}

TEST(BindablePropertyTest, NotifiesOnceWithTheStoredValue) {
    BindableProperty<std::string> property;
    std::vector<std::string> seen;
    property.OnValueChanged =
        engine::Delegate<void(std::string)>::Keyed(&seen, [&](std::string value) {
            EXPECT_EQ(property.Value(), value);  // stored before the handler runs
            seen.push_back(value);
        });
    property.Value("a");
    // Setting an equal value is not a change, so four assignments give two notifications.
    property.Value("a");
    property.Value("b");
    property.Value("b");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));

    BindableProperty<int> silent(5);
    silent.Value(5);
    silent.Value(6);  // no handler set: stores only
    EXPECT_EQ(silent.Value(), 6);
}

}  // namespace
