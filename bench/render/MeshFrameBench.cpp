// One mesh of 400,000 vertices / 1,200,000 indices with vertex colours and a texture, drawn
// into a 1080 x 1920 target: through the engine (camera, mesh renderer, render system, GLES
// renderer) and through a bare GL program written here that draws the same buffers. Run with
// GLIBC_TUNABLES=glibc.malloc.mmap_threshold=268435456:glibc.malloc.trim_threshold=1073741824
// to keep llvmpipe from page-faulting on every frame.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Render.h"
#include "platform/egl/HeadlessGraphics.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kGridSide = 633;  // 633 x 633 = 400,689 vertices

// The three vertex arrays run in parallel: entry i of positions, colors and uvs belongs to vertex
// i, so they need equal lengths. The bare GL benchmark uploads them as raw float arrays, so their
// element types have to stay plain packed floats.
struct MeshData {
    std::vector<engine::Vector3> positions;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uvs;
    std::vector<std::uint32_t> indices;
};

// A grid over the view, cut into triangles until 1,200,000 indices.
const MeshData& Data() {
    // Built on the first call and shared by the benchmarks, which call Data() before their timed
    // loops so that the building is not measured.
    static const MeshData data = [] {
        MeshData d;
        for (int y = 0; y < kGridSide; ++y) {
            for (int x = 0; x < kGridSide; ++x) {
                const float u = static_cast<float>(x) / (kGridSide - 1);
                const float v = static_cast<float>(y) / (kGridSide - 1);
                // The grid is 10.8 x 19.2 units around the origin, the size of the view: an
                // orthographic half-height of 9.6 at 1080 / 1920 gives a half-width of 5.4.
                d.positions.push_back({(u - 0.5f) * 10.8f, (v - 0.5f) * 19.2f, 0});
                d.colors.push_back({u, v, 1.0f - u, 1.0f});
                d.uvs.push_back({u, v});
            }
        }
        // Cuts 400,689 vertices to 400,000. The 689 dropped are the whole last row (633) and the
        // last 56 of the row before it.
        d.positions.resize(400000);
        d.colors.resize(400000);
        d.uvs.resize(400000);
        // Both loops test the cap, so reaching it in the middle of a row ends the outer loop too.
        // At 6 indices a cell and 632 cells a row, the cap is met after 200,000 cells: 316 whole
        // rows and 288 cells of the next.
        for (std::uint32_t y = 0; y + 1 < kGridSide && d.indices.size() < 1200000; ++y) {
            for (std::uint32_t x = 0; x + 1 < kGridSide && d.indices.size() < 1200000; ++x) {
                const std::uint32_t i = y * kGridSide + x;
                // The cell's far corner, i + 634, is its highest index and has to lie among the
                // 400,000 vertices kept, so i may be at most 399,365.
                if (i + kGridSide + 1 >= 400000) {
                    continue;
                }
                d.indices.insert(d.indices.end(), {i, i + kGridSide, i + 1});
                if (d.indices.size() < 1200000) {
                    d.indices.insert(d.indices.end(), {i + 1, i + kGridSide, i + kGridSide + 1});
                }
            }
        }
        // Some grid rows run out before 1,200,000: draw the first triangles again.
        for (std::size_t i = 0; d.indices.size() < 1200000; i += 3) {
            d.indices.insert(d.indices.end(), {d.indices[i], d.indices[i + 1], d.indices[i + 2]});
        }
        return d;
    }();
    return data;
}

std::vector<std::uint8_t> Checker(int side) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side * side) * 4);
    for (int i = 0; i < side * side; ++i) {
        // Squares of 32 pixels, dark where column and row number add up to an even number. With
        // side 512, pixel 0 is in square (0, 0) and dark, pixel 32 in square (1, 0) and light.
        const bool dark = ((i % side) / 32 + (i / side) / 32) % 2 == 0;
        rgba[static_cast<std::size_t>(i) * 4 + 0] = dark ? 90 : 250;
        rgba[static_cast<std::size_t>(i) * 4 + 1] = dark ? 90 : 250;
        rgba[static_cast<std::size_t>(i) * 4 + 2] = dark ? 90 : 250;
        rgba[static_cast<std::size_t>(i) * 4 + 3] = 255;
    }
    return rgba;
}

