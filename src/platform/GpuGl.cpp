#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/FrameDump.h"
#include "platform/Gpu.h"
#include "platform/GpuGl.h"

namespace gpu {
namespace {

// Every texture of one size and format lives in a layer of one array texture,
// and each vertex carries its quad's layer and blend weights in a stream of
// its own beside the sprite vertices, so that neither a change of slot nor a
// change of factor breaks a run of quads into several draws.
//
// Alpha-to-coverage on a one-sample target keeps only texels of alpha 0.5 and
// up; OpenGL ignores coverage without multisampling, so the pixel shader
// discards the rest itself. The colour is carried by the blend factor alone.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 2) in vec2 texcoord;
layout(location = 3) in uint layerWord;
layout(location = 4) in vec4 weight;
out vec2 uv;
flat out float layer;
flat out uint weighByTexel;
flat out vec4 blendWeight;
void main() {
    // The quad of an empty slot shrinks to a point off the screen.
    gl_Position = (layerWord & 0x80000000u) != 0u ? vec4(2.0, 2.0, 0.0, 1.0)
                                                  : vec4(position, 1.0);
    uv = texcoord;
    layer = float(layerWord & 0xFFFFu);
    weighByTexel = layerWord & 0x40000000u;
    blendWeight = weight;
}
)";
constexpr const char* kPixelShader = R"(
#ifdef LAYERED
uniform sampler2DArray tex;
#else
uniform sampler2D tex;
#endif
in vec2 uv;
flat in float layer;
flat in uint weighByTexel;
flat in vec4 blendWeight;
layout(location = 0, index = 0) out vec4 fragColour;
layout(location = 0, index = 1) out vec4 fragWeight;
void main() {
#ifdef LAYERED
    vec4 texel = texture(tex, vec3(uv, layer));
#else
    vec4 texel = texture(tex, uv);
#endif
    if (texel.a < 0.5) discard;
    fragColour = texel;
    fragWeight = weighByTexel != 0u ? vec4(texel.a) : blendWeight;
}
)";
// Presentation: the off-screen target drawn over the whole window by one
// quad made from the vertex number. A window of the target's size takes each
// pixel as it is; any other size filters it linearly, both as a framebuffer
// blit would, without the driver's own blit path (whose shaders it builds on
// first use and does not keep).
constexpr const char* kPresentVertexShader = R"(
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
// A program of each kind: the software rasterizer runs both sides of a
// branch, and filtering costs far more than a fetch.
constexpr const char* kPresentExactShader = R"(
uniform sampler2D screen;
out vec4 colour;
void main() {
    colour = texelFetch(screen, ivec2(gl_FragCoord.xy), 0);
}
)";
constexpr const char* kPresentScaledShader = R"(
uniform sampler2D screen;
uniform vec2 windowSize;
out vec4 colour;
void main() {
    colour = texture(screen, gl_FragCoord.xy / windowSize);
}
)";
constexpr const char* kVersion = "#version 330 core\n";
constexpr const char* kLayered = "#define LAYERED 1\n";

// The layer word of a vertex: the layer in the low bits, and two flags.
constexpr uint32_t kLayerEmpty = 0x80000000u;         // the quad draws nothing
constexpr uint32_t kLayerWeighByTexel = 0x40000000u;  // weights: the texel's alpha
constexpr uint32_t kLayerMask = 0xFFFFu;

// What the vertex stream beside the sprite vertices holds for each vertex.
struct LayerVertex {
    uint32_t word;
    float weight[4];  // the second output of the pixel shader
};

