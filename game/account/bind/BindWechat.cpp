#include "game/account/bind/BindWechat.h"

#include "game/framework/utils/Tools.h"

void OpenBindWechatPanel() {
    Tools::Debug(GlobalEnum::DebugColor::Yellow, "not wired yet: WeChat binding panel");
}