void BM_MeshFrame_Engine(benchmark::State& state) {
    platform::HeadlessGraphics graphics;
    if (!graphics.HasGpu()) {
        state.SkipWithError(graphics.Reason().c_str());
        return;
    }
    // Declared after graphics and therefore destroyed before it, so the world's objects go while
    // the renderer still exists.
    engine::World world;
    engine::RenderSystem& render = engine::RenderSystem::Current();
    render.SetRenderer(&graphics.GetRenderer());
    render.SetScreenSize(kWidth, kHeight);
    auto target = std::make_shared<engine::RenderTexture>(kWidth, kHeight, 24, 1);
    {
        engine::Node* cameraNode = engine::Node::Create("camera");
        cameraNode->SetLocalPosition({0, 0, -10});
        auto* camera = cameraNode->AddComponent<engine::Camera>();
        camera->orthographic = true;
        // Half the view's height in world units; the bare GL version has the same value in its
        // Ortho call, and the two must change together to stay comparable.
        camera->orthographicSize = 9.6f;
        camera->SetTargetTexture(target);

        const MeshData& d = Data();
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetVertices(d.positions);
        mesh->SetColors(d.colors);
        mesh->SetUVs(0, d.uvs);
        mesh->SetTriangles(d.indices);
        platform::Image image{512, 512, Checker(512)};
        auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
        material->SetMainTexture(std::make_shared<engine::Texture>(std::move(image)));
        auto* renderer = engine::Node::Create("mesh")->AddComponent<engine::MeshRenderer>();
        renderer->mesh = mesh;
        renderer->SetSharedMaterial(material);
    }
    engine::FrameLoop& loop = engine::Engine::Current().loop();
    double now = 0.0;
    loop.RunFrameAt(now);  // uploads
    // Waits here so that work left from the first frame does not run into the first timed
    // iteration.
    graphics.GetRenderer().Finish();
    for (auto _ : state) {
        // The frame clock moves by a fixed 1/60 s, however long the drawing really took.
        now += 1.0 / 60.0;
        loop.RunFrameAt(now);
        graphics.GetRenderer().Finish();
    }
    // The render system was given a plain pointer to a renderer that graphics owns, so it is taken
    // back before world and graphics are destroyed.
    render.SetRenderer(nullptr);
}
// Real time decides the iteration count, because drawing can run on the GPU or on other threads,
// where the calling thread's CPU time does not show it.
BENCHMARK(BM_MeshFrame_Engine)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The #version line has to be the very first thing in the source, so the raw string must not begin
// with a line break. Locations 0 to 2 match the indices passed to the attribute lambda below.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv0;
uniform mat4 uMvp;
out vec4 vColor;
out vec2 vUv;
void main() { vColor = aColor; vUv = aUv0; gl_Position = uMvp * vec4(aPosition, 1.0); })";
// GLSL ES fragment shaders have no default precision for float, so without the precision line this
// would not compile.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); })";

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    // With null for the lengths, GL reads the source up to its terminating zero.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The reference: the same buffers, shader work and target, with nothing but GL calls.
void BM_MeshFrame_BareGl(benchmark::State& state) {
    platform::HeadlessGraphics graphics;  // for the context only
    if (!graphics.HasGpu()) {
        state.SkipWithError(graphics.Reason().c_str());
        return;
    }
    const MeshData& d = Data();
    GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);

    GLuint vao = 0;
    GLuint buffers[4] = {};
    glGenVertexArrays(1, &vao);
    // Bound before the buffers are set up, because the vertex array records the attribute pointers
    // and the index buffer binding that glDrawElements uses later.
    glBindVertexArray(vao);
    glGenBuffers(4, buffers);
    // The index serves as both buffer slot and shader location. glVertexAttribPointer takes
    // whichever buffer is bound to GL_ARRAY_BUFFER at that moment, so the bind must come first.
    // Stride 0 means tightly packed elements.
    auto attribute = [&](int index, GLint components, const void* data, std::size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, buffers[index]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
        glEnableVertexAttribArray(static_cast<GLuint>(index));
        glVertexAttribPointer(static_cast<GLuint>(index), components, GL_FLOAT, GL_FALSE, 0,
                              nullptr);
    };
    attribute(0, 3, d.positions.data(), d.positions.size() * sizeof(engine::Vector3));
    attribute(1, 4, d.colors.data(), d.colors.size() * sizeof(engine::Color));
    attribute(2, 2, d.uvs.data(), d.uvs.size() * sizeof(engine::Vector2));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[3]);
    // Four bytes per index, matching GL_UNSIGNED_INT in the draw call: 1,200,000 indices make
    // 4,800,000 bytes.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * 4),
                 d.indices.data(), GL_STATIC_DRAW);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::vector<std::uint8_t> checker = Checker(512);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 512, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 checker.data());
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps; without this
    // line the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    GLuint colour = 0;
    GLuint depth = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);

    // The engine's camera matrix for the same view: orthographic, 9.6 half-height.
    const engine::Matrix4x4 mvp =
        engine::Matrix4x4::Ortho(-5.4f, 5.4f, -9.6f, 9.6f, 0.3f, 1000.0f) *
        engine::Matrix4x4::Scale({1, 1, -1}) * engine::Matrix4x4::Translate({0, 0, 10});
    // glUniform calls act on the program in use, so this comes before them.
    glUseProgram(program);
    // GL_FALSE means m is read column by column. Through mvp the mesh plane z = 0 moves to 10 and
    // is flipped to -10, in front of a GL camera and between the 0.3 and 1000 planes.
    glUniformMatrix4fv(glGetUniformLocation(program, "uMvp"), 1, GL_FALSE, mvp.m);
    glUniform1i(glGetUniformLocation(program, "uTex"), 0);
    // Creating the colour target left it bound to this texture unit. Without binding the checker
    // again, the shader would sample the texture it is drawing into.
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    auto frame = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indices.size()), GL_UNSIGNED_INT,
                       nullptr);
        // Returns only once the drawing is complete, so an iteration measures the rendering and
        // not just the issuing of commands.
        glFinish();
    };
    // One untimed frame first, as in the engine benchmark, to keep first-draw costs out of the
    // loop.
    frame();
    for (auto _ : state) {
        frame();
    }
    // Deleted by hand while graphics, and with it the context, is still alive.
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &colour);
    glDeleteTextures(1, &texture);
    glDeleteBuffers(4, buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}
