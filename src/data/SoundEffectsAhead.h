// The 32 sound effects of the start-up read ahead on helper threads while the
// window and the devices are being made, for the data loader's sound step to
// take. The loader still reads the sound list itself and makes every voice in
// row order; an effect read ahead counts only when its row names the same file
// and the file is still the one that was read, and every effect that failed
// ahead is read again by the loader, with its messages.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/CXa2.h"
#include "platform/Files.h"

class System;

constexpr int kSoundEffectRowsFirst = 64;  // effect n is sound-list row 64 + n

class SoundEffectsAhead {
  public:
    SoundEffectsAhead() = default;
    ~SoundEffectsAhead();
    SoundEffectsAhead(const SoundEffectsAhead&) = delete;
    SoundEffectsAhead& operator=(const SoundEffectsAhead&) = delete;

    // Starts reading, with the settings and the data folder known; nothing when
    // the sound is off.
    void Begin(const System& sys);
    // Waits for the reading. Then effect n, read from `path` in sound mode
    // `mode`, is moved into `out` and true is returned, or false when it was not
    // read ahead from that very file or failed.
    bool Take(int n, std::u16string_view path, int mode, SeRead& out);
    // Waits for the reading and forgets what it read.
    void Drop();
    // Waits for the reading to end.
    void Wait();

  private:
    struct Effect {
        std::u16string path;
        plat::FileStamp stamp;
        SeRead read;
        bool ok = false;
    };
    void JoinLocked();

    std::mutex mutex_;
    std::thread reader_;
    int mode_ = 0;
    std::vector<Effect> effects_;  // by effect number, once the reader is done
};

// The program's one reading ahead.
SoundEffectsAhead& TheSoundEffectsAhead();
