/*
 * Draws indexed triangle meshes with OpenGL ES 3 and keeps the GL objects behind numeric handles,
 * which come from one shared counter and resolve through one map per kind of resource. Callers
 * create and fill meshes, textures, shaders and targets, then call BeginFrame, BeginPass, Draw as
 * often as needed, and EndPass. BeginPass stores the target and view-projection matrix that Draw
 * and EndPass rely on, and EndPass resolves multisampled targets so that their texture and
 * ReadPixels show the result. Pixel data crosses the interface with the top row first and is
 * flipped on its way to and from GL. The GL context must be current for construction, use and
 * destruction.
 */
#include "platform/gles/GlesRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Indexed by channel. UploadChannel, CloneMesh and Draw use these locations directly, and
// CreateShader binds the attribute names to them, so one vertex array works with whichever shader
// is drawn.
constexpr GLuint kAttribLocation[kVertexChannelCount] = {0, 1, 2, 3};
// Values a shader reads for a channel the mesh does not have.
constexpr float kChannelDefault[kVertexChannelCount][4] = {
    {0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}};

// Returns a shader object the caller must delete. On failure the object is deleted here before the
// throw, and the error carries at most 2047 characters of the driver's log.
GLuint Compile(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw RendererError(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                            " shader does not compile: " + log);
    }
    return shader;
}

// Copies tightly packed RGBA rows in reverse order: with height 3, row 0 lands in row 2, row 1
// stays and row 2 lands in row 0. The two buffers must not overlap, because memcpy is used and a
// row would be overwritten before it is read.
void FlipRows(const std::uint8_t* source, std::uint8_t* dest, int width, int height) {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        std::memcpy(dest + stride * static_cast<std::size_t>(height - 1 - row),
                    source + stride * static_cast<std::size_t>(row), stride);
    }
}

}  // namespace

// One vertex array with a separate buffer per channel, so a single channel can be replaced without
// touching the others. A buffer name of 0 means the channel was never uploaded.
struct GlesRenderer::Mesh {
    GLuint vao = 0;
    GLuint buffers[kVertexChannelCount] = {};
    // Floats per vertex, or 0 when the channel has no data. Draw supplies the constant default for
    // a channel at 0 and skips the mesh when the position channel is at 0.
    int components[kVertexChannelCount] = {};
    std::size_t vertexCount[kVertexChannelCount] = {};
    GLuint indexBuffer = 0;
    std::uint32_t indexCount = 0;
};

// For a render target's colour texture this is a second record of an id that the Target frees.
struct GlesRenderer::Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
};

// A linked program with the uniform locations found at creation. A location of -1 means the
// program has no such active uniform, and GL silently ignores writes to it.
struct GlesRenderer::Shader {
    GLuint program = 0;
    GLint model = -1;
    GLint viewProjection = -1;
    struct Sampler {
        std::string name;
        GLint location = -1;
        // Location of the vec4 named after the sampler plus "_ST", for example "uMain_ST" for
        // "uMain", or -1 when the shader has none.
        GLint scaleOffset = -1;
    };
    std::vector<Sampler> samplers;
    // Plain uniforms reset before each draw, so one draw's values never leak into the next:
    // vectors to white (offset/scale "_ST" to no change), floats to 0.
    struct Plain {
        GLint location = -1;
        GLenum type = 0;
    };
    std::vector<Plain> plain;
    std::unordered_map<std::string, GLint> locations;

    // Asks GL once per name and remembers the answer, including -1, so a material value the shader
    // does not use costs no repeated driver query.
    GLint Location(const char* name) {
        auto it = locations.find(name);
        if (it == locations.end()) {
            it = locations.emplace(name, glGetUniformLocation(program, name)).first;
        }
        return it->second;
    }
};

