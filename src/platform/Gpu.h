// The GPU part of the platform layer: one drawing pipeline of pre-transformed,
// textured quads. The OpenGL device draws into an off-screen target of the
// window's size and stretches it into the window at presentation; the
// recording device keeps a log of everything it was asked to do, for tests.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gpu {

// One corner of a quad as the vertex shader reads it (36 bytes).
struct Vertex {
    float x, y, z;     // clip space
    float r, g, b, a;  // sprite colour
    float u, v;        // texture coordinate
};
static_assert(sizeof(Vertex) == 36);

constexpr int kSlotCount = 1568;
constexpr int kVertexCount = 59880;
constexpr int kBlendStateCount = 10;  // 0..5 exist; the others act as no blending

// Failure results of Create: a context that cannot be made, or a shader that
// does not compile.
constexpr int kCreateFailed = static_cast<int>(0x80004005);
constexpr int kShaderMissing = -1;

enum class Format { B5G5R5A1, R8G8B8A8 };
enum class Status { Ok, Hung, Reset, Removed };

class Device {
  public:
    virtual ~Device() = default;

    // Creates the pipeline on the window at its current size, with the index
    // buffer and the first contents of the vertex buffer (kVertexCount each).
    // 1 on success, negative on failure (what was made so far stays).
    virtual int Create(const uint32_t* indices, const Vertex* vertices) = 0;
    // Releases everything, every texture slot included.
    virtual void Release() = 0;
    // Forgets every object without releasing it.
    virtual void ResetHandles() = 0;
    virtual bool IsCreated() const = 0;

    // Texels are rows from the top, width * bytes per texel each. Binds the
    // new texture for drawing. False leaves the slot empty.
    virtual bool CreateTexture(int slot, Format format, int width, int height,
                               const void* texels) = 0;
    virtual void ReleaseTexture(int slot) = 0;
    virtual bool HasTexture(int slot) const = 0;
    // The slot holds the texture `from` holds, made once for both: releasing
    // or replacing either leaves the other as it is. False leaves the slot
    // empty (as when `from` is empty).
    virtual bool ShareTexture(int slot, int from) = 0;

    // One frame: upload, clear to transparent black, shaders, then per quad
    // the blend state and its factor, the slot's texture (an empty slot draws
    // nothing) and four indices from firstIndex.
    virtual void UploadVertices(const Vertex* vertices, size_t count) = 0;
    virtual void Clear() = 0;
    virtual void UseShaders() = 0;
    virtual void SetBlend(int state, const float factor[4]) = 0;
    virtual void BindSlot(int slot) = 0;
    virtual void DrawQuad(uint32_t firstIndex) = 0;
    virtual Status Present(bool vsync) = 0;

    virtual Status GetStatus() = 0;
    virtual void LeaveFullScreen() = 0;

    // The last presented frame as rows of RGB from the top.
    virtual bool ReadBack(std::vector<uint8_t>& rgb, int& width, int& height) = 0;
};

// OpenGL 3.3 core on an SDL window (SDL_Window*), hardware first, then the
// software renderer.
std::unique_ptr<Device> MakeGlDevice(void* sdlWindow);

// What the recording device saw.
struct RecordedDraw {
    int slot;  // -1: nothing bound
    int blendState;
    float factor[4];
    uint32_t firstIndex;
};
struct RecordedTexture {
    Format format;
    int width, height;
    std::vector<uint8_t> texels;
};
struct Recording {
    int creates = 0;
    int releases = 0;
    int blendSets = 0;
    int presents = 0;
    int clears = 0;
    int shares = 0;  // successful ShareTexture calls
    bool lastVsync = false;
    size_t uploadedVertices = 0;
    std::vector<Vertex> vertices;                         // the last upload
    std::vector<RecordedDraw> draws;                      // draws of the last frame
    std::vector<std::unique_ptr<RecordedTexture>> slots;  // kSlotCount entries
    Status status = Status::Ok;                           // what GetStatus and Present report
    bool failTextures = false;                            // CreateTexture fails
    int createResult = 1;
};

// A device without a GPU. The recording stays owned by the caller and must
// outlive the device.
std::unique_ptr<Device> MakeRecordingDevice(Recording* recording);

}  // namespace gpu
