/*
 * Drives the message window one frame at a time and checks the writer state in the world's tables,
 * the textures rendered into the glyph slots and the sprites queued. WriteMessageText types one
 * unit of a record per call and queues the units typed before it; DrawMessageWindow and
 * DrawDescription advance the same writer once the window is fully open. The CMenuVqDX objects are
 * temporaries, so progress passes between frames through the writer state. Tests that loop over
 * cases therefore reset or preset that state first. The last tests cover freeing the glyph
 * textures and the map overlay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "menu/CMenuVqDX.h"
#include "menu/MenuTestSupport.h"
#include "menu/MessageWindow.h"
#include "menu/WindowProtocol.h"

namespace {

using menutest::Drawn;

// Unit i of the message is rendered into texture slot 528 + i, so the 800 units of a record fill
// slots 528 to 1327 with none left over.
constexpr int kFirstGlyph = 528;
constexpr int kLastGlyph = 1327;
constexpr uint32_t kCyan = 0xFF00FFFF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// Five lines: the fifth CR LF (units 14, 15) ends the page before the G.
constexpr std::u16string_view kFiveLines = u"Ab\r\nC\r\nD\r\nE\r\nF\r\nG";
// Counted from 0: the LFs are units 3, 6, 9, 12 and 15, and the G is unit 16.
constexpr int kFifthLineFeed = 15;

class MessageWindowTest : public menutest::MenuFixture {
  protected:
    MessageWriterState& writer() { return world().tables.messageWriter; }
    GameTables& tables() { return world().tables; }

    // Zeroes the whole record before copying, so a shorter text is terminated and nothing of an
    // earlier one remains. The text must not exceed kTextUnits, because the copy does not check
    // the length.
    static void SetRecord(char16_t* record, std::u16string_view text) {
        std::fill(record, record + kTextUnits, u'\0');
        std::copy(text.begin(), text.end(), record);
    }
    // A glyph texture was rendered into the slot: the fixture's stand-ins are 1 x 1.
    bool Rendered(int slot) const {
        return rec.slots[slot] != nullptr && rec.slots[slot]->width == 128;
    }
    // The typed characters among the queued sprites.
    static std::vector<Drawn> Glyphs(const std::vector<Drawn>& all) {
        // The filter keeps the queue order, so after a single frame entry j is the sprite of unit
        // j. Window pieces and marker characters lie outside the slot range and drop out.
        std::vector<Drawn> out;
        for (const Drawn& d : all)
            if (d.slot >= kFirstGlyph && d.slot <= kLastGlyph) out.push_back(d);
        return out;
    }
    // Clears the queue first, so the result holds one frame's sprites. The call also types a unit,
    // which means that asking for the sprites moves the writer on.
    std::vector<Drawn> Frame(int sourceKind, int x, int y, int descriptionKind) {
        ClearSprites();
        CMenuVqDX().WriteMessageText(sourceKind, x, y, descriptionKind);
        return Sprites();
    }
    // The marker's text is row 12 of the system texts. No terminator is written, so the length has
    // to be stored beside it.
    void SetMarkerText(std::u16string_view text) {
        SystemTextTable& t = tables().systemText;
        std::copy(text.begin(), text.end(), t.Row(12));
        t.lengths[12] = static_cast<int>(text.size());
    }
};

TEST_F(MessageWindowTest, TheFifthLineBreakCompletesThePage) {
    SetRecord(tables().eventText.records[3], kFiveLines);
    writer().messageIndex = 3;
    int frames = 0;
    // The limit of 100 frames ends the loop if the page never completes; the count check below
    // then reports it.
    while (writer().pageComplete == 0 && frames < 100) {
        CMenuVqDX().WriteMessageText(0, 0, 0, 0);
        ++frames;
    }
    // The fifth line feed is typed in frame 16 and drawn, ending the page, in frame 17.
    EXPECT_EQ(frames, kFifthLineFeed + 2);
    EXPECT_EQ(writer().glyphCount, kFifthLineFeed + 1);
    // The buffer already matches up to the G at unit 16, although glyphCount stops at 16 and so
    // does not count it.
    EXPECT_EQ(std::u16string_view(tables().MessageText, kFiveLines.size()), kFiveLines);

    // A complete page types nothing more.
    for (int i = 0; i < 5; ++i) CMenuVqDX().WriteMessageText(0, 0, 0, 0);
    EXPECT_EQ(writer().glyphCount, kFifthLineFeed + 1);
    // Slot 545 would belong to unit 17, the one after the G.
    EXPECT_FALSE(Rendered(kFirstGlyph + kFifthLineFeed + 2));
}

// The text has 12 units, yet 40 frames give a count of 40: the zero units after the end are typed
// and counted like characters. The end of the text does not complete a page; the fifth line break
// does.
TEST_F(MessageWindowTest, FourLineBreaksNeverCompleteThePage) {
    SetRecord(tables().eventText.records[0], u"A\r\nB\r\nC\r\nD\r\n");
    for (int i = 0; i < 40; ++i) CMenuVqDX().WriteMessageText(0, 0, 0, 0);
    EXPECT_EQ(writer().pageComplete, 0);
    EXPECT_EQ(writer().glyphCount, 40);
}

// Frame n, counted from 0, renders slot 528 + n but queues the n characters typed before it. Frame
// 0 thus renders the A and draws nothing, and frame 1 renders the B and draws the A.
TEST_F(MessageWindowTest, ACharacterIsDrawnFromTheFrameAfterItWasTyped) {
    SetRecord(tables().eventText.records[0], u"AB\r\nC");
    std::vector<size_t> counts;
    for (int frame = 0; frame < 6; ++frame) {
        const std::vector<Drawn> g = Glyphs(Frame(0, 0, 0, 0));
        counts.push_back(g.size());
        EXPECT_TRUE(Rendered(kFirstGlyph + frame)) << frame;
        EXPECT_FALSE(Rendered(kFirstGlyph + frame + 1)) << frame;
    }
    EXPECT_EQ(counts, (std::vector<size_t>{0, 1, 2, 3, 4, 5}));

    // The event window sits at the bottom (576): character j of line l at
    // 36 + 25 c, 576 + 6 + 25 l, the CR and LF drawn like the others.
    const std::vector<Drawn> g = Glyphs(Frame(0, 0, 0, 0));
    ASSERT_EQ(g.size(), 6u);
    const int expected[][3] = {{528, 36, 582},  {529, 61, 582}, {530, 86, 582},
                               {531, 111, 582}, {532, 36, 607}, {533, 61, 607}};
    for (size_t j = 0; j < g.size(); ++j) {
        EXPECT_EQ(g[j].slot, expected[j][0]);
        EXPECT_EQ(g[j].x, expected[j][1]) << j;
        EXPECT_EQ(g[j].y, expected[j][2]) << j;
        EXPECT_EQ(g[j].w, 25);
        EXPECT_EQ(g[j].h, 25);
        EXPECT_EQ(g[j].srcX, 0);
        EXPECT_EQ(g[j].srcY, 0);
        EXPECT_EQ(g[j].srcW, 25);
        EXPECT_EQ(g[j].srcH, 25);
    }
    EXPECT_EQ(tables().MessageText[4], u'C');
}

TEST_F(MessageWindowTest, CyanOnlyOnTheFirstLineOfEventText) {
    const std::u16string_view text = u"Nm\r\nab\r\n";
    SetRecord(tables().eventText.records[0], text);
    SetRecord(tables().itemDescriptions.records[0], text);
    SetRecord(tables().magicDescriptions.records[0], text);
    // Both description tables are read at descIndex, so a single index serves the item case and
    // the magic case.
    writer().descIndex = 0;
    struct Case {
        int sourceKind, descriptionKind;
        uint32_t firstLine, secondLine;
    };
    const Case cases[] = {{0, 0, kCyan, kWhite}, {1, 0, kWhite, kWhite}, {1, 1, kWhite, kWhite}};
    for (const Case& c : cases) {
        // Without the reset the next case would go on from the previous count and keep characters
        // of the other source. The reset leaves descIndex as it was.
        CMenuVqDX().ResetMessageWriter();
        // Eight frames type the eight units; the ninth, below, is the first to draw them all.
        // Units 0 to 3, with the CR and LF, make up the first line.
        for (size_t i = 0; i < text.size(); ++i) Frame(c.sourceKind, 0, 0, c.descriptionKind);
        const std::vector<Drawn> g = Glyphs(Frame(c.sourceKind, 0, 0, c.descriptionKind));
        ASSERT_EQ(g.size(), text.size());
        for (size_t j = 0; j < g.size(); ++j)
            EXPECT_EQ(g[j].colour, j < 4 ? c.firstLine : c.secondLine)
                << "source " << c.sourceKind << " character " << j;
        // Descriptions are placed from the top of the screen, not the window's.
        EXPECT_EQ(g[0].y, c.sourceKind == 0 ? 582 : 6);
    }
}

// Source 0 reads the event text at messageIndex. Source 1 reads at descIndex, from the item
// descriptions for description kind 0 and the magic descriptions for kind 1. The indices 5 and 7
// differ, so using the wrong one would find no expected letter.
TEST_F(MessageWindowTest, EachSourceTypesItsOwnRecord) {
    SetRecord(tables().eventText.records[5], u"E");
    SetRecord(tables().itemDescriptions.records[7], u"I");
    SetRecord(tables().magicDescriptions.records[7], u"M");
    writer().messageIndex = 5;
    writer().descIndex = 7;
    struct Case {
        int sourceKind, descriptionKind;
        char16_t typed;
    };
    for (const Case& c : {Case{0, 0, u'E'}, Case{1, 0, u'I'}, Case{1, 1, u'M'}}) {
        CMenuVqDX().ResetMessageWriter();
        CMenuVqDX().WriteMessageText(c.sourceKind, 0, 0, c.descriptionKind);
        EXPECT_EQ(tables().MessageText[0], c.typed);
    }
}

TEST_F(MessageWindowTest, AnUnterminatedRecordStopsAtItsEightHundredthUnit) {
    std::fill(tables().eventText.records[0], tables().eventText.records[0] + kTextUnits, u'x');
    tables().eventText.records[1][0] = u'!';  // the unit past the record
    tables().GlyphRepertoire[0] = u'#';       // the unit past MessageText
    // Ten frames more than the record has units, so a writer without a limit would run into the
    // two marks set above. The text has no line breaks, so the page stays incomplete even when the
    // count is full.
    for (int i = 0; i < kTextUnits + 10; ++i) CMenuVqDX().WriteMessageText(0, 0, 0, 0);

    EXPECT_EQ(writer().glyphCount, kTextUnits);
    EXPECT_EQ(writer().pageComplete, 0);
    EXPECT_TRUE(Rendered(kLastGlyph));
    EXPECT_EQ(tables().MessageText[kTextUnits - 1], u'x');
    EXPECT_EQ(tables().GlyphRepertoire[0], u'#');
    EXPECT_TRUE(rec.slots[kLastGlyph + 1] != nullptr);
    EXPECT_EQ(rec.slots[kLastGlyph + 1]->width, 1);  // slot 1328 is not a glyph slot
    EXPECT_EQ(Glyphs(Frame(0, 0, 0, 0)).size(), static_cast<size_t>(kTextUnits));
}

TEST_F(MessageWindowTest, AWholePageFrameTypesThePageAndEndsTheMode) {
    SetRecord(tables().eventText.records[0], kFiveLines);
    menu().messageWindow = kWindowActive;
    menu().topOpen = 8;
    // The count of 3 shows that a whole-page frame starts over. Going on from 3 would queue 3 + 4
    // + ... + 16 = 133 glyphs, while a restart from 0 queues the 136 expected below.
    writer().glyphCount = 3;
    writer().wholePage = 1;
    ClearSprites();
    CMenuVqDX().DrawMessageWindow();
    EXPECT_EQ(writer().pageComplete, 1);
    EXPECT_EQ(writer().glyphCount, kFifthLineFeed + 1);
    EXPECT_EQ(writer().wholePage, 0);
    // Each call of the loop queued the page so far again: 0 + 1 + ... + 16.
    EXPECT_EQ(Glyphs(Sprites()).size(), 136u);

    // The next frame types nothing new.
    CMenuVqDX().DrawMessageWindow();
    EXPECT_EQ(writer().glyphCount, kFifthLineFeed + 1);
}

// With no line break to complete the page, the loop inside the frame has to end at the 800th unit
// instead. The mode is switched off in this case too, though pageComplete stays 0.
TEST_F(MessageWindowTest, AWholePageFrameOfAnUnterminatedRecordReturns) {
    std::fill(tables().eventText.records[0], tables().eventText.records[0] + kTextUnits, u'x');
    menu().messageWindow = kWindowActive;
    menu().topOpen = 8;
    writer().wholePage = 1;
    CMenuVqDX().DrawMessageWindow();
    EXPECT_EQ(writer().glyphCount, kTextUnits);
    EXPECT_EQ(writer().pageComplete, 0);
    EXPECT_EQ(writer().wholePage, 0);
    EXPECT_TRUE(Rendered(kLastGlyph));
}

TEST_F(MessageWindowTest, TheWindowMovesToTheTopWhenThePlayerStandsLow) {
    SetRecord(tables().eventText.records[0], u"\r\n\r\n\r\n\r\n\r\n");
    // The preset count below skips the typing that would have filled this buffer, so the same text
    // is put there by hand.
    SetRecord(tables().MessageText, u"\r\n\r\n\r\n\r\n\r\n");
    SetMarkerText(u"v");
    menu().messageWindow = kWindowActive;
    menu().topOpen = 8;
    writer().glyphCount = 10;  // the page is typed; this frame completes it
    struct Case {
        int playerScreenY, top;
    };
    // The limit is exact: at 576 the window stays at the bottom, and from 577 it moves to the top.
    // A position above the screen, -48, counts as high.
    for (const Case& c : {Case{576, 576}, Case{577, 0}, Case{-48, 576}}) {
        world().actors[0].screenY = c.playerScreenY;
        writer().markerBlink = 0;
        // The previous case completed the page, so the flag is cleared to make this frame complete
        // it again.
        writer().pageComplete = 0;
        ClearSprites();
        CMenuVqDX().DrawMessageWindow();
        const std::vector<Drawn> s = Sprites();
        // Sprites 0 to 8 are the window, 9 to 18 the ten CR and LF units, and 19 the marker. The
        // indices below rely on this order.
        ASSERT_EQ(s.size(), 9u + 10u + 1u) << c.playerScreenY;
        EXPECT_EQ(s[1].x, 16);  // the window's top-left corner
        EXPECT_EQ(s[1].y, c.top) << c.playerScreenY;
        // Piece 4 is the bottom-right corner, 4 units wide and high. With the window at the bottom
        // it ends at x 1264 and y 576 + 144 = 720.
        EXPECT_EQ(s[4].x + 4, 16 + 1248);
        EXPECT_EQ(s[4].y + 4, c.top + 144);
        EXPECT_EQ(s[9].y, c.top + 6);       // the first character
        EXPECT_EQ(s[19].x, 1248 / 2 + 16);  // the marker
        EXPECT_EQ(s[19].y, c.top + 130);    // bob 0 at blink 0
    }
}

// The frame's nine pieces are drawn from the first opening step, but typing starts at step 8.
// There the A is typed and not yet drawn, so the sprite count is still 9 while glyphCount becomes
// 1.
TEST_F(MessageWindowTest, TheTextWaitsUntilTheWindowIsFullyOpen) {
    SetRecord(tables().eventText.records[0], u"A");
    menu().messageWindow = kWindowOpening;
    for (int open = 1; open <= 8; ++open) {
        menu().topOpen = open;
        ClearSprites();
        CMenuVqDX().DrawMessageWindow();
        EXPECT_EQ(Sprites().size(), 9u) << open;
        EXPECT_EQ(writer().glyphCount, open == 8 ? 1 : 0) << open;
    }
    menu().topOpen = 0;
    ClearSprites();
    CMenuVqDX().DrawMessageWindow();
    EXPECT_TRUE(Sprites().empty());
}

TEST_F(MessageWindowTest, TheMarkerShowsThirtyFramesOfFortyEightAndBobs) {
    SetMarkerText(u"v");
    writer().markerBlink = 47;
    std::vector<int> offsets;  // -1 while hidden
    for (int frame = 0; frame < 48; ++frame) {
        ClearSprites();
        CMenuVqDX().DrawPageMarker(1);
        const std::vector<Drawn> s = Sprites();
        // Kind 1 has its base at y 50, so the difference is the bob alone. An empty queue means
        // that the marker is in the hidden part of its cycle.
        offsets.push_back(s.empty() ? -1 : s[0].y - 50);
    }
    // Starting from 47, the first frame shows offset 1. Offsets 0 to 3 then last six frames each
    // and offset 4 lasts five: 1 + 24 + 5 = 30 frames shown, followed by 18 hidden ones.
    std::vector<int> expected = {1};
    for (int bob = 0; bob < 4; ++bob) expected.insert(expected.end(), 6, bob);
    expected.insert(expected.end(), 5, 4);
    expected.insert(expected.end(), 18, -1);
    EXPECT_EQ(offsets, expected);
    // After 48 calls the counter is back where it began, so the cycle repeats without drift.
    EXPECT_EQ(writer().markerBlink, 47);
}

// Both characters of the marker text land on the same x and y: the position does not advance along
// the text. The full 25 x 25 source cell is drawn 25 x 12, and the place depends on the kind.
TEST_F(MessageWindowTest, TheMarkerIsItsTextSqueezedToHalfHeightAtItsPlace) {
    SetMarkerText(u"\u25BCA");
    world().actors[0].screenY = 600;  // the window at the top
    struct Case {
        int kind, x, y;
    };
    const Case cases[] = {{0, 640, 130}, {1, 1150, 50}, {2, 1039, 90}, {3, 1150, 290}};
    for (const Case& c : cases) {
        writer().markerBlink = 0;
        ClearSprites();
        CMenuVqDX().DrawPageMarker(c.kind);
        const std::vector<Drawn> s = Sprites();
        ASSERT_EQ(s.size(), 2u) << c.kind;
        GlyphCell triangle{u'\u25BC', 0, 0, 0}, letter{u'A', 0, 0, 0};
        // LocateGlyph fills in the slot and source corner, so the expected sprites follow the
        // repertoire instead of fixed numbers.
        CMenuVqDX().LocateGlyph(&triangle);
        CMenuVqDX().LocateGlyph(&letter);
        EXPECT_EQ(s[0], (Drawn{triangle.slot, c.x, c.y, 25, 12, triangle.srcX, triangle.srcY, 25,
                               25, kWhite}))
            << c.kind;
        EXPECT_EQ(s[1],
                  (Drawn{letter.slot, c.x, c.y, 25, 12, letter.srcX, letter.srcY, 25, 25, kWhite}))
            << c.kind;
    }
}

// Gives the cursors, scroll positions and lists known values, so that the number of the chosen
// description can be worked out by hand and read back from the first unit typed.
class DescriptionTest : public MessageWindowTest {
  protected:
    void SetUp() override {
        MessageWindowTest::SetUp();
        menu().topOpen = 8;
        // Item id i has description i + 1, each text naming its record.
        for (int i = 0; i < 40; ++i) {
            tables().items[i].id = i;
            tables().magic[i].id = i;
        }
        // Records run to 40 because item 39 has description 40. The mark is '0' + r, so record 29
        // starts with code 48 + 29 = 77, an 'M'.
        for (int r = 0; r < 41; ++r) {
            const char16_t mark = static_cast<char16_t>(u'0' + r);
            SetRecord(tables().itemDescriptions.records[r], std::u16string(1, mark).append(kPage));
            SetRecord(tables().magicDescriptions.records[r], std::u16string(1, mark).append(kPage));
        }
        vars().itemListTop = 3;
        menu().rowCursor = 1;
        menu().columnCursor = 2;  // inventory position 3 + 3 + 2 = 8
        menu().targetCursor = 2;
        menu().targetColumn = 1;  // 6 + 3 + 1 = 10; as a goods row: 2
        for (int p = 0; p < 20; ++p) tables().inventory[p].itemId = 20 + p;
        vars().ShopGoods[2] = 5;
        // The member cursor is a party slot, while the scroll position and the magic list are
        // indexed by the character found there: slot 3 leads to character 41.
        vars().partyOrder[3] = 41;
        menu().memberCursor = 3;
        vars().magicListTop[41] = 6;  // learned position 6 + 3 + 2 = 11
        tables().LearnedMagicList[41][11].magicId = 30;
        SetMarkerText(u"v");
    }
    // Five line breaks complete a page. With the mark in front a description has 11 units and gets
    // its marker in the frame that draws the last one.
    static constexpr std::u16string_view kPage = u"\r\n\r\n\r\n\r\n\r\n";
};

TEST_F(DescriptionTest, TheEntryUnderTheCursorItsOriginAndMarker) {
    struct Case {
        int kind, b, a;
        int descIndex;  // -1: unchanged
        int x, y, markerX, markerY;
    };
    const Case cases[] = {
        {0, 0, 0, 29, 288, 0, 1150, 50},     // inventory position 8: item 28
        {0, 0, 1, 31, 288, 240, 1150, 290},  // inventory position 10: item 30
        {0, 0, 2, -1, 288, 0, 1150, 50},
        {0, 1, 0, 31, 288, 0, 1150, 50},  // magic 30 of character 41
        {0, 1, 7, 31, 288, 0, 1150, 50},
        {1, 0, 0, 6, 176, 26, 1039, 90},  // goods row 2: item 5
        {1, 1, 3, 6, 176, 26, 1039, 90},
        {2, 0, 0, 31, 176, 26, 1039, 90},  // inventory position 10
        {3, 0, 0, -1, 288, 0, 1150, 50},
    };
    // The fields are stored as kind, b, a, but DrawDescription takes them as a, b, kind. With
    // equal old and last indices no restart is pending, so the cases marked -1 simply type record
    // 17.
    for (const Case& c : cases) {
        writer().descIndex = 17;
        writer().lastDescIndex = 17;
        CMenuVqDX().ResetMessageWriter();
        std::vector<Drawn> s;
        // A changed index costs one frame: frame 1 picks the record, frame 2 restarts the text,
        // frame 12 types the eleventh unit and frame 13 completes the page. Twenty frames leave
        // room for that.
        for (int frame = 0; frame < 20 && writer().pageComplete == 0; ++frame) {
            // Holding the blink at 0 keeps the marker visible at bob 0 in the completing frame, so
            // markerY can be compared exactly.
            writer().markerBlink = 0;
            ClearSprites();
            CMenuVqDX().DrawDescription(c.a, c.b, c.kind);
            s = Sprites();
        }
        const int expectedIndex = c.descIndex < 0 ? 17 : c.descIndex;
        EXPECT_EQ(writer().descIndex, expectedIndex) << c.kind << c.b << c.a;
        ASSERT_EQ(writer().pageComplete, 1) << c.kind << c.b << c.a;
        // The record typed is the one chosen: its first unit names it.
        EXPECT_EQ(tables().MessageText[0], static_cast<char16_t>(u'0' + expectedIndex));
        // Eleven text units followed by the marker at index 11.
        ASSERT_EQ(s.size(), 12u);
        EXPECT_EQ(s[0].x, c.x + 36) << c.kind << c.b << c.a;
        EXPECT_EQ(s[0].y, c.y + 6) << c.kind << c.b << c.a;
        EXPECT_EQ(s[11].x, c.markerX) << c.kind << c.b << c.a;
        EXPECT_EQ(s[11].y, c.markerY) << c.kind << c.b << c.a;
    }
}

TEST_F(DescriptionTest, ACursorMoveRestartsTheTextOnTheNextFrame) {
    // Index 29 is what the cursor already selects, so the first frame sees no change and four
    // frames type four units.
    writer().descIndex = 29;
    writer().lastDescIndex = 29;
    for (int frame = 0; frame < 4; ++frame) CMenuVqDX().DrawDescription(0, 0, 0);
    EXPECT_EQ(writer().glyphCount, 4);
    EXPECT_EQ(writer().descIndex, 29);

    menu().columnCursor = 1;  // position 7: item 27
    CMenuVqDX().DrawDescription(0, 0, 0);
    EXPECT_EQ(writer().descIndex, 28);
    EXPECT_EQ(writer().glyphCount, 5);  // the move is seen only on the next frame

    // Here descIndex and lastDescIndex differ at the start, so the writer begins again and types
    // unit 0 of record 28 in the same frame.
    CMenuVqDX().DrawDescription(0, 0, 0);
    EXPECT_EQ(writer().lastDescIndex, 28);
    EXPECT_EQ(writer().glyphCount, 1);
    EXPECT_EQ(tables().MessageText[0], u'0' + 28);
}

// The record under the cursor is chosen even at step 7; typing and drawing wait for step 8.
TEST_F(DescriptionTest, NothingIsTypedBeforeTheWindowIsOpen) {
    menu().topOpen = 7;
    ClearSprites();
    CMenuVqDX().DrawDescription(0, 0, 0);
    EXPECT_EQ(writer().descIndex, 29);
    EXPECT_EQ(writer().glyphCount, 0);
    EXPECT_TRUE(Sprites().empty());
}

// The glyph slots are freed when the window is released and neither confirm nor cancel is held;
// the menu button does not delay it. The window becomes closed in the same call. In the other
// cases both window and textures stay as they are.
TEST_F(MessageWindowTest, CloseMessageFreesTheGlyphsOnlyOnceReleasedAndUp) {
    struct Case {
        int window, buttons;
        bool freed;
    };
    const Case cases[] = {
        {kWindowReleased, 0, true},
        {kWindowReleased, kConfirmButton, false},
        {kWindowReleased, kCancelButton, false},
        {kWindowReleased, kMenuButton, true},
        {kWindowClosing, 0, false},
        {kWindowActive, 0, false},
        {kWindowClosed, 0, false},
    };
    const uint32_t texel = 0xFFFFFFFF;
    for (const Case& c : cases) {
        // Refilled for each case, since an earlier one may have freed the slots. One extra slot at
        // either end shows that the freed range does not reach its neighbours.
        for (int slot = kFirstGlyph - 1; slot <= kLastGlyph + 1; ++slot)
            game->graphics->GetDevice()->CreateTexture(slot, gpu::Format::R8G8B8A8, 1, 1, &texel);
        menu().messageWindow = c.window;
        sys().input.buttons = c.buttons;
        CMenuVqDX().CloseMessage();
        EXPECT_EQ(menu().messageWindow, c.freed ? kWindowClosed : c.window)
            << c.window << " " << c.buttons;
        for (int slot : {kFirstGlyph, 900, kLastGlyph})
            EXPECT_EQ(game->graphics->HasTexture(slot), !c.freed) << c.window << " " << slot;
        EXPECT_TRUE(game->graphics->HasTexture(kFirstGlyph - 1));
        EXPECT_TRUE(game->graphics->HasTexture(kLastGlyph + 1));
    }
}

TEST_F(MessageWindowTest, TheMapOverlayDrawsTheMessageWindowOnlyWhileItIsShown) {
    menu().topOpen = 8;
    for (int window : {kWindowLocked, kWindowClosed, kWindowOpening, kWindowReleased}) {
        menu().messageWindow = window;
        // At step 8 a shown window also types a unit. Without the reset the next shown window
        // would draw that unit and give ten sprites instead of nine.
        CMenuVqDX().ResetMessageWriter();
        ClearSprites();
        EXPECT_EQ(CMenuVqDX().DrawMapOverlay(), 1);
        EXPECT_EQ(Sprites().size(), IsWindowShown(window) ? 9u : 0u) << window;
    }
}

}  // namespace