// With 1 sample, drawing goes straight into `framebuffer` and the msaa names stay 0. With 4
// samples, drawing goes into `msaaFramebuffer` and ResolveTarget copies the colour across, so
// depth exists only on the side that is drawn into.
struct GlesRenderer::Target {
    GLuint framebuffer = 0;  // resolved, single-sampled; its colour is `texture`
    GLuint texture = 0;
    GLuint depth = 0;
    GLuint msaaFramebuffer = 0;
    GLuint msaaColor = 0;
    GLuint msaaDepth = 0;
    // Handle in m_textures under which the colour texture can be bound by materials. It stays 0
    // for the offscreen screen, which is not exposed as a texture.
    GpuHandle textureHandle = 0;
    int width = 0;
    int height = 0;
    int samples = 1;
};

// The 1x1 white texture stands in for missing material textures, so multiplying by it changes
// nothing.
GlesRenderer::GlesRenderer(Screen screen) : m_screen(screen) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minification filter expects mipmaps. With only level 0 present the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (m_screen == Screen::Offscreen) {
        // Only an empty record for now. BeginFrame gives it GL storage once the screen size is
        // known.
        m_offscreenScreen = std::make_unique<Target>();
    }
}

GlesRenderer::~GlesRenderer() {
    for (auto& [handle, mesh] : m_meshes) {
        glDeleteBuffers(kVertexChannelCount, mesh->buffers);
        glDeleteBuffers(1, &mesh->indexBuffer);
        glDeleteVertexArrays(1, &mesh->vao);
    }
    for (auto& [handle, target] : m_targets) {
        FreeTarget(*target);
    }
    // Colour textures of render targets were already freed with their targets above. GL ignores
    // names that no longer exist, so passing them again has no effect.
    for (auto& [handle, texture] : m_textures) {
        glDeleteTextures(1, &texture->id);
    }
    for (auto& [handle, shader] : m_shaders) {
        glDeleteProgram(shader->program);
    }
    if (m_offscreenScreen) {
        FreeTarget(*m_offscreenScreen);
    }
    glDeleteTextures(1, &m_whiteTexture);
}

std::string GlesRenderer::Describe() {
    auto text = [](GLenum name) {
        // glGetString returns null on an error, and building a std::string from null is undefined,
        // hence the "?" fallback.
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value ? value : "?");
    };
    return text(GL_RENDERER) + " / " + text(GL_VERSION);
}

// Shared by the four ...At methods. Handles are unique across kinds, so a texture handle passed
// where a mesh is expected is reported as unknown instead of reaching some other object. The
// reference stays valid until that entry is erased, since the maps own their objects through
// pointers.
template <typename Map>
static auto& Lookup(Map& map, GpuHandle handle, const char* what) {
    auto it = map.find(handle);
    if (it == map.end()) {
        throw RendererError(std::string("unknown ") + what + " handle " + std::to_string(handle));
    }
    return *it->second;
}

GlesRenderer::Mesh& GlesRenderer::MeshAt(GpuHandle handle) {
    return Lookup(m_meshes, handle, "mesh");
}
GlesRenderer::Texture& GlesRenderer::TextureAt(GpuHandle handle) {
    return Lookup(m_textures, handle, "texture");
}
GlesRenderer::Shader& GlesRenderer::ShaderAt(GpuHandle handle) {
    return Lookup(m_shaders, handle, "shader");
}
GlesRenderer::Target& GlesRenderer::TargetAt(GpuHandle handle) {
    return Lookup(m_targets, handle, "render target");
}

// Creates only the vertex array. Buffers appear at the first upload of each channel, and Draw
// skips the mesh until it has both indices and positions.
GpuHandle GlesRenderer::CreateMesh() {
    auto mesh = std::make_unique<Mesh>();
    glGenVertexArrays(1, &mesh->vao);
    const GpuHandle handle = m_nextHandle++;
    m_meshes.emplace(handle, std::move(mesh));
    return handle;
}

