#include "render/DecodedImages.h"

#include <utility>

#include "platform/MessageBox.h"
#include "render/CLoadTex.h"
#include "render/Dib.h"

namespace {

size_t SizeOf(const Dib& dib) {
    return dib.bits.size() + sizeof dib;
}

}  // namespace

std::shared_ptr<const Dib> DecodedImages::Get(std::u16string_view path, CLoadTex& loader) {
    const std::u16string key(path);
    {
        std::lock_guard lock(mutex_);
        auto it = byPath_.find(key);
        if (it != byPath_.end()) {
            Entry& e = *it->second;
            plat::FileStamp now;
            if (!e.ahead || (plat::StampOf(path, now) && now == e.stamp)) {
                e.ahead = false;
                recent_.splice(recent_.begin(), recent_, it->second);
                return e.dib;
            }
            bytes_ -= e.bytes;
            recent_.erase(it->second);
            byPath_.erase(it);
        }
    }
    // Decoded outside the lock: other files can be served meanwhile. Two
    // threads asking for one new file at once both decode it; one is kept.
    auto dib = std::make_shared<Dib>();
    if (!loader.DecodePng(path, *dib)) return nullptr;
    std::lock_guard lock(mutex_);
    auto it = byPath_.find(key);
    if (it != byPath_.end()) {
        Entry& e = *it->second;
        if (!e.ahead) return e.dib;
        // Decoded ahead meanwhile, perhaps from an older file: this read holds.
        bytes_ -= e.bytes;
        recent_.erase(it->second);
        byPath_.erase(it);
    }
    AddLocked(key, dib, false, {});
    return dib;
}

void DecodedImages::Prefetch(std::u16string_view path, CLoadTex& loader) {
    const std::u16string key(path);
    {
        std::lock_guard lock(mutex_);
        auto it = byPath_.find(key);
        if (it != byPath_.end()) {
            // Held already: kept from being dropped before its request.
            recent_.splice(recent_.begin(), recent_, it->second);
            return;
        }
    }
    // The stamp is taken first: a file replaced while it is decoded then shows
    // as changed.
    plat::FileStamp stamp;
    if (!plat::StampOf(path, stamp)) return;
    auto dib = std::make_shared<Dib>();
    plat::HeldMessages dropped;
    {
        plat::HoldMessages hold(dropped);
        if (!loader.DecodePng(path, *dib)) return;
    }
    std::lock_guard lock(mutex_);
    if (byPath_.count(key) == 0) AddLocked(key, dib, true, stamp);
}

void DecodedImages::AddLocked(const std::u16string& key, std::shared_ptr<const Dib> dib, bool ahead,
                              const plat::FileStamp& stamp) {
    const size_t bytes = SizeOf(*dib);
    recent_.push_front(Entry{key, std::move(dib), bytes, ahead, stamp});
    byPath_.emplace(key, recent_.begin());
    bytes_ += bytes;
    TrimLocked();
}

void DecodedImages::TrimLocked() {
    // Images already handed out go first, the least recently used of them
    // first: most were made into their textures and are not asked for again.
    // Those decoded ahead go only when the rest cannot bring the cache under its
    // limit, since their requests are still to come. The newest entry stays
    // even when it alone is over the limit.
    for (const bool ahead : {false, true}) {
        for (auto it = recent_.end(); bytes_ > limit_ && it != recent_.begin();) {
            --it;
            if (it->ahead != ahead || it == recent_.begin()) continue;
            bytes_ -= it->bytes;
            byPath_.erase(it->path);
            it = recent_.erase(it);
        }
    }
}

void DecodedImages::Clear() {
    std::lock_guard lock(mutex_);
    byPath_.clear();
    recent_.clear();
    bytes_ = 0;
}

void DecodedImages::SetLimit(size_t bytes) {
    std::lock_guard lock(mutex_);
    limit_ = bytes;
    TrimLocked();
}

size_t DecodedImages::Bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

size_t DecodedImages::Count() const {
    std::lock_guard lock(mutex_);
    return recent_.size();
}

DecodedImages& TheDecodedImages() {
    static DecodedImages images;
    return images;
}
