/*
 * Checks the window and cursor frames that the menu draws, by reading back the queued sprites as
 * rectangles. A frame is nine sprites in a fixed order: the fill, the corners (top left, top
 * right, bottom left, bottom right), then the top, left, bottom and right edges. The tests pick
 * pieces by that index, so a change of drawing order breaks them even if the picture stays the
 * same.
 */
#include <gtest/gtest.h>

#include "menu/Menu.h"
#include "menu/MenuTestSupport.h"

namespace {

using menutest::Drawn;

using MenuTest = menutest::MenuFixture;

TEST_F(MenuTest, WindowIsNinePiecesOfItsSkin) {
    vars().windowSkin = 9;
    Menu().DrawWindow(100, 50, 200, 60);
    const uint32_t fill = 0x7FFFFFFF, frame = 0xBFFFFFFF;
    const int kTranslucent = testsupport::kBlendTranslucent;
    // The border is 4 pixels thick, so the fill starts at 104, 54 and measures 200 - 8 by 60 - 8.
    // Skin 9 reads from column 144, which is 9 * 16.
    const std::vector<Drawn> expected = {
        {5, 104, 54, 192, 52, 144, 0, 16, 16, fill, kTranslucent},
        {5, 100, 50, 4, 4, 144, 16, 4, 4, frame, kTranslucent},
        {5, 296, 50, 4, 4, 156, 16, 4, 4, frame, kTranslucent},
        {5, 100, 106, 4, 4, 144, 28, 4, 4, frame, kTranslucent},
        {5, 296, 106, 4, 4, 156, 28, 4, 4, frame, kTranslucent},
        {5, 104, 50, 192, 4, 148, 16, 4, 4, frame, kTranslucent},
        {5, 100, 54, 4, 52, 144, 20, 4, 4, frame, kTranslucent},
        {5, 104, 106, 192, 4, 148, 28, 4, 4, frame, kTranslucent},
        {5, 296, 54, 4, 52, 156, 20, 4, 4, frame, kTranslucent},
    };
    EXPECT_EQ(Sprites(), expected);
}

TEST_F(MenuTest, GrowingWindowsScaleByTheOpenCounter) {
    struct Case {
        bool centred;
        int step;
        int x, y, w, h;  // of the frame, from its top-left corner and bottom-right corner
    };
    // Step 8 is full size and smaller steps scale by step / 8, rounded down. Centred at step 1,
    // the width is 200 / 8 = 25, the height 60 / 8 = 7, and the corner moves in to 100 + 7 * 200 /
    // 16 = 187 and 50 + 7 * 60 / 16 = 76.
    const Case cases[] = {
        {false, 0, 0, 0, 0, 0},       {false, -1, 0, 0, 0, 0},   {false, 4, 100, 50, 100, 30},
        {false, 8, 100, 50, 200, 60}, {true, 0, 0, 0, 0, 0},     {true, 4, 150, 65, 100, 30},
        {true, 8, 100, 50, 200, 60},  {true, 1, 187, 76, 25, 7},
    };
    for (const Case& c : cases) {
        ClearSprites();
        Menu m;
        if (c.centred)
            m.DrawWindowGrowingCentred(100, 50, 200, 60, &c.step);
        else
            m.DrawWindowGrowing(100, 50, 200, 60, &c.step);
        const std::vector<Drawn> s = Sprites();
        // A counter of zero or below queues nothing, so there are no pieces to index.
        if (c.step <= 0) {
            EXPECT_TRUE(s.empty()) << c.step;
            continue;
        }
        ASSERT_EQ(s.size(), 9u) << c.step;
        EXPECT_EQ(s[1].x, c.x) << c.centred << " step " << c.step;
        EXPECT_EQ(s[1].y, c.y) << c.centred << " step " << c.step;
        // Piece 4 is the bottom-right corner; adding its own 4 pixels gives the far edge, at full
        // size 296 + 4 - 100 = 200.
        EXPECT_EQ(s[4].x + 4 - c.x, c.w) << c.centred << " step " << c.step;
        EXPECT_EQ(s[4].y + 4 - c.y, c.h) << c.centred << " step " << c.step;
    }
}

TEST_F(MenuTest, CursorBorderTakesThePulseOneCallLate) {
    Menu m;
    const int step = 8;
    // Each call draws with the colour left by the call before and then stores one made from the
    // current pulse. The 100 therefore appears in the second frame, and the 4 only in the stored
    // colour, as 4 + 64 = 0x44.
    vars().menuPulse = 100;
    m.DrawCursorFrame(10, 20, 300, 32, &step);
    vars().menuPulse = 4;
    m.DrawCursorFrame(10, 20, 300, 32, &step);
    const std::vector<Drawn> s = Sprites();
    // The batch is not emptied between the calls, so the second frame starts at sprite 9 and s[11]
    // is its top-right corner.
    ASSERT_EQ(s.size(), 18u);
    EXPECT_EQ(s[0], (Drawn{5, 14, 24, 292, 24, 160, 0, 16, 16, 0x7FFFFFFF,
                           testsupport::kBlendTranslucent}));
    EXPECT_EQ(s[2], (Drawn{5, 306, 20, 4, 4, 172, 16, 4, 4, 0xBFFFFFFF,
                           testsupport::kBlendTranslucent}));  // the start value
    EXPECT_EQ(s[11].colour, 0xA4FFFFFFu);                      // 100 + 64
    EXPECT_EQ(cursorBarColour, 0x44FFFFFFu);                   // left for the next
    EXPECT_EQ(largeCursorColour, kCursorColourAtStart);
}

TEST_F(MenuTest, SmallCursorStepsDrawMirroredPieces) {
    const int step = 1;
    Menu().DrawCursorFrame(10, 100, 300, 32, &step);
    const std::vector<Drawn> s = Sprites();
    ASSERT_EQ(s.size(), 9u);
    // Y = 100 + 7 * 32 / 16 = 114, H = 4: the centre and the sides are -4 high.
    EXPECT_EQ(s[1].y, 114);
    // The two 4-pixel borders are taken off a height of 4, giving 4 - 8 = -4. The negative height
    // must reach the sprite unclamped.
    EXPECT_EQ(s[0].h, -4);
    EXPECT_EQ(s[6].h, -4);
    EXPECT_EQ(s[8].h, -4);
}

TEST_F(MenuTest, LargeCursorIsFixedInXAndWidth) {
    const int step = 8;
    // Of the rectangle passed, only the y of 200 shows in the result. The frame runs from x 28 to
    // 186, and its fill is 80 high despite the height of 10.
    Menu().DrawLargeCursorFrame(500, 200, 10, 10, &step);
    const std::vector<Drawn> s = Sprites();
    ASSERT_EQ(s.size(), 9u);
    EXPECT_EQ(s[0], (Drawn{5, 32, 204, 150, 80, 176, 0, 16, 16, 0x7FFFFFFF,
                           testsupport::kBlendTranslucent}));
    EXPECT_EQ(s[2], (Drawn{5, 182, 200, 4, 4, 188, 16, 4, 4, 0xBFFFFFFF,
                           testsupport::kBlendTranslucent}));
    EXPECT_EQ(s[5].srcX, 180);
    // The two cursor kinds keep separate colours: drawing the large one must leave the bar's
    // untouched.
    EXPECT_NE(largeCursorColour, kCursorColourAtStart);
    EXPECT_EQ(cursorBarColour, kCursorColourAtStart);
}

}  // namespace