// Replaces the whole channel and records its layout for later draws and partial updates. Empty
// data switches the attribute off, after which Draw feeds the shader the channel's constant
// default.
void GlesRenderer::UploadChannel(GpuHandle handle, VertexChannel channel, int components,
                                 std::span<const float> data) {
    Mesh& mesh = MeshAt(handle);
    const int index = static_cast<int>(channel);
    if (mesh.buffers[index] == 0) {
        glGenBuffers(1, &mesh.buffers[index]);
    }
    glBindVertexArray(mesh.vao);
    // The buffer has to be bound before glVertexAttribPointer, which stores the current
    // GL_ARRAY_BUFFER in the vertex array along with the layout.
    glBindBuffer(GL_ARRAY_BUFFER, mesh.buffers[index]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size_bytes()), data.data(),
                 GL_DYNAMIC_DRAW);
    const GLuint location = kAttribLocation[index];
    if (data.empty()) {
        glDisableVertexAttribArray(location);
    } else {
        glEnableVertexAttribArray(location);
        // Stride 0 means tightly packed, and the null pointer is offset 0 into the bound buffer.
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    glBindVertexArray(0);
    mesh.components[index] = data.empty() ? 0 : components;
    // 12 floats with 3 components give 4 vertices. UpdateChannel checks its range against this
    // count.
    mesh.vertexCount[index] =
        components > 0 ? data.size() / static_cast<std::size_t>(components) : 0;
    ++m_stats.channelUploads;
    m_stats.uploadedBytes += data.size_bytes();
}

// Overwrites part of a channel in place. The component count must equal the one uploaded and the
// range must fit, so the channel cannot grow here; UploadChannel does that. The vertex array needs
// no change because buffer and layout stay the same.
void GlesRenderer::UpdateChannel(GpuHandle handle, VertexChannel channel, int components,
                                 std::size_t firstVertex, std::span<const float> data) {
    Mesh& mesh = MeshAt(handle);
    const int index = static_cast<int>(channel);
    if (mesh.buffers[index] == 0 || mesh.components[index] != components ||
        firstVertex + data.size() / static_cast<std::size_t>(components) >
            mesh.vertexCount[index]) {
        throw RendererError("partial channel update outside the uploaded channel");
    }
    glBindBuffer(GL_ARRAY_BUFFER, mesh.buffers[index]);
    // The offset is in bytes: starting at vertex 10 with 3 components gives 10 * 3 * 4 = 120.
    glBufferSubData(
        GL_ARRAY_BUFFER,
        static_cast<GLintptr>(firstVertex * static_cast<std::size_t>(components) * sizeof(float)),
        static_cast<GLsizeiptr>(data.size_bytes()), data.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ++m_stats.channelUploads;
    m_stats.uploadedBytes += data.size_bytes();
}

void GlesRenderer::UploadIndices(GpuHandle handle, std::span<const std::uint32_t> indices) {
    Mesh& mesh = MeshAt(handle);
    if (mesh.indexBuffer == 0) {
        glGenBuffers(1, &mesh.indexBuffer);
    }
    // The index buffer binding belongs to the vertex array, so the array must be bound first. It
    // is also unbound without first clearing the index buffer, which would detach the indices from
    // the mesh.
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()),
                 indices.data(), GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    mesh.indexCount = static_cast<std::uint32_t>(indices.size());
    ++m_stats.channelUploads;
    m_stats.uploadedBytes += indices.size_bytes();
}

namespace {
// A new buffer bound to `binding` with a copy of `source`'s contents.
GLuint CopyBuffer(GLuint source, GLenum binding) {
    GLint size = 0;
    glBindBuffer(GL_COPY_READ_BUFFER, source);
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
    GLuint copy = 0;
    glGenBuffers(1, &copy);
    glBindBuffer(binding, copy);
    glBufferData(binding, size, nullptr, GL_DYNAMIC_DRAW);
    // A channel uploaded with empty data has a buffer of size 0, so there is nothing to copy.
    if (size > 0) {
        glCopyBufferSubData(GL_COPY_READ_BUFFER, binding, 0, 0, size);
    }
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return copy;
}
}  // namespace

