/*
 * Defines the shared Ogg track records, which start out zeroed.
 */
#include "audio/OggTrack.h"

OggTrack oggTracks[kMusicTrackCount];