BENCHMARK(BM_MeshFrame_BareGl)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Changing the second texture channel of 1,000 blocks' vertices in one frame: the channel
// goes to the GPU once, however many blocks changed.
void BM_Uv1Update_1000Blocks(benchmark::State& state) {
    platform::HeadlessGraphics graphics;
    if (!graphics.HasGpu()) {
        state.SkipWithError(graphics.Reason().c_str());
        return;
    }
    auto gpu = std::make_shared<engine::GpuContext>();
    gpu->renderer = &graphics.GetRenderer();
    const MeshData& d = Data();
    engine::Mesh mesh;
    mesh.SetVertices(d.positions);
    mesh.SetColors(d.colors);
    mesh.SetUVs(1, 4, std::vector<float>(d.positions.size() * 4, 0.0f));
    mesh.SetTriangles(d.indices);
    // The first upload of the whole mesh, kept out of the timing and out of the uploads count.
    mesh.Sync(gpu);
    constexpr std::size_t kBlocks = 1000;
    // 400,000 / 1,000 = 400 vertices a block, with no remainder, so the blocks together cover the
    // whole mesh.
    const std::size_t blockVertices = d.positions.size() / kBlocks;
    std::uint64_t uploads = 0;
    float painted = 1.0f;
    for (auto _ : state) {
        ++gpu->frame;
        for (std::size_t block = 0; block < kBlocks; ++block) {
            // Offset and length are in vertices, while the span is indexed in floats, four per
            // vertex. The last block starts at vertex 399,600.
            std::span<float> uv = mesh.EditUVs(1, block * blockVertices, blockVertices);
            for (std::size_t v = 0; v < blockVertices; ++v) {
                // Changes just the fourth component of each vertex.
                uv[v * 4 + 3] = painted;
            }
        }
        // Sync's return value is summed as the number of uploads; the counter below is its mean
        // per iteration.
        uploads += static_cast<std::uint64_t>(mesh.Sync(gpu));
        graphics.GetRenderer().Finish();
        // Flips between 1 and 0, so each iteration writes values that differ from those already in
        // the channel, which starts at 0.
        painted = 1.0f - painted;
    }
    state.counters["uploads_per_frame"] =
        static_cast<double>(uploads) / static_cast<double>(state.iterations());
    // Cleared before mesh and gpu are destroyed, as the pointer refers to a renderer owned by
    // graphics.
    gpu->renderer = nullptr;
}
BENCHMARK(BM_Uv1Update_1000Blocks)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