// Gives the new mesh its own buffers, so later updates to either mesh leave the other alone. An
// unknown handle throws.
GpuHandle GlesRenderer::CloneMesh(GpuHandle handle) {
    const Mesh& source = MeshAt(handle);
    auto mesh = std::make_unique<Mesh>();
    glGenVertexArrays(1, &mesh->vao);
    // Stays bound through the whole copy, so that the attribute layouts and the index buffer are
    // recorded in the clone's vertex array.
    glBindVertexArray(mesh->vao);
    for (int index = 0; index < kVertexChannelCount; ++index) {
        mesh->components[index] = source.components[index];
        mesh->vertexCount[index] = source.vertexCount[index];
        if (source.buffers[index] == 0) {
            continue;
        }
        mesh->buffers[index] = CopyBuffer(source.buffers[index], GL_ARRAY_BUFFER);
        const GLuint location = kAttribLocation[index];
        if (source.components[index] == 0) {
            glDisableVertexAttribArray(location);
        } else {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, source.components[index], GL_FLOAT, GL_FALSE, 0,
                                  nullptr);
        }
    }
    if (source.indexBuffer != 0) {
        mesh->indexBuffer = CopyBuffer(source.indexBuffer, GL_ELEMENT_ARRAY_BUFFER);
    }
    mesh->indexCount = source.indexCount;
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GpuHandle clone = m_nextHandle++;
    m_meshes.emplace(clone, std::move(mesh));
    return clone;
}

// Copies the pixels by attaching the source to a temporary framebuffer and reading from that into
// new storage. Returns 0 when the source cannot be used as a framebuffer colour attachment; an
// unknown handle throws instead.
GpuHandle GlesRenderer::CloneTexture(GpuHandle handle) {
    const Texture& source = TextureAt(handle);
    GLint filter = GL_LINEAR;
    GLint wrap = GL_CLAMP_TO_EDGE;
    glBindTexture(GL_TEXTURE_2D, source.id);
    // One filter and one wrap value are enough, because SetSampling and the creation code give
    // minification and magnification the same filter and both axes the same wrap.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source.id, 0);
    const bool readable = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    auto texture = std::make_unique<Texture>();
    texture->width = source.width;
    texture->height = source.height;
    if (readable) {
        glGenTextures(1, &texture->id);
        glBindTexture(GL_TEXTURE_2D, texture->id);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, source.width, source.height);
        // Reads from the framebuffer bound above, so it must run before that is unbound. Both
        // sides are in GL's row order and no flip is needed.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, source.width, source.height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    if (!readable) {
        return 0;
    }
    const GpuHandle clone = m_nextHandle++;
    m_textures.emplace(clone, std::move(texture));
    return clone;
}

// Unknown handles are ignored, so destroying twice is harmless. Channels that were never uploaded
// pass name 0, which GL skips.
void GlesRenderer::DestroyMesh(GpuHandle handle) {
    auto it = m_meshes.find(handle);
    if (it == m_meshes.end()) {
        return;
    }
    glDeleteBuffers(kVertexChannelCount, it->second->buffers);
    glDeleteBuffers(1, &it->second->indexBuffer);
    glDeleteVertexArrays(1, &it->second->vao);
    m_meshes.erase(it);
}

// Empty `rgba` allocates storage with undefined contents, to be filled later. Otherwise the size
// must match exactly: a 2x3 texture needs 2 * 3 * 4 = 24 bytes.
GpuHandle GlesRenderer::CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) {
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (width <= 0 || height <= 0 || (!rgba.empty() && rgba.size() != bytes)) {
        throw RendererError("texture size and pixel data disagree");
    }
    auto texture = std::make_unique<Texture>();
    texture->width = width;
    texture->height = height;
    glGenTextures(1, &texture->id);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    const void* pixels = nullptr;
    if (!rgba.empty()) {
        // The engine's rows run from the top; GL's first row is v = 0, the bottom.
        m_flipBuffer.resize(bytes);
        FlipRows(rgba.data(), m_flipBuffer.data(), width, height);
        pixels = m_flipBuffer.data();
    }
    // Rows are tightly packed. The setting is global to the context, and a leftover value of 8
    // would make GL expect padding after rows of odd width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // No mipmaps are made, so the minification filter must be one that reads level 0 only.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    TrimFlipBuffer();
    const GpuHandle handle = m_nextHandle++;
    m_textures.emplace(handle, std::move(texture));
    return handle;
}

