/*
 * Holds the music tracks' mutexes; t must be a valid track number.
 */
#include "audio/TrackLock.h"

#include "app/System.h"

namespace {
std::mutex g_trackLocks[kMusicTrackCount];
}

std::mutex& TrackLock(int t) {
    return g_trackLocks[t];
}