// Blend functions (colour; alpha is one, zero). 0..5 are the device's blend
// states as named, taking the factor from the blend constant. The weighted
// ones take it from the pixel shader's second output, which the stream beside
// the vertices fills per quad: states that give the same pixels through them
// share one function, so a change between them or of their factor is free.
struct BlendFuncs {
    GLenum src, dst;
};
constexpr int kNamedStates = 6;
constexpr int kFuncsNone = 6;                // a state that was never made: no blending
constexpr int kFuncsWeighted = 7;            // states 0, 2, and 1 with a grey factor
constexpr int kFuncsWeightedPerChannel = 8;  // state 1 with any factor
constexpr int kFuncsWeightedOverDest = 9;    // state 5
constexpr BlendFuncs kBlendFuncs[10] = {
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {GL_CONSTANT_COLOR, GL_ONE_MINUS_CONSTANT_COLOR},
    {GL_CONSTANT_COLOR, GL_ZERO},
    {GL_SRC_ALPHA, GL_DST_COLOR},
    {GL_CONSTANT_COLOR, GL_DST_COLOR},
    {GL_ONE_MINUS_CONSTANT_COLOR, GL_DST_COLOR},
    {GL_ONE, GL_ZERO},
    {GL_SRC1_COLOR, GL_ONE_MINUS_SRC1_ALPHA},
    {GL_SRC1_COLOR, GL_ONE_MINUS_SRC1_COLOR},
    {GL_ONE_MINUS_SRC1_COLOR, GL_DST_COLOR},
};
bool UsesConstant(int funcs) {
    return funcs == 1 || funcs == 2 || funcs == 4 || funcs == 5;
}

// Hardware, software (stands for WARP), then whatever the driver offers.
constexpr int kAcceleratedVisual[3] = {1, 0, -1};
constexpr int kGlMajor = 3, kGlMinor = 3;
constexpr int kFallbackWidth = 1280, kFallbackHeight = 720;
constexpr int kVertexStride = sizeof(Vertex);
constexpr int kLayerStride = sizeof(LayerVertex);
constexpr int kStripIndicesPerQuad = 4;
constexpr int kListIndicesPerQuad = 6;
constexpr int kQuadCount = kVertexCount / kStripIndicesPerQuad;
// The two triangles of a four-index strip, in the order the strip draws them.
constexpr int kStripToList[kListIndicesPerQuad] = {0, 1, 2, 2, 1, 3};
// Layers of a new array texture. The first array of a size and format
// doubles as slots fill it, up to about kPageBytes; the next ones are made at
// that size. The driver clears a texture's whole storage when it is made, and
// the old and new storage of a growing array live side by side for a moment.
// Making storage costs about as much as the frame it falls in has to spare
// for 4 MiB (512 x 512 sheets: 8 layers), so arrays stay that small, and once
// fewer than kSpareLayers layers of a kind are left the next array is made at
// presentation, while the driver's threads draw the frame, so that a frame
// making many textures (the start-up's) finds its room made.
constexpr int kFirstLayers = 8;
constexpr int kSpareLayers = 8;
constexpr size_t kPageBytes = size_t{4} << 20;

struct TexelFormat {
    GLenum internal, format, type;
    int bytes;  // per texel
};
constexpr TexelFormat kTexel16 = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2};
constexpr TexelFormat kTexel32 = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4};
// The texture unit the off-screen target stays bound to; sprites use unit 0.
constexpr int kScreenUnit = 1;

GLuint Compile(GLenum kind, const char* text, bool layered) {
    GLuint s = glCreateShader(kind);
    const char* parts[3] = {kVersion, layered ? kLayered : "", text};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A program of two shaders; 0 when either does not compile or they do not link.
GLuint Link(const char* vertexText, const char* pixelText, bool layered) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexText, layered);
    if (!vs) return 0;
    GLuint ps = Compile(GL_FRAGMENT_SHADER, pixelText, layered);
    if (!ps) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, ps);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(ps);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return program;
    glDeleteProgram(program);
    return 0;
}

class GlDevice final : public Device {
  public:
    // Batched: textures in array layers, runs of quads as one draw. Otherwise
    // the plain form every picture of the batched one must equal.
    GlDevice(SDL_Window* window, bool batched)
        : window_(window), batched_(batched), layerVertices_(kVertexCount) {}
    ~GlDevice() override = default;  // releases nothing, as the renderer asks

