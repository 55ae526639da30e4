// Loader view of the sound engine: effects, music tracks with their loop
// files, the music voice and the stream thread. Paths are in program form.
#pragma once
#include <string_view>

class CXa2;
class System;

class CLoadSnd {
  public:
    CLoadSnd();  // engine and System from theGame
    CLoadSnd(CXa2* xa2, System* sys) : xa2(xa2), system(sys) {}
    virtual ~CLoadSnd() = default;

    // Effect n from its full path; mode is soundMode (not 1 or 2: nothing, true).
    bool LoadSoundEffect(std::u16string_view path, int mode, int n);
    // WAVE track t (sound mode 1), positioned at its start.
    bool OpenBgmWave(std::u16string_view path, int t);
    // Loop file into loopStart[t] and loopLength[t].
    bool ReadLoopInfo(std::u16string_view path, int t);
    // Track t of the given sound mode with its loop file (path + ".sli"),
    // positioned at sample 0: the whole open of one music track.
    bool OpenBgmTrack(std::u16string_view path, int mode, int t);
    bool CreateBgmVoice();
    bool StartBgmThread();
    void CloseBgmTrack(int t);

    int openStatus = 0;
    CXa2* xa2;
    System* system;
};
