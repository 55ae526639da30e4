#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/FrameDump.h"
#include "platform/Gpu.h"

namespace gpu {
namespace {

// Alpha-to-coverage on a one-sample target keeps only texels of alpha 0.5 and
// up; OpenGL ignores coverage without multisampling, so the pixel shader
// discards the rest itself. The colour is carried by the blend factor alone.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 texcoord;
out vec2 uv;
out vec4 tint;
void main() {
    gl_Position = vec4(position, 1.0);
    uv = texcoord;
    tint = colour;
}
)";
constexpr const char* kPixelShader = R"(#version 330 core
uniform sampler2D tex;
in vec2 uv;
in vec4 tint;
out vec4 fragColour;
void main() {
    vec4 texel = texture(tex, uv);
    if (texel.a < 0.5) discard;
    fragColour = texel;
}
)";

// Colour factors of blend states 0..5 (alpha: one, zero).
struct BlendFuncs {
    GLenum src, dst;
};
constexpr BlendFuncs kBlendStates[6] = {
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {GL_CONSTANT_COLOR, GL_ONE_MINUS_CONSTANT_COLOR},
    {GL_CONSTANT_COLOR, GL_ZERO},           {GL_SRC_ALPHA, GL_DST_COLOR},
    {GL_CONSTANT_COLOR, GL_DST_COLOR},      {GL_ONE_MINUS_CONSTANT_COLOR, GL_DST_COLOR},
};

// Hardware, software (stands for WARP), then whatever the driver offers.
constexpr int kAcceleratedVisual[3] = {1, 0, -1};
constexpr int kGlMajor = 3, kGlMinor = 3;
constexpr int kFallbackWidth = 1280, kFallbackHeight = 720;
constexpr int kVertexStride = sizeof(Vertex);
constexpr int kStripIndicesPerQuad = 4;
constexpr int kListIndicesPerQuad = 6;
constexpr int kQuadCount = kVertexCount / kStripIndicesPerQuad;
// The two triangles of a four-index strip, in the order the strip draws them.
constexpr int kStripToList[kListIndicesPerQuad] = {0, 1, 2, 2, 1, 3};

GLuint Compile(GLenum kind, const char* text) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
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

class GlDevice final : public Device {
  public:
    explicit GlDevice(SDL_Window* window) : window_(window) {}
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

        // Target: a colour buffer of the window's size; nothing for depth.
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            return kCreateFailed;

        const float zero[4] = {};
        ApplyBlend(0, zero);
        glDisable(GL_DEPTH_TEST);
        glViewport(0, 0, width_, height_);

        GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
        if (!vs) return kShaderMissing;
        GLuint ps = Compile(GL_FRAGMENT_SHADER, kPixelShader);
        if (!ps) {
            glDeleteShader(vs);
            return kShaderMissing;
        }
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, ps);
        glLinkProgram(program_);
        glDeleteShader(vs);
        glDeleteShader(ps);
        GLint linked = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        if (!linked) return kShaderMissing;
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

        // Bound for empty slots: every texel is discarded, as an unbound
        // resource reads zero.
        const uint32_t clearTexel = 0;
        glActiveTexture(GL_TEXTURE0);
        glGenTextures(1, &empty_);
        glBindTexture(GL_TEXTURE_2D, empty_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &clearTexel);
        boundTexture_ = empty_;
        return 1;
    }

    void Release() override {
        if (!context_) return;
        // The window may already be gone at shutdown; deleting the context
        // frees its objects all the same.
        if (MakeCurrent()) {
            glFlush();
            for (int i = kSlotCount - 1; i >= 0; --i) ReleaseTexture(i);
            if (empty_) glDeleteTextures(1, &empty_);
            if (sampler_) glDeleteSamplers(1, &sampler_);
            if (ibo_) glDeleteBuffers(1, &ibo_);
            if (vbo_) glDeleteBuffers(1, &vbo_);
            if (vao_) glDeleteVertexArrays(1, &vao_);
            if (program_) glDeleteProgram(program_);
            if (colour_) glDeleteRenderbuffers(1, &colour_);
            if (fbo_) glDeleteFramebuffers(1, &fbo_);
            SDL_GL_MakeCurrent(window_, nullptr);
        }
        SDL_GL_DeleteContext(context_);
        ResetHandles();
    }

    void ResetHandles() override {
        context_ = nullptr;
        fbo_ = colour_ = program_ = vao_ = vbo_ = ibo_ = sampler_ = empty_ = 0;
        std::memset(textures_, 0, sizeof textures_);
        holders_.clear();
        swapInterval_ = -1;
        robust_ = false;
        drawing_ = false;
        pendingQuads_ = 0;
        boundTexture_ = 0;
        blendState_ = -1;
    }

    bool IsCreated() const override { return context_ != nullptr; }

    bool CreateTexture(int slot, Format format, int width, int height,
                       const void* texels) override {
        if (slot < 0 || slot >= kSlotCount || !MakeCurrent()) return false;
        ReleaseTexture(slot);
        FlushQuads();
        while (glGetError() != GL_NO_ERROR) {
        }
        GLuint t = 0;
        glActiveTexture(GL_TEXTURE0);
        glGenTextures(1, &t);
        BindTexture(t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (format == Format::B5G5R5A1) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB5_A1, width, height, 0, GL_BGRA,
                         GL_UNSIGNED_SHORT_1_5_5_5_REV, texels);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         texels);
        }
        if (glGetError() != GL_NO_ERROR) {
            glDeleteTextures(1, &t);
            boundTexture_ = 0;
            return false;
        }
        textures_[slot] = t;
        holders_[t] = 1;
        return true;
    }

    bool ShareTexture(int slot, int from) override {
        if (slot < 0 || slot >= kSlotCount || from < 0 || from >= kSlotCount || slot == from)
            return slot == from && HasTexture(slot);
        if (!MakeCurrent()) return false;
        ReleaseTexture(slot);
        const GLuint t = textures_[from];
        if (!t) return false;
        textures_[slot] = t;
        ++holders_[t];
        return true;
    }

    void ReleaseTexture(int slot) override {
        if (slot < 0 || slot >= kSlotCount || !textures_[slot] || !MakeCurrent()) return;
        FlushQuads();
        const GLuint t = textures_[slot];
        textures_[slot] = 0;
        // A texture other slots share stays until the last of them lets go.
        auto held = holders_.find(t);
        if (held != holders_.end() && --held->second > 0) return;
        if (held != holders_.end()) holders_.erase(held);
        if (boundTexture_ == t) boundTexture_ = 0;
        glDeleteTextures(1, &t);
    }

    bool HasTexture(int slot) const override {
        return slot >= 0 && slot < kSlotCount && textures_[slot] != 0;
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
        if (state == blendState_ && std::memcmp(factor, blendFactor_, sizeof blendFactor_) == 0)
            return;
        FlushQuads();
        ApplyBlend(state, factor);
    }

    void BindSlot(int slot) override {
        if (!drawing_) return;
        const GLuint texture = HasTexture(slot) ? textures_[slot] : empty_;
        if (texture == boundTexture_) return;
        FlushQuads();
        BindTexture(texture);
    }

    // Neighbouring quads under the same state go out as one draw, in order.
    void DrawQuad(uint32_t firstIndex) override {
        if (!drawing_) return;
        const uint32_t quad = firstIndex / kStripIndicesPerQuad;
        if (pendingQuads_ > 0 && quad == firstPendingQuad_ + pendingQuads_) {
            ++pendingQuads_;
            return;
        }
        FlushQuads();
        firstPendingQuad_ = quad;
        pendingQuads_ = 1;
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
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const GLenum filter = (dw == width_ && dh == height_) ? GL_NEAREST : GL_LINEAR;
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, filter);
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
    void ApplyBlend(int state, const float factor[4]) {
        blendState_ = state;
        std::memcpy(blendFactor_, factor, sizeof blendFactor_);
        if (state < 0 || state >= 6) {
            // A state that was never made: no blending.
            glDisable(GL_BLEND);
            return;
        }
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(kBlendStates[state].src, kBlendStates[state].dst, GL_ONE, GL_ZERO);
        glBlendColor(factor[0], factor[1], factor[2], factor[3]);
    }

    void BindTexture(GLuint texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture_ = texture;
    }

    void FlushQuads() {
        if (pendingQuads_ == 0) return;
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
    SDL_GLContext context_ = nullptr;
    uint32_t windowId_ = 0;
    bool drawing_ = false;
    GLuint boundTexture_ = 0;
    int blendState_ = -1;
    float blendFactor_[4] = {};
    uint32_t firstPendingQuad_ = 0;
    uint32_t pendingQuads_ = 0;
    int width_ = 0, height_ = 0;
    GLuint fbo_ = 0, colour_ = 0, program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, sampler_ = 0,
           empty_ = 0;
    GLuint textures_[kSlotCount] = {};
    std::unordered_map<GLuint, int> holders_;  // slots holding each texture
    int swapInterval_ = -1;
    unsigned presents_ = 0;  // for the frame-dump test hook
    bool robust_ = false;
};

}  // namespace

std::unique_ptr<Device> MakeGlDevice(void* sdlWindow) {
    return std::make_unique<GlDevice>(static_cast<SDL_Window*>(sdlWindow));
}

}  // namespace gpu
