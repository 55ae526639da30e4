/*
 * Drives the event message window, its pages and its two-line choice frame by frame, and compares
 * window states, open counters, sounds and drawn sprites. EventMessageTest plays whole field
 * frames through FieldFrame, while ChoiceTest starts with the choice already open and calls only
 * UpdateChoice. The state lives in the shared menu, writer and world data, not in CMenuVqDX, so a
 * new view can be made for each call. Buttons count by press and release, which is why the
 * sequences spell out how long a key is held.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "menu/CMenuVqDX.h"
#include "menu/MenuTestSupport.h"
#include "menu/MessageWindow.h"
#include "menu/WindowProtocol.h"

namespace {

using menutest::Drawn;

constexpr int kZ = kConfirmButton;
constexpr int kX = kCancelButton;
constexpr int kUp = 1;
constexpr int kDown = 2;
// Stands in for a frame count in Phase: the phase then runs until the writer reports its page
// complete.
constexpr int kUntilPageDone = -1;
constexpr int kFirstGlyph = 528;
// A page of one character and its five line ends: typed in 12 frames.
constexpr std::u16string_view kPage = u"A\r\n\r\n\r\n\r\n\r\n";

class EventMessageTest : public menutest::MenuFixture {
  protected:
    MessageWriterState& writer() { return world().tables.messageWriter; }

    // Copies only the characters of kPage and no terminator, so it counts on the rest of each
    // record being empty.
    void SetPages(int first, int n) {
        for (int r = first; r < first + n; ++r)
            std::copy(kPage.begin(), kPage.end(), world().tables.eventText.records[r]);
    }
    // One field frame as far as the message is concerned: the event script's
    // driver call, the choice, then the close step and the window.
    void FieldFrame(int first, int n, int choice, int atOnce, int buttons, int directions) {
        // The order matters. The choice is updated only on the last page and once that page is
        // complete, and it runs before CloseMessage, so an answer and the start of the message's
        // closing fall in the same frame. Drawing comes last and shows the state the frame ended
        // with.
        sys().input.buttons = buttons;
        sys().input.directions = directions;
        ClearSprites();
        CMenuVqDX view;
        view.RunEventMessage(first, n, choice, atOnce);
        if (choice != 0 && writer().pageComplete != 0 && writer().pagesLeft == 1)
            view.UpdateChoice();
        view.CloseMessage();
        if (IsWindowShown(menu().messageWindow)) view.DrawMessageWindow();
    }
    // A glyph texture is told from another one in the slot by its width of 128.
    bool GlyphPresent(int slot) const {
        return rec.slots[slot] != nullptr && rec.slots[slot]->width == 128;
    }
};

// The keys are held for each frame of the phase, and the expected values are checked once, after
// its last frame.
struct Phase {
    int buttons, directions;
    int frames;  // or kUntilPageDone
    // After the phase: the message window, the page shown (from the first),
    // its open counter, the choice window and its open counter.
    int window, page, open, choice, choiceOpen;
};

struct MessageCase {
    const char* name;
    int pages, choiceAfter, closeAtOnce;
    std::vector<Phase> phases;
};

// A window opens in nine frames: eight raise its counter to 8 and the ninth makes it opened.
// Closing goes from 8 to 7 in the frame of the press and needs seven more frames to reach 0. One
// more frame releases the window, and it is closed once no button is held.
TEST_F(EventMessageTest, PressSequences) {
    const MessageCase cases[] = {
        {"one page; a press while typing does nothing",
         1,
         0,
         0,
         {
             {0, 0, 9, kWindowOpened, 0, 8, 0, 0},  // nine frames to open
             {0, 0, 1, kWindowActive, 0, 8, 0, 0},
             {kZ, 0, 3, kWindowActive, 0, 8, 0, 0},  // still typing
             {0, 0, kUntilPageDone, kWindowActive, 0, 8, 0, 0},
             {kZ, 0, 1, kWindowClosing, 0, 7, 0, 0},
             {kZ, 0, 7, kWindowClosing, 0, 0, 0, 0},
             {kZ, 0, 1, kWindowReleased, 0, 0, 0, 0},  // waits for the release
             {0, 0, 1, kWindowClosed, 0, 0, 0, 0},
         }},
        {"two pages; a release must be seen before the second press counts",
         2,
         0,
         0,
         {
             {0, 0, kUntilPageDone, kWindowActive, 0, 8, 0, 0},
             {kZ, 0, 1, kWindowActive, 1, 8, 0, 0},  // the page turns
             {kZ, 0, kUntilPageDone, kWindowActive, 1, 8, 0, 0},
             {kZ, 0, 5, kWindowActive, 1, 8, 0, 0},  // held since the turn: no close
             {0, 0, 1, kWindowActive, 1, 8, 0, 0},
             {kX, 0, 1, kWindowClosing, 1, 7, 0, 0},
             {0, 0, 7, kWindowClosing, 1, 0, 0, 0},
             {0, 0, 1, kWindowClosed, 1, 0, 0, 0},  // released and closed in one frame
         }},
        {"close at once",
         1,
         0,
         1,
         {
             {0, 0, kUntilPageDone, kWindowActive, 0, 8, 0, 0},
             {kZ, 0, 1, kWindowClosing, 0, 0, 0, 0},  // gone without shrinking
             {kZ, 0, 1, kWindowReleased, 0, 0, 0, 0},
             {kZ, 0, 3, kWindowReleased, 0, 0, 0, 0},
             {0, 0, 1, kWindowClosed, 0, 0, 0, 0},
         }},
        {"with a choice, answered by cancel",
         1,
         1,
         0,
         {
             {0, 0, kUntilPageDone, kWindowActive, 0, 8, kWindowOpening, 0},
             {kZ, 0, 3, kWindowActive, 0, 8, kWindowOpening, 3},  // the choice opens
             {kZ, 0, 6, kWindowActive, 0, 8, kWindowOpened, 8},
             {kZ, 0, 2, kWindowActive, 0, 8, kWindowOpened, 8},
             {0, 0, 1, kWindowActive, 0, 8, kWindowActive, 8},
             {0, kDown, 1, kWindowActive, 0, 8, kWindowActive, 8},
             {kX, 0, 1, kWindowClosing, 0, 7, kWindowClosing, 7},  // both shrink together
             {0, 0, 7, kWindowClosing, 0, 0, kWindowClosing, 0},
             {0, 0, 1, kWindowClosed, 0, 0, kWindowClosing, 0},
         }},
    };
    const int first = 40;
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh world data. The sound count belongs to the fixture, so it is
        // set back separately.
        world().InitWorldData();
        SetPages(first, c.pages);
        sounds = 0;
        // Setting the window to opening is what starts a message. The choice window is set the
        // same way but stays at counter 0 until the page is complete, because UpdateChoice isn't
        // called before that.
        menu().messageWindow = kWindowOpening;
        if (c.choiceAfter) menu().memberWindow = kWindowOpening;
        for (size_t p = 0; p < c.phases.size(); ++p) {
            const Phase& ph = c.phases[p];
            if (ph.frames == kUntilPageDone) {
                int frames = 0;
                do {
                    // At least one frame runs even if the page is already complete. The page
                    // completes after the choice step of its frame, so the choice counter is still
                    // 0 when this loop ends.
                    FieldFrame(first, c.pages, c.choiceAfter, c.closeAtOnce, ph.buttons,
                               ph.directions);
                } while (writer().pageComplete == 0 && ++frames < 100);
                // Stops the test if the page is not done within 100 frames, as the later phases
                // would start from a wrong state.
                ASSERT_EQ(writer().pageComplete, 1) << "phase " << p;
            } else {
                for (int f = 0; f < ph.frames; ++f)
                    FieldFrame(first, c.pages, c.choiceAfter, c.closeAtOnce, ph.buttons,
                               ph.directions);
            }
            EXPECT_EQ(menu().messageWindow, ph.window) << "phase " << p;
            EXPECT_EQ(writer().messageIndex, first + ph.page) << "phase " << p;
            EXPECT_EQ(menu().topOpen, ph.open) << "phase " << p;
            EXPECT_EQ(menu().memberWindow, ph.choice) << "phase " << p;
            EXPECT_EQ(menu().memberOpen, ph.choiceOpen) << "phase " << p;
        }
        // Closed: the menu and shop are free again and the glyphs are gone.
        EXPECT_EQ(writer().talking, 0);
        EXPECT_EQ(menu().commandWindow, 0);
        EXPECT_EQ(menu().shopMainWindow, 0);
        EXPECT_EQ(writer().descIndex, 1);
        EXPECT_EQ(writer().lastDescIndex, 0);
        EXPECT_EQ(pagePressCount, 0);
        EXPECT_FALSE(GlyphPresent(kFirstGlyph));
        if (c.choiceAfter) {
            // The sequence ends with the choice still closing at counter 0. The UpdateChoice call
            // that would release it, and put the answer back to 0, is not reached, so the answer
            // outlasts the message.
            EXPECT_EQ(vars().choiceAnswer, 1);  // the line the cursor was on
            EXPECT_EQ(sounds, 2);               // the choice opening and its answer
        } else {
            EXPECT_EQ(sounds, 0);
        }
    }
}

// One frame is enough to lock the menu and shop, take over the page count and turn both partners.
// The actor stands at 192, right of the player at 96, so the player faces right and the actor
// left.
TEST_F(EventMessageTest, OpeningLocksTheMenuAndTheShopAndTurnsThePartners) {
    SetPages(7, 3);
    menu().messageWindow = kWindowOpening;
    menu().commandCursor = 4;
    writer().talkActor = 5;
    world().actors[0].mapX = 96;
    world().actors[5].mapX = 192;
    world().actors[5].pages[0].facesTalker = 1;
    FieldFrame(7, 3, 0, 0, 0, 0);
    EXPECT_EQ(writer().talking, 1);
    EXPECT_EQ(menu().commandWindow, kWindowLocked);
    EXPECT_EQ(menu().shopMainWindow, kWindowLocked);
    EXPECT_EQ(writer().pagesLeft, 3);
    EXPECT_EQ(menu().topOpen, 1);
    EXPECT_EQ(world().actors[0].facing, kFacingRight);
    EXPECT_EQ(world().actors[5].facing, kFacingLeft);

    // Three pages: each turn counts one down; the close resets the cursor.
    for (int f = 0; f < 300 && menu().messageWindow != kWindowClosed; ++f)
        FieldFrame(7, 3, 0, 0, writer().pageComplete ? (f % 2 ? kZ : 0) : 0, 0);
    // The loop presses confirm only on odd frames with a complete page, so a release is seen
    // between presses. Starting at record 7, three pages end at 9. The index and the last page's
    // count of 1 stay after closing.
    EXPECT_EQ(menu().messageWindow, kWindowClosed);
    EXPECT_EQ(writer().messageIndex, 9);
    EXPECT_EQ(writer().pagesLeft, 1);
    EXPECT_EQ(menu().commandCursor, 0);
}

// Starts where a finished page leaves the choice: both windows active, the choice fully open and
// no key repeat running. Rows 15 and 16 of the system text hold the two lines; their lengths are
// set by hand because copying the characters doesn't set them.
class ChoiceTest : public EventMessageTest {
  protected:
    void SetUp() override {
        EventMessageTest::SetUp();
        menu().messageWindow = kWindowActive;
        menu().memberWindow = kWindowActive;
        menu().memberOpen = 8;
        menu().memberRepeat = kRepeatIdle;
        writer().pageComplete = 1;
        SystemTextTable& t = world().tables.systemText;
        std::copy_n(u"はい", 2, t.Row(15));
        t.lengths[15] = 2;
        std::copy_n(u"いいえ", 3, t.Row(16));
        t.lengths[16] = 3;
    }
    // Buttons are left as the test set them, so a held confirm carries over from call to call.
    std::vector<Drawn> Choice(int directions) {
        sys().input.directions = directions;
        ClearSprites();
        CMenuVqDX().UpdateChoice();
        return Sprites();
    }
};

TEST_F(ChoiceTest, TheAnswerFollowsTheCursorAndItsKeyRepeat) {
    std::vector<int> moves;
    int last = vars().choiceAnswer;
    for (int frame = 0; frame < 60; ++frame) {
        Choice(kDown);
        EXPECT_EQ(vars().choiceAnswer, menu().memberCursor);
        if (vars().choiceAnswer != last) moves.push_back(frame);
        last = vars().choiceAnswer;
    }
    // The first move comes at once, the next after 48 frames, then one every 3 frames. With only
    // two lines each move flips the cursor, so it wraps round instead of stopping at an end.
    EXPECT_EQ(moves, (std::vector<int>{0, 48, 51, 54, 57}));
    const int before = menu().memberCursor;
    Choice(0);  // a release ends the repeat at once
    Choice(kUp);
    EXPECT_NE(menu().memberCursor, before);
    EXPECT_EQ(vars().choiceAnswer, menu().memberCursor);

    // The field menu's quit window shares the choice's ints: no move under it.
    menu().commandCursor = 7;
    // The release ends the repeat of the up key, so the down press that follows is a new one and
    // would move the cursor if the quit window didn't block it.
    Choice(0);
    const int held = menu().memberCursor;
    Choice(kDown);
    EXPECT_EQ(menu().memberCursor, held);
}

TEST_F(ChoiceTest, ConfirmAndCancelBothAnswerWithTheLineUnderTheCursor) {
    for (int button : {kZ, kX}) {
        menu().memberWindow = kWindowActive;
        menu().memberOpen = 8;
        menu().memberCursor = 1;
        sounds = 0;
        sys().input.buttons = button;
        Choice(0);
        EXPECT_EQ(menu().memberWindow, kWindowClosing) << button;
        EXPECT_EQ(menu().memberOpen, 7) << button;
        EXPECT_EQ(vars().choiceAnswer, 1) << button;
        EXPECT_EQ(sounds, 1) << button;
        for (int f = 0; f < 7; ++f) Choice(0);
        EXPECT_EQ(menu().memberOpen, 0);
        EXPECT_EQ(vars().choiceAnswer, 1);  // still the answer while it shrinks
        // The call that releases it puts the cursor, and so the answer, back to 0.
        writer().descIndex = 9;
        // descIndex was set to 9 so that its return to 1 can be seen. The button is still down, so
        // the window stops at released and closes only after the release below.
        Choice(0);
        EXPECT_EQ(menu().memberWindow, kWindowReleased);
        EXPECT_EQ(vars().choiceAnswer, 0);
        EXPECT_EQ(menu().commandWindow, 0);
        EXPECT_EQ(writer().descIndex, 1);
        EXPECT_EQ(writer().pageComplete, 0);
        sys().input.buttons = 0;
        Choice(0);
        EXPECT_EQ(menu().memberWindow, kWindowClosed);
        // Releasing the choice cleared this mark, and the second button needs a complete page
        // again.
        writer().pageComplete = 1;
    }
}

TEST_F(ChoiceTest, TheWindowCursorAndBothLinesAtFullSize) {
    menu().memberCursor = 1;
    const std::vector<Drawn> s = Choice(0);
    // The order is nine window pieces (0 to 8), nine cursor bar pieces (9 to 17), then the glyphs,
    // two for the first line and three for the second.
    ASSERT_EQ(s.size(), 9u + 9u + 5u);
    EXPECT_EQ(s[1].x, 851);  // window corner
    EXPECT_EQ(s[1].y, 496);
    // Piece 4 is the corner at the bottom right. It is 4 pixels wide, so adding 4 gives the
    // window's far edge and its size, 200 x 50.
    EXPECT_EQ(s[4].x + 4, 851 + 200);
    EXPECT_EQ(s[4].y + 4, 496 + 50);
    EXPECT_EQ(s[10].x, 855);  // cursor bar corner on the second line
    // Lines are 20 pixels apart and start at 500, so the bar for cursor 1 is at 500 + 20 = 520.
    EXPECT_EQ(s[10].y, 520);
    EXPECT_EQ(s[13].x + 4, 855 + 190);
    const std::u16string_view lines[] = {u"はい", u"いいえ"};
    size_t k = 18;
    for (int line = 0; line < 2; ++line) {
        for (size_t i = 0; i < lines[line].size(); ++i, ++k) {
            GlyphCell cell{lines[line][i], 0, 0, 0};
            // The slot and source position are looked up instead of written as numbers, so the
            // test doesn't depend on where a glyph is stored.
            CMenuVqDX().LocateGlyph(&cell);
            EXPECT_EQ(s[k], (Drawn{cell.slot, 855 + 20 * static_cast<int>(i), 500 + 20 * line, 25,
                                   25, cell.srcX, cell.srcY, 25, 25, 0xFFFFFFFF}))
                << line << " " << i;
        }
    }
}

TEST_F(ChoiceTest, TheLinesShowOnlyWhileTheChoiceIsOpenOrActive) {
    struct Case {
        int choice, open, pageComplete, buttons;
        size_t sprites;
    };
    // 23 sprites are the window, the bar and five glyphs, 9 + 9 + 5. With an incomplete page the
    // glyphs are left out and 18 remain. A released or closed window draws nothing.
    const Case cases[] = {
        {kWindowOpened, 8, 1, kZ, 23},  // confirm still held: it stays opened
        {kWindowReleased, 0, 1, kZ, 0},
        {kWindowClosed, 0, 1, 0, 0},
        {kWindowActive, 8, 0, 0, 18},  // the page is not done
    };
    for (const Case& c : cases) {
        menu().memberWindow = c.choice;
        menu().memberOpen = c.open;
        writer().pageComplete = c.pageComplete;
        sys().input.buttons = c.buttons;
        EXPECT_EQ(Choice(0).size(), c.sprites) << c.choice << " " << c.pageComplete;
    }
}

TEST_F(ChoiceTest, TheWindowGrowsAboutItsCentre) {
    menu().memberWindow = kWindowOpening;
    menu().memberOpen = 3;  // this call makes it 4
    const std::vector<Drawn> s = Choice(0);
    ASSERT_GE(s.size(), 9u);
    // c = 4: 851 + 4 * 200 / 16, 720 - 224 + (400 - 200) / 16, 100 x 25.
    EXPECT_EQ(s[1].x, 901);
    // Half the height is 25, and half of the remaining 25 is 12.5. Integer division drops the
    // fraction, so the top is 496 + 12 = 508 and the bottom 508 + 25 = 533.
    EXPECT_EQ(s[1].y, 508);
    EXPECT_EQ(s[4].x + 4, 1001);
    EXPECT_EQ(s[4].y + 4, 533);
    EXPECT_EQ(sounds, 0);  // sound 0 only in the first opening frame
}

TEST_F(ChoiceTest, ThePulseRunsOnItsOwnDirection) {
    vars().menuPulse = 0;
    std::vector<int> seen;
    for (int i = 0; i < 64; ++i) {
        Choice(0);
        seen.push_back(vars().menuPulse);
    }
    // The pulse moves by 4 a call: 32 calls take it from 0 to 128 and 32 more back to 0. Only the
    // value is set above, so the test also needs the direction to start upwards.
    EXPECT_EQ(seen[0], 4);
    EXPECT_EQ(seen[31], 128);
    EXPECT_EQ(seen[32], 124);
    EXPECT_EQ(seen[63], 0);
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 128);
}

// Only the signs of the distances count, not their size: 2 right and 1 up gives up-right. Larger y
// is further down. On the same cell neither partner turns.
TEST_F(EventMessageTest, TalkPartnersFaceEachOther) {
    struct Case {
        int dx, dy;  // where the speaker stands from the player, in cells
        int player, actor;
    };
    const Case cases[] = {
        {1, 1, kFacingDownRight, kFacingUpLeft},
        {-1, -1, kFacingUpLeft, kFacingDownRight},
        {2, -1, kFacingUpRight, kFacingDownLeft},
        {-1, 3, kFacingDownLeft, kFacingUpRight},
        {0, 1, kFacingDown, kFacingUp},
        {0, -2, kFacingUp, kFacingDown},
        {2, 0, kFacingRight, kFacingLeft},
        {-1, 0, kFacingLeft, kFacingRight},
        {0, 0, 99, 99},
    };
    writer().talkActor = 12;
    for (int facesTalker : {1, 0}) {
        // The flag concerns the actor alone: with 0 it keeps its facing, while the player still
        // turns.
        world().actors[12].pages[0].facesTalker = facesTalker;
        for (const Case& c : cases) {
            world().actors[0].mapX = 480;
            world().actors[0].mapY = 480;
            world().actors[12].mapX = 480 + 48 * c.dx;
            world().actors[12].mapY = 480 + 48 * c.dy;
            // 99 marks a facing that was not written, so a partner left alone can be told from one
            // that was turned.
            world().actors[0].facing = 99;
            world().actors[12].facing = 99;
            CMenuVqDX().FaceTalkPartners();
            EXPECT_EQ(world().actors[0].facing, c.player) << c.dx << "," << c.dy;
            EXPECT_EQ(world().actors[12].facing, facesTalker ? c.actor : 99)
                << c.dx << "," << c.dy << " facesTalker " << facesTalker;
        }
    }
}

}  // namespace
