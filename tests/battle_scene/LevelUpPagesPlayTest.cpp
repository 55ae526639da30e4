// A random battle on the plains, won by a hero one point of experience short
// of a level that teaches two spells: the result pages come with their
// blinking marker, and the level-up page shows both spells with their icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/SceneTable.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "battle_scene/PlainsBattle.h"
#include "battle_scene/ResultPages.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "menu/MagicIcons.h"
#include "render/TextureSlots.h"
#include "support/PlayHarness.h"

namespace {

using testsupport::Drawn;
using testsupport::Key;
using testsupport::Play;

// A glyph of a name or line with its top left corner at (x, y).
bool GlyphAt(const std::vector<Drawn>& sprites, int x, int y) {
    return std::any_of(sprites.begin(), sprites.end(), [&](const Drawn& d) {
        return d.slot >= texslot::kGlyphAtlas && d.slot < texslot::kAlwaysEmptyFirst && d.x == x &&
               d.y == y;
    });
}
// The page marker, wherever its bob has put it.
bool MarkerShown(const std::vector<Drawn>& sprites) {
    return std::any_of(sprites.begin(), sprites.end(), [](const Drawn& d) {
        return d.x == 864 && d.y >= 706 && d.y <= 710 && d.w == 25 && d.h == 12;
    });
}

TEST(LevelUpPagesPlay, AWonBattleShowsEachPageWithItsMarkerAndTheLearnedSpellsIcons) {
    Play play;
    play.NewGame();
    ASSERT_TRUE(play.Ok());
    const int hero = play.vars().partyOrder[0];
    CharacterRecord& c = play.world().characters[hero];
    c.exp = play.world().tables.expTable.thresholds[c.level + 1] - 1;
    // Spell 1, and the first spell after it with another icon.
    const GameTables& t = play.world().tables;
    const auto iconOf = [&](int id) {
        return MagicIconSourceX(t.magic[id].kind, t.magic[id].element);
    };
    int spells[2] = {1, 0};
    for (int id = 2; id < kMagicRecordCapacity && spells[1] == 0; ++id)
        if (iconOf(id) != iconOf(1)) spells[1] = id;
    ASSERT_NE(spells[1], 0);
    // The next two entries of the hero's table come with the next level.
    const int k = c.learnCursor;
    for (int i = 0; i < 3; ++i) {
        c.learnLevels[k + i] = i < 2 ? c.level + 1 : c.level + 40;
        c.learnMagic[k + i] = i < 2 ? spells[i] : 3;
    }

    ASSERT_TRUE(battletest::WalkIntoPlainsBattle(play)) << "no battle on the plains";
    for (int n = 0; n < 6000 && play.Ok() && battlemenu::ResultPage(play.menu()) == 0; ++n) {
        const int phase = battlemenu::Phase(play.menu());
        if (phase == kPhaseCommand || phase == kPhaseTarget)
            play.Tap(Key::Z);
        else
            play.Wait(1);
    }
    ASSERT_EQ(play.scene(), kSceneBattle);
    ASSERT_EQ(battlemenu::ResultPage(play.menu()), 1) << "the battle did not end in a victory";

    // The pages turn by themselves; each is watched until its marker blinks on.
    const auto shows = [&](ResultPageKind kind) {
        return ChooseResultPage(play.world(), *play.game->battleScene) == kind &&
               MarkerShown(play.Sprites());
    };
    play.WaitUntil([&] { return shows(kResultVictory); }, 60);
    ASSERT_TRUE(play.Ok());
    play.WaitUntil([&] { return shows(kResultLevelUp); }, 600);
    ASSERT_TRUE(play.Ok());
    EXPECT_EQ(play.vars().levelUpPageCharacter, hero);
    const std::vector<Drawn> page = play.Sprites();
    for (int r = 1; r <= 2; ++r) {
        SCOPED_TRACE(r);
        const auto icon = std::find_if(page.begin(), page.end(), [&](const Drawn& d) {
            return d.slot == texslot::kSystemSheetSlot && d.x == 466 && d.y == 588 + 20 * r;
        });
        ASSERT_NE(icon, page.end());
        EXPECT_EQ(icon->srcX, iconOf(spells[r - 1]));
        EXPECT_EQ(icon->srcY, 64);
        EXPECT_EQ(icon->w, 16);
        EXPECT_EQ(icon->h, 16);
        EXPECT_TRUE(GlyphAt(page, 486, 584 + 20 * r)) << "no name";
    }
}

}  // namespace
