#pragma once
// The one component that shows and paints a picture: builds the scene from a read picture
// (layer meshes, number labels, colour groups, one record and one piece per block), paints
// blocks share by share, answers long presses and hints, and moves the picture root for the
// view (zoom about a point, pan within limits, smooth follow, centring).
// The picture scene (this folder) may use coloring, catalogue, persistence, the framework,
// engine/core, render, text (the labels' font) and input, and platform/api.

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/coloring/SvgHead.h"
#include "game/coloring/scene/GroupInfo.h"
#include "game/coloring/scene/LayerBuffers.h"
#include "game/coloring/scene/PieceIndex.h"
#include "game/coloring/scene/paintData.h"
#include "game/framework/core/Singleton.h"
#include "game/framework/events/IRelease.h"
#include "game/framework/pools/EffectTemplate.h"

struct MainItemData;
class CSaveImage;

class PaintRoot : public Singleton<PaintRoot> {
public:
    PaintRoot();
    ~PaintRoot() override;

    // ---- scene constants
    // Side of the picture's square in world units at zoom 1 (the back quads and layers fit it).
    static constexpr float kPictureWorldSize = 7.56f;
    // Zoom limits of the picture root; a hint zooms in all the way.
    static constexpr float kMinZoom = 1.0f;
    static constexpr float kMaxZoom = 15.0f;
    static constexpr float kHintZoom = kMaxZoom;
    // hint() type that moves the view onto the next block to paint.
    static constexpr int kHintGoTo = 1;
    // z of the pieces under their layer mesh object: over the layer, under the labels.
    static constexpr float kPieceZ = -0.002f;
    // A picture's blocks are painted in at most this many tap portions (taps past it repeat
    // the last one).
    static constexpr int kCoatPortions = 10;
    // Width of one digit in the label strip (ten digits side by side).
    static constexpr float kDigitUvWidth = 0.1f;

    // ---- static tables
    static constexpr std::array<float, 8> txtLevelList = {0.3f,   0.2f,  0.1f,   0.05f,
                                                          0.025f, 0.01f, 0.005f, 0.0f};
    static constexpr std::array<float, 8> txtShowSizeForLevel = {1, 2, 3, 4, 5, 8, 10, 100};
    static constexpr std::array<engine::Vector3, 4> quadVertices = {
        engine::Vector3{-0.5f, -0.5f, 0}, engine::Vector3{0.5f, -0.5f, 0},
        engine::Vector3{-0.5f, 0.5f, 0}, engine::Vector3{0.5f, 0.5f, 0}};
    static constexpr std::array<engine::Vector2, 4> quadUVs = {
        engine::Vector2{0, 0}, engine::Vector2{kDigitUvWidth, 0}, engine::Vector2{0, 1},
        engine::Vector2{kDigitUvWidth, 1}};
    static constexpr std::array<int, 6> quadTrangles = {0, 3, 1, 3, 0, 2};
    // Per digit (left, right) side bearings as fractions of the digit size.
    static constexpr std::array<engine::Vector2, 10> txtNumOffset = {
        engine::Vector2{0.1875f, 0.1875f}, engine::Vector2{0.35f, 0.275f},
        engine::Vector2{0.1875f, 0.1875f}, engine::Vector2{0.1875f, 0.1875f},
        engine::Vector2{0.1375f, 0.1375f}, engine::Vector2{0.1875f, 0.1875f},
        engine::Vector2{0.1875f, 0.1875f}, engine::Vector2{0.1875f, 0.1875f},
        engine::Vector2{0.1375f, 0.1375f}, engine::Vector2{0.1375f, 0.1375f}};

    // First level whose box height limit is <= h; -1 for a negative height.
    static int GetTxtLevel(float h);
    // First level whose zoom limit is >= sz; 0 beyond the last.
    static int GetTxtSizeLevel(float sz);
    // Digit x offsets of a label of `text` with digit size d, centred on 0.
    static std::vector<float> LabelDigitOffsets(const std::string& text, float d);
    static engine::Vector3 SuperSmoothLerp(engine::Vector3 x0, engine::Vector3 y0,
                                           engine::Vector3 yt, float t, float k);

    // ---- scene build
    void CallbackLoadXML(std::shared_ptr<SvgHead> head);
    void BeginLoadPiece();
    void showGroup(int no);
    void CheckSizeText(float sz);
    void OnSetMyCameraMask(bool isNeon);
    void svgMeshReset();
    void Clear();
    std::shared_ptr<engine::Material> GetBlockMat(bool isPic, int num) const;

