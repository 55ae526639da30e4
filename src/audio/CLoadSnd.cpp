/*
 * Opens music tracks together with their loop files, and hands effect loading, voice creation and
 * thread start on to the sound engine. For one track the audio file is opened first, then its loop
 * file is read into the shared runtime state, and last the track is rewound. The streaming code
 * later takes its loop points from that state, under the same track index.
 */
#include "audio/CLoadSnd.h"

#include <string>
#include <vector>

#include "app/Game.h"
#include "app/MessageTexts.h"
#include "audio/COggVStm.h"
#include "audio/CXa2.h"
#include "audio/LoopFileReader.h"
#include "audio/RewindBgmTrack.h"
#include "audio/TrackLock.h"
#include "audio/WaveTrack.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"

CLoadSnd::CLoadSnd() : xa2(theGame->sound), system(theGame->system) {}

bool CLoadSnd::LoadSoundEffect(std::u16string_view path, int mode, int n) {
    if (mode == kSoundWave) return xa2->LoadSeWave(path, n);
    if (mode == kSoundOgg) return xa2->LoadSeOgg(path, n);
    return true;
}

bool CLoadSnd::OpenBgmWave(std::u16string_view path, int t) {
    std::lock_guard<std::mutex> g(TrackLock(t));
    openStatus = waveTracks[t].Open(path);
    if (openStatus < 0) {
        plat::MessageBox(u"WAVEファイルを開くのに失敗", kCaptionError);
        return false;
    }
    waveTracks[t].Seek(0);
    return true;
}

namespace {

// Reads lines, skipping comments; at the end the last line read stays.
void SkipComments(LoopFileReader& reader, std::u16string& line) {
    // An empty line is not a comment: its index 0 is the string's terminator, so the skip stops
    // there.
    while (reader.ReadLine(line))
        if (line[0] != u';') return;
}

// A line without the key gives kLoopUnset, so a loop file may lack either value and still load.
int StoredValue(const std::u16string& line, std::u16string_view key) {
    uint32_t v = 0;
    if (!ParseLoopValue(line, key, v)) return kLoopUnset;
    return static_cast<int>(v);
}

}  // namespace

bool CLoadSnd::ReadLoopInfo(std::u16string_view path, int t) {
    std::vector<unsigned char> bytes;
    if (!plat::ReadWhole(path, bytes)) {
        std::u16string text = plat::DisplayPath(path);
        text += u" ファイルが見つかりません";
        plat::MessageBox(text, kCaptionMessage);
        return false;
    }
    LoopFileReader reader(bytes);
    std::u16string line;  // one buffer: an end of file leaves the last line in it
    SkipComments(reader, line);
    const int start = StoredValue(line, u"LoopStart=");
    // What this read returns is never parsed: SkipComments reads again before LoopLength is looked
    // for.
    reader.ReadLine(line);
    SkipComments(reader, line);
    const int length = StoredValue(line, u"LoopLength=");
    reader.ReadLine(line);
    // Stored only once both lines are parsed; an unreadable loop file returns earlier and leaves
    // the old values in place.
    system->runtime.loopStart[t] = start;
    system->runtime.loopLength[t] = length;
    return true;
}

bool CLoadSnd::OpenBgmTrack(std::u16string_view path, int mode, int t) {
    std::u16string loopPath(path);
    loopPath += u".sli";
    if (mode == kSoundOgg) {
        if (!COggVStm(system).Open(path, t)) return false;
    } else if (mode == kSoundWave) {
        if (!OpenBgmWave(path, t)) return false;
    } else {
        // Other sound modes have no track to open, so this counts as success and no loop file is
        // needed.
        return true;
    }
    if (!ReadLoopInfo(loopPath, t)) return false;
    RewindBgmTrack(*system, t);
    return true;
}

bool CLoadSnd::CreateBgmVoice() {
    return xa2->CreateBgmVoice();
}

bool CLoadSnd::StartBgmThread() {
    if (xa2->StartStreamThread()) return true;
    plat::MessageBox(u"スレッドの生成に失敗", kCaptionError);
    return false;
}

void CLoadSnd::CloseBgmTrack(int t) {
    std::lock_guard<std::mutex> g(TrackLock(t));
    waveTracks[t].Close();
}
