// Effect loading: a whole effect decoded or read into its own buffer and
// queued, stopped, on its own voice.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>

#include "app/MessageTexts.h"
#include "audio/CXa2.h"
#include "audio/WaveTrack.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"

namespace {
constexpr uint32_t kWholeBytesMask = ~uint32_t{3};
}

bool CXa2::LoadSeWave(std::u16string_view path, int n) {
    WaveTrack track;
    if (track.Open(path) < 0) {
        plat::MessageBox(u"Waveファイルのオープンに失敗", kCaptionError);
        track.Close();
        return false;
    }
    const plat::WaveFormat wf = track.Format();
    if (!engine || !(seVoices[n] = engine->CreateSourceVoice(wf))) return false;
    const uint32_t perSecond = wf.avgBytesPerSec & kWholeBytesMask;
    seData[n] = std::make_unique<uint8_t[]>(size_t(kSeWaveBufferSeconds) * perSecond);
    uint32_t read = 0;
    if (track.ReadBytes(perSecond, seData[n].get(), &read) < 0 || read == 0) return false;
    plat::AudioBuffer& b = seBuffers[n];
    b = plat::AudioBuffer{};
    b.audioBytes = read;
    b.audioData = seData[n].get();
    b.playLength = wf.blockAlign ? read / wf.blockAlign : 0;
    b.flags = read < perSecond ? plat::kBufferEndOfStream : 0;
    if (!seVoices[n]->SubmitSourceBuffer(b)) return false;
    seVoices[n]->SetVolume(static_cast<float>(system->runtime.seVolume) * kVolumeScale);
    return true;
}

bool CXa2::LoadSeOgg(std::u16string_view path, int n) {
    if (!engine || !(seVoices[n] = engine->CreateSourceVoice(MusicFormat()))) return false;
    seData[n] = std::make_unique<uint8_t[]>(kSeOggBufferBytes);
    std::FILE* file = plat::OpenRead(path);
    if (!file) return false;
    OggVorbis_File vf;
    if (ov_open(file, &vf, nullptr, 0) < 0) {
        std::fputs("Input does not appear to be an Ogg bitstream.\n", stderr);
        std::fclose(file);
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info) {
        std::fputs("Get Info Error\n", stderr);
        ov_clear(&vf);
        return false;
    }
    // The voice plays 44,100 Hz stereo only; anything else would play wrongly.
    if (info->channels != kMusicChannels || info->rate != kMusicRate) {
        std::fputs("Not 44100 Hz stereo\n", stderr);
        ov_clear(&vf);
        return false;
    }
    const int64_t wholeBytes = int64_t{info->channels} * ov_pcm_total(&vf, -1) * 2;
    // An effect longer than the buffer is cut at its end.
    const int64_t limit = std::min<int64_t>(wholeBytes, kSeOggBufferBytes);
    int64_t decoded = 0;
    for (;;) {
        const int64_t want = limit - decoded;
        if (want <= 0) break;
        int section = 0;
        const long read = ov_read(&vf, reinterpret_cast<char*>(seData[n].get() + decoded),
                                  static_cast<int>(want), 0, 2, 1, &section);
        if (read <= 0) break;
        decoded += read;
    }
    ov_clear(&vf);  // closes the file too
    if (decoded == 0) return false;
    plat::AudioBuffer& b = seBuffers[n];
    b = plat::AudioBuffer{};
    b.audioBytes = static_cast<uint32_t>(decoded);
    b.audioData = seData[n].get();
    b.playLength = static_cast<uint32_t>(decoded / kFrameBytes);
    b.flags = decoded < kMusicBytesPerSecond ? plat::kBufferEndOfStream : 0;
    if (!seVoices[n]->SubmitSourceBuffer(b)) return false;
    seVoices[n]->SetVolume(static_cast<float>(system->runtime.seVolume) * kVolumeScale);
    return true;
}
