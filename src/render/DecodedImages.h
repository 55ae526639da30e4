// Decoded images by file name, so that every slot naming the same file, every
// reload after a device re-creation and the leader's sheet of every frame share
// one decode. Only the pixels are kept: each slot still gets a texture of its
// own, and releasing one slot touches no other. Bounded in bytes; the images
// handed out longest ago are dropped first (before any decoded ahead and not
// yet asked for) and read again from their files when next asked for. Safe to use from several
// threads.
//
// An image can also be decoded ahead of its first request (on a worker thread,
// say). Such an image is only served while its file is still the one that was
// decoded: a file changed or gone since is read by the request as if nothing
// had been decoded ahead, with the same message on failure.
#pragma once
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Files.h"

class CLoadTex;
struct Dib;

class DecodedImages {
  public:
    // About 30 of the 512 x 512 sheets: room for the images the start-up
    // decodes ahead of its load steps, and for the sheets the field reloads.
    static constexpr size_t kDefaultLimitBytes = size_t{8} << 20;

    explicit DecodedImages(size_t limitBytes = kDefaultLimitBytes) : limit_(limitBytes) {}

    // The file's image, decoded by the loader when it is not held. Null after
    // the loader's message box; a failure is not kept, so the next request
    // reads the file (and reports) again.
    std::shared_ptr<const Dib> Get(std::u16string_view path, CLoadTex& loader);
    // Decodes the file ahead of its first request, quietly: a file that cannot be
    // decoded is left to the request, which reads it and reports the failure.
    void Prefetch(std::u16string_view path, CLoadTex& loader);
    void Clear();
    void SetLimit(size_t bytes);
    size_t Bytes() const;
    size_t Count() const;

  private:
    struct Entry {
        std::u16string path;
        std::shared_ptr<const Dib> dib;
        size_t bytes;
        bool ahead;             // decoded ahead and not yet requested
        plat::FileStamp stamp;  // of the file decoded ahead
    };
    void TrimLocked();
    void AddLocked(const std::u16string& key, std::shared_ptr<const Dib> dib, bool ahead,
                   const plat::FileStamp& stamp);

    mutable std::mutex mutex_;
    size_t limit_;
    size_t bytes_ = 0;
    std::list<Entry> recent_;  // most recently used first
    std::unordered_map<std::u16string, std::list<Entry>::iterator> byPath_;
};

// The program's one cache.
DecodedImages& TheDecodedImages();
