/*
 * Checks which sprites the map layers queue, by writing tile codes into the map planes, drawing
 * one pass and comparing the recorded sprites. Pass 0 draws planes 0 to 9 and pass 1 draws planes
 * 10 to 16. The player's position selects the window of cells, and the player's step shifts it by
 * pixels. The animation counters outlive the drawing object and move on in pass 0, so the order
 * and number of passes matter.
 */
#include <gtest/gtest.h>

#include "field/CBGVqDX.h"
#include "field/FieldFixture.h"

namespace {

using fieldtest::Drawn;
using fieldtest::FieldFixture;

// The player rests in the middle of the 40 x 30 map: the window starts at
// column 7, row 7, drawn from (-32, -48).
class CBGVqDXLayersTest : public FieldFixture {
  protected:
    void SetUp() override {
        FieldFixture::SetUp();
        PutPlayer(20, 15);
    }
    // The sprite list is emptied first, so the result holds this pass alone. Pass 0 also advances
    // tileAnimation, which a test reading the counters must allow for.
    std::vector<Drawn> Pass(int pass) {
        ClearSprites();
        CBGVqDX().DrawMapLayers(pass);
        return Sprites();
    }
};

TEST_F(CBGVqDXLayersTest, ATileCodeNamesItsSheetCellAndZeroDrawsNothing) {
    // The high byte is the sheet row and the low byte the column, in cells of 16 pixels: 0x0203 is
    // read from (48, 32). Map column 9 is two cells right of the window's first, so x is -32 + 96
    // = 64.
    Cell(0, 9, 8) = 0x0203;
    const std::vector<Drawn> s = Pass(0);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0],
              (Drawn{160, -32 + 2 * 48, -48 + 48, 48, 48, 3 * 16, 2 * 16, 16, 16, 0xFFFFFFFF}));
    EXPECT_TRUE(Pass(1).empty());
}

TEST_F(CBGVqDXLayersTest, EachPlaneHasItsPassSheetAndOpacity) {
    // Each plane gets a column of its own, so a sprite's x tells which plane it came from and the
    // list order gives the drawing order.
    for (int plane = 0; plane <= 18; ++plane) Cell(plane, 7 + plane, 7) = 0x0101;
    struct Look {
        int slot;
        uint32_t colour;
    };
    // Opacity is in the top byte, so 0x7F there is about half. Slots 163 and 167 are the
    // translucent ones.
    const uint32_t opaque = 0xFFFFFFFF, half = 0x7FFFFFFF;
    const Look under[] = {{160, opaque}, {161, opaque}, {163, half},   {162, opaque}, {160, opaque},
                          {161, opaque}, {163, half},   {162, opaque}, {163, half},   {163, half}};
    const Look over[] = {{164, opaque}, {165, opaque}, {167, half}, {166, opaque},
                         {167, half},   {167, half},   {167, half}};
    const std::vector<Drawn> s0 = Pass(0);
    ASSERT_EQ(s0.size(), std::size(under));
    for (size_t p = 0; p < s0.size(); ++p) {
        EXPECT_EQ(s0[p].slot, under[p].slot) << p;
        EXPECT_EQ(s0[p].colour, under[p].colour) << p;
        EXPECT_EQ(s0[p].x, -32 + static_cast<int>(p) * 48) << p;
    }
    const std::vector<Drawn> s1 = Pass(1);  // planes 17 and 18 are never drawn
    ASSERT_EQ(s1.size(), std::size(over));
    for (size_t p = 0; p < s1.size(); ++p) {
        EXPECT_EQ(s1[p].slot, over[p].slot) << p + 10;
        EXPECT_EQ(s1[p].colour, over[p].colour) << p + 10;
        EXPECT_EQ(s1[p].x, -32 + static_cast<int>(p + 10) * 48) << p + 10;
    }
}

