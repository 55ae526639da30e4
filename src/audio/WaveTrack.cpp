/*
 * Opens a RIFF WAVE file, keeps its format record and reads out the bytes of its data chunk. Open
 * checks the headers, copies the format and ends with Rewind, which finds the data chunk;
 * ReadBytes then counts dataChunk.size down. Until Open has stored a file, Rewind, ReadBytes and
 * Seek just fail.
 */
#include "audio/WaveTrack.h"

#include <cstring>

#include "platform/Files.h"

WaveTrack waveTracks[kMusicTrackCount];

namespace {

// Packs the letters low byte first, as ReadU32 does, so chunk ids compare as plain numbers: "RIFF"
// is 0x46464952.
constexpr uint32_t FourCc(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}
constexpr uint32_t kRiff = FourCc("RIFF");
constexpr uint32_t kWave = FourCc("WAVE");
constexpr uint32_t kFmt = FourCc("fmt ");
constexpr uint32_t kData = FourCc("data");
constexpr uint32_t kFmtBytes = 16;
constexpr size_t kFormatRecordBytes = 18;

bool ReadU32(std::FILE* f, uint32_t& v) {
    uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

// Finds chunk `id` between the current position and `end`; leaves the file at
// its data.
bool FindChunk(std::FILE* f, uint32_t id, uint64_t end, ChunkInfo& out) {
    for (;;) {
        const long at = std::ftell(f);
        // The 8-byte chunk header itself must fit before the end.
        if (at < 0 || uint64_t(at) + 8 > end) return false;
        uint32_t ckid = 0, size = 0;
        if (!ReadU32(f, ckid) || !ReadU32(f, size)) return false;
        if (ckid == id) {
            out.id = ckid;
            out.size = size;
            out.dataOffset = uint32_t(at) + 8;
            return true;
        }
        // Chunks are word aligned.
        const uint64_t next = uint64_t(at) + 8 + size + (size & 1);
        // A chunk at 12 with size 5 puts the next one at 26: 8 header bytes, 5 of data and 1 of
        // padding.
        if (next > end || std::fseek(f, long(next), SEEK_SET) != 0) return false;
    }
}

}  // namespace

WaveTrack::~WaveTrack() {
    Close();
}

int32_t WaveTrack::Open(std::u16string_view path) {
    format.clear();
    Close();
    std::FILE* f = plat::OpenRead(path);
    if (!f) return kWaveFail;
    uint32_t id = 0, size = 0, form = 0;
    if (!ReadU32(f, id) || !ReadU32(f, size) || !ReadU32(f, form) || id != kRiff || form != kWave) {
        std::fclose(f);
        return kWaveFail;
    }
    // The data offset 8 is where the form type stands, so Rewind's offset + 4 lands on 12, the
    // first chunk.
    riffChunk = {id, size, form, 8};
    const uint64_t riffEnd = uint64_t(8) + size;
    ChunkInfo fmt;
    uint8_t head[kFmtBytes];
    if (!FindChunk(f, kFmt, riffEnd, fmt) || fmt.size < kFmtBytes ||
        std::fread(head, 1, kFmtBytes, f) != kFmtBytes) {
        std::fclose(f);
        return kWaveFail;
    }
    const uint16_t tag = uint16_t(head[0] | head[1] << 8);
    if (tag == plat::kWaveFormatPcm) {
        format.assign(head, head + kFmtBytes);
        // A PCM record gets a zero count of extra bytes, so the record has at least 18 bytes for
        // every format.
        format.resize(kFormatRecordBytes, 0);
    } else {
        uint8_t extra[2];
        if (std::fread(extra, 1, 2, f) != 2) {
            std::fclose(f);
            return kWaveFail;
        }
        // The count of extra bytes after the first 18: a count of 22 makes a 40-byte record.
        const uint16_t s = uint16_t(extra[0] | extra[1] << 8);
        format.assign(head, head + kFmtBytes);
        format.push_back(extra[0]);
        format.push_back(extra[1]);
        format.resize(kFormatRecordBytes + s);
        if (s && std::fread(format.data() + kFormatRecordBytes, 1, s, f) != s) {
            format.clear();
            std::fclose(f);
            return kWaveFail;
        }
    }
    const uint64_t fmtEnd = uint64_t(fmt.dataOffset) + fmt.size + (fmt.size & 1);
    if (std::fseek(f, long(fmtEnd), SEEK_SET) != 0) {
        format.clear();
        std::fclose(f);
        return kWaveFail;
    }
    // The track owns the file from here on; the failures above close it themselves. If Rewind
    // finds no data chunk, Open fails but the file stays held until Close, the next Open or the
    // destructor.
    hmmio = f;
    const int32_t r = Rewind();
    // Kept apart because dataChunk.size shrinks with reading and is cut to the loop's end by
    // RewindBgmTrack.
    dataBytes = r == kWaveOk ? dataChunk.size : 0;
    return r;
}

int32_t WaveTrack::Rewind() {
    // Searches again from the first chunk, which also restores the dataChunk.size that reading has
    // used up.
    if (!hmmio || std::fseek(hmmio, long(riffChunk.dataOffset + 4), SEEK_SET) != 0)
        return kWaveFail;
    if (!FindChunk(hmmio, kData, uint64_t(8) + riffChunk.size, dataChunk)) return kWaveFail;
    return kWaveOk;
}

int32_t WaveTrack::ReadBytes(uint32_t n, uint8_t* buffer, uint32_t* read) {
    if (read) *read = 0;
    if (!hmmio) return kWaveFail;
    // With 100 bytes left, a request for 4096 reads 100. With none left the call still succeeds
    // and reports 0, so the caller must look at the count to see the end.
    const uint32_t k = n < dataChunk.size ? n : dataChunk.size;
    if (k && std::fread(buffer, 1, k, hmmio) != k) return kWaveFail;
    dataChunk.size -= k;
    if (read) *read = k;
    return kWaveOk;
}

int32_t WaveTrack::Seek(long offset) {
    // The offset counts from the start of the file, not of the data, and dataChunk.size is left as
    // it was.
    if (!hmmio || std::fseek(hmmio, offset, SEEK_SET) != 0) return kWaveFail;
    return kWaveOk;
}

void WaveTrack::Close() {
    if (hmmio) std::fclose(hmmio);
    // Cleared so that a second Close, or the destructor after it, does not close the file twice.
    hmmio = nullptr;
}

plat::WaveFormat WaveTrack::Format() const {
    plat::WaveFormat f;
    // With no record loaded the caller gets a default WaveFormat.
    if (format.size() < kFmtBytes) return f;
    auto u16 = [&](size_t i) { return uint16_t(format[i] | format[i + 1] << 8); };
    auto u32 = [&](size_t i) { return uint32_t(u16(i)) | uint32_t(u16(i + 2)) << 16; };
    f.formatTag = u16(0);
    f.channels = u16(2);
    f.samplesPerSec = u32(4);
    f.avgBytesPerSec = u32(8);
    f.blockAlign = u16(12);
    f.bitsPerSample = u16(14);
    return f;
}
