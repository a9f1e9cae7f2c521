/*
 * Assembles the test scene in code from generated meshes, one PNG and an optional line of text.
 * Build makes the camera first, then passes each mesh with its material through AddRenderer, and
 * returns pointers to the parts a caller may want to adjust or check. It works on the current
 * World and RenderSystem, so both must exist and the screen size must be set before the call,
 * because the camera takes its size from it.
 */
#include "apps/colorgame/TestScene.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Render.h"
#include "engine/text/Text.h"

#ifndef GAME_SOURCE_ROOT
#define GAME_SOURCE_ROOT "."
#endif

namespace testscene {

namespace {

// The square is centred on its own origin, so the node's position is its centre. Vertices run
// bottom left, bottom right, top left, top right, with v growing upwards; both triangles share the
// edge between vertices 1 and 2, so reordering the vertices means rewriting the indices and UVs
// too.
std::shared_ptr<engine::Mesh> Quad(float side, engine::Color color) {
    const float h = side * 0.5f;
    const engine::Vector3 positions[] = {{-h, -h, 0}, {h, -h, 0}, {-h, h, 0}, {h, h, 0}};
    const engine::Color colors[] = {color, color, color, color};
    const engine::Vector2 uvs[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const std::uint32_t indices[] = {0, 2, 1, 1, 2, 3};
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(positions);
    mesh->SetColors(colors);
    mesh->SetUVs(0, uvs);
    mesh->SetTriangles(indices);
    return mesh;
}

// A triangle fan with a colour per rim vertex, to show vertex colours blending.
std::shared_ptr<engine::Mesh> Fan(float radius, int segments) {
    std::vector<engine::Vector3> positions{{0, 0, 0}};
    std::vector<engine::Color> colors{engine::Color::White()};
    std::vector<std::uint32_t> indices;
    const engine::Color rim[] = {{0.96f, 0.26f, 0.21f},
                                 {1.0f, 0.76f, 0.03f},
                                 {0.30f, 0.69f, 0.31f},
                                 {0.13f, 0.59f, 0.95f},
                                 {0.61f, 0.15f, 0.69f}};
    // The loop runs to `segments` inclusive, so the last rim vertex repeats the first one's
    // position and closes the circle. With 40 segments that gives 41 rim vertices and 40
    // triangles, and as 40 % 5 is 0 both ends of the seam get the same colour.
    for (int i = 0; i <= segments; ++i) {
        const float angle =
            static_cast<float>(i) / static_cast<float>(segments) * 2.0f * engine::math::kPi;
        positions.push_back({radius * std::cos(angle), radius * std::sin(angle), 0});
        colors.push_back(rim[i % 5]);
        // The centre is vertex 0, so rim point i sits at index i + 1. The triangle (0, i, i + 1)
        // therefore joins the centre to rim points i - 1 and i, and needs a previous point to
        // exist.
        if (i > 0) {
            indices.insert(indices.end(),
                           {0, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1)});
        }
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(positions);
    mesh->SetColors(colors);
    mesh->SetTriangles(indices);
    return mesh;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A missing file raises the image error type, which is what Build promises its callers for
        // an unreadable PNG.
        throw platform::ImageError("cannot open " + path);
    }
    return {std::istreambuf_iterator<char>(in), {}};
}

engine::MeshRenderer* AddRenderer(const char* name, engine::Vector2 at,
                                  std::shared_ptr<engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> material) {
    engine::Node* node = engine::Node::Create(name);
    node->SetLocalPosition({at.x, at.y, 0});
    auto* renderer = node->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

}  // namespace

std::string TestPatternPath() {
    // Without a configured root the path starts with ".", so the file is looked up from the
    // working directory.
    return std::string(GAME_SOURCE_ROOT) + "/apps/colorgame/TestPattern.png";
}

Scene Build(const platform::ImageCodec& codec, platform::FontFace* font,
            platform::LineBreaker* breaker) {
    Scene scene;
    engine::RenderSystem& graphics = engine::RenderSystem::Current();

    engine::Node* cameraNode = engine::Node::Create("Main Camera");
    cameraNode->SetLocalPosition({0, 0, -10});
    scene.camera = cameraNode->AddComponent<engine::Camera>();
    scene.camera->orthographic = true;
    // Orthographic size is half the visible height in units: a screen 2560 pixels high gives 2560
    // / 100 * 0.5 = 12.8, which shows 25.6 units.
    scene.camera->orthographicSize =
        static_cast<float>(graphics.screenHeight()) / kPixelsPerUnit * 0.5f;
    scene.camera->backgroundColor = kBackground;

    auto opaque = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
    // The square covers x -6 to -1 and the fan beside it x 0.9 to 6.1, so the two never overlap.
    // They share one material, so a change to it shows on both.
    scene.mesh = AddRenderer("Coloured mesh", kMeshCentre, Quad(kMeshSide, kMeshColor), opaque);
    AddRenderer("Vertex colours", {3.5f, 7.0f}, Fan(2.6f, 40), opaque);

    auto texture = std::make_shared<engine::Texture>(codec.Decode(ReadBytes(TestPatternPath())));
    // Point filtering keeps neighbouring texels from blending, so a pixel inside a texel has the
    // PNG's own colour.
    texture->SetFilterMode(engine::FilterMode::Point);
    auto textured = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"));
    textured->SetMainTexture(texture);
    scene.quad = AddRenderer("Textured quad", kQuadCentre, Quad(kQuadSide, engine::Color::White()),
                             textured);

    // Text needs both the font and the line breaker; if either is null the text system is left
    // alone and scene.text stays null, which callers must check.
    if (font && breaker) {
        engine::TextSystem::Current().SetBackend(font, breaker);
        engine::Node* textNode = engine::Node::Create("Text");
        textNode->SetLocalPosition({kTextCentre.x, kTextCentre.y, 0});
        scene.text = textNode->AddComponent<engine::TextRenderer>();
        engine::TextSettings settings;
        settings.fontSize = kTextSize;
        settings.color = kTextColor;
        settings.width = kTextBoxWidth;
        settings.height = kTextBoxHeight;
        settings.alignment = engine::TextAnchor::MiddleCenter;
        scene.text->SetPixelsPerUnit(kPixelsPerUnit);
        scene.text->SetOutline(3.0f, engine::Color::White());
        scene.text->SetSettings(settings);
        scene.text->SetText(kText);
    }
    return scene;
}

}  // namespace testscene