// Replaces a rectangle given with y counted from the top. It must lie inside the texture, and
// unlike in CreateTexture the pixels are required.
void GlesRenderer::UpdateTexture(GpuHandle handle, int x, int y, int width, int height,
                                 std::span<const std::uint8_t> rgba) {
    Texture& texture = TextureAt(handle);
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > texture.width ||
        y + height > texture.height ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw RendererError("texture update outside the texture");
    }
    m_flipBuffer.resize(rgba.size());
    FlipRows(rgba.data(), m_flipBuffer.data(), width, height);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Turns the top-based y into GL's bottom-based one. In a texture 100 high, y = 10 with height
    // 20 starts at GL row 100 - 10 - 20 = 70 and covers rows 70 to 89.
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, texture.height - y - height, width, height, GL_RGBA,
                    GL_UNSIGNED_BYTE, m_flipBuffer.data());
    m_stats.uploadedBytes += rgba.size();
    TrimFlipBuffer();
}

void GlesRenderer::TrimFlipBuffer() {
    // A whole picture's worth is not kept for the next small update.
    constexpr std::size_t kKeptBytes = 1u << 20;
    if (m_flipBuffer.capacity() > kKeptBytes) {
        // clear() would keep the capacity. Swapping with an empty temporary hands it the storage,
        // which is freed at the end of the statement.
        std::vector<std::uint8_t>().swap(m_flipBuffer);
    }
}

// GL ES has no call to read a texture directly, so the texture is attached to a temporary
// framebuffer and read from there. If that framebuffer is incomplete the result is an empty Image
// with size 0, not an exception.
Image GlesRenderer::ReadTexture(GpuHandle handle) {
    const Texture& texture = TextureAt(handle);
    Image image;
    image.width = texture.width;
    image.height = texture.height;
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.id, 0);
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(image.width) *
                                       static_cast<std::size_t>(image.height) * 4);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        image.rgba.resize(bottomUp.size());
        FlipRows(bottomUp.data(), image.rgba.data(), image.width, image.height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    if (image.rgba.empty()) {
        return Image{};
    }
    return image;
}

// The settings live in the texture object, so they hold for every later draw that binds it,
// whichever material does so.
void GlesRenderer::SetSampling(GpuHandle handle, TextureFilter filter, TextureWrap wrap) {
    Texture& texture = TextureAt(handle);
    const GLint glFilter = filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    const GLint glWrap = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap);
}

void GlesRenderer::DestroyTexture(GpuHandle handle) {
    auto it = m_textures.find(handle);
    if (it == m_textures.end()) {
        return;
    }
    glDeleteTextures(1, &it->second->id);
    m_textures.erase(it);
}

// Compiles both stages, links them and records the uniforms that Draw has to set. Compile and link
// errors throw, and the GL objects made up to then are deleted first.
GpuHandle GlesRenderer::CreateShader(const std::string& vertexSource,
                                     const std::string& fragmentSource) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // Compile cleans up only its own shader, so the vertex shader that already succeeded is
        // released here.
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute bindings take effect at the next link, so they must precede glLinkProgram.
    glBindAttribLocation(program, kAttribLocation[0], "aPosition");
    glBindAttribLocation(program, kAttribLocation[1], "aColor");
    glBindAttribLocation(program, kAttribLocation[2], "aUv0");
    glBindAttribLocation(program, kAttribLocation[3], "aUv1");
    glLinkProgram(program);
    // While attached, the shaders are only marked for deletion. GL frees them together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw RendererError(std::string("shader does not link: ") + log);
    }

    auto shader = std::make_unique<Shader>();
    shader->program = program;
    shader->model = glGetUniformLocation(program, "uModel");
    shader->viewProjection = glGetUniformLocation(program, "uViewProjection");
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type,
                           name);
        const std::string uniformName = name;
        // "_ST" vectors are kept out of the plain list because Draw sets them with their sampler.
        // The size test requires a name in front of the suffix.
        const bool isSt = uniformName.size() > 3 && uniformName.ends_with("_ST");
        if (type == GL_FLOAT || (type == GL_FLOAT_VEC4 && !isSt)) {
            shader->plain.push_back({glGetUniformLocation(program, name), type});
        }
        if (type == GL_SAMPLER_2D) {
            Shader::Sampler sampler;
            sampler.name = name;
            sampler.location = glGetUniformLocation(program, name);
            sampler.scaleOffset = glGetUniformLocation(program, (sampler.name + "_ST").c_str());
            shader->samplers.push_back(std::move(sampler));
        }
    }
    const GpuHandle handle = m_nextHandle++;
    m_shaders.emplace(handle, std::move(shader));
    return handle;
}

