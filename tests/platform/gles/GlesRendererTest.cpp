/*
 * Draws one quad off screen and compares the pixels read back with exact colours. The fixture
 * creates a headless graphics context, a shader and a quad mesh for each test, and DrawQuad wraps
 * a single draw in a complete frame and pass. Tests vary the textures, tint, vertex colours or
 * target, draw, and then call ReadPixels. Without a GPU the fixture's tests are skipped, while the
 * null renderer is tested outside the fixture and still runs.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/egl/HeadlessGraphics.h"

namespace {

using namespace platform;

// The literal opens directly with the version directive because GLSL ES 3.00 wants it before
// anything else. The attribute locations have to match those the renderer binds for its vertex
// channels.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aUv0;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv0.xy;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
})";
// The xy part of _MainTex_ST scales the coordinates and zw shifts them, so {1, 1, 0, 0} leaves
// them as they are.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = vColor * _Color * texture(_MainTex, vUv * _MainTex_ST.xy + _MainTex_ST.zw); })";

// Used for both model and view-projection, so the quad's positions are already clip-space
// coordinates.
constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Rows run from the top with four bytes per pixel. In a 32-pixel-wide image, (4, 28) starts at
// byte (28 * 32 + 4) * 4 = 3600. The coordinates must lie inside the image, as nothing checks them
// here.
std::array<std::uint8_t, 4> PixelAt(const Image& image, int x, int yFromTop) {
    const std::size_t at =
        (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(image.width) +
         static_cast<std::size_t>(x)) *
        4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

class GlesRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so no test sees the
        // zero handles.
        if (!graphics.HasGpu()) {
            GTEST_SKIP() << "no EGL display for a GLES 3 context: " << graphics.Reason();
        }
        shader = r().CreateShader(kVertex, kFragment);
        // A quad over the whole clip space, with a colour per corner and texture coordinates.
        quad = r().CreateMesh();
        const float positions[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
        const float uvs[] = {0, 0, 1, 0, 0, 1, 1, 1};
        // Both triangles share the edge between vertices 1 and 2 and wind counter-clockwise, so
        // they face the same way.
        const std::uint32_t indices[] = {0, 1, 2, 2, 1, 3};
        r().UploadChannel(quad, VertexChannel::Position, 3, positions);
        r().UploadChannel(quad, VertexChannel::Uv0, 2, uvs);
        r().UploadIndices(quad, indices);
    }

    Renderer& r() { return graphics.GetRenderer(); }

    // Target 0 is the screen. The spans only point at the caller's bindings and vectors, which
    // must stay alive until this returns. Whatever is not passed is left to the renderer's
    // defaults.
    void DrawQuad(GpuHandle target, int width, int height,
                  std::span<const TextureBinding> textures = {},
                  std::span<const UniformVector> vectors = {}) {
        r().BeginFrame(width, height);
        PassDesc pass;
        pass.target = target;
        pass.viewport = {0, 0, width, height};
        pass.clearColor = true;
        pass.clearDepth = true;
        pass.viewProjection = kIdentity;
        r().BeginPass(pass);
        DrawItem item;
        item.mesh = quad;
        item.shader = shader;
        item.model = kIdentity;
        item.textures = textures;
        item.vectors = vectors;
        r().Draw(item);
        r().EndPass();
        r().EndFrame();
    }

    HeadlessGraphics graphics;
    GpuHandle shader = 0;
    GpuHandle quad = 0;
};

TEST_F(GlesRendererTest, TextureRowsKeepTheirOrderOnScreen) {
    // 2 x 2: red, green on the top row; blue, white below.
    const std::uint8_t pixels[] = {255, 0, 0,   255, 0,   255, 0,   255,
                                   0,   0, 255, 255, 255, 255, 255, 255};
    const GpuHandle texture = r().CreateTexture(2, 2, pixels);
    // Nearest filtering keeps each texel a flat 16 x 16 block on the 32-pixel screen, so the
    // sampled points show pure colours.
    r().SetSampling(texture, TextureFilter::Nearest, TextureWrap::Clamp);
    const TextureBinding binding{"_MainTex", texture, {1, 1, 0, 0}};
    DrawQuad(0, 32, 32, {&binding, 1});
    const Image shot = r().ReadPixels(0);
    ASSERT_EQ(shot.width, 32);
    // The top of the quad has v = 1, yet the first row of the array must appear there. This fails
    // if either the upload or the read-back flips the rows on its own.
    EXPECT_EQ(PixelAt(shot, 4, 4), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(shot, 28, 4), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(shot, 4, 28), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(shot, 28, 28), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
}

TEST_F(GlesRendererTest, MultisampledTargetResolvesForReadBack) {
    const GpuHandle target = r().CreateRenderTarget(40, 20, true, 4);
    // Neither a texture nor vertex colours are given, so the tint comes through unchanged only if
    // both default to white. Half intensity is 127.5 of 255, hence the tolerance of 1 around 128.
    const UniformVector tint{"_Color", {1, 0.5f, 0, 1}};
    DrawQuad(target, 40, 20, {}, {&tint, 1});
    const Image shot = r().ReadPixels(target);
    ASSERT_EQ(shot.width, 40);
    ASSERT_EQ(shot.height, 20);
    const auto pixel = PixelAt(shot, 20, 10);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_NE(r().RenderTargetTexture(target), 0u);
}

TEST_F(GlesRendererTest, PartialChannelUpdateChangesOnlyThoseVertices) {
    const float white[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    r().UploadChannel(quad, VertexChannel::Color, 4, white);
    DrawQuad(0, 16, 16);
    EXPECT_EQ(PixelAt(r().ReadPixels(0), 8, 8), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    // Earlier uploads have already raised the counter, so only the difference tells about the
    // update.
    const std::uint64_t before = r().Stats().channelUploads;
    const float black[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    r().UpdateChannel(quad, VertexChannel::Color, 4, 0, black);
    EXPECT_EQ(r().Stats().channelUploads, before + 1);
    DrawQuad(0, 16, 16);
    EXPECT_EQ(PixelAt(r().ReadPixels(0), 8, 8), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
    // The fourth argument is the first vertex to change. Four colours starting at vertex 3 would
    // reach vertex 6, but the quad ends at vertex 3.
    EXPECT_THROW(r().UpdateChannel(quad, VertexChannel::Color, 4, 3, black), RendererError);
}

TEST_F(GlesRendererTest, BadShaderAndMisuseAreErrors) {
    try {
        // The vertex shader is the valid one, so the message has to name the fragment stage.
        r().CreateShader(kVertex, "#version 300 es\nvoid main() { nonsense; }");
        FAIL() << "a broken fragment shader compiled";
    } catch (const RendererError& error) {
        EXPECT_NE(std::string(error.what()).find("fragment"), std::string::npos) << error.what();
    }
    EXPECT_THROW(r().CreateRenderTarget(8, 8, false, 2), RendererError);
    // No frame or pass is open here, so the draw has to be refused.
    EXPECT_THROW(r().Draw(DrawItem{}), RendererError);
}

TEST(HeadlessGraphics, NullRendererReadsBackBlankImagesOfTheRightSize) {
    HeadlessGraphics graphics(false);
    Renderer& renderer = graphics.GetRenderer();
    ASSERT_TRUE(renderer.IsNull());
    const GpuHandle target = renderer.CreateRenderTarget(7, 5, true, 4);
    // The null renderer takes its screen size from BeginFrame, while a render target keeps the
    // size it was created with.
    renderer.BeginFrame(12, 9);
    const Image targetImage = renderer.ReadPixels(target);
    EXPECT_EQ(targetImage.width, 7);
    EXPECT_EQ(targetImage.height, 5);
    EXPECT_EQ(targetImage.rgba, std::vector<std::uint8_t>(7 * 5 * 4, 0));
    const Image screen = renderer.ReadPixels(0);
    EXPECT_EQ(screen.width, 12);
    EXPECT_EQ(screen.height, 9);
}

}  // namespace