// Codes below 0x0800 follow the slow counter and the others the fast one. The frame is added to
// the whole code, so it can carry from the column byte into the row byte.
TEST_F(CBGVqDXLayersTest, AnimatedPlanesStepSlowAndFastCodesByTheirOwnCounter) {
    // Plane 0 does not animate; planes 1 and 11 do.
    Cell(0, 7, 7) = 0x07FF;
    Cell(0, 8, 7) = 0x0800;
    Cell(1, 9, 7) = 0x07FF;
    Cell(1, 10, 7) = 0x0800;
    Cell(11, 11, 7) = 0x0305;
    tileAnimation = TileAnimation{12, 24};  // slow cell 1, fast cell 2
    const std::vector<Drawn> s0 = Pass(0);
    ASSERT_EQ(s0.size(), 4u);
    EXPECT_EQ(s0[0].srcX, 0xFF * 16);
    EXPECT_EQ(s0[0].srcY, 0x07 * 16);
    EXPECT_EQ(s0[1].srcX, 0);
    EXPECT_EQ(s0[1].srcY, 0x08 * 16);
    EXPECT_EQ(s0[2].srcX, 0);  // 0x07FF + 1: the next row's first cell
    EXPECT_EQ(s0[2].srcY, 0x08 * 16);
    EXPECT_EQ(s0[3].srcX, 2 * 16);  // 0x0800 + 2
    EXPECT_EQ(s0[3].srcY, 0x08 * 16);
    EXPECT_EQ(tileAnimation.slow, 13);
    EXPECT_EQ(tileAnimation.fast, 28);

    const std::vector<Drawn> s1 = Pass(1);  // drawn with the advanced counters, which it keeps
    ASSERT_EQ(s1.size(), 1u);
    EXPECT_EQ(s1[0].srcX, (0x05 + 1) * 16);
    EXPECT_EQ(tileAnimation.slow, 13);
    EXPECT_EQ(tileAnimation.fast, 28);

    // One pass adds 1 to slow and 4 to fast. Both reach 48 here and return to 0.
    tileAnimation = TileAnimation{47, 44};
    Pass(0);
    EXPECT_EQ(tileAnimation.slow, 0);
    EXPECT_EQ(tileAnimation.fast, 0);
}

TEST_F(CBGVqDXLayersTest, TilesSlideWithTheStepOnlyOnAScrollingAxis) {
    Cell(0, 7, 7) = 0x0001;
    struct Case {
        int dirX, dirY, scrollsX, scrollsY, progress;
        int x, y;
    };
    // The shift is the step progress against the direction: 12 pixels into a step right, tiles
    // stand 12 further left. An axis whose scroll flag is 0 stays put, as in the last row, where y
    // keeps -48 despite a diagonal step.
    const Case cases[] = {
        {1, 0, 1, 1, 12, -32 - 12, -48}, {-1, 0, 1, 1, 12, -32 + 12, -48},
        {1, 0, 0, 1, 12, -32, -48},      {0, -1, 1, 1, 30, -32, -48 + 30},
        {1, 1, 1, 0, 40, -32 - 40, -48},
    };
    for (const Case& c : cases) {
        MapActor& p = Player();
        p.dirX = c.dirX;
        p.dirY = c.dirY;
        p.scrollsX = c.scrollsX;
        p.scrollsY = c.scrollsY;
        p.stepProgress = c.progress;
        const std::vector<Drawn> s = Pass(0);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].x, c.x) << c.dirX << "," << c.dirY << " " << c.scrollsX << c.scrollsY;
        EXPECT_EQ(s[0].y, c.y) << c.dirX << "," << c.dirY << " " << c.scrollsX << c.scrollsY;
    }
}

TEST_F(CBGVqDXLayersTest, TheWindowIs28By17CellsAndNeverReadsPastTheMap) {
    // Reads the map size when called, so it has to run again after LoadMap.
    const auto fill = [this] {
        const MapPlanes& m = vars().mapPlanes;
        for (int r = 0; r < m.height; ++r)
            for (int c = 0; c < m.width; ++c) Cell(0, c, r) = 0x0001;
    };
    fill();
    EXPECT_EQ(Pass(0).size(), 28u * 17u);
    PutPlayer(39, 29);  // bottom right: the window ends on the last column and row
    EXPECT_EQ(Pass(0).size(), 28u * 17u);
    // A map smaller than the window: the cells past its edges stay empty.
    LoadMap(10, 6);
    fill();
    PutPlayer(2, 2);
    EXPECT_EQ(Pass(0).size(), 10u * 6u);
}

TEST_F(CBGVqDXLayersTest, WithoutAMapNothingIsQueuedAndTheTilesStillAnimate) {
    world().FreeMapPlanes();
    EXPECT_TRUE(Pass(0).empty());
    EXPECT_TRUE(Pass(1).empty());
    // Two passes ran but the counter shows one step, since pass 1 does not advance it.
    EXPECT_EQ(tileAnimation.slow, 1);
}

}  // namespace
