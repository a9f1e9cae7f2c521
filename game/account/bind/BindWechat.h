#pragma once
// Opening the WeChat binding panel: a player without a WeChat identity binds one before a
// withdrawal.

void OpenBindWechatPanel();
