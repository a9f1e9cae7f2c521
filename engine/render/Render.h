#pragma once
// The engine's render model: meshes, textures, render textures, shaders and materials kept on
// the CPU side; cameras and mesh renderers in the scene; and the render system that turns
// them into passes of the platform renderer each frame.
// May use: engine/core and platform/api.

#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
