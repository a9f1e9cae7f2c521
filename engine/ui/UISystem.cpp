/*
 * Holds the registered canvases and draws the root ones in the frame's render phase. Render sorts
 * them, and for each it runs layout, gathers graphics in tree order, brings each graphic's
 * geometry into canvas space, clips it to the enclosing masks and issues one draw for what is
 * left. Layout has to precede Populate, because graphics such as Text build their geometry from
 * their rects. The work lists are members that are cleared and refilled, so their storage can be
 * reused between frames.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

UISystem& UISystem::Current() {
    return World::Current().Service<UISystem>();
}

UISystem* UISystem::Find() {
    World* world = World::TryCurrent();
    return world ? world->FindService<UISystem>() : nullptr;
}

UISystem::UISystem() {
    // The render system hooks first, so canvases draw after the scene cameras.
    RenderSystem::Current();
    Engine::Current().loop().AddPhaseHandler(FramePhase::Render,
                                             Action::Bind<&UISystem::Render>(this));
    m_hooked = true;
}

UISystem::~UISystem() {
    if (m_hooked) {
        // The engine service may already be gone when this runs, so it is looked up rather than
        // assumed. While it exists, the handler must be removed, or the loop would later call into
        // a destroyed object.
        if (Engine* engine = World::Current().FindService<Engine>()) {
            engine->loop().RemovePhaseHandler(FramePhase::Render,
                                              Action::Bind<&UISystem::Render>(this));
        }
    }
}

void UISystem::Register(Canvas* canvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), canvas) == m_canvases.end()) {
        m_canvases.push_back(canvas);
    }
}

void UISystem::Unregister(Canvas* canvas) {
    // The list holds raw pointers, so a canvas has to be unregistered before it is destroyed;
    // DrawOrder and LayoutAll dereference every entry.
    std::erase(m_canvases, canvas);
}

std::vector<Canvas*> UISystem::DrawOrder() const {
    std::vector<Canvas*> out;
    DrawOrder(out);
    return out;
}

void UISystem::DrawOrder(std::vector<Canvas*>& out) const {
    out.clear();
    for (Canvas* c : m_canvases) {
        // Nested canvases are left out because the tree walk from their root already reaches their
        // graphics; listing them too would draw those twice.
        if (c->isRootCanvas() && c->IsDrawn()) {
            out.push_back(c);
        }
    }
    // The layer outweighs the order: layer 0 with order 100 draws before layer 1 with order 0.
    // Equal pairs fall back to enable order, and full ties keep registration order.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingLayer != b->sortingLayer) {
            return a->sortingLayer < b->sortingLayer;
        }
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder < b->sortingOrder;
        }
        return a->enableOrder() < b->enableOrder();
    });
}

namespace {
// Visits a parent before its children, so a child is laid out against a parent rect that is
// already current. Text is fitted before ApplyLayout because fitting changes the rect's size. An
// inactive node ends the walk for its whole subtree.
void LayoutTree(Node* node) {
    if (!node->activeInHierarchy()) {
        return;
    }
    if (RectTransform* rt = node->GetComponent<RectTransform>()) {
        for (Text* text : node->GetComponents<Text>()) {
            text->FitToContent();
        }
        rt->ApplyLayout();
    }
    for (std::size_t i = 0; i < node->childCount(); ++i) {
        LayoutTree(node->GetChild(i));
    }
}

// Lists a node's graphics before those of its children, and children in index order. Render draws
// in this order, so it decides what comes later and lands on top.
void CollectGraphics(Node* node, std::vector<Graphic*>& out) {
    if (!node->activeInHierarchy()) {
        return;
    }
    // By index, not GetComponents: the draw walks this every frame and should not allocate.
    // A torn-down component is never active and enabled.
    for (std::size_t i = 0; i < node->componentCount(); ++i) {
        auto* g = dynamic_cast<Graphic*>(node->GetComponentAt(i));
        if (g && g->isActiveAndEnabled()) {
            out.push_back(g);
        }
    }
    for (std::size_t i = 0; i < node->childCount(); ++i) {
        CollectGraphics(node->GetChild(i), out);
    }
}
}  // namespace

void UISystem::Layout(Canvas& canvas) {
    canvas.UpdateRootRect();
    LayoutTree(canvas.node());
}

void UISystem::LayoutAll() {
    for (Canvas* c : m_canvases) {
        if (c->isRootCanvas() && c->isActiveAndEnabled()) {
            Layout(*c);
        }
    }
}

std::vector<Graphic*> UISystem::Graphics(const Canvas& canvas) {
    std::vector<Graphic*> out;
    Graphics(canvas, out);
    return out;
}

void UISystem::Graphics(const Canvas& canvas, std::vector<Graphic*>& out) {
    out.clear();
    CollectGraphics(canvas.node(), out);
}

// Walks from the node up to and including the canvas's own node, so a mask on the graphic's node
// counts as well. No value means no active mask, which differs from an empty rect, where the masks
// leave no area.
std::optional<Rect> UISystem::ClipRect(const Canvas& canvas, const Node* node) {
    std::optional<Rect> clip;
    for (const Node* n = node; n && n != canvas.node()->parent(); n = n->parent()) {
        const RectMask* mask = n->GetComponent<RectMask>();
        if (!mask || !mask->isActiveAndEnabled()) {
            continue;
        }
        const Corners c = RectCornersIn(*RectTransform::Of(n), canvas.NodeToCanvas(n));
        // Takes the axis-aligned bounds of the four corners, so a rotated mask clips to its
        // bounding box: a 100 by 100 mask turned 45 degrees clips to about 141 by 141.
        float x0 = c.p[0].x, x1 = c.p[0].x, y0 = c.p[0].y, y1 = c.p[0].y;
        for (const Vector3& p : c.p) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        const Rect r{x0, y0, x1 - x0, y1 - y0};
        // Nested masks narrow each other: spans 0..100 and 50..200 leave 50..100.
        clip = clip ? Intersect(*clip, r) : r;
    }
    return clip;
}

void UISystem::Render() {
    // Reset before the early return, so the count reads zero when there is no renderer.
    m_drawCalls = 0;
    RenderSystem& rs = RenderSystem::Current();
    if (!rs.renderer()) {
        return;
    }
    UIGeometry& geometry = m_geometry;
    std::vector<Vector3>& positions = m_positions;
    std::vector<Color>& colors = m_colors;
    std::vector<Vector2>& uvs = m_uvs;
    // Drawing changes no canvas or graphic list, so the lists kept from last frame are reused.
    DrawOrder(m_order);
    for (Canvas* canvas : m_order) {
        Layout(*canvas);
        const Vector2 size = canvas->size();
        // Puts the origin at the canvas centre: a canvas 1920 wide spans x from -960 to 960.
        const Matrix4x4 projection = Matrix4x4::Ortho(-0.5f * size.x, 0.5f * size.x, -0.5f * size.y,
                                                      0.5f * size.y, -10000.0f, 10000.0f);
        rs.BeginPass(nullptr, projection, true);
        Graphics(*canvas, m_graphics);
        for (Graphic* graphic : m_graphics) {
            // Populate appends to a buffer shared by all graphics, so the previous graphic's
            // triangles must go first.
            geometry.Clear();
            graphic->Populate(geometry);
            if (geometry.Empty()) {
                continue;
            }
            // Comes before clipping because ClipRect returns its rect in canvas space.
            geometry.Transform(canvas->NodeToCanvas(graphic->node()));
            if (std::optional<Rect> clip = ClipRect(*canvas, graphic->node())) {
                geometry = ClipToRect(geometry, *clip);
                if (geometry.Empty()) {
                    continue;
                }
            }
            positions.clear();
            colors.clear();
            uvs.clear();
            for (const UIVertex& v : geometry.vertices) {
                positions.push_back({v.position.x, v.position.y, 0.0f});
                // The tint is applied here rather than in Populate, so a colour change such as
                // Selectable's press feedback works on any graphic.
                colors.push_back(v.color * graphic->tint);
                uvs.push_back(v.uv);
            }
            Mesh& mesh = *graphic->mesh();
            mesh.Clear();
            mesh.SetVertices(positions);
            mesh.SetColors(colors);
            mesh.SetUVs(0, uvs);
            mesh.SetTriangles(geometry.indices);
            std::shared_ptr<Material> material = graphic->DrawMaterial();
            // The vertices are already in canvas space, so an identity matrix is passed; the
            // node's transform would otherwise apply twice.
            rs.Draw(mesh, *material, Matrix4x4::Identity());
            ++m_drawCalls;
        }
        rs.EndPass();
    }
}

}  // namespace engine::ui