    // ---- painting
    void StartNewGame(MainItemData* itemData);
    void CalculateNumberOfCoats(int totalNum);
    void PaintAuto();
    bool drawNeon(const std::string& tname);
    void longclickCheck(engine::Vector3 screenPoint);
    bool hint(int ntype);
    void gotoHintPos();

    // ---- view
    void scaleTarget(float scale, engine::Vector3 scaleFoucus);
    bool moveTarget(engine::Vector3 move, bool& mvx, bool& mvy);
    void UpdatePanMove();
    void ScaleIngCenter();
    void scaleIng();
    engine::Vector3 GetRangePos(engine::Vector3 at, float sizebig) const;

    // ---- snapshot
    void SaveCamera();
    void SaveImagePic(const std::string& srea);

    // Blocks: by number (nullptr when none) and the layer scenes.
    paintData* FindBlock(int no);
    const std::vector<SvgHeadInfoScene>& layerScenes() const { return m_layers; }
    const PieceIndex& pieceIndex() const { return m_pieceIndex; }
    CSaveImage* saveImage() const { return m_saveImage.Get(); }
    // Seeds the draw of the coat portions' extras.
    void SeedRandom(unsigned seed) { m_random.seed(seed); }
    // Sends the label index lists changed by painting (done at the end of every frame).
    void FlushLabels();
    // Re-colours the shown picture's labels: tinted by their target colours, or plain. The
    // settings switch's event calls it; new pictures read the switch when they are built.
    void TintLabels(bool on);
    // Shows or hides the colour-blind aid's patterns over the unpainted blocks of the shown
    // picture (not in show mode); like TintLabels, the switch's event calls it.
    void ShowPatterns(bool on);
    // The camera the view maps screen points with (the game's main camera).
    void SetCamera(engine::Camera* camera) { myCamera = camera; }
    // Building a scene places that camera so that the picture fills the picture area
    // (PictureFit); off, the camera stays where its owner put it.
    bool fitCamera = true;

    // ---- state (names as the game uses them)
    MainItemData* CurItemData = nullptr;
    std::shared_ptr<engine::Texture> theTexture;
    engine::Vector3 sizeBase{kPictureWorldSize, kPictureWorldSize, 1.0f};
    engine::Vector2 scaleSize{1.0f, 1.0f};
    // The picture's rectangle at zoom 1 in world units: the blocks are fitted to the width, so
    // it is `sizeBase`.x wide and as tall as the picture's aspect makes it. The base image, the
    // white back and the view limits all cover exactly this rectangle.
    engine::Vector2 pictureSize{kPictureWorldSize, kPictureWorldSize};
    EffectTemplate quadBack;
    EffectTemplate quadLineBack;
    std::vector<std::shared_ptr<engine::Material>> matNeonBlockMat;
    std::vector<std::shared_ptr<engine::Material>> matNeonBlock;
    std::shared_ptr<engine::Material> matNeonTxt;
    std::vector<std::shared_ptr<engine::Material>> matNeonPaint;
    bool justShow = false;
    std::map<std::string, GroupInfo> dictGroupInfo;
    std::vector<GroupInfo*> paintGroup;
    std::map<std::string, std::vector<paintData*>> paintDict;
    std::vector<paintData> paintDictByNo;  // index = block number
    std::map<std::string, std::deque<paintData*>> loadPaintDict;
    std::deque<std::string> loadPiece;
    engine::Ref<engine::Node> neonRoot;
    int neonNow = -1;
    std::string neonNowGroup;
    bool isShowPaint = false;
    std::shared_ptr<SvgHead> svgHead;
    engine::Ref<engine::MeshRenderer> backLineRender;

    std::vector<int> allBlockCount;
    int drawPaintNo = -1;
    engine::Vector3 hitPos;
    bool needMustSavePic = false;
    bool hinted = false;
    float hinttime = 0.0f;
    float hintspeed = 3.0f;
    engine::Vector3 hintFromPos;
    engine::Vector3 hintPos;
    float sizeFrom = 1.0f;
    float sizeStep = 1.0f;

