#include "apps/colorgame/modes/PaintDevPalette.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"
#include "game/coloring/scene/GroupInfo.h"
#include "game/coloring/scene/PaintMaterials.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/framework/events/EventManager.h"

namespace {

constexpr float kCell = 0.62f;
constexpr float kPitch = 0.7f;
constexpr int kPerRow = 10;
constexpr float kTop = -4.6f;

std::shared_ptr<engine::Mesh> NumberMesh(int number, float digitSize) {
    const std::string text = std::to_string(number);
    const std::vector<float> offsets = PaintRoot::LabelDigitOffsets(text, digitSize);
    std::vector<engine::Vector3> v;
    std::vector<engine::Vector2> uv;
    std::vector<std::uint32_t> idx;
    for (std::size_t c = 0; c < text.size(); ++c) {
        const auto base = static_cast<std::uint32_t>(v.size());
        const float digit = static_cast<float>(text[c] - '0');
        for (std::size_t q = 0; q < 4; ++q) {
            v.push_back(PaintRoot::quadVertices[q] * digitSize +
                        engine::Vector3{offsets[c], 0, -0.001f});
            uv.push_back(PaintRoot::quadUVs[q] + engine::Vector2{0.1f * digit, 1.0f});
        }
        for (int t : PaintRoot::quadTrangles) {
            idx.push_back(base + static_cast<std::uint32_t>(t));
        }
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(v);
    mesh->SetColors(std::vector<engine::Color>(v.size(), engine::Color{1, 1, 1, 1}));
    mesh->SetUVs(0, uv);
    mesh->SetTriangles(idx);
    return mesh;
}

}  // namespace

void PaintDevPalette::Init(PaintRoot* paint, engine::Camera* camera) {
    m_paint = paint;
    m_camera = camera;
    EventManager::OnDoneColor().AddEventHandler(
        engine::Delegate<void(int, GroupInfo*)>::Bind<&PaintDevPalette::OnDone>(this));
    EventManager::OnSetSelectColorToggle().AddEventHandler(
        engine::Delegate<void(int)>::Bind<&PaintDevPalette::Select>(this));
    for (std::size_t i = 0; i < paint->paintGroup.size(); ++i) {
        const GroupInfo& g = *paint->paintGroup[i];
        if (g.drawnum >= g.num) {
            continue;
        }
        engine::Node* cell = engine::Node::Create("cell" + std::to_string(i + 1), node());
        cell->SetLayer(PaintMaterials::kLayerNeonBlock);
        auto* quad = cell->AddComponent<engine::MeshRenderer>();
        quad->mesh = PaintMaterials::UnitQuad();
        auto mat = PaintMaterials::Quad();
        mat->SetColor("_Color", engine::Color{g.color.r, g.color.g, g.color.b, 1});
        quad->SetSharedMaterial(mat);
        quad->sortingOrder = 10;
        engine::Node* label = engine::Node::Create("num", cell);
        label->SetLayer(PaintMaterials::kLayerNeonBlock);
        auto* text = label->AddComponent<engine::MeshRenderer>();
        text->mesh = NumberMesh(static_cast<int>(i) + 1, 0.45f);
        text->SetSharedMaterial(PaintMaterials::Label());
        text->sortingOrder = 11;
        label->SetLocalScale({1.0f / kCell, 1.0f / kCell, 1});
        m_cells.push_back({static_cast<int>(i), cell, {}});
    }
    Layout();
    if (!m_cells.empty()) {
        Select(m_cells.front().group);
    }
}

void PaintDevPalette::Layout() {
    const int rowCount = std::min(kPerRow, static_cast<int>(m_cells.size()));
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        const int col = static_cast<int>(i) % kPerRow;
        const int row = static_cast<int>(i) / kPerRow;
        const float x =
            (static_cast<float>(col) - 0.5f * static_cast<float>(rowCount - 1)) * kPitch;
        m_cells[i].centre = {x, kTop - static_cast<float>(row) * kPitch, 0};
        const bool on = m_cells[i].group == m_selected;
        const float size = on ? kCell * 1.15f : kCell * 0.85f;
        m_cells[i].node->SetLocalPosition(m_cells[i].centre +
                                          engine::Vector3{0, on ? 0.08f : 0, 0});
        m_cells[i].node->SetLocalScale({size, size, 1});
    }
}

void PaintDevPalette::Select(int group) {
    if (!m_paint || group < 0) {
        return;
    }
    m_selected = group;
    m_paint->showGroup(group);
    Layout();
}

bool PaintDevPalette::Claim(engine::Vector2 screen) {
    if (!m_camera || !m_camera->node()) {
        return false;
    }
    const float depth = std::fabs(m_camera->node()->position().z);
    const engine::Vector3 at = m_camera->ScreenToWorldPoint({screen.x, screen.y, depth});
    for (const Cell& cell : m_cells) {
        if (std::fabs(at.x - cell.centre.x) <= kPitch * 0.5f &&
            std::fabs(at.y - cell.centre.y) <= kPitch * 0.5f) {
            Select(cell.group);
            return true;
        }
    }
    // The strip's whole band is the palette's, even between cells.
    return !m_cells.empty() && at.y < kTop + kPitch * 0.5f;
}

void PaintDevPalette::OnDone(int /*num*/, GroupInfo* group) {
    if (!group || group->drawnum < group->num) {
        return;
    }
    auto it = std::find_if(m_cells.begin(), m_cells.end(),
                           [&](const Cell& c) { return c.group == group->groupId; });
    if (it == m_cells.end()) {
        return;
    }
    const std::size_t at = static_cast<std::size_t>(it - m_cells.begin());
    engine::Node::Destroy(it->node.Get());
    m_cells.erase(it);
    if (m_cells.empty()) {
        Layout();
        return;
    }
    // The colour that moved into its place, or the first one.
    Select(m_cells[at < m_cells.size() ? at : 0].group);
}

void PaintDevPalette::OnDestroy() {
    if (engine::World::TryCurrent() && !engine::World::Current().tearingDown()) {
        EventManager::OnDoneColor().RemoveEventHandler(
            engine::Delegate<void(int, GroupInfo*)>::Bind<&PaintDevPalette::OnDone>(this));
        EventManager::OnSetSelectColorToggle().RemoveEventHandler(
            engine::Delegate<void(int)>::Bind<&PaintDevPalette::Select>(this));
    }
}
