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

// At most one second of the file's data.
bool ReadWave(std::u16string_view path, SeRead& out) {
    WaveTrack track;
    if (track.Open(path) < 0) {
        plat::MessageBox(u"Waveファイルのオープンに失敗", kCaptionError);
        track.Close();
        return false;
    }
    out.opened = true;
    out.format = track.Format();
    const uint32_t perSecond = out.format.avgBytesPerSec & kWholeBytesMask;
    out.data = std::make_unique<uint8_t[]>(size_t(kSeWaveBufferSeconds) * perSecond);
    uint32_t read = 0;
    if (track.ReadBytes(perSecond, out.data.get(), &read) < 0 || read == 0) return false;
    out.bytes = read;
    out.playLength = out.format.blockAlign ? read / out.format.blockAlign : 0;
    out.flags = read < perSecond ? plat::kBufferEndOfStream : 0;
    return true;
}

// The whole stream, cut at the end of the buffer.
bool ReadOgg(std::u16string_view path, SeRead& out) {
    std::FILE* file = plat::OpenRead(path);
    if (!file) return false;
    out.opened = true;
    OggVorbis_File vf;
    if (ov_open(file, &vf, nullptr, 0) < 0) {
        plat::ErrorText("Input does not appear to be an Ogg bitstream.\n");
        std::fclose(file);
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info) {
        plat::ErrorText("Get Info Error\n");
        ov_clear(&vf);
        return false;
    }
    // The voice plays 44,100 Hz stereo only; anything else would play wrongly.
    if (info->channels != kMusicChannels || info->rate != kMusicRate) {
        plat::ErrorText("Not 44100 Hz stereo\n");
        ov_clear(&vf);
        return false;
    }
    out.data = std::make_unique<uint8_t[]>(kSeOggBufferBytes);
    const int64_t wholeBytes = int64_t{info->channels} * ov_pcm_total(&vf, -1) * 2;
    const int64_t limit = std::min<int64_t>(wholeBytes, kSeOggBufferBytes);
    int64_t decoded = 0;
    for (;;) {
        const int64_t want = limit - decoded;
        if (want <= 0) break;
        int section = 0;
        const long read = ov_read(&vf, reinterpret_cast<char*>(out.data.get() + decoded),
                                  static_cast<int>(want), 0, 2, 1, &section);
        if (read <= 0) break;
        decoded += read;
    }
    ov_clear(&vf);  // closes the file too
    if (decoded == 0) return false;
    out.bytes = static_cast<uint32_t>(decoded);
    out.playLength = static_cast<uint32_t>(decoded / kFrameBytes);
    out.flags = decoded < kMusicBytesPerSecond ? plat::kBufferEndOfStream : 0;
    return true;
}

}  // namespace

bool CXa2::ReadSe(std::u16string_view path, int mode, SeRead& out) {
    out = SeRead{};
    if (mode == kSoundWave) return out.ok = ReadWave(path, out);
    if (mode == kSoundOgg) return out.ok = ReadOgg(path, out);
    return false;
}

bool CXa2::AttachSe(int n, int mode, SeRead& read, plat::HeldMessages& held) {
    // An Ogg effect's voice is made before its file is read; a WAVE effect's
    // voice takes the format of its opened file.
    if (mode == kSoundOgg) {
        if (!engine || !(seVoices[n] = engine->CreateSourceVoice(MusicFormat()))) return false;
        held.Show();
    } else {
        held.Show();
        if (!read.opened) return false;
        if (!engine || !(seVoices[n] = engine->CreateSourceVoice(read.format))) return false;
    }
    if (!read.ok) return false;
    seData[n] = std::move(read.data);
    plat::AudioBuffer& b = seBuffers[n];
    b = plat::AudioBuffer{};
    b.audioBytes = read.bytes;
    b.audioData = seData[n].get();
    b.playLength = read.playLength;
    b.flags = read.flags;
    if (!seVoices[n]->KeepSourceBuffer(b)) return false;
    // The voice holds the effect from here on: each play re-queues its copy.
    if (b.keptCopy != 0) seData[n].reset();
    seVoices[n]->SetVolume(static_cast<float>(system->runtime.seVolume) * kVolumeScale);
    return true;
}

namespace {

bool LoadSe(CXa2& xa2, std::u16string_view path, int mode, int n) {
    SeRead read;
    plat::HeldMessages held;
    {
        plat::HoldMessages hold(held);
        CXa2::ReadSe(path, mode, read);
    }
    return xa2.AttachSe(n, mode, read, held);
}

}  // namespace

bool CXa2::LoadSeWave(std::u16string_view path, int n) {
    return LoadSe(*this, path, kSoundWave, n);
}

bool CXa2::LoadSeOgg(std::u16string_view path, int n) {
    return LoadSe(*this, path, kSoundOgg, n);
}
