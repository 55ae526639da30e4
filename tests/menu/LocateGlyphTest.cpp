/*
 * Checks how a character code is turned into a texture slot and a source position in the glyph
 * atlas. One test uses hand-picked codes at the edges of the covered ranges, the other loads the
 * game data and looks up every repertoire entry, expecting the cell that its index gives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/GlyphRanges.h"
#include "menu/CMenuVqDX.h"
#include "menu/MenuTestSupport.h"
#include "platform/WStr.h"
#include "render/CReSur.h"

namespace {

class LocateGlyphTest : public menutest::MenuFixture {};

TEST_F(LocateGlyphTest, CellsFollowTheRepertoireOrder) {
    struct Case {
        char16_t code;
        int slot, srcX, srcY;
    };
    // A slot holds 400 cells of 25 by 25 pixels, 20 to a row. Index 21487 gives slot 424 + 53 =
    // 477 and cell 287 within it, so column 7 and row 14: x 175, y 350. The last four codes lie
    // outside the repertoire and get the cell of the space.
    const Case cases[] = {
        {u' ', 424, 0, 0},          {u'\u007F', 424, 375, 100},  // index 95
        {u'\u2160', 424, 400, 100},                              // 96
        {u'\u3042', 424, 250, 350},                              // 290
        {u'\u31FF', 425, 375, 100},                              // 495
        {u'\u4E00', 425, 400, 100},                              // 496
        {u'\u9FFF', 477, 175, 350},                              // 21487
        {u'\uFF00', 477, 200, 350},                              // 21488
        {u'\uFFEF', 478, 175, 150},                              // 21727, the last
        {u'\u00E9', 424, 0, 0},     {u'\u001F', 424, 0, 0},
        {u'\uFFF0', 424, 0, 0},     {u'\u2180', 424, 0, 0},
    };
    CMenuVqDX view;
    for (const Case& c : cases) {
        // The fields start at -1, which no case expects, so a field left unwritten fails. The
        // result is 1 even for codes that fall back to the space.
        GlyphCell cell{c.code, -1, -1, -1};
        EXPECT_EQ(view.LocateGlyph(&cell), 1);
        EXPECT_EQ(cell.slot, c.slot) << std::hex << int(c.code);
        EXPECT_EQ(cell.srcX, c.srcX) << std::hex << int(c.code);
        EXPECT_EQ(cell.srcY, c.srcY) << std::hex << int(c.code);
    }
}

// The atlas is rendered from the repertoire the start-up load builds: every
// entry must be found in the cell it was rendered into.
TEST_F(LocateGlyphTest, EveryRepertoireEntryIsFoundInItsOwnCell) {
    wstr::Copy(sys().dataFolder, kPathUnits, ProgramForm(TAVO_BUILD_DIR "/data") + u"\\");
    sys().runtime.soundMode = kSoundOff;
    ASSERT_TRUE(game->LoadGameData());
    const char16_t* repertoire = world().GetTables().GlyphRepertoire;
    CMenuVqDX view;
    int wrong = 0;
    for (int i = 0; i < kGlyphRepertoireSize; ++i) {
        GlyphCell cell{repertoire[i], 0, 0, 0};
        view.LocateGlyph(&cell);
        const int k = i % 400;
        // Misses are counted so that a shifted table gives one failure, not thousands.
        if (cell.slot != 424 + i / 400 || cell.srcX != 25 * (k % 20) || cell.srcY != 25 * (k / 20))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    // The array has one element more than its size constant, a closing 0.
    EXPECT_EQ(repertoire[kGlyphRepertoireSize], 0);
}

}  // namespace