void GlesRenderer::DestroyShader(GpuHandle handle) {
    auto it = m_shaders.find(handle);
    if (it == m_shaders.end()) {
        return;
    }
    glDeleteProgram(it->second->program);
    m_shaders.erase(it);
}

// Builds GL objects into a target that must be empty, since existing names would be overwritten
// without being freed. Bad arguments throw before anything is created, and an incomplete
// framebuffer is freed before the throw.
void GlesRenderer::MakeTarget(Target& target, int width, int height, bool depth, int samples) {
    if (width <= 0 || height <= 0 || (samples != 1 && samples != 4)) {
        throw RendererError("render target needs a positive size and 1 or 4 samples");
    }
    target.width = width;
    target.height = height;
    target.samples = samples;
    glGenTextures(1, &target.texture);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    // With multisampling the depth buffer goes on the multisampled framebuffer below. This one
    // then only receives resolved colour.
    if (samples == 1 && depth) {
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  target.depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE && samples > 1) {
        glGenFramebuffers(1, &target.msaaFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target.msaaFramebuffer);
        glGenRenderbuffers(1, &target.msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, target.msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  target.msaaColor);
        if (depth) {
            glGenRenderbuffers(1, &target.msaaDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, target.msaaDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                             height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      target.msaaDepth);
        }
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        FreeTarget(target);
        throw RendererError("render target framebuffer incomplete: " + std::to_string(status));
    }
}

// Names that are 0 are ignored by GL, so partly built and empty targets are fine. The reset also
// sets the size to 0, which makes BeginFrame build the offscreen screen again if MakeTarget
// failed.
void GlesRenderer::FreeTarget(Target& target) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteFramebuffers(1, &target.msaaFramebuffer);
    glDeleteTextures(1, &target.texture);
    glDeleteRenderbuffers(1, &target.depth);
    glDeleteRenderbuffers(1, &target.msaaColor);
    glDeleteRenderbuffers(1, &target.msaaDepth);
    target = Target{};
}

// Takes two handles, one for the colour texture and one for the target. Only the target's is
// returned; RenderTargetTexture gives the other.
GpuHandle GlesRenderer::CreateRenderTarget(int width, int height, bool depth, int samples) {
    auto target = std::make_unique<Target>();
    MakeTarget(*target, width, height, depth, samples);
    // The colour texture is also reachable as an ordinary texture handle, so materials can
    // show what a camera rendered.
    auto texture = std::make_unique<Texture>();
    texture->id = target->texture;
    texture->width = width;
    texture->height = height;
    target->textureHandle = m_nextHandle++;
    m_textures.emplace(target->textureHandle, std::move(texture));
    const GpuHandle handle = m_nextHandle++;
    m_targets.emplace(handle, std::move(target));
    return handle;
}

GpuHandle GlesRenderer::RenderTargetTexture(GpuHandle handle) const {
    auto it = m_targets.find(handle);
    return it == m_targets.end() ? 0 : it->second->textureHandle;
}

// After this the texture handle is unknown as well, and a material still naming it is drawn with
// the white texture.
void GlesRenderer::DestroyRenderTarget(GpuHandle handle) {
    auto it = m_targets.find(handle);
    if (it == m_targets.end()) {
        return;
    }
    m_textures.erase(it->second->textureHandle);  // the id is freed with the target
    FreeTarget(*it->second);
    m_targets.erase(it);
}

