#pragma once
// The renderer's test scene: a coloured mesh, a textured quad from a PNG and a line of Chinese
// text with rich-text colours, under an orthographic camera framing the portrait reference
// screen (1440 x 2560 pixels = 14.4 x 25.6 units). The program shows it (modes/TestSceneMode.h);
// the renderer's screenshot tests read its pixels.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "platform/api/Font.h"
#include "platform/api/Image.h"

namespace engine {
class Camera;
class MeshRenderer;
class TextRenderer;
}  // namespace engine

namespace testscene {

// Where the scene puts things (world units, y up, origin at the screen's centre).
inline constexpr float kPixelsPerUnit = 100.0f;
inline constexpr engine::Vector2 kMeshCentre{-3.5f, 7.0f};
inline constexpr float kMeshSide = 5.0f;
inline constexpr engine::Color kMeshColor{0.90f, 0.30f, 0.25f, 1.0f};
inline constexpr engine::Vector2 kQuadCentre{0.0f, 0.0f};
inline constexpr float kQuadSide = 6.4f;
inline constexpr engine::Vector2 kTextCentre{0.0f, -7.0f};
inline constexpr float kTextBoxWidth = 1300.0f;  // pixels
inline constexpr float kTextBoxHeight = 300.0f;
inline constexpr int kTextSize = 110;
inline constexpr const char* kText =
    "你好，<color=#E53935>颜色</color><color=#1E88E5FF>填充</color>游戏";
inline constexpr engine::Color kTextColor{0.36f, 0.23f, 0.14f, 1.0f};   // brown
inline constexpr engine::Color kBackground{0.99f, 0.96f, 0.89f, 1.0f};  // cream

// The PNG the quad shows, from the source tree.
std::string TestPatternPath();

struct Scene {
    engine::Camera* camera = nullptr;
    engine::MeshRenderer* mesh = nullptr;
    engine::MeshRenderer* quad = nullptr;
    engine::TextRenderer* text = nullptr;  // null when no font could be had
};

// Builds the scene in the current World's active scene. The font may be null (no text).
// Throws platform::ImageError when the PNG cannot be read.
Scene Build(const platform::ImageCodec& codec, platform::FontFace* font,
            platform::LineBreaker* breaker);

}  // namespace testscene
