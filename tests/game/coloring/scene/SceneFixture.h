#pragma once
// A fresh World with the headless host, a camera 12 units in front of the picture plane, a
// PaintRoot, and small pictures made of square blocks laid out on a grid.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/catalogue/MainItemData.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/framework/utils/Log.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/support/DataDirectory.h"

namespace scenetest {

inline constexpr PictureColor kRed{1, 0, 0, 1};
inline constexpr PictureColor kBlue{0, 0, 1, 1};
inline constexpr PictureColor kGreen{0, 1, 0, 1};

// One block layer "blocks" of square blocks, `perRow` to a row, each 0.9 units wide with its
// lower-left corner at (column, row); the picture is width x height pixels.
inline std::shared_ptr<SvgHead> GridPicture(const std::vector<PictureColor>& colors, int perRow = 8,
                                            float width = 800, float height = 800,
                                            float labelHeight = 0.5f) {
    auto head = std::make_shared<SvgHead>();
    head->svgSize = {width, height};
    SvgHeadInfo line;
    line.headName = "line";
    line.headType = 0;
    SvgHeadInfo info;
    info.headName = "blocks";
    info.headType = 1;
    info.allNum = static_cast<int>(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const float x = static_cast<float>(static_cast<int>(i) % perRow);
        const float y = static_cast<float>(static_cast<int>(i) / perRow);
        const int base = static_cast<int>(info.verticesV3.size());
        for (const engine::Vector2 c : {engine::Vector2{0, 0}, engine::Vector2{0.9f, 0},
                                        engine::Vector2{0, 0.9f}, engine::Vector2{0.9f, 0.9f}}) {
            info.verticesV3.push_back({x + c.x, y + c.y, 0});
            info.uvs.push_back({(x + c.x) / (width / 100), (y + c.y) / (height / 100)});
        }
        for (int k : {0, 3, 1, 3, 0, 2}) {
            info.indicesInt.push_back(base + k);
        }
        info.blockColor.push_back(colors[i]);
        info.blockVertices.push_back(4);
        info.blockIndices.push_back(6);
        info.txtPos.push_back({x + 0.45f, y + 0.45f, 0});
        info.txtSize.push_back({0.9f, labelHeight});
    }
    head->heads = {"line", "blocks"};
    head->blocks = {"blocks"};
    head->headsDict["line"] = line;
    head->headsDict["blocks"] = info;
    head->allBlockCount = info.allNum;
    return head;
}

inline std::unique_ptr<MainItemData> Entry(int blockCount, std::vector<int> record = {},
                                           float prog = 0) {
    MainItemSaveData save;
    save.ContentResData.code = "t001";
    save.ContentResData.cId = 1;
    save.ContentResData.blockCount = blockCount;
    save.record = std::move(record);
    save.prog = prog;
    return std::make_unique<MainItemData>(save);
}

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        m_dir = test_support::EmptyDataDirectory("scene_");

        engine::Node* camNode = engine::Node::Create("camera");
        camNode->SetLocalPosition({0, 0, -12});
        camera = camNode->AddComponent<engine::Camera>();
        engine::Node* node = engine::Node::Create("PaintRoot");
        paint = node->AddComponent<PaintRoot>();
        paint->SetCamera(camera);
        // The view tests measure at the picture's depth of 12: the camera stays put.
        paint->fitCamera = false;
    }
    ~SceneTest() override {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // Builds the picture for the entry (or none) and runs the piece routine to its end.
    void Build(std::shared_ptr<SvgHead> head, MainItemData* entry = nullptr,
               bool buildPieces = true) {
        paint->CurItemData = entry;
        paint->CallbackLoadXML(std::move(head));
        paint->CheckSizeText(1.0f);
        if (buildPieces) {
            paint->BeginLoadPiece();
            host.RunFrames(200);
        }
    }

    engine::Vector3 ScreenOf(engine::Vector3 worldPoint) const {
        return camera->WorldToScreenPoint(worldPoint);
    }
    // World position of a point of the block layer (picture units).
    engine::Vector3 WorldOf(engine::Vector2 layerPoint) const {
        return paint->layerScenes().front().layerObj->TransformPoint(
            {layerPoint.x, layerPoint.y, 0});
    }

    engine::World m_world;
    platform::HeadlessHost host{engine::Engine::Current()};
    engine::Camera* camera = nullptr;
    PaintRoot* paint = nullptr;

private:
    std::filesystem::path m_dir;
};

}  // namespace scenetest
