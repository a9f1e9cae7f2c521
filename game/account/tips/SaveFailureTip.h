#pragma once
// The player's word that progress could not be kept on the device (a full disk): a text tip,
// once per run of failed local saves (PendingSaves raises OnLocalSaveFailed that often).

inline constexpr const char* kSaveFailedTip = "存储空间不足，进度暂未保存";

// Listens to OnLocalSaveFailed for the rest of the current World; a second call does nothing.
void AttachSaveFailureTip();
