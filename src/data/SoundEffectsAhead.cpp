/*
 * Reads the sound effects on a background thread and hands them out one by one. `Begin` starts the
 * reader, which fills its own vector and moves it into `effects_` at the end. The reader takes no
 * lock: the other methods join it before they touch `effects_`, and they do so holding `mutex_`,
 * so a reader that locked it would deadlock.
 */
#include "data/SoundEffectsAhead.h"

#include <system_error>

#include "app/ParallelJobs.h"
#include "app/System.h"
#include "audio/SoundConstants.h"
#include "data/CLoadFile.h"
#include "data/DataPath.h"
#include "data/SceneTables.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"

SoundEffectsAhead::~SoundEffectsAhead() {
    Drop();
}

void SoundEffectsAhead::Begin(const System& sys) {
    // An earlier reader must be joined first: assigning to a `std::thread` that is still joinable
    // ends the program.
    Drop();
    if (!SoundIsOn(sys)) return;
    const int mode = sys.runtime.soundMode;
    DataPath listPath(sys, mode == kSoundWave ? u"wav\\wav_0000.txt" : u"ogg\\ogg_0000.txt");
    if (!listPath.ok) return;
    const std::u16string folder(wstr::View(sys.dataFolder, kPathUnits));
    const std::u16string list(listPath.View());
    std::lock_guard lock(mutex_);
    mode_ = mode;
    try {
        // Path and folder are captured as copies, because `Begin` returns while the thread still
        // runs.
        reader_ = std::thread([this, folder, list, mode] {
            std::vector<Effect> effects(kSeCount);
            auto rows = std::make_unique<FileNameList>();
            plat::HeldMessages dropped;  // the loader reports for itself
            plat::HoldMessages hold(dropped);
            if (CLoadFile::ReadSoundListInto(list, *rows)) {
                // Each job writes only its own element, so the jobs need no lock among themselves.
                RunJobs(kSeCount, StartupThreads(), [&](int n) {
                    plat::HeldMessages quiet;
                    plat::HoldMessages holdJob(quiet);
                    Effect& e = effects[n];
                    e.path = folder;
                    e.path += wstr::View(rows->rows[kSoundEffectRowsFirst + n], kFileNameUnits);
                    // The stamp first: a file replaced while it is read shows as changed.
                    e.ok = plat::StampOf(e.path, e.stamp) && CXa2::ReadSe(e.path, mode, e.read);
                });
            }
            effects_ = std::move(effects);
        });
    } catch (const std::system_error&) {
        // No reader: the loader reads every effect itself.
    }
}

void SoundEffectsAhead::Wait() {
    std::lock_guard lock(mutex_);
    JoinLocked();
}

// Call with `mutex_` held. After the first join the thread is no longer joinable, so further calls
// do nothing.
void SoundEffectsAhead::JoinLocked() {
    if (reader_.joinable()) reader_.join();
}

bool SoundEffectsAhead::Take(int n, std::u16string_view path, int mode, SeRead& out) {
    std::lock_guard lock(mutex_);
    JoinLocked();
    if (mode != mode_ || n < 0 || n >= static_cast<int>(effects_.size())) return false;
    Effect& e = effects_[n];
    plat::FileStamp now;
    // The file is stamped again only after the comparisons in memory have passed.
    if (!e.ok || e.path != path || !plat::StampOf(path, now) || !(now == e.stamp)) return false;
    out = std::move(e.read);
    // The data has been moved out, so a second call for the same effect returns false.
    e.ok = false;
    return true;
}

void SoundEffectsAhead::Drop() {
    std::lock_guard lock(mutex_);
    JoinLocked();
    effects_.clear();
}

SoundEffectsAhead& TheSoundEffectsAhead() {
    static SoundEffectsAhead ahead;
    return ahead;
}