    engine::Camera* myCamera = nullptr;
    engine::Vector3 moveToTargetV3;
    engine::Vector3 oldWantTo;
    bool lerpMove = true;
    float lerpexp = 100.0f;
    engine::Vector3 rectLeftTop;
    engine::Vector3 rectRightBottom;
    engine::Vector3 v3LT;
    engine::Vector3 v3RB;
    static constexpr float moverangeadd = 1.1f;
    static constexpr float moverangemin = 1.0f;
    engine::Vector3 move0;
    bool scaleCenter = false;
    float scalebTime = 0.0f;
    engine::Vector3 scalebScale{1, 1, 1};
    engine::Vector3 scalebPos;
    float scalesizespd = 1.0f;

protected:
    void LateUpdate() override;

private:
    void InitMainSVG(engine::Node* root, SvgHead& head);
    // Builds one block layer: its objects, its block records, its meshes.
    void CreateOneObjects(SvgHeadInfo& hinfo, SvgHead& head, engine::Node* root);
    // Steps of CreateOneObjects, in the order it calls them.
    struct LabelBuffers;  // one layer's label meshes while they are filled
    struct KeyRun;        // the colour of a run of blocks, looked up once
    void CheckLayerRecords(const SvgHeadInfo& hinfo) const;
    engine::Node* CreateLayerObject(SvgHeadInfoScene& scene, const SvgHead& head,
                                    engine::Node* root);
    void InitPaintedFlags(SvgHeadInfoScene& scene) const;
    void AddBlockRecords(SvgHeadInfo& hinfo, SvgHead& head, SvgHeadInfoScene& scene);
    KeyRun LookUpKeyRun(const PictureColor& color);
    void ShowRecordedBlock(paintData& block, SvgHeadInfoScene& scene, GroupInfo& group);
    void QueuePiece(paintData& block, KeyRun& run);
    void BuildLayerMesh(SvgHeadInfoScene& scene, engine::Mesh::Buffers& buffers,
                        engine::Node* layerObj);
    void AddLabels(const SvgHeadInfo& info, std::size_t firstRecord, LabelBuffers& labels);
    void AddLabel(paintData& block, const SvgHeadInfo& info, int blockIndex, LabelBuffers& labels);
    void BuildLabelMeshes(
        SvgHeadInfoScene& scene, LabelBuffers& labels,
        std::array<std::vector<std::uint32_t>, SvgHeadInfoScene::kTxtLevels>& txtIndices,
        engine::Node* layerObj);
    // The aid's overlay of one layer, whose block records start at firstRecord; and its end.
    void BuildPatternMesh(SvgHeadInfoScene& scene, std::size_t firstRecord);
    static void DropPatternMesh(SvgHeadInfoScene& scene);
    // Moves the layers' buffers into m_spareBuffers for the next picture.
    void KeepLayerBuffers();
    engine::Routine LoadPieceRoutine();
    void BuildPiece(paintData& block, bool selected);
    paintData* LastUnpainted(const std::string& key);
    // One past the last unpainted block of a colour's list (0: all painted).
    std::size_t UnpaintedEnd(const std::vector<paintData*>& list);
    engine::Vector3 ScreenToWorld(engine::Vector3 screen, float depth) const;
    float Zoom() const;

    // Loading steps of StartNewGame.
    void LoadBaseImage();
    void OnBaseImage(std::shared_ptr<engine::Texture> texture);
    void OnPicture(std::shared_ptr<SvgHead> head);
    void BuildLoadedPicture();

    std::vector<SvgHeadInfoScene> m_layers;
    // Per layer place, the buffers of the last picture's layer there (see LayerBuffers).
    std::vector<LayerBuffers> m_spareBuffers;
    PieceIndex m_pieceIndex;
    engine::Ref<CSaveImage> m_saveImage;
    std::shared_ptr<SvgHead> m_pendingHead;
    engine::RoutineHandle m_pieceRoutine;
    // Per group: the colour list's entries from this index on are all painted.
    std::vector<std::size_t> m_scanEnd;
    std::vector<int> m_recordSorted;           // the painted record while building
    engine::Vector3 m_offsetHit{1e30f, 0, 0};  // the fill origin worked out last
    std::uint64_t m_offsetVersion = ~std::uint64_t{0};
    engine::Vector2 m_offset;
    std::int64_t m_soundFrame = -1;  // frame of the last fill sound
    std::mt19937 m_random{std::random_device{}()};
    float m_hintEndTime = 0.0f;
    std::shared_ptr<IRelease> m_tintRelease;     // the tinted labels switch's subscription
    std::shared_ptr<IRelease> m_patternRelease;  // the colour-blind aid switch's
};
