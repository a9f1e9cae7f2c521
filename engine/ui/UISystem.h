#pragma once
// The World's UI: the enabled canvases, the layout pass (root rects from the screen, then every
// rect top-down, text fitted to its content) and the drawing of the canvases after the scene
// cameras in the frame loop's render phase.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/ui/UIGeometry.h"

namespace engine {
class Node;
}

namespace engine::ui {

class Canvas;
class Graphic;

class UISystem {
public:
    // The current World's UI, hooked into the render phase on first use.
    static UISystem& Current();
    // The current World's UI if it exists.
    static UISystem* Find();

    UISystem();
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    std::uint64_t NextEnableOrder() { return ++m_enableCounter; }

    // Root canvases that are drawn, back to front (into out, replacing what it held).
    std::vector<Canvas*> DrawOrder() const;
    void DrawOrder(std::vector<Canvas*>& out) const;
    // Lays out every root canvas (also done before drawing and before pointer rays).
    void LayoutAll();
    static void Layout(Canvas& canvas);
    // The canvas's active graphics in draw order (back to front).
    static std::vector<Graphic*> Graphics(const Canvas& canvas);
    static void Graphics(const Canvas& canvas, std::vector<Graphic*>& out);
    // The clip rect in canvas space of the masks above the node; none when unmasked. An empty
    // rect clips everything.
    static std::optional<Rect> ClipRect(const Canvas& canvas, const Node* node);

    // Draws every canvas (the render phase handler).
    void Render();
    std::uint64_t drawCallsLastFrame() const { return m_drawCalls; }

private:
    std::vector<Canvas*> m_canvases;
    std::uint64_t m_enableCounter = 0;
    std::uint64_t m_drawCalls = 0;
    bool m_hooked = false;
    // One graphic's triangles and mesh channels, kept so a warm frame allocates nothing here.
    UIGeometry m_geometry;
    std::vector<Vector3> m_positions;
    std::vector<Color> m_colors;
    std::vector<Vector2> m_uvs;
    std::vector<Canvas*> m_order;
    std::vector<Graphic*> m_graphics;
};

}  // namespace engine::ui
