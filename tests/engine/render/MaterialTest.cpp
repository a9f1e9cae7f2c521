/*
 * Checks that a copied material has its own values but the same texture object, that draw state
 * and unset colours have defaults, that a renderer gets its own material when it asks to change
 * one, and that render textures check their settings. The tests build the object, change one side
 * and compare it with the other. Each opens a World before it looks up a shader or creates nodes.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"

namespace {

using namespace engine;

TEST(Material, CopyIsPrivateButSharesTextures) {
    World world;
    Material original(Shader::Find("Unlit/Color"));
    auto texture = std::make_shared<Texture>(2, 2);
    original.SetColor({1, 0, 0, 1});
    original.SetTexture("_Emission", texture);
    // Set before the copy and left alone afterwards, so the copy must bring this offset along; the
    // scale is changed on the copy alone, so the original must still report its default of {1, 1}.
    original.SetTextureOffset("_Emission", {0.5f, 0.25f});
    original.SetFloat("_Cutoff", 0.3f);

    Material copy = original;
    copy.SetColor({0, 1, 0, 1});
    copy.SetTextureScale("_Emission", {2, 2});
    copy.SetFloat("_Cutoff", 0.9f);

    EXPECT_EQ(original.color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(original.GetTextureScale("_Emission"), (Vector2{1, 1}));
    EXPECT_EQ(original.GetFloat("_Cutoff"), 0.3f);
    EXPECT_EQ(copy.GetTexture("_Emission"), texture);
    EXPECT_EQ(copy.GetTextureOffset("_Emission"), (Vector2{0.5f, 0.25f}));
}

TEST(Material, DefaultsComeFromTheShader) {
    World world;
    Material opaque(Shader::Find("Unlit/Color"));
    Material blended(Shader::Find("Unlit/Transparent"));
    EXPECT_FALSE(opaque.transparent());
    EXPECT_TRUE(opaque.depthWrite());
    EXPECT_TRUE(blended.transparent());
    EXPECT_FALSE(blended.depthWrite());
    EXPECT_EQ(blended.blend(), platform::BlendMode::Alpha);
    EXPECT_EQ(opaque.GetColor("_Unset"), Color::White());
    // An unknown shader name throws instead of returning a null or substitute shader.
    EXPECT_THROW(Shader::Find("No/Such"), std::out_of_range);
}

TEST(MeshRenderer, MaterialMakesOneCopyOnlyForThisRenderer) {
    World world;
    auto shared = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    auto* a = Node::Create("a")->AddComponent<MeshRenderer>();
    auto* b = Node::Create("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The call to material() makes the private copy and puts it in place of the shared one, so the
    // blue colour never reaches b or the shared material.
    a->material().SetColor({0, 0, 1, 1});
    EXPECT_EQ(&a->material(), a->sharedMaterial().get()) << "copied once, then reused";
    EXPECT_NE(a->sharedMaterial(), shared);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(shared->color(), Color::White());
}

TEST(RenderTexture, RefusesBadSettingsAndReadsBackBlankWithoutGpu) {
    World world;
    EXPECT_THROW(RenderTexture(0, 10), std::invalid_argument);
    EXPECT_THROW(RenderTexture(10, 10, 24, 2), std::invalid_argument);
    EXPECT_THROW(RenderTexture(10, 10, 8, 1), std::invalid_argument);
    RenderTexture target(470, 705, 24, 4);
    // With no GPU context there is nothing to read, yet the image still has the full 470 x 705
    // size and holds transparent black.
    const std::unique_ptr<Texture> image = target.ReadPixels(nullptr);
    EXPECT_EQ(image->width(), 470);
    EXPECT_EQ(image->height(), 705);
    EXPECT_EQ(image->GetPixel(100, 100), (Color32{0, 0, 0, 0}));
}

}  // namespace
