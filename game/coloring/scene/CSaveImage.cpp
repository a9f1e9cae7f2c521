#include "game/coloring/scene/CSaveImage.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "game/coloring/scene/PaintMaterials.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PendingSaves.h"

namespace {
struct CodecSlot {
    const platform::ImageCodec* codec = nullptr;
};

// Devices with this much memory (MB) or less get the small images and no anti-aliasing.
constexpr int kSmallDeviceMemoryMb = 1024;
constexpr int kAntiAliasSamples = 4;
constexpr int kBigSizeSmallDevice = 512;
constexpr int kBigSizeNormal = 2048;
constexpr int kDepthBits = 24;
// Half the side of the picture's square in world units.
constexpr float kPictureHalfSide = PaintRoot::kPictureWorldSize / 2;
static_assert(kPictureHalfSide == 3.78f);
constexpr float kNearClip = 0.3f;
constexpr float kFarClip = 100.0f;
// Renders before the main camera.
constexpr float kCameraDepth = -10.0f;
}  // namespace

void CSaveImage::SetCodec(const platform::ImageCodec* codec) {
    engine::World::Current().Service<CodecSlot>().codec = codec;
}

float CSaveImage::CameraZ(engine::Vector2 whsize, engine::Vector2 svgsize) {
    float f = whsize.x > whsize.y ? whsize.y / whsize.x : whsize.y;
    if (svgsize.x > svgsize.y) {
        f /= whsize.x > whsize.y ? 1.0f : whsize.x;
    }
    return cameraDis * f;
}

std::pair<int, int> CSaveImage::TargetSize(engine::Vector2 whsize) {
    return {static_cast<int>(whsize.x * static_cast<float>(normalSize)),
            static_cast<int>(whsize.y * static_cast<float>(normalSize))};
}

void CSaveImage::InitImage(engine::Node* p, engine::Vector2 whsize, engine::Vector2 svgsize) {
    if (!p || !node()) {
        return;
    }
    if (!homeParent) {
        homeParent = node()->parent();
    }
    node()->SetParent(p, false);
    node()->SetLocalPosition({0, 0, CameraZ(whsize, svgsize)});
    node()->SetLocalScale({1, 1, 1});
    node()->SetLocalRotation(engine::Quaternion::Identity());

    const auto [w, h] = TargetSize(whsize);
    const bool smallDevice = deviceMemoryMb <= kSmallDeviceMemoryMb;
    const int samples = (qualityLevel == 0 || smallDevice) ? 1 : kAntiAliasSamples;
    bigSize = smallDevice ? kBigSizeSmallDevice : kBigSizeNormal;
    targetRenderTextureSmall = std::make_shared<engine::RenderTexture>(
        std::max(1, w), std::max(1, h), kDepthBits, samples);

    if (!svgCamera) {
        svgCamera = node()->GetComponent<engine::Camera>();
        if (!svgCamera) {
            svgCamera = node()->AddComponent<engine::Camera>();
        }
    }
    // The picture's height fills the view at the camera's distance: tan(fov / 2) = 3.78 / 11.264.
    svgCamera->fieldOfView =
        2.0f * std::atan(kPictureHalfSide / -cameraDis) * engine::math::kRad2Deg;
    svgCamera->nearClipPlane = kNearClip;
    svgCamera->farClipPlane = kFarClip;
    svgCamera->depth = kCameraDepth;
    svgCamera->backgroundColor = engine::Color{1, 1, 1, 1};
    svgCamera->cullingMask = 1u << PaintMaterials::kLayerNeon;
    svgCamera->SetTargetTexture(targetRenderTextureSmall);
    svgCamera->SetEnabled(true);
}

bool CSaveImage::saveProgImage(const std::string& filename) {
    if (!targetRenderTextureSmall) {
        return false;
    }
    try {
        // The target holds the last rendered frame; the blocks painted in this frame (the last
        // ones of a finished picture) are drawn into it first.
        if (svgCamera && svgCamera->enabled()) {
            engine::RenderSystem::Current().RenderCameraNow(*svgCamera);
        }
        std::unique_ptr<engine::Texture> pixels =
            targetRenderTextureSmall->ReadPixels(engine::RenderSystem::Current().gpu());
        txtureSmall = std::shared_ptr<engine::Texture>(std::move(pixels));
        const platform::ImageCodec* codec = engine::World::Current().Service<CodecSlot>().codec;
        if (!codec || !txtureSmall) {
            return false;
        }
        const std::vector<std::uint8_t> png = codec->EncodePng(txtureSmall->image());
        // Progress like the records: on a full disk it waits and is written again.
        return PendingSaves::Current().Write(filename, std::string(png.begin(), png.end()));
    } catch (const std::exception&) {
        // A snapshot that cannot be written is simply not kept.
        return false;
    }
}

void CSaveImage::QuitSaveImage() {
    if (svgCamera) {
        svgCamera->SetTargetTexture(nullptr);
    }
    if (targetRenderTextureSmall) {
        targetRenderTextureSmall->Release();
        targetRenderTextureSmall.reset();
    }
}

void CSaveImage::QuitImage() {
    if (svgCamera) {
        svgCamera->SetEnabled(false);
    }
    if (node()) {
        node()->SetParent(homeParent, false);
    }
}

void CSaveImage::ClearTexture() {
    txtureSmall.reset();
}
