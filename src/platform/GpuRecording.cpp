/*
 * Stands in for a graphics device by writing each call's effect into a Recording that the caller
 * owns. Textures are kept as copies in numbered slots, and none is accepted until Create has
 * succeeded. SetBlend and BindSlot only set state inside the device; DrawQuad copies that state
 * into a new entry, so a draw keeps what was current when it was made. Clear empties the draw
 * list, which therefore holds the draws since the last Clear.
 */
#include <algorithm>
#include <cstring>

#include "platform/Gpu.h"

namespace gpu {
namespace {

constexpr size_t kVerticesPerQuad = 4;

// Every format but B5G5R5A1 counts as four bytes. CreateTexture sizes its copy by this, so a
// format of another size needs its own case.
int BytesPerTexel(Format format) {
    return format == Format::B5G5R5A1 ? 2 : 4;
}

class RecordingDevice final : public Device {
  public:
    explicit RecordingDevice(Recording* rec) : rec_(rec) { rec_->slots.resize(kSlotCount); }

    int Create(const uint32_t*, const Vertex* vertices) override {
        ++rec_->creates;
        if (rec_->createResult < 0) return rec_->createResult;
        rec_->vertices.assign(vertices, vertices + kVertexCount);
        created_ = true;
        return 1;
    }
    void Release() override {
        // Counted only while created, so a second Release in a row adds nothing.
        if (created_) ++rec_->releases;
        for (auto& s : rec_->slots) s.reset();
        created_ = false;
    }
    // Empties the same state as Release but leaves the release count alone.
    void ResetHandles() override {
        for (auto& s : rec_->slots) s.reset();
        created_ = false;
    }
    bool IsCreated() const override { return created_; }

    bool CreateTexture(int slot, Format format, int width, int height,
                       const void* texels) override {
        if (slot < 0 || slot >= kSlotCount) return false;
        // Emptied before the checks below, so a failed call leaves no old texture in the slot.
        rec_->slots[slot].reset();
        if (rec_->failTextures || !created_) return false;
        auto t = std::make_unique<RecordedTexture>();
        t->format = format;
        t->width = width;
        t->height = height;
        const auto* p = static_cast<const uint8_t*>(texels);
        // Rows are read without padding: 3 by 2 texels of B5G5R5A1 take 3 * 2 * 2 = 12 bytes.
        t->texels.assign(p, p + static_cast<size_t>(width) * height * BytesPerTexel(format));
        rec_->slots[slot] = std::move(t);
        return true;
    }
    bool ShareTexture(int slot, int from) override {
        if (slot < 0 || slot >= kSlotCount) return false;
        rec_->slots[slot].reset();
        if (from < 0 || from >= kSlotCount || !rec_->slots[from] || !created_) return false;
        // A full copy, so releasing the source slot later does not touch this one.
        if (slot != from) rec_->slots[slot] = std::make_unique<RecordedTexture>(*rec_->slots[from]);
        ++rec_->shares;
        return true;
    }
    void ReleaseTexture(int slot) override {
        if (slot >= 0 && slot < kSlotCount) rec_->slots[slot].reset();
    }
    bool HasTexture(int slot) const override {
        return slot >= 0 && slot < kSlotCount && rec_->slots[slot] != nullptr;
    }

    // The renderer uploads only the vertices of the queued sprites, so keeping
    // the whole upload stays cheap in long headless play-throughs.
    void UploadVertices(const Vertex* vertices, size_t count) override {
        rec_->uploadedVertices = count;
        rec_->vertices.assign(vertices, vertices + count);
    }
    void Clear() override {
        ++rec_->clears;
        rec_->draws.clear();
    }
    void UseShaders() override {}
    void SetBlend(int state, const float factor[4]) override {
        ++rec_->blendSets;
        state_ = state;
        std::memcpy(factor_, factor, sizeof factor_);
    }
    // An empty or out-of-range slot is recorded as -1.
    void BindSlot(int slot) override { bound_ = HasTexture(slot) ? slot : -1; }
    void DrawQuad(uint32_t firstIndex) override {
        RecordedDraw d{bound_, state_, {}, firstIndex};
        std::copy(factor_, factor_ + 4, d.factor);
        rec_->draws.push_back(d);
    }
    Status Present(bool vsync) override {
        ++rec_->presents;
        rec_->lastVsync = vsync;
        return rec_->status;
    }
    // The scripted status shows only after Create; before that the answer is Ok.
    Status GetStatus() override { return created_ ? rec_->status : Status::Ok; }
    void LeaveFullScreen() override {}
    bool ReadBack(std::vector<uint8_t>&, int&, int&) override { return false; }

  private:
    // Not owned; must outlive the device.
    Recording* rec_;
    bool created_ = false;
    int state_ = 0;
    float factor_[4] = {};
    int bound_ = -1;
};

}  // namespace

std::unique_ptr<Device> MakeRecordingDevice(Recording* recording) {
    return std::make_unique<RecordingDevice>(recording);
}

}  // namespace gpu
