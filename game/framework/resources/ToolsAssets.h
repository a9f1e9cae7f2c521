#pragma once
// The resource shortcuts of the helpers: a sprite by "<Atlas>/<sprite>" and a sound clip by
// address, both through the resource loader, delivered in a later frame. Kept apart from
// Tools (a closed class of static helpers) and called as ToolsAssets::SetSprite(...).

#include <memory>
#include <string>

#include "engine/assets/AudioClip.h"
#include "engine/core/Delegate.h"

namespace engine::ui {
class Sprite;
}

class ToolsAssets {
public:
    using SpriteHandler = engine::Delegate<void(std::shared_ptr<engine::ui::Sprite>)>;
    using AudioClipHandler = engine::Delegate<void(std::shared_ptr<engine::AudioClip>)>;

    // Loads the atlas named by everything before the last "/" (released again after use) and
    // passes the picture named by the last element. A missing picture or atlas logs in red
    // path + "图片加载失败" and the callback is not called.
    static void SetSprite(const std::string& path, SpriteHandler callBack);

    // Loads the clip with this address and passes it on; a failed load logs in red
    // "音频加载失败：" + acName, an error while starting logs its text in red.
    static void SetAudioClip(const std::string& acName, AudioClipHandler callBack);
};