    int Create(const uint32_t* indices, const Vertex* vertices) override {
        if (!window_) return kCreateFailed;
        // The size of the off-screen target, fixed from now on.
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
        if (width_ <= 0 || height_ <= 0) {
            width_ = kFallbackWidth;
            height_ = kFallbackHeight;
        }
        windowId_ = SDL_GetWindowID(window_);
        if (!MakeContext()) return kCreateFailed;

        // Target: a colour texture of the window's size, which presentation
        // samples; nothing for depth.
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &colour_);
        glActiveTexture(GL_TEXTURE0 + kScreenUnit);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glActiveTexture(GL_TEXTURE0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            return kCreateFailed;

        const float zero[4] = {};
        ApplyBlend(0, zero);
        glDisable(GL_DEPTH_TEST);
        glViewport(0, 0, width_, height_);

        presentExact_ = Link(kPresentVertexShader, kPresentExactShader, false);
        presentScaled_ = Link(kPresentVertexShader, kPresentScaledShader, false);
        if (!presentExact_ || !presentScaled_) return kShaderMissing;
        for (GLuint p : {presentExact_, presentScaled_}) {
            glUseProgram(p);
            glUniform1i(glGetUniformLocation(p, "screen"), kScreenUnit);
        }
        windowSizeUniform_ = glGetUniformLocation(presentScaled_, "windowSize");
        glGenVertexArrays(1, &presentVao_);
        glGenSamplers(1, &presentSampler_);
        glSamplerParameteri(presentSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(presentSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(presentSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(presentSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindSampler(kScreenUnit, presentSampler_);

        program_ = Link(kVertexShader, kPixelShader, batched_);
        if (!program_) return kShaderMissing;
        glUseProgram(program_);
        glUniform1i(glGetUniformLocation(program_, "tex"), 0);

        // No culling, no depth clipping.
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_CLAMP);
        glDisable(GL_SCISSOR_TEST);

        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(1, &vbo_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof(Vertex) * kVertexCount, vertices, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexStride,
                              reinterpret_cast<void*>(offsetof(Vertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kVertexStride,
                              reinterpret_cast<void*>(offsetof(Vertex, r)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kVertexStride,
                              reinterpret_cast<void*>(offsetof(Vertex, u)));
        std::fill(layerVertices_.begin(), layerVertices_.end(), LayerVertex{kLayerEmpty, {}});
        glGenBuffers(1, &layerVbo_);
        glBindBuffer(GL_ARRAY_BUFFER, layerVbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof(LayerVertex) * kVertexCount, layerVertices_.data(),
                     GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(3);
        glVertexAttribIPointer(3, 1, GL_UNSIGNED_INT, kLayerStride,
                               reinterpret_cast<void*>(offsetof(LayerVertex, word)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, kLayerStride,
                              reinterpret_cast<void*>(offsetof(LayerVertex, weight)));

        // The strip of each quad as a triangle pair, so that a run of quads is
        // one draw.
        std::vector<uint32_t> list(static_cast<size_t>(kQuadCount) * kListIndicesPerQuad);
        for (int q = 0; q < kQuadCount; ++q)
            for (int k = 0; k < kListIndicesPerQuad; ++k)
                list[q * kListIndicesPerQuad + k] =
                    indices[q * kStripIndicesPerQuad + kStripToList[k]];
        glGenBuffers(1, &ibo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(uint32_t) * list.size(), list.data(),
                     GL_STATIC_DRAW);

        glGenSamplers(1, &sampler_);
        if (!sampler_) {
            std::fputs("Error : CreateSamplerState() Failed.\n", stdout);
            return kCreateFailed;
        }
        glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_R, GL_REPEAT);
        glBindSampler(0, sampler_);
        glActiveTexture(GL_TEXTURE0);

        GLint layers = 1;
        if (batched_) glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &layers);
        maxLayers_ = std::clamp<int>(layers, 1, static_cast<int>(kLayerMask) + 1);
        canGrow_ = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
        return 1;
    }

    void Release() override {
        if (!context_) return;
        // The window may already be gone at shutdown; deleting the context
        // frees its objects all the same.
        if (MakeCurrent()) {
            glFlush();
            for (int i = kSlotCount - 1; i >= 0; --i) ReleaseTexture(i);
            for (Page& page : pages_)
                if (page.texture) glDeleteTextures(1, &page.texture);
            if (sampler_) glDeleteSamplers(1, &sampler_);
            if (ibo_) glDeleteBuffers(1, &ibo_);
            if (layerVbo_) glDeleteBuffers(1, &layerVbo_);
            if (vbo_) glDeleteBuffers(1, &vbo_);
            if (vao_) glDeleteVertexArrays(1, &vao_);
            if (program_) glDeleteProgram(program_);
            if (presentSampler_) glDeleteSamplers(1, &presentSampler_);
            if (presentVao_) glDeleteVertexArrays(1, &presentVao_);
            if (presentScaled_) glDeleteProgram(presentScaled_);
            if (presentExact_) glDeleteProgram(presentExact_);
            if (colour_) glDeleteTextures(1, &colour_);
            if (fbo_) glDeleteFramebuffers(1, &fbo_);
            SDL_GL_MakeCurrent(window_, nullptr);
        }
        SDL_GL_DeleteContext(context_);
        ResetHandles();
    }

    void ResetHandles() override {
        context_ = nullptr;
        fbo_ = colour_ = program_ = vao_ = vbo_ = layerVbo_ = ibo_ = sampler_ = 0;
        presentExact_ = presentScaled_ = presentVao_ = presentSampler_ = 0;
        presentWidth_ = presentHeight_ = 0;
        std::fill(std::begin(slots_), std::end(slots_), SlotRef{});
        pages_.clear();
        spare_.reset();
        swapInterval_ = -1;
        robust_ = false;
        drawing_ = false;
        pendingQuads_ = 0;
        boundTexture_ = 0;
        blendFuncs_ = -1;
        layerWord_ = kLayerEmpty;
        weighByTexel_ = false;
    }

    bool IsCreated() const override { return context_ != nullptr; }

    bool CreateTexture(int slot, Format format, int width, int height,
                       const void* texels) override {
        if (slot < 0 || slot >= kSlotCount || !MakeCurrent()) return false;
        ReleaseTexture(slot);
        FlushQuads();
        if (width <= 0 || height <= 0 || !texels) return false;
        while (glGetError() != GL_NO_ERROR) {
        }
        const TexelFormat& texel = format == Format::B5G5R5A1 ? kTexel16 : kTexel32;
        const SlotRef ref = AllocateLayer(texel, width, height);
        if (ref.page < 0) return false;
        const Page& page = pages_[ref.page];
        BindTexture(page.target, page.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (page.target == GL_TEXTURE_2D_ARRAY)
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, ref.layer, width, height, 1, texel.format,
                            texel.type, texels);
        else
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, texel.format, texel.type,
                            texels);
        slots_[slot] = ref;
        if (glGetError() != GL_NO_ERROR) {
            ReleaseTexture(slot);
            return false;
        }
        return true;
    }

    bool ShareTexture(int slot, int from) override {
        if (slot < 0 || slot >= kSlotCount || from < 0 || from >= kSlotCount || slot == from)
            return slot == from && HasTexture(slot);
        if (!MakeCurrent()) return false;
        ReleaseTexture(slot);
        const SlotRef ref = slots_[from];
        if (ref.page < 0) return false;
        slots_[slot] = ref;
        ++pages_[ref.page].holders[ref.layer];
        return true;
    }

    void ReleaseTexture(int slot) override {
        if (!HasTexture(slot) || !MakeCurrent()) return;
        FlushQuads();
        const SlotRef ref = slots_[slot];
        slots_[slot] = SlotRef{};
        // A texture other slots share stays until the last of them lets go.
        Page& page = pages_[ref.page];
        if (--page.holders[ref.layer] > 0 || --page.used > 0 || batched_) return;
        if (boundTexture_ == page.texture) boundTexture_ = 0;
        glDeleteTextures(1, &page.texture);
        page = Page{};
    }

    bool HasTexture(int slot) const override {
        return slot >= 0 && slot < kSlotCount && slots_[slot].page >= 0;
    }

    void UploadVertices(const Vertex* vertices, size_t count) override {
        // Once per frame: the window closes before the frame that follows ends.
        drawing_ = MakeCurrent();
        if (!drawing_) return;
        if (count == 0) return;
        // The buffer made at creation holds every entry; a frame rewrites only
        // the ones it queued and draws no further.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(Vertex) * std::min<size_t>(count, kVertexCount),
                        vertices);
    }

    void Clear() override {
        if (!drawing_) return;
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, width_, height_);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void UseShaders() override {
        if (!drawing_) return;
        glUseProgram(program_);
        glBindVertexArray(vao_);
    }

    void SetBlend(int state, const float factor[4]) override {
        if (!drawing_) return;
        int funcs = state >= 0 && state < kNamedStates ? state : kFuncsNone;
        weighByTexel_ = false;
        std::copy(factor, factor + 3, weight_);
        weight_[3] = 1;
        if (batched_) {
            // The weighted functions give these states' equations term for
            // term, with the factor coming with each quad in place of the
            // blend constant: a grey factor makes state 1's destination
            // term one scalar, as state 0's and state 2's are.
            const bool grey = factor[0] == factor[1] && factor[1] == factor[2];
            switch (state) {
                case 0:
                    funcs = kFuncsWeighted;
                    weighByTexel_ = true;
                    break;
                case 1:
                    funcs = grey ? kFuncsWeighted : kFuncsWeightedPerChannel;
                    weight_[3] = factor[0];
                    break;
                case 2:
                    funcs = kFuncsWeighted;
                    break;
                case 5:
                    funcs = kFuncsWeightedOverDest;
                    break;
                default:
                    break;
            }
        }
        if (funcs == blendFuncs_ &&
            (!UsesConstant(funcs) || std::memcmp(factor, blendFactor_, sizeof blendFactor_) == 0))
            return;
        FlushQuads();
        ApplyBlend(funcs, factor);
    }

    void BindSlot(int slot) override {
        if (!drawing_) return;
        // An empty slot draws nothing: what is bound can stay.
        if (!HasTexture(slot)) {
            layerWord_ = kLayerEmpty;
            return;
        }
        const SlotRef ref = slots_[slot];
        layerWord_ = static_cast<uint32_t>(ref.layer);
        const Page& page = pages_[ref.page];
        if (page.texture == boundTexture_) return;
        FlushQuads();
        BindTexture(page.target, page.texture);
    }

    // Neighbouring quads under the same state go out as one draw, in order.
    void DrawQuad(uint32_t firstIndex) override {
        if (!drawing_) return;
        const uint32_t quad = firstIndex / kStripIndicesPerQuad;
        if (quad >= static_cast<uint32_t>(kQuadCount)) return;
        LayerVertex v{layerWord_ | (weighByTexel_ ? kLayerWeighByTexel : 0u), {}};
        std::copy(weight_, weight_ + 4, v.weight);
        std::fill_n(layerVertices_.begin() + quad * kStripIndicesPerQuad, kStripIndicesPerQuad, v);
        if (batched_ && pendingQuads_ > 0 && quad == firstPendingQuad_ + pendingQuads_) {
            ++pendingQuads_;
            return;
        }
        FlushQuads();
        firstPendingQuad_ = quad;
        pendingQuads_ = 1;
        if (!batched_) FlushQuads();
    }

    Status Present(bool vsync) override {
        if (!drawing_) return Status::Ok;
        FlushQuads();
        drawing_ = false;
        const int interval = vsync ? 1 : 0;
        if (interval != swapInterval_) {
            SDL_GL_SetSwapInterval(interval);  // may be refused; not fatal
            swapInterval_ = interval;
        }
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        DrawToWindow(dw, dh);
        if (spare_) {
            glFlush();  // the frame is drawn on the driver's threads meanwhile
            MakeSpare();
        }
        SDL_GL_SwapWindow(window_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        if (plat::FrameDumpWanted(++presents_)) {
            std::vector<uint8_t> rgb;
            int w = 0, h = 0;
            if (ReadBack(rgb, w, h)) plat::WriteFrameDump(rgb, w, h);
        }
        return GetStatus();
    }

    Status GetStatus() override {
        if (!robust_ || !MakeCurrent()) return Status::Ok;
        switch (glGetGraphicsResetStatus()) {
            case GL_NO_ERROR:
                return Status::Ok;
            case GL_GUILTY_CONTEXT_RESET:
                return Status::Hung;
            case GL_INNOCENT_CONTEXT_RESET:
                return Status::Reset;
            default:
                return Status::Removed;
        }
    }

    void LeaveFullScreen() override {}  // borderless only: nothing to leave

    bool ReadBack(std::vector<uint8_t>& rgb, int& width, int& height) override {
        if (!MakeCurrent()) return false;
        width = width_;
        height = height_;
        std::vector<uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        rgb.resize(static_cast<size_t>(width_) * height_ * 3);
        for (int y = 0; y < height_; ++y) {
            const uint8_t* src = rgba.data() + static_cast<size_t>(height_ - 1 - y) * width_ * 4;
            uint8_t* dst = rgb.data() + static_cast<size_t>(y) * width_ * 3;
            for (int x = 0; x < width_; ++x) {
                dst[x * 3 + 0] = src[x * 4 + 0];
                dst[x * 3 + 1] = src[x * 4 + 1];
                dst[x * 3 + 2] = src[x * 4 + 2];
            }
        }
        return true;
    }

  private:
    // One texture object: an array of same-sized layers when batched, a
    // single texture otherwise. A page whose layers are all free keeps its
    // storage for the textures that come next.
    struct Page {
        GLenum target = 0;
        GLuint texture = 0;  // 0: the entry is free
        GLenum internal = 0;
        int width = 0, height = 0;
        int used = 0;              // layers held by at least one slot
        std::vector<int> holders;  // slots holding each layer
    };
    struct SlotRef {
        int page = -1;  // -1: the slot is empty
        int layer = 0;
    };
    struct SpareKind {
        const TexelFormat* texel;
        int width, height;
    };

    // Layers of an array at its full size.
    int FullLayers(const TexelFormat& texel, int width, int height) const {
        const size_t layerBytes = size_t{1} * width * height * texel.bytes;
        return static_cast<int>(
            std::clamp<size_t>(kPageBytes / layerBytes, 1, static_cast<size_t>(maxLayers_)));
    }

    static bool SameKind(const Page& page, const TexelFormat& texel, int width, int height) {
        return page.texture && page.internal == texel.internal && page.width == width &&
               page.height == height;
    }

    // A free layer for a texture of this size and format, in an array that
    // holds the same or in a new one; {-1} when the driver refuses.
    SlotRef AllocateLayer(const TexelFormat& texel, int width, int height) {
        const int fullLayers = FullLayers(texel, width, height);
        bool sameKind = false;
        SlotRef ref;
        if (batched_) {
            for (size_t p = 0; p < pages_.size() && ref.page < 0; ++p) {
                Page& page = pages_[p];
                if (!SameKind(page, texel, width, height)) continue;
                sameKind = true;
                auto free = std::find(page.holders.begin(), page.holders.end(), 0);
                if (free == page.holders.end() && Grow(page, texel, fullLayers))
                    free = page.holders.begin() + page.used;
                if (free == page.holders.end()) continue;
                ref = Hold(static_cast<int>(p), static_cast<int>(free - page.holders.begin()));
            }
        }
        if (ref.page < 0) {
            const int layers = !batched_  ? 1
                               : sameKind ? fullLayers
                                          : std::min(kFirstLayers, fullLayers);
            const int page = AddPage(texel, width, height, layers);
            if (page < 0) return {};
            ref = Hold(page, 0);
        }
        // Storage for the next texture of this kind is made at presentation,
        // while the frame is being drawn, rather than in the frame that needs it.
        if (batched_ && !HasRoom(texel, width, height, fullLayers))
            spare_ = SpareKind{&texel, width, height};
        return ref;
    }

    // Room for kSpareLayers more textures of this kind: free layers, and
    // layers the arrays can still grow by.
    bool HasRoom(const TexelFormat& texel, int width, int height, int fullLayers) const {
        int room = 0;
        for (const Page& page : pages_) {
            if (!SameKind(page, texel, width, height)) continue;
            const int layers = static_cast<int>(page.holders.size());
            room += layers - page.used;
            if (canGrow_) room += std::max(fullLayers - layers, 0);
        }
        return room >= kSpareLayers;
    }

    // A new array with no layer held; its index, or -1 when the driver refuses.
    int AddPage(const TexelFormat& texel, int width, int height, int layers) {
        Page page;
        page.target = batched_ ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
        page.internal = texel.internal;
        page.width = width;
        page.height = height;
        page.texture = MakeStorage(page.target, texel, width, height, layers);
        if (!page.texture) return -1;
        page.holders.assign(layers, 0);
        auto entry = std::find_if(pages_.begin(), pages_.end(),
                                  [](const Page& p) { return p.texture == 0; });
        if (entry == pages_.end()) entry = pages_.insert(pages_.end(), Page{});
        *entry = std::move(page);
        return static_cast<int>(entry - pages_.begin());
    }

    // The array asked for by the last texture that filled its kind's arrays,
    // unless a release has made room since. A refusal only leaves the next
    // texture of the kind to make it.
    void MakeSpare() {
        const SpareKind kind = *spare_;
        spare_.reset();
        const int fullLayers = FullLayers(*kind.texel, kind.width, kind.height);
        if (HasRoom(*kind.texel, kind.width, kind.height, fullLayers)) return;
        while (glGetError() != GL_NO_ERROR) {
        }
        AddPage(*kind.texel, kind.width, kind.height, fullLayers);
    }

    SlotRef Hold(int page, int layer) {
        pages_[page].holders[layer] = 1;
        ++pages_[page].used;
        return {page, layer};
    }

    // Twice the layers, the old ones copied over; false when the array has
    // its full size or cannot be copied.
    bool Grow(Page& page, const TexelFormat& texel, int fullLayers) {
        const int layers = static_cast<int>(page.holders.size());
        const int grown = std::min(layers * 2, fullLayers);
        if (!canGrow_ || grown <= layers) return false;
        const GLuint texture = MakeStorage(page.target, texel, page.width, page.height, grown);
        if (!texture) return false;
        glCopyImageSubData(page.texture, page.target, 0, 0, 0, 0, texture, page.target, 0, 0, 0, 0,
                           page.width, page.height, layers);
        if (boundTexture_ == page.texture) boundTexture_ = 0;
        glDeleteTextures(1, &page.texture);
        page.texture = texture;
        page.holders.resize(grown, 0);
        return true;
    }

    GLuint MakeStorage(GLenum target, const TexelFormat& texel, int width, int height, int layers) {
        GLuint t = 0;
        glGenTextures(1, &t);
        BindTexture(target, t);
        glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
        if (target == GL_TEXTURE_2D_ARRAY)
            glTexImage3D(target, 0, texel.internal, width, height, layers, 0, texel.format,
                         texel.type, nullptr);
        else
            glTexImage2D(target, 0, texel.internal, width, height, 0, texel.format, texel.type,
                         nullptr);
        if (glGetError() == GL_NO_ERROR) return t;
        glDeleteTextures(1, &t);
        boundTexture_ = 0;
        return 0;
    }

    // The target over the whole window, which leaves no pixel of it to clear.
    void DrawToWindow(int dw, int dh) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, dw, dh);
        if (dw == width_ && dh == height_) {
            glUseProgram(presentExact_);
        } else {
            glUseProgram(presentScaled_);
            if (dw != presentWidth_ || dh != presentHeight_) {
                presentWidth_ = dw;
                presentHeight_ = dh;
                glUniform2f(windowSizeUniform_, static_cast<float>(dw), static_cast<float>(dh));
            }
        }
        glBindVertexArray(presentVao_);
        if (blendFuncs_ != kFuncsNone) glDisable(GL_BLEND);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        if (blendFuncs_ != kFuncsNone) glEnable(GL_BLEND);
        glBindVertexArray(vao_);
        glUseProgram(program_);
        glViewport(0, 0, width_, height_);
    }

    void ApplyBlend(int funcs, const float factor[4]) {
        blendFuncs_ = funcs;
        std::memcpy(blendFactor_, factor, sizeof blendFactor_);
        if (funcs == kFuncsNone) {
            glDisable(GL_BLEND);
            return;
        }
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(kBlendFuncs[funcs].src, kBlendFuncs[funcs].dst, GL_ONE, GL_ZERO);
        if (UsesConstant(funcs)) glBlendColor(factor[0], factor[1], factor[2], factor[3]);
    }

    void BindTexture(GLenum target, GLuint texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(target, texture);
        boundTexture_ = texture;
    }

    void FlushQuads() {
        if (pendingQuads_ == 0) return;
        const size_t first = size_t{firstPendingQuad_} * kStripIndicesPerQuad;
        glBindBuffer(GL_ARRAY_BUFFER, layerVbo_);
        glBufferSubData(GL_ARRAY_BUFFER, sizeof(LayerVertex) * first,
                        sizeof(LayerVertex) * pendingQuads_ * kStripIndicesPerQuad,
                        layerVertices_.data() + first);
        const uintptr_t offset =
            static_cast<uintptr_t>(firstPendingQuad_) * kListIndicesPerQuad * sizeof(uint32_t);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(pendingQuads_ * kListIndicesPerQuad),
                       GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
        pendingQuads_ = 0;
    }

    // The context made current, unless it or its window is gone.
    bool MakeCurrent() {
        if (!context_ || SDL_GetWindowFromID(windowId_) != window_) return false;
        if (SDL_GL_GetCurrentContext() == context_ && SDL_GL_GetCurrentWindow() == window_)
            return true;
        return SDL_GL_MakeCurrent(window_, context_) == 0;
    }

    bool TryContext(int accelerated, bool robust) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, accelerated);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, robust ? SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG : 0);
        SDL_GL_SetAttribute(
            SDL_GL_CONTEXT_RESET_NOTIFICATION,
            robust ? SDL_GL_CONTEXT_RESET_LOSE_CONTEXT : SDL_GL_CONTEXT_RESET_NO_NOTIFICATION);
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return false;
        if (SDL_GL_MakeCurrent(window_, context_) != 0 ||
            epoxy_gl_version() < kGlMajor * 10 + kGlMinor) {
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
            return false;
        }
        robust_ =
            robust && (epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_KHR_robustness") ||
                       epoxy_has_gl_extension("GL_ARB_robustness"));
        return true;
    }