// Handle 0 means the screen: the offscreen target if there is one, otherwise null for the default
// framebuffer. Other unknown handles throw.
const GlesRenderer::Target* GlesRenderer::TargetFor(GpuHandle handle) const {
    if (handle == 0) {
        return m_offscreenScreen.get();  // null for a window's default framebuffer
    }
    auto it = m_targets.find(handle);
    if (it == m_targets.end()) {
        throw RendererError("unknown render target handle " + std::to_string(handle));
    }
    return it->second.get();
}

// Stores the screen size, which ReadPixels uses for the default framebuffer, and rebuilds the
// offscreen screen only when its size changed. A zero or negative size, as with a minimised
// window, keeps the old one.
void GlesRenderer::BeginFrame(int screenWidth, int screenHeight) {
    m_screenWidth = screenWidth;
    m_screenHeight = screenHeight;
    if (m_offscreenScreen && screenWidth > 0 && screenHeight > 0 &&
        (m_offscreenScreen->width != screenWidth || m_offscreenScreen->height != screenHeight)) {
        FreeTarget(*m_offscreenScreen);
        MakeTarget(*m_offscreenScreen, screenWidth, screenHeight, true, 1);
    }
    ++m_stats.frames;
}

void GlesRenderer::BindTargetForDrawing(const Target* target) {
    if (!target) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER,
                      target->samples > 1 ? target->msaaFramebuffer : target->framebuffer);
}

// Passes cannot nest. The target is looked up before m_inPass is set, so an unknown handle throws
// without leaving a pass open. The target must exist until EndPass, which uses the stored pointer.
void GlesRenderer::BeginPass(const PassDesc& pass) {
    if (m_inPass) {
        throw RendererError("BeginPass inside a pass: call EndPass first");
    }
    m_passTarget = TargetFor(pass.target);
    BindTargetForDrawing(m_passTarget);
    m_inPass = true;
    m_viewProjection = pass.viewProjection;
    glViewport(pass.viewport[0], pass.viewport[1], pass.viewport[2], pass.viewport[3]);
    // glClear ignores the viewport but obeys the scissor box, so this limits clearing to the
    // pass's own rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(pass.viewport[0], pass.viewport[1], pass.viewport[2], pass.viewport[3]);
    GLbitfield clear = 0;
    if (pass.clearColor) {
        glClearColor(pass.clearColorValue[0], pass.clearColorValue[1], pass.clearColorValue[2],
                     pass.clearColorValue[3]);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) {
        // glClear obeys the depth mask, and the last Draw may have left it off, in which case the
        // depth buffer would not be cleared.
        glDepthMask(GL_TRUE);
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear != 0) {
        glClear(clear);
    }
    glDisable(GL_CULL_FACE);
    // Equal depth passes, so a surface drawn again at the same depth shows on top of the first.
    glDepthFunc(GL_LEQUAL);
}

