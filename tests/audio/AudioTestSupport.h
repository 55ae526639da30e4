// Test material for the sound engine: Ogg files made with libvorbisenc, WAVE
// files, loop files and their reference decode.
#pragma once
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Deterministic noise, different in every frame and channel.
inline std::vector<int16_t> NoiseFrames(int frames, int channels, uint32_t seed = 12345,
                                        int amplitude = 9000) {
    std::vector<int16_t> out(size_t(frames) * channels);
    uint32_t x = seed;
    for (auto& s : out) {
        x = x * 1664525u + 1013904223u;
        // The upper half of the state is used because the low bits of such a generator repeat
        // quickly. With the default amplitude the remainder runs from 0 to 18000 and lands in
        // -9000..9000; an amplitude above 32767 would not fit a sample.
        s = static_cast<int16_t>(int((x >> 16) % (2 * amplitude + 1)) - amplitude);
    }
    return out;
}

// Takes interleaved samples. The codec is lossy, so playback has to be compared with
// DecodeReference of the result and not with the PCM passed in.
inline std::vector<unsigned char> EncodeOgg(const std::vector<int16_t>& pcm, int channels,
                                            int rate) {
    std::vector<unsigned char> file;
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, channels, rate, 0.3f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    ogg_packet h, hc, hcode, op;
    ogg_page og;
    // A page's header and body lie in the stream's own memory and may be overwritten by later
    // calls on it, so both are copied out at once.
    auto page = [&](const ogg_page& p) {
        file.insert(file.end(), p.header, p.header + p.header_len);
        file.insert(file.end(), p.body, p.body + p.body_len);
    };
    // A decoder needs the three header packets first and in this order. The flush after them ends
    // their last page early, so that audio begins on a fresh page.
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    while (ogg_stream_flush(&os, &og)) page(og);
    // One write may complete no block or several, so this runs until nothing is ready. A partly
    // filled page stays in the stream until the last flush.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) page(og);
            }
        }
    };
    const int frames = int(pcm.size() / channels);
    for (int at = 0; at < frames; at += 1024) {
        const int n = std::min(1024, frames - at);
        float** buf = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buf[c][i] = pcm[size_t(at + i) * channels + c] / 32768.f;
        vorbis_analysis_wrote(&vd, n);
        drain();
    }
    // Writing zero frames marks the end of the input. Without it the last blocks would stay in the
    // encoder and the file would lack its end mark and exact length.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og)) page(og);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return file;
}

// The whole file decoded in one pass: what the track sounds like.
inline std::vector<int16_t> DecodeReference(const std::string& path) {
    std::vector<int16_t> out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    OggVorbis_File vf;
    // A successful ov_open takes over the FILE and ov_clear closes it; after a failure it still
    // belongs to the caller.
    if (ov_open(f, &vf, nullptr, 0) < 0) {
        std::fclose(f);
        return out;
    }
    char buf[4096];
    int section = 0;
    for (;;) {
        // Asks for little-endian, 16-bit, signed samples. The result counts bytes, hence the
        // halving below; zero is the end and a negative value an error, and both stop the decode.
        const long r = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        if (r <= 0) break;
        const size_t at = out.size();
        out.resize(at + size_t(r) / 2);
        std::memcpy(out.data() + at, buf, size_t(r));
    }
    ov_clear(&vf);
    return out;
}

inline std::vector<unsigned char> WaveFile(const std::vector<int16_t>& pcm, int channels,
                                           int rate) {
    std::vector<unsigned char> f;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) f.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        f.push_back(uint8_t(v));
        f.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* s) { f.insert(f.end(), s, s + 4); };
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    tag("RIFF");
    // Counts everything after this field, pad byte included: 50 bytes plus the samples, so 4410
    // stereo frames give 50 + 17640 = 17690.
    u32(4 + 8 + 16 + 8 + 6 + 8 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    tag("LIST");  // a chunk to skip, of odd size with its pad byte
    u32(5);
    f.insert(f.end(), {'a', 'b', 'c', 'd', 'e', 0});
    tag("data");
    u32(dataBytes);
    for (int16_t s : pcm) u16(uint16_t(s));
    return f;
}

// Loop file text as UTF-16LE with a byte-order mark.
inline std::vector<unsigned char> LoopFile(const std::u16string& text) {
    std::vector<unsigned char> out = {0xFF, 0xFE};
    for (char16_t c : text) {
        out.push_back(uint8_t(c & 0xFF));
        out.push_back(uint8_t(c >> 8));
    }
    return out;
}