    bool MakeContext() {
        for (int accelerated : kAcceleratedVisual) {
            if (TryContext(accelerated, true) || TryContext(accelerated, false)) {
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION,
                                    SDL_GL_CONTEXT_RESET_NO_NOTIFICATION);
                return true;
            }
        }
        return false;
    }

    SDL_Window* window_;
    const bool batched_;
    SDL_GLContext context_ = nullptr;
    uint32_t windowId_ = 0;
    bool drawing_ = false;
    GLuint boundTexture_ = 0;
    int blendFuncs_ = -1;
    float blendFactor_[4] = {};
    // What the next quad takes from the last SetBlend and BindSlot.
    uint32_t layerWord_ = kLayerEmpty;
    bool weighByTexel_ = false;
    float weight_[4] = {};
    uint32_t firstPendingQuad_ = 0;
    uint32_t pendingQuads_ = 0;
    int width_ = 0, height_ = 0;
    GLuint fbo_ = 0, colour_ = 0, program_ = 0, vao_ = 0, vbo_ = 0, layerVbo_ = 0, ibo_ = 0,
           sampler_ = 0;
    GLuint presentExact_ = 0, presentScaled_ = 0, presentVao_ = 0, presentSampler_ = 0;
    GLint windowSizeUniform_ = -1;
    int presentWidth_ = 0, presentHeight_ = 0;  // the window size presentScaled_ holds
    std::vector<LayerVertex> layerVertices_;
    std::vector<Page> pages_;
    std::optional<SpareKind> spare_;  // an array to make at the next presentation
    SlotRef slots_[kSlotCount];
    int maxLayers_ = 1;
    bool canGrow_ = false;
    int swapInterval_ = -1;
    unsigned presents_ = 0;  // for the frame-dump test hook
    bool robust_ = false;
};

}  // namespace

std::unique_ptr<Device> MakeGlDevice(void* sdlWindow) {
    return std::make_unique<GlDevice>(static_cast<SDL_Window*>(sdlWindow), true);
}

std::unique_ptr<Device> MakeGlDeviceDrawingEachQuad(void* sdlWindow) {
    return std::make_unique<GlDevice>(static_cast<SDL_Window*>(sdlWindow), false);
}

}  // namespace gpu