// Sets all the state the item depends on, because blending, depth and uniform values persist in GL
// from the draw before. A mesh without indices or positions is skipped and not counted in the
// statistics.
void GlesRenderer::Draw(const DrawItem& item) {
    if (!m_inPass) {
        throw RendererError("Draw outside a pass: call BeginPass first");
    }
    Mesh& mesh = MeshAt(item.mesh);
    Shader& shader = ShaderAt(item.shader);
    if (mesh.indexCount == 0 || mesh.components[0] == 0) {
        return;
    }
    glUseProgram(shader.program);
    glUniformMatrix4fv(shader.model, 1, GL_FALSE, item.model.data());
    glUniformMatrix4fv(shader.viewProjection, 1, GL_FALSE, m_viewProjection.data());
    // Defaults come first so that the item's own values, written next, replace them.
    for (const Shader::Plain& uniform : shader.plain) {
        if (uniform.type == GL_FLOAT) {
            glUniform1f(uniform.location, 0.0f);
        } else {
            glUniform4f(uniform.location, 1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
    for (const UniformFloat& value : item.floats) {
        glUniform1f(shader.Location(value.name), value.value);
    }
    for (const UniformVector& value : item.vectors) {
        glUniform4fv(shader.Location(value.name), 1, value.value.data());
    }
    // Every sampler gets a texture, white when the material has none for it.
    GLint unit = 0;
    for (const Shader::Sampler& sampler : shader.samplers) {
        GLuint id = m_whiteTexture;
        std::array<float, 4> scaleOffset{1, 1, 0, 0};
        for (const TextureBinding& binding : item.textures) {
            if (sampler.name == binding.name) {
                // A binding with an unknown texture handle keeps the white texture but still
                // applies its scale and offset. The first binding with a matching name wins.
                auto found = m_textures.find(binding.texture);
                if (found != m_textures.end()) {
                    id = found->second->id;
                }
                scaleOffset = binding.scaleOffset;
                break;
            }
        }
        // Samplers take units 0, 1, 2 and so on in list order, and the uniform tells the shader
        // which unit to read.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, id);
        glUniform1i(sampler.location, unit);
        if (sampler.scaleOffset >= 0) {
            glUniform4fv(sampler.scaleOffset, 1, scaleOffset.data());
        }
        ++unit;
    }
    glActiveTexture(GL_TEXTURE0);

    switch (item.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha uses factor 1 for the source so that coverage builds up: 0.5 over 0.5 gives
            // 0.5 + 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            // The colour has already been multiplied by its alpha, so multiplying again would
            // darken it.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
    if (item.depthTest) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(item.depthWrite ? GL_TRUE : GL_FALSE);

    for (int channel = 0; channel < kVertexChannelCount; ++channel) {
        if (mesh.components[channel] == 0) {
            // Constant attribute values belong to the context, not to the vertex array, so they
            // are set again for each draw.
            glVertexAttrib4fv(kAttribLocation[channel], kChannelDefault[channel]);
        }
    }
    glBindVertexArray(mesh.vao);
    // The range is clamped to the mesh, and a count of 0 means everything from the start on. With
    // 300 indices, start 240 and count 100 draw 60, while start 400 becomes 300 and draws none.
    const std::uint32_t start = std::min(item.indexStart, mesh.indexCount);
    const std::uint32_t count = item.indexCount == 0
                                    ? mesh.indexCount - start
                                    : std::min(item.indexCount, mesh.indexCount - start);
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(start) * sizeof(std::uint32_t)));
    glBindVertexArray(0);
    ++m_stats.drawCalls;
}

// Averages the samples into the single-sampled framebuffer whose texture can be read. Depth is not
// copied.
void GlesRenderer::ResolveTarget(const Target& target) {
    if (target.samples <= 1) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.msaaFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
    // The blit obeys the scissor box, which would restrict the copy to the pass's viewport.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Does nothing outside a pass. Resolving happens here, so a multisampled target's texture keeps
// its earlier contents until the pass ends.
void GlesRenderer::EndPass() {
    if (!m_inPass) {
        return;
    }
    if (m_passTarget) {
        ResolveTarget(*m_passTarget);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_inPass = false;
    m_passTarget = nullptr;
}

// Hands queued commands to the GPU without waiting. Presenting a window's picture is not done
// here.
void GlesRenderer::EndFrame() {
    glFlush();
}

// Blocks until the GPU has completed all commands issued so far.
void GlesRenderer::Finish() {
    glFinish();
}

// Call it between passes: it leaves framebuffer 0 bound, so later draws in an open pass would miss
// their target. Returns an empty Image while the screen has no size, for example before the first
// BeginFrame.
Image GlesRenderer::ReadPixels(GpuHandle handle) {
    const Target* target = TargetFor(handle);
    Image image;
    image.width = target ? target->width : m_screenWidth;
    image.height = target ? target->height : m_screenHeight;
    if (image.width <= 0 || image.height <= 0) {
        return Image{};
    }
    // Reads the resolved framebuffer, since glReadPixels fails on a multisampled one.
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer : 0);
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(image.width) *
                                       static_cast<std::size_t>(image.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    image.rgba.resize(bottomUp.size());
    FlipRows(bottomUp.data(), image.rgba.data(), image.width, image.height);
    return image;
}

}  // namespace platform
