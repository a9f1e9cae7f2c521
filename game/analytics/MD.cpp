/*
 * Sends each named funnel moment as a single chained expression: Task or Click makes a temporary
 * event, the add calls attach its parameters, and SentEvent hands it over through
 * CAnalytics::Emit. No state is kept between calls, and a chain that lacks SentEvent would send
 * nothing.
 */
#include "game/analytics/MD.h"

#include "game/analytics/ZelmorEventObject.h"

namespace {

// Returns the event by value. The add methods return references to that temporary, which lives
// until the end of the full statement, so the chain must finish with SentEvent there and its
// reference must not be stored.
ZelmorEventObject Task(const char* page, const char* action, const char* content) {
    return ZelmorEventObject(ZelmorEventType::Task, page, action, content);
}

// Differs from Task in the type alone, which the record carries as 1 instead of 0.
ZelmorEventObject Click(const char* page, const char* action, const char* content) {
    return ZelmorEventObject(ZelmorEventType::Click, page, action, content);
}

}  // namespace

void MD::login_complete(int login_first) {
    Task("all", "login_complete", "window").addInt("login_first", login_first).SentEvent();
}

// Showing the window is sent as a Task, while the cancel and submit answers are sent as Clicks.
void MD::fcm_smrz_show() {
    Task("mainpage", "fcm_smrz_show", "window").SentEvent();
}

void MD::fcm_smrz_cancel() {
    Click("mainpage", "fcm_smrz_cancel", "window").SentEvent();
}

void MD::fcm_smrz_submit() {
    Click("mainpage", "fcm_smrz_submit", "window").SentEvent();
}

void MD::pageview_open(const std::string& page_id, int level_id) {
    Task("all", "pageview_open", "content")
        .addString("page_id", page_id)
        .addInt("level_id", level_id)
        .SentEvent();
}

void MD::pageview_end(const std::string& page_id, int duration) {
    Task("all", "pageview_end", "content")
        .addString("page_id", page_id)
        .addInt("duration", duration)
        .SentEvent();
}

void MD::reward_location(const std::string& position, int level_id) {
    Task("all", "reward_location", "window")
        .addString("position", position)
        .addInt("level_id", level_id)
        .SentEvent();
}

void MD::reward_error(const std::string& error_code, const std::string& position, int level_id) {
    Task("all", "reward_error", "window")
        .addString("error_code", error_code)
        .addString("position", position)
        .addInt("level_id", level_id)
        .SentEvent();
}

void MD::reward_trigger(const std::string& position, int level_id) {
    Task("all", "reward_trigger", "window")
        .addString("position", position)
        .addInt("level_id", level_id)
        .SentEvent();
}

void MD::reward_open(const std::string& position, int level_id) {
    Task("all", "reward_open", "window")
        .addString("position", position)
        .addInt("level_id", level_id)
        .SentEvent();
}

// The action text goes into the record exactly as spelled here, so altering it would produce a
// different event name.
void MD::reward_imperssion(const std::string& position, int level_id) {
    Task("all", "reward_imperssion", "window")
        .addString("position", position)
        .addInt("level_id", level_id)
        .SentEvent();
}

void MD::click_all(const std::string& position) {
    Click("all", "click_all", "window").addString("position", position).SentEvent();
}

void MD::withdrawal_account(int levelid, float money) {
    // This key is "levelid", while the other events use "level_id"; the two stay distinct in the
    // records.
    Task("all", "withdrawal_account", "content")
        .addInt("levelid", levelid)
        .addFloat("money", money)
        .SentEvent();
}
