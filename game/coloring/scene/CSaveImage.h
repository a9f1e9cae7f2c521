#pragma once
// The snapshot camera: a child of the picture root (so zoom and pan never change its view)
// rendering the picture into an off-screen image whose shorter side is 470 pixels; the image is
// read back and written as PNG when a changed picture is left.

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "platform/api/Image.h"

class CSaveImage : public engine::Component {
public:
    static constexpr int normalSize = 470;
    static constexpr float cameraDis = -11.264f;

    // Local z of the camera under the root for a picture of these aspect factors and size.
    static float CameraZ(engine::Vector2 whsize, engine::Vector2 svgsize);
    // Render target size (width, height) for these aspect factors.
    static std::pair<int, int> TargetSize(engine::Vector2 whsize);
    // PNG encoding for snapshots (the platform's codec; stays the caller's).
    static void SetCodec(const platform::ImageCodec* codec);

    void InitImage(engine::Node* p, engine::Vector2 whsize, engine::Vector2 svgsize);
    // Reads the target back, keeps it as txtureSmall and writes it as PNG; false on failure (a
    // PNG the disk refused waits in PendingSaves).
    bool saveProgImage(const std::string& filename);
    void QuitSaveImage();  // releases the render target
    void QuitImage();      // detaches from the picture root, camera off
    void ClearTexture();   // drops the read-back image

    engine::Camera* svgCamera = nullptr;
    std::shared_ptr<engine::RenderTexture> targetRenderTextureSmall;
    std::shared_ptr<engine::Texture> txtureSmall;
    int bigSize = 2048;
    // Engine quality level 0 and small devices render without anti-aliasing.
    int qualityLevel = 1;
    int deviceMemoryMb = 4096;
    engine::Node* homeParent = nullptr;  // where the camera waits between pictures
};
