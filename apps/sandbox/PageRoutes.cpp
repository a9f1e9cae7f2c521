// The two small web pages the consent screen links to: the user agreement and the privacy
// policy. They are generated here so they follow the server to whatever port it runs on.
#include <string>

#include "apps/sandbox/ServerContext.h"
#include "game/net/protocol/NetUrl.h"

namespace sandbox {

namespace {

std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           title + "</title>\n</head>\n<body>\n<h1>" + title + "</h1>\n" + body +
           "</body>\n</html>\n";
}

const std::string& TermsPage() {
    static const std::string page =
        Page("用户协议",
             "<p>本协议是您与本游戏运营方之间关于使用本游戏服务的约定。</p>\n"
             "<p>您在使用本游戏前应阅读并同意本协议；同意后即可开始游戏，涂色作品与进度保存"
             "在您的设备上。</p>\n"
             "<p>请文明游戏，不得利用本游戏从事违法活动。</p>\n");
    return page;
}

const std::string& PrivacyPage() {
    static const std::string page =
        Page("隐私政策",
             "<p>本政策说明我们如何收集、使用和保护您的个人信息。</p>\n"
             "<p>我们仅收集提供游戏服务所必需的信息（如设备标识和游戏进度），不会向第三方出售"
             "您的个人信息。</p>\n"
             "<p>您可以随时在设置中查看本政策，或联系我们删除您的信息。</p>\n");
    return page;
}

}  // namespace

void RegisterPageRoutes(httplib::Server& server) {
    server.Get(ServicePaths::termsPage, [](const httplib::Request&, httplib::Response& res) {
        res.set_content(TermsPage(), "text/html;charset=utf-8");
    });
    server.Get(ServicePaths::privacyPage, [](const httplib::Request&, httplib::Response& res) {
        res.set_content(PrivacyPage(), "text/html;charset=utf-8");
    });
}

}  // namespace sandbox
