#pragma once
// The named funnel events: each builds one event record with its type, page, action, content
// kind and parameters (in the order listed) and hands it to the analytics sink.

#include <string>

struct MD {
    static void login_complete(int login_first);
    static void fcm_smrz_show();
    static void fcm_smrz_cancel();
    static void fcm_smrz_submit();
    static void pageview_open(const std::string& page_id, int level_id);
    static void pageview_end(const std::string& page_id, int duration);
    static void reward_location(const std::string& position, int level_id);
    static void reward_error(const std::string& error_code, const std::string& position,
                             int level_id);
    static void reward_trigger(const std::string& position, int level_id);
    static void reward_open(const std::string& position, int level_id);
    static void reward_imperssion(const std::string& position, int level_id);
    static void click_all(const std::string& position);
    static void withdrawal_account(int levelid, float money);
};
