// The game screen's analytics reports reach the analytics facade and its sink.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/analytics/CAnalytics.h"
#include "game/screens/main/GameScreenSeams.h"
#include "platform/analytics/AnalyticsSinks.h"
#include "tests/game/screens/main/GameScreenFixture.h"

namespace {

// Captures what the analytics facade emits in a recording sink, whose lines are parsed back into
// JSON for comparison. One test sends reports through the game screen's seam and compares whole
// records; the other plays through the main panel and only looks for certain events among those
// recorded. Both clear the sink between steps, so a check sees only the records of its own step.
class AnalyticsReportsTest : public GameScreenTest {
protected:
    AnalyticsReportsTest() { CAnalytics::SetSink(&sink); }
    // The facade holds a plain pointer to a member of this fixture, so it is detached here, before
    // the members are destroyed.
    ~AnalyticsReportsTest() override { CAnalytics::SetSink(nullptr); }

    std::vector<nlohmann::json> Records() const {
        std::vector<nlohmann::json> records;
        for (const std::string& line : sink.lines()) {
            records.push_back(nlohmann::json::parse(line));
        }
        return records;
    }
    bool HasEvent(const std::string& action, const std::string& key,
                  const std::string& value) const {
        for (const nlohmann::json& r : Records()) {
            // The action is compared first because user attribute records carry no params, and
            // operator[] on a const json needs the key to exist. A parameter that is absent reads
            // as an empty string.
            if (r.value("action", "") == action && r["params"].value(key, "") == value) {
                return true;
            }
        }
        return false;
    }

    platform::RecordingAnalyticsSink sink;
};

struct ReportCase {
    std::string event;
    std::string value;
    // The one record expected: an event with its action and one text parameter, a user
    // attribute batch, or nothing (operations that only log).
    std::optional<nlohmann::json> record;
};

// Builds the complete record, so the equality check also fails on an extra or missing field.
nlohmann::json Event(int type, const std::string& page, const std::string& action,
                     const std::string& content, nlohmann::json params) {
    return {{"kind", "event"},  {"type", type},       {"page", page},
            {"action", action}, {"content", content}, {"params", params}};
}

TEST_F(AnalyticsReportsTest, EachReportReachesItsAnalyticsOperation) {
    // The trailing space in the position is part of the value and must arrive unchanged.
    const nlohmann::json click = Event(static_cast<int>(ZelmorEventType::Click), "all", "click_all",
                                       "window", {{"position", "download "}});
    // An explicit empty object, because a default json is null and wouldn't equal the empty params
    // of the record.
    const nlohmann::json home = Event(static_cast<int>(ZelmorEventType::Show), "home",
                                      "pvbegin_home", "page", nlohmann::json::object());
    const int task = static_cast<int>(ZelmorEventType::Task);
    const std::vector<ReportCase> cases = {
        {"click_all", "download ", click},
        {"pvbegin_home", "", home},
        {"task_reward_location", "autoColor",
         Event(task, "all", "task_reward_location", "window", {{"position", "autoColor"}})},
        {"task_interstital_location", "",
         Event(task, "all", "task_interstital_location", "window", {{"error_code", ""}})},
        {"ab_levelrewardrate", "b",
         nlohmann::json{{"kind", "user"}, {"attributes", {{"ab_levelrewardrate", "b"}}}}},
        {"OnReachHome", "12.5", std::nullopt},
        {"OnReachHomeList", "", std::nullopt},
        {"OnFind", "7", std::nullopt},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.event);
        sink.Clear();
        // The attribute dictionary belongs to the shared instance and outlives a row; emptied
        // here, it can't bring attributes from set-up or an earlier row into the exact comparison.
        CAnalytics::Instance().tqUserDataDict = nlohmann::ordered_json::object();
        GameScreenSeams::Current().Report(c.event, c.value);
        if (c.record) {
            // ASSERT rather than EXPECT, since front() on an empty vector is undefined.
            ASSERT_EQ(sink.lines().size(), 1u);
            EXPECT_EQ(Records().front(), *c.record);
        } else {
            EXPECT_TRUE(sink.lines().empty());
        }
    }
}

TEST_F(AnalyticsReportsTest, OpeningTheMainPanelAndFinishingAPictureAreRecorded) {
    MakeCatalogue(3);
    OpenMain();
    // This event has no parameters, so an empty key with an empty value matches on the action
    // alone.
    EXPECT_TRUE(HasEvent("pvbegin_home", "", ""));
    host.Advance(0.6);
    // Drops the records of opening the panel, so the two events below must come from finishing the
    // picture.
    sink.Clear();
    ASSERT_GT(TapUntilFinished(), 0);
    host.Advance(1.0);
    EXPECT_TRUE(HasEvent("task_interstital_location", "error_code", ""));
    EXPECT_TRUE(HasEvent("task_reward_location", "position", "PassLevel"));
}

}  // namespace
