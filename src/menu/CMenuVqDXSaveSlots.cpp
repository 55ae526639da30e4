// The save-slot list: captions, play times and party faces of the 16 slots,
// drawn into the grid of windows its caller lays out.
#include <cstdio>

#include "app/Game.h"
#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "data/SaveFileLayout.h"
#include "menu/CMenuVqDX.h"
#include "menu/SaveSlotFiles.h"
#include "platform/WStr.h"
#include "render/CDx_Gr.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

// Fills the save page's grid with captions, party faces and play times. DrawSaveSlotContents reads
// each existing file into mapScene->saveSlots and draws the faces from there. DrawSaveSlotTimes
// reads no file contents and uses those same images, so it shows a slot's time only after the slot
// has been read. Both place their sprites through the same cell arithmetic.
constexpr int kGridX = 304;
constexpr int kCellW = 440;
constexpr int kCellH = 90;
constexpr int kColumns = 2;
constexpr int kTextInset = 10;
constexpr int kCaptionY = 4;
constexpr int kTimeY = 60;
constexpr int kFacesX = 496;
constexpr int kFaceStride = 48;
constexpr int kFaceW = 32;
constexpr int kFaceH = 80;
constexpr int kFacesPerRow = 8;
constexpr int kCaptionLine = 76;
constexpr int kCaptionAdvance = 20;
constexpr int kAsciiW = 16;
constexpr int kAsciiH = 32;
constexpr int kAsciiPerRow = 16;
constexpr int kTimeAdvance = 10;
constexpr int kTimeChars = 10;
constexpr uint32_t kWhite = 0xFFFFFFFF;

constexpr uint32_t kFramesPerHour = 216000;
constexpr uint32_t kFramesPerMinute = 3600;
constexpr uint32_t kFramesPerSecond = 60;
constexpr int kHourLimit = 10000;
constexpr int kShownMaxHours = 9999;
constexpr int kShownMaxMinutes = 59;
constexpr int kShownMaxSeconds = 59;

// Slot 5 is in column 1, so its text starts at 304 + 10 + 440 = 754.
int TextX(int slot) {
    return kGridX + kTextInset + kCellW * (slot % kColumns);
}
// Slot 5 is in row 2, so its cell starts at y = 180.
int CellY(int slot) {
    return kCellH * (slot / kColumns);
}

void Put(CDx_Gr& gr, int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH, int slot) {
    SpriteRecord s = PlainSprite(x, y, w, h, srcX, srcY, srcW, srcH, slot, kWhite);
    gr.AddSprite(&s);
}

}  // namespace

void CMenuVqDX::DrawSaveSlotTimes() {
    for (int s = 0; s < kSaveSlots; ++s) {
        if (!SaveSlotFileExists(*system, s)) continue;
        const SaveSlotImage& image = mapScene->saveSlots[s];
        // Cleared by a reset or by a read that failed validation: an empty slot.
        if (savefile::IsEmpty(image)) continue;
        // The play-time counter is unsigned: a low word of 2^31 or more is still
        // that many frames, not a negative time.
        const auto f = static_cast<uint32_t>(image.playFramesLow);
        // Worked example: 1000000 frames give 4 hours, the remaining 136000 frames give 37
        // minutes, and the last 2800 give 46 seconds.
        auto hours = static_cast<int>(f / kFramesPerHour);
        auto minutes = static_cast<int>((f % kFramesPerHour) / kFramesPerMinute);
        auto seconds = static_cast<int>((f % kFramesPerMinute) / kFramesPerSecond);
        // The low word alone can reach 19884 hours, so the hour test is needed even when the high
        // word is 0. A nonzero high word is beyond the limit in any case.
        if (hours >= kHourLimit || image.playFramesHigh != 0) {
            hours = kShownMaxHours;
            minutes = kShownMaxMinutes;
            seconds = kShownMaxSeconds;
        }
        char text[32];
        // The format makes exactly ten characters below the hour limit, matching kTimeChars. Short
        // fields are padded with spaces, not zeros, as in "   4: 7: 5".
        std::snprintf(text, sizeof text, "%4d:%2d:%2d", hours, minutes, seconds);
        const int y = CellY(s) + kTimeY;
        for (int i = 0; i < kTimeChars && text[i] != 0; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            // The character code picks the atlas cell: '4' is 52, so column 4 and row 3, at source
            // 64, 96. The cells are 16 wide but only 10 apart, so neighbours overlap.
            Put(*graphics, TextX(s) + kTimeAdvance * i, y, kAsciiW, kAsciiH,
                (c % kAsciiPerRow) * kAsciiW, (c / kAsciiPerRow) * kAsciiH, kAsciiW, kAsciiH,
                texslot::kAsciiPlainSlot);
        }
    }
}

// Returns false if at least one existing file could not be read, after going through all the
// slots.
bool CMenuVqDX::DrawSaveSlotContents() {
    const SystemTextTable& text = mapScene->GetTables().systemText;
    for (int s = 0; s < kSaveSlots; ++s) {
        const int line = kCaptionLine + s;
        const char16_t* row = text.Row(line);
        for (int i = 0; i < text.lengths[line]; ++i) {
            GlyphCell cell{row[i], 0, 0, 0};
            // Fills in the source position and texture slot that the sprite below needs.
            LocateGlyph(&cell);
            Put(*graphics, TextX(s) + kCaptionAdvance * i, CellY(s) + kCaptionY, kGlyphCellPixels,
                kGlyphCellPixels, cell.srcX, cell.srcY, kGlyphCellPixels, kGlyphCellPixels,
                cell.slot);
        }
    }

    // A slot that cannot be read or fails validation is left empty; the others
    // are still drawn.
    bool allRead = true;
    CLoadFile files(system, mapScene);
    const int partyCount = mapScene->vars.partyCount;
    for (int s = 0; s < kSaveSlots; ++s) {
        // A slot without a file is not an error and leaves allRead as it is.
        if (!SaveSlotFileExists(*system, s)) continue;
        const SaveSlotPath path = MakeSaveSlotPath(*system, s);
        if (!files.ReadSaveFile(wstr::View(path.units, kPathUnits), s)) {
            allRead = false;
            continue;
        }
        const SaveSlotImage& image = mapScene->saveSlots[s];
        for (int k = 0; k < partyCount; ++k) {
            const int d = image.partyOrder[k];
            // The absence flags are indexed by character, not by party position. A skipped member
            // leaves its place empty, since x follows k.
            if (image.absent[d] != 0) continue;
            // Character 10 is in column 2, row 1 of the face sheet, so its face is read from 64,
            // 80.
            Put(*graphics, kFacesX + kCellW * (s % kColumns) + kFaceStride * k,
                CellY(s) + kCaptionY, kFaceW, kFaceH, (d % kFacesPerRow) * kFaceW,
                (d / kFacesPerRow) * kFaceH, kFaceW, kFaceH, texslot::kFaceSheetSlot);
        }
    }
    return allRead;
}
