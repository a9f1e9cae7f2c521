#pragma once
// Opening the WeChat binding panel: a player without a WeChat identity binds one before a
// withdrawal.

#include <string>

void OpenBindWechatPanel();

// The host's WeChat authorisation answer ("0" and a code, or "-1", "-2", "-3"). True when an
// open binding panel was waiting for it and took it; then it is not a login's answer.
bool TakeWechatBindResult(const std::string& status, const std::string& code);

// Makes the panel's controller kind known (once per process).
void RegisterBindWechatKinds();
