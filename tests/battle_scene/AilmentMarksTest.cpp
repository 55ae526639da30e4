/*
 * Checks the ailment icons drawn beside the party by capturing the sprites of one DrawAilmentMarks
 * call. One test pins the icons' places and source cells, the other the states that hide them all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/BattleTestSupport.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "battle_scene/CObjectVqDXBtl40.h"
#include "render/TextureSlots.h"

namespace {

using battletest::BattleFixture;

class AilmentMarksTest : public BattleFixture {
  protected:
    std::vector<menutest::Drawn> Icons() {
        ClearSprites();
        CObjectVqDXBtl40().DrawAilmentMarks();
        return Sprites();
    }
};

TEST_F(AilmentMarksTest, AHeroWithTwoAilmentsShowsTheirIconsInItsRow) {
    member(2).poisoned = 1;
    member(2).silenced = 1;
    member(3).asleep = 1;
    member(3).absent = 1;  // an empty place shows nothing
    member(0).knockedOut = 1;
    member(0).confused = 1;  // still shown
    const std::vector<menutest::Drawn> icons = Icons();
    const int slot = texslot::kSystemSheetSlot;
    // Rows step by 25 and each ailment keeps its own column, 28 apart, with no closing of gaps.
    // Source x 144 is three cells past 96, so it stands at 1104 + 3 * 28 = 1188; member 2's row is
    // 584 + 2 * 25 = 634.
    const std::vector<menutest::Drawn> expected = {
        {slot, 1188, 584, 32, 32, 144, 0, 16, 16, 0xFFFFFFFF},
        {slot, 1104, 634, 32, 32, 96, 0, 16, 16, 0xFFFFFFFF},
        {slot, 1244, 634, 32, 32, 176, 0, 16, 16, 0xFFFFFFFF},
    };
    EXPECT_EQ(icons, expected);
}

TEST_F(AilmentMarksTest, NoIconsWhileAListShowsOrTheBattleEnds) {
    const std::function<void()> states[] = {
        [this] { battlemenu::Phase(menu()) = kPhaseList; },
        [this] { battlemenu::Phase(menu()) = kPhaseListPending; },
        [this] { vars().magicListOpen = 1; },
        [this] { vars().itemListOpen = 1; },
        [this] { control().battleEndCounter = 1; },
    };
    for (const auto& state : states) {
        battle().Reset();
        battlemenu::Phase(menu()) = kPhaseCommand;
        vars().magicListOpen = vars().itemListOpen = 0;
        member(1).stoned = 1;
        // Proves that the icon shows before the state is applied, so the empty result afterwards
        // is that state's doing.
        ASSERT_EQ(Icons().size(), 1u);
        state();
        EXPECT_TRUE(Icons().empty());
    }
}

}  // namespace
