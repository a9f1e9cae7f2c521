/*
 * Builds the authorisation message as a status number, a semicolon and, for an approval only, the
 * code.
 */
#include "platform/hostbridge/HostAnswers.h"

namespace platform {

const char* const kHostAgreementText =
    "用户协议与隐私政策：我们仅在提供服务所必需的范围内使用您的信息。";

std::string WechatResultMessage(WechatAnswer answer, const std::string& code) {
    switch (answer) {
        case WechatAnswer::Approve:
            // Code "abc" gives "0;abc"; an empty code still gives "0;".
            return "0;" + code;
        case WechatAnswer::Refuse:
            return "-1;";
        case WechatAnswer::Cancel:
            return "-2;";
        case WechatAnswer::NotInstalled:
            return "-3;";
        case WechatAnswer::Silent:
            break;
    }
    return "";
}

}  // namespace platform
