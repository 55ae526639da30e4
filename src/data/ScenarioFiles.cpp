/*
 * Decodes the map, actor pages and formations of an area from little-endian byte buffers.
 * `ParseMap` is given a size and checks the header against it before it allocates. `FillActorPage`
 * and `FillFormations` get no size, so their callers must supply the full zero-padded buffers;
 * records of zeros then decode like others.
 */
#include "data/ScenarioFiles.h"

#include <cstring>

namespace scenariofile {

namespace {

constexpr size_t kWidthOffset = 8;
constexpr size_t kHeightOffset = 12;
// 19 planes of two bytes: 38 bytes for each cell.
constexpr size_t kMapBytesPerCell = kMapPlaneCount * sizeof(uint16_t);

constexpr int kPageFacingScale = 10;  // the page stores the facing code / 10

// Formation record: six signed 16-bit values per field, then the flag.
constexpr size_t kMonsterOffset = 0;
// Fields start 16 bytes apart but their six values take 12; the last four bytes of each are
// skipped.
constexpr size_t kSheetOffset = 16;
constexpr size_t kSizeClassOffset = 32;
constexpr size_t kCellIndexOffset = 48;
constexpr size_t kVariantOffset = 64;
constexpr size_t kFlagOffset = 80;
constexpr int kMonsterSheetBase = 296;  // MonsterSheetSlots

int32_t Int32At(const unsigned char* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

int16_t Int16At(const unsigned char* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

}  // namespace

// On success the caller owns `out.planes` and must release it with `delete[]`.
bool ParseMap(const unsigned char* bytes, size_t size, MapPlanes& out) {
    if (size < kMapHeaderBytes) return false;
    const int32_t w = Int32At(bytes + kWidthOffset);
    const int32_t h = Int32At(bytes + kHeightOffset);
    // Negative sizes fail here too, so the casts to unsigned below keep the value.
    if (w < kMinMapColumns || h < kMinMapRows || w > kMaxMapColumns || h > kMaxMapRows)
        return false;
    const uint64_t cells = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    // Dividing the bytes left avoids multiplying a size from the file. The smallest map, 28 by 17,
    // has 476 cells and needs 18,108 bytes with its header.
    if (cells > (size - kMapHeaderBytes) / kMapBytesPerCell) return false;
    const size_t values = static_cast<size_t>(cells) * kMapPlaneCount;
    auto* planes = new uint16_t[values];
    const unsigned char* p = bytes + kMapHeaderBytes;
    for (size_t i = 0; i < values; ++i, p += 2) planes[i] = static_cast<uint16_t>(p[0] | p[1] << 8);
    out.width = w;
    out.height = h;
    out.planes = planes;
    return true;
}

void FillActorPage(const unsigned char* records, int page, MapActor* actors) {
    for (int a = 0; a < kMapActorCount; ++a) {
        const unsigned char* r = records + kPageRecordBytes * a;
        MapActorPage& pg = actors[a].pages[page];
        // Page fields that the record does not supply become 0.
        std::memset(&pg, 0, sizeof pg);
        pg.sheet = r[0];
        pg.noShadow = r[1];
        pg.facing = r[2] * kPageFacingScale;
        pg.moveMode = r[3];
        pg.idleReface = r[4];
        pg.eventFlag = r[5];
        pg.facesTalker = r[6];
        pg.animMode = r[7];
        pg.touchKind = r[8];
        // Actor 0 keeps the facing it has; the others turn to that of the page just filled.
        if (a != 0) actors[a].facing = pg.facing;
    }
}

void FillFormations(const unsigned char* records, GameVariables& vars) {
    for (int f = 0; f < kFormationCount; ++f) {
        const unsigned char* r = records + kFormationRecordBytes * f;
        for (int s = 0; s < kEnemySlotCount; ++s) {
            const size_t at = 2 * static_cast<size_t>(s);
            const int monster = Int16At(r + kMonsterOffset + at);
            // An id past the monster table would be read past its end: empty slot.
            vars.EncounterFormation[f][s] = monster >= 0 && monster <= kMonsterCount ? monster : 0;
            // The file counts sheets from 0: sheet 3 becomes slot 299.
            vars.formationSheetSlot[f][s] = Int16At(r + kSheetOffset + at) + kMonsterSheetBase;
            vars.formationSizeClass[f][s] = Int16At(r + kSizeClassOffset + at);
            vars.formationCellIndex[f][s] = Int16At(r + kCellIndexOffset + at);
            vars.formationVariant[f][s] = Int16At(r + kVariantOffset + at);
        }
        vars.formationFlag[f] = Int16At(r + kFlagOffset);
    }
}

}  // namespace scenariofile
