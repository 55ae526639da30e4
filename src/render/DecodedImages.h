// Decoded images by file name, so that every slot naming the same file, every
// reload after a device re-creation and the leader's sheet of every frame share
// one decode. Only the pixels are kept: each slot still gets a texture of its
// own, and releasing one slot touches no other. Bounded in bytes; the images
// used longest ago are dropped first and read again from their files when next
// asked for. Safe to use from several threads.
#pragma once
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

class CLoadTex;
struct Dib;

class DecodedImages {
  public:
    // About 100 of the 512 x 512 sheets.
    static constexpr size_t kDefaultLimitBytes = size_t{26} << 20;

    explicit DecodedImages(size_t limitBytes = kDefaultLimitBytes) : limit_(limitBytes) {}

    // The file's image, decoded by the loader when it is not held. Null after
    // the loader's message box; a failure is not kept, so the next request
    // reads the file (and reports) again.
    std::shared_ptr<const Dib> Get(std::u16string_view path, CLoadTex& loader);
    void Clear();
    void SetLimit(size_t bytes);
    size_t Bytes() const;
    size_t Count() const;

  private:
    struct Entry {
        std::u16string path;
        std::shared_ptr<const Dib> dib;
        size_t bytes;
    };
    void TrimLocked();

    mutable std::mutex mutex_;
    size_t limit_;
    size_t bytes_ = 0;
    std::list<Entry> recent_;  // most recently used first
    std::unordered_map<std::u16string, std::list<Entry>::iterator> byPath_;
};

// The program's one cache.
DecodedImages& TheDecodedImages();
