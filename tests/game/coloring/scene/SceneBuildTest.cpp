/*
 * Builds small grid pictures through the fixture's Build and checks what the scene holds
 * afterwards: colour groups, layer placement, label quads, painted flags, piece colliders and
 * camera mask. Most tests pass false for the piece step, so they see the scene before the
 * frame-by-frame piece routine has touched it. The piece tests start that routine themselves and
 * count frames. Tests that build several pictures call Clear and run one frame between builds, and
 * the last test proves that the buffers kept across Clear leave no trace in the next picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/coloring/scene/PaintMaterials.h"
#include "tests/game/coloring/scene/SceneFixture.h"

namespace scenetest {
namespace {

using SceneBuild = SceneTest;

TEST_F(SceneBuild, GroupsAreNumberedByFirstAppearance) {
    // The piece routine is not started, so loadPiece still holds both colour keys, in the same
    // order as the groups. The third block is red again and joins group 0 instead of opening a
    // third group.
    Build(GridPicture({kRed, kBlue, kRed}), nullptr, false);
    ASSERT_EQ(paint->paintGroup.size(), 2u);
    EXPECT_EQ(paint->paintGroup[0]->colorKey, "FF0000FF");
    EXPECT_EQ(paint->paintGroup[0]->num, 2);
    EXPECT_EQ(paint->paintGroup[1]->colorKey, "0000FFFF");
    EXPECT_EQ(paint->paintGroup[1]->num, 1);
    EXPECT_EQ(paint->FindBlock(2)->group, 0);
    EXPECT_EQ(paint->paintDict["FF0000FF"].size(), 2u);
    EXPECT_EQ(paint->loadPiece, (std::deque<std::string>{"FF0000FF", "0000FFFF"}));
}

TEST_F(SceneBuild, LayersAreFittedToTheWidthAndCentred) {
    struct Case {
        float w, h;
        engine::Vector2 scaleSize;
    };
    // Layer units are pixels / 100, and the width is scaled to 7.56: 800 pixels give s = 7.56 / 8
    // = 0.945, 1200 give 0.63. For 800 x 1200 the layer's origin is at y = -0.5 * 12 * 0.945 =
    // -5.67, which matches the upper limit 3.78 * 1.5 = 5.67. The shorter side of scaleSize is 1
    // and the longer one carries the aspect.
    for (const Case c :
         {Case{800, 800, {1, 1}}, Case{800, 1200, {1, 1.5f}}, Case{1200, 800, {1.5f, 1}}}) {
        SCOPED_TRACE(c.w / c.h);
        Build(GridPicture({kRed}, 8, c.w, c.h), nullptr, false);
        const auto& layer = paint->layerScenes().front();
        const float s = 7.56f / (c.w / 100);
        EXPECT_FLOAT_EQ(layer.layerObj->localScale().x, s);
        EXPECT_NEAR(layer.layerObj->localPosition().x, -3.78f, 1e-5);
        EXPECT_NEAR(layer.layerObj->localPosition().y, -0.5f * c.h / 100 * s, 1e-5);
        EXPECT_FLOAT_EQ(paint->scaleSize.x, c.scaleSize.x);
        EXPECT_FLOAT_EQ(paint->scaleSize.y, c.scaleSize.y);
        // The view limits frame the blocks: 7.56 wide and as tall as the aspect makes them.
        EXPECT_FLOAT_EQ(paint->rectLeftTop.x, -3.78f);
        EXPECT_FLOAT_EQ(paint->rectLeftTop.y, 3.78f * c.h / c.w);
        paint->Clear();
        host.RunFrames(1);
    }
}

// The line art, the white back and the view limits cover exactly the blocks' rectangle: a
// wide picture's base image once came out W / H times too large around its blocks.
TEST_F(SceneBuild, LineArtIsInRegisterWithTheBlocks) {
    struct Case {
        const char* name;
        float w, h;
    };
    for (const Case c :
         {Case{"tall", 800, 1200}, Case{"square", 800, 800}, Case{"wide", 1200, 800}}) {
        SCOPED_TRACE(c.name);
        Build(GridPicture({kRed}, 8, c.w, c.h), nullptr, false);
        const engine::Vector3 lowerLeft = WorldOf({0, 0});  // block 0's corner
        // This is the picture's corner, not a block's: the single block covers just 0.9 of a unit,
        // while the quads must span the whole picture.
        const engine::Vector3 upperRight = WorldOf({c.w / 100, c.h / 100});
        for (const char* quad : {"quadLineBack", "quadBack"}) {
            SCOPED_TRACE(quad);
            const engine::Node* node = paint->neonRoot->FindDeep(quad);
            ASSERT_NE(node, nullptr);
            // The quad's own corners lie at -0.5 and 0.5, so transforming them gives its world
            // rectangle, whatever mix of scale and position produced it.
            const engine::Vector3 a = node->TransformPoint({-0.5f, -0.5f, 0});
            const engine::Vector3 b = node->TransformPoint({0.5f, 0.5f, 0});
            EXPECT_NEAR(a.x, lowerLeft.x, 1e-4);
            EXPECT_NEAR(a.y, lowerLeft.y, 1e-4);
            EXPECT_NEAR(b.x, upperRight.x, 1e-4);
            EXPECT_NEAR(b.y, upperRight.y, 1e-4);
        }
        EXPECT_NEAR(paint->rectLeftTop.x, lowerLeft.x, 1e-4);
        EXPECT_NEAR(paint->rectLeftTop.y, upperRight.y, 1e-4);
        EXPECT_NEAR(paint->rectRightBottom.x, upperRight.x, 1e-4);
        EXPECT_NEAR(paint->rectRightBottom.y, lowerLeft.y, 1e-4);
        paint->Clear();
        host.RunFrames(1);
    }
}

TEST_F(SceneBuild, PaintedRecordIsReappliedWithoutPieceOrLabel) {
    // The record names block 1 as painted. It is the one blue block, so group 1 and the layer each
    // count one drawn block.
    auto entry = Entry(3, {1}, 33.0f);
    Build(GridPicture({kRed, kBlue, kRed}), entry.get());
    const paintData* painted = paint->FindBlock(1);
    EXPECT_TRUE(painted->beShow);
    EXPECT_FALSE(painted->mcollider);
    // A painted block has no label, and -1 stands for no label level.
    EXPECT_EQ(painted->txtWhich, -1);
    EXPECT_EQ(paint->paintGroup[1]->drawnum, 1);
    EXPECT_EQ(paint->layerScenes().front().drawNum, 1);
    const auto& uv1 = paint->layerScenes().front().meshShow->uvs(1);
    for (int v = 0; v < 4; ++v) {
        // The second channel has four floats per vertex, and the fourth is the painted flag. Block
        // 1 owns vertices 4 to 7, so its first flag is at 4 * 4 + 3 = 19.
        EXPECT_EQ(uv1[static_cast<std::size_t>(4 + v) * 4 + 3], 1.0f);  // block 1
        EXPECT_EQ(uv1[static_cast<std::size_t>(v) * 4 + 3], 0.0f);      // block 0
    }
    EXPECT_TRUE(paint->FindBlock(0)->mcollider);
    EXPECT_TRUE(paint->FindBlock(2)->mcollider);
    // With progress there is no white back quad.
    EXPECT_EQ(paint->neonRoot->FindDeep("quadBack"), nullptr);
    EXPECT_NE(paint->neonRoot->FindDeep("quadLineBack"), nullptr);
}

TEST_F(SceneBuild, LabelOfTwelveUsesTheSideBearings) {
    // Offsets are the digits' centres relative to the label's centre. The two are 0.1075 apart
    // although a digit quad is 0.2 wide, so neighbouring quads overlap.
    const std::vector<float> o = PaintRoot::LabelDigitOffsets("12", 0.2f);
    ASSERT_EQ(o.size(), 2u);
    EXPECT_FLOAT_EQ(o[0], -0.1f);
    EXPECT_NEAR(o[1], 0.0075f, 1e-6);

    // Twelve colours: the last block's label is "12", two quads in level 0 (box 0.5 high).
    std::vector<PictureColor> colors;
    for (int i = 0; i < 12; ++i) {
        // Each red value differs, so every block opens its own group and block i gets the label i
        // + 1.
        colors.push_back({static_cast<float>(i) / 12.0f, 0.5f, 0.5f, 1});
    }
    Build(GridPicture(colors), nullptr, false);
    const paintData* twelve = paint->FindBlock(11);
    EXPECT_EQ(twelve->txtWhich, 0);
    EXPECT_EQ(twelve->indiceCountTxt, 12);
    // Labels share one index list per level. The nine one-digit labels take 6 indices each and the
    // labels 10 and 11 take 12 each, so label 12 starts at 54 + 24 = 78.
    EXPECT_EQ(twelve->indiceBeginTxt, 9 * 6 + 2 * 12);
    const auto& mesh = *paint->layerScenes().front().meshTxt[0];
    // The same count in vertices, four per digit: 36 + 16 = 52. The second digit's quad starts
    // four vertices later.
    const std::size_t first = 9 * 4 + 2 * 8;  // labels 1 to 9, then 10 and 11
    const engine::Vector3 centre = twelve->txtPostion;
    // Quad corners at -0.5 d around each digit's centre.
    EXPECT_NEAR(mesh.vertices()[first].x, centre.x - 0.1f - 0.1f, 1e-5);
    EXPECT_NEAR(mesh.vertices()[first + 4].x, centre.x + 0.0075f - 0.1f, 1e-5);
    // Texture coordinates select digits 1 and 2 of the strip, v from 1 to 2.
    EXPECT_NEAR(mesh.uvs(0)[first * 2], 0.1f, 1e-6);
    EXPECT_NEAR(mesh.uvs(0)[(first + 4) * 2], 0.2f, 1e-6);
    EXPECT_NEAR(mesh.uvs(0)[first * 2 + 1], 1.0f, 1e-6);
}

TEST_F(SceneBuild, LabelLevelsByBoxHeightAndByZoom) {
    struct Level {
        float h;
        int level;
    };
    // Level 0 takes boxes from 0.3 high upwards, and smaller boxes get higher levels up to 7. A
    // height of zero still gets level 7, but a negative one gets -1, which is no level at all.
    for (const Level c : {Level{0.5f, 0}, Level{0.3f, 0}, Level{0.29f, 1}, Level{0.05f, 3},
                          Level{0.001f, 7}, Level{0.0f, 7}, Level{-0.1f, -1}}) {
        EXPECT_EQ(PaintRoot::GetTxtLevel(c.h), c.level) << c.h;
    }
    struct Zoom {
        float sz;
        int limit;
    };
    // The result is the highest level to show at that zoom, so smaller labels appear as the
    // picture grows. A zoom of 101 falls back to 0.
    for (const Zoom c :
         {Zoom{1, 0}, Zoom{1.01f, 1}, Zoom{2.5f, 2}, Zoom{10, 6}, Zoom{15, 7}, Zoom{101, 0}}) {
        EXPECT_EQ(PaintRoot::GetTxtSizeLevel(c.sz), c.limit) << c.sz;
    }
    Build(GridPicture({kRed}), nullptr, false);
    const auto& objTxt = paint->layerScenes().front().objTxt;
    paint->CheckSizeText(1.0f);
    EXPECT_TRUE(objTxt[0]->activeSelf());
    EXPECT_FALSE(objTxt[1]->activeSelf());
    // Zoom 2.5 has limit 2, so level 2 is switched on while level 3 stays hidden.
    paint->CheckSizeText(2.5f);
    EXPECT_TRUE(objTxt[2]->activeSelf());
    EXPECT_FALSE(objTxt[3]->activeSelf());
}

TEST_F(SceneBuild, ShowOnlyBuildsNoLabels) {
    // The flag has to be set before Build, since the labels are made there.
    paint->justShow = true;
    Build(GridPicture({kRed, kBlue}), nullptr, false);
    EXPECT_TRUE(paint->layerScenes().front().objTxt.empty());
    paint->CheckSizeText(5.0f);  // nothing to switch
}

TEST_F(SceneBuild, NegativeLabelHeightStopsTheBuild) {
    // The fifth argument is the label box height. A negative height must end in an exception,
    // because it has no label level to go into.
    EXPECT_THROW(Build(GridPicture({kRed}, 8, 800, 800, -0.5f), nullptr, false),
                 std::invalid_argument);
}

TEST_F(SceneBuild, InconsistentBlockRecordsAreRefused) {
    using Corrupt = void (*)(SvgHeadInfo&);
    // The picture has two blocks, so 8 vertices and 12 indices. Entry 7 belongs to block 1, and 8
    // is the first value past the valid range 0 to 7.
    const Corrupt cases[] = {
        [](SvgHeadInfo& l) { l.blockVertices[1] = 400; },  // past the vertex list
        [](SvgHeadInfo& l) { l.indicesInt[7] = 8; },       // an index past the vertices
        [](SvgHeadInfo& l) { l.indicesInt[2] = -1; },
        [](SvgHeadInfo& l) { l.blockColor.pop_back(); },  // fewer records than blocks
    };
    for (const Corrupt corrupt : cases) {
        // A new picture is made for each case, so one corruption does not carry over into the
        // next.
        auto head = GridPicture({kRed, kBlue});
        corrupt(head->headsDict["blocks"]);
        EXPECT_THROW(Build(head, nullptr, false), std::invalid_argument);
        // Clear has to cope with a build that was broken off by the exception, and the next case
        // starts from its result.
        paint->Clear();
        host.RunFrames(1);
    }
}

TEST_F(SceneBuild, PiecesComeInBatchesOfAHundredThenHundredAndOne) {
    Build(GridPicture(std::vector<PictureColor>(250, kRed), 25), nullptr, false);
    paint->BeginLoadPiece();
    auto built = [&] {
        return std::count_if(paint->paintDictByNo.begin(), paint->paintDictByNo.end(),
                             [](const paintData& b) { return static_cast<bool>(b.mcollider); });
    };
    std::vector<long> counts;
    for (int f = 0; f < 5; ++f) {
        host.RunFrames(1);
        counts.push_back(built());
    }
    // The first frame builds nothing, the second 100 pieces, the third 101, and the fourth the
    // remaining 49. The last frame shows that the routine has stopped.
    EXPECT_EQ(counts, (std::vector<long>{0, 100, 201, 250, 250}));
    EXPECT_TRUE(paint->loadPiece.empty());
    EXPECT_EQ(paint->FindBlock(0)->mcollider->name(), "1");
    EXPECT_EQ(paint->FindBlock(0)->mcollider->layer(), PaintMaterials::kLayerNeonOther);
}

TEST_F(SceneBuild, SelectedColourIsBuiltNextAndHighlighted) {
    // Blocks 0 to 149 are red and 150 to 199 blue, so red needs more than one batch and is still
    // being built when blue is selected.
    std::vector<PictureColor> colors(150, kRed);
    colors.insert(colors.end(), 50, kBlue);
    Build(GridPicture(colors, 20), nullptr, false);
    paint->BeginLoadPiece();
    host.RunFrames(2);  // first 100 red pieces
    paint->showGroup(1);
    // Selecting a colour moves it to the front of the waiting keys; it does not interrupt the
    // colour in progress.
    EXPECT_EQ(paint->loadPiece.front(), "0000FFFF");
    host.RunFrames(1);  // the red routine goes on with its current colour: 101 more
    host.RunFrames(3);
    // These are the first and last blue blocks. Their pieces did not exist when blue was selected,
    // so the highlight has to be given as they are built.
    for (int no : {150, 199}) {
        EXPECT_EQ(paint->FindBlock(no)->mcollider->layer(), PaintMaterials::kLayerNeonBlock);
        EXPECT_TRUE(paint->FindBlock(no)->showing);
    }
    EXPECT_EQ(paint->FindBlock(0)->mcollider->layer(), PaintMaterials::kLayerNeonOther);

    // Selecting red again highlights every red piece; blue ones go back.
    paint->showGroup(0);
    EXPECT_EQ(paint->FindBlock(149)->mcollider->layer(), PaintMaterials::kLayerNeonBlock);
    EXPECT_EQ(paint->FindBlock(150)->mcollider->layer(), PaintMaterials::kLayerNeonOther);
    EXPECT_FALSE(paint->FindBlock(150)->showing);
}

TEST_F(SceneBuild, SelectingTheColourBeingBuiltHighlightsOnlyWhatExists) {
    Build(GridPicture(std::vector<PictureColor>(150, kRed), 15), nullptr, false);
    paint->BeginLoadPiece();
    // Two frames build blocks 0 to 99. The selection then moves those to the highlight layer,
    // while block 120, built a frame later by the routine already running, keeps the ordinary
    // layer.
    host.RunFrames(2);
    paint->showGroup(0);
    host.RunFrames(3);
    EXPECT_EQ(paint->FindBlock(99)->mcollider->layer(), PaintMaterials::kLayerNeonBlock);
    EXPECT_EQ(paint->FindBlock(120)->mcollider->layer(), PaintMaterials::kLayerNeonOther);
}

TEST_F(SceneBuild, WrongPieceMaterialCountEndsTheRoutine) {
    // The capture has to exist before the build, or the message would be missed.
    LogCapture log;
    // With one material too few the routine must give up with a log message and leave the blocks
    // without pieces. The text searched for below says that a shadow material is missing.
    paint->matNeonPaint.pop_back();
    Build(GridPicture({kRed, kBlue}));
    EXPECT_FALSE(paint->FindBlock(0)->mcollider);
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [](const LogLine& l) {
        return l.text.find("阴影材质丢失") != std::string::npos;
    }));
}

TEST_F(SceneBuild, CameraMaskAndClear) {
    camera->cullingMask = 1u;  // something else the camera draws stays
    Build(GridPicture({kRed, kBlue}));
    EXPECT_EQ(camera->cullingMask,
              1u | 1u << PaintMaterials::kLayerNeon | 1u << PaintMaterials::kLayerNeonBlock);
    paint->Clear();
    // Clear takes back the kLayerNeon bit but leaves kLayerNeonBlock set, and bit 0 is untouched
    // throughout.
    EXPECT_EQ(camera->cullingMask, 1u | 1u << PaintMaterials::kLayerNeonBlock);
    EXPECT_FALSE(paint->isShowPaint);
    EXPECT_TRUE(paint->paintDictByNo.empty());
    EXPECT_TRUE(paint->dictGroupInfo.empty());
    EXPECT_EQ(paint->neonNow, -1);
    // The paintRoot node is looked for only after a frame has run, not straight after Clear.
    host.RunFrames(1);
    EXPECT_EQ(paint->node()->FindDeep("paintRoot"), nullptr);
    // The snapshot camera survives for the next picture.
    EXPECT_NE(paint->saveImage(), nullptr);
}

TEST_F(SceneBuild, MeshResetLeavesTheStoredChannel) {
    auto entry = Entry(2, {0, 1}, 100);
    Build(GridPicture({kRed, kBlue}), entry.get());
    // The reset changes the flags in the mesh that is drawn, while the layer's own copy in uv1
    // keeps the painted state. Index 3 is the painted flag of vertex 0.
    paint->svgMeshReset();
    const auto& layer = paint->layerScenes().front();
    EXPECT_EQ(layer.meshShow->uvs(1)[3], 0.0f);
    EXPECT_EQ(layer.uv1[3], 1.0f);
}

// What a layer's meshes hold, copied out for comparing builds.
struct LayerMeshes {
    struct Data {
        std::vector<engine::Vector3> positions;
        std::vector<engine::Color> colors;
        std::vector<float> uv0, uv1;
        std::vector<std::uint32_t> indices;
        // Floats are compared exactly. That is fair here because both builds do the same
        // arithmetic on the same input, so any difference comes from left-over data.
        bool operator==(const Data&) const = default;
    };
    Data layer;
    std::vector<Data> labels;
    std::vector<float> flags;
    std::vector<std::vector<std::uint32_t>> labelIndices;
    bool operator==(const LayerMeshes&) const = default;

    static Data Of(const engine::Mesh& mesh) {
        // The mesh returns views of its buffers, so the values are copied into vectors of their
        // own; a view would not keep the first build's data through the later ones.
        auto copy = [](auto span) { return std::vector(span.begin(), span.end()); };
        return {copy(mesh.vertices()), copy(mesh.colors()), copy(mesh.uvs(0)), copy(mesh.uvs(1)),
                copy(mesh.triangles())};
    }
    static LayerMeshes Of(const SvgHeadInfoScene& scene) {
        // The label list starts empty and is filled by the loop, one entry per label mesh. The
        // flags and label indices come from the scene's own arrays, so stale data there is caught
        // too.
        LayerMeshes out{Of(*scene.meshShow), {}, scene.uv1, scene.txtIndices};
        for (const auto& mesh : scene.meshTxt) {
            out.labels.push_back(Of(*mesh));
        }
        return out;
    }
};

// The scene keeps its buffers across Clear: a picture built in the buffers of a larger one that
// was half painted comes out exactly as when built first.
TEST_F(SceneBuild, RebuildAfterClearMatchesAFreshBuild) {
    std::vector<PictureColor> small = {kGreen, kRed, kGreen, kBlue, kBlue};
    // Block 3 is painted in both small builds. The entry is handed over as a raw pointer, so it
    // has to outlive them.
    auto entry = Entry(5, {3});
    Build(GridPicture(small, 3, 400, 400, 0.2f), entry.get(), false);
    // This fixture has built nothing before, so these meshes serve as the reference.
    const LayerMeshes fresh = LayerMeshes::Of(paint->layerScenes().front());
    paint->Clear();
    host.RunFrames(1);

    // Twelve colours (two-digit labels), larger label boxes, more vertices; half of it painted.
    std::vector<PictureColor> large;
    for (int i = 0; i < 60; ++i) {
        large.push_back({static_cast<float>(i % 12) / 12.0f, 0.25f, 0.75f, 1});
    }
    Build(GridPicture(large, 10), nullptr);
    paint->showGroup(0);
    for (int i = 0; i < 30; ++i) {
        paint->PaintAuto();
    }
    // The reset makes the drawn flags differ from the stored ones before Clear, one more state
    // that must not reach the next build.
    paint->svgMeshReset();
    host.RunFrames(1);
    paint->Clear();
    host.RunFrames(1);

    Build(GridPicture(small, 3, 400, 400, 0.2f), entry.get(), false);
    EXPECT_TRUE(LayerMeshes::Of(paint->layerScenes().front()) == fresh);
}

}  // namespace
}  // namespace scenetest
