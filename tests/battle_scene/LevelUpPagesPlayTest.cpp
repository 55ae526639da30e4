// Random battles on the plains, won by members one point of experience short
// of a level that teaches spells: the result pages come with their blinking
// marker, the level-up page shows the spells with their icons, and a held
// confirm turns every page and sub-page once per press.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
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

// Character `id` is one point of experience short of its next level, which
// teaches `spells` from the next entry of its table on, and nothing after them.
void LearnsAtNextLevel(Play& play, int id, const std::vector<int>& spells) {
    CharacterRecord& c = play.world().characters[id];
    c.exp = play.world().tables.expTable.thresholds[c.level + 1] - 1;
    const int k = c.learnCursor;
    const int n = static_cast<int>(spells.size());
    for (int i = 0; i <= n; ++i) {
        c.learnLevels[k + i] = i < n ? c.level + 1 : c.level + 40;
        c.learnMagic[k + i] = i < n ? spells[i] : 3;
    }
}

// Attacks with every command until the result pages begin.
void FightToTheResultPages(Play& play) {
    for (int n = 0; n < 6000 && play.Ok() && battlemenu::ResultPage(play.menu()) == 0; ++n) {
        const int phase = battlemenu::Phase(play.menu());
        if (phase == kPhaseCommand || phase == kPhaseTarget)
            play.Tap(Key::Z);
        else
            play.Wait(1);
    }
}

TEST(LevelUpPagesPlay, AWonBattleShowsEachPageWithItsMarkerAndTheLearnedSpellsIcons) {
    Play play;
    play.NewGame();
    ASSERT_TRUE(play.Ok());
    const int hero = play.vars().partyOrder[0];
    // Spell 1, and the first spell after it with another icon.
    const GameTables& t = play.world().tables;
    const auto iconOf = [&](int id) {
        return MagicIconSourceX(t.magic[id].kind, t.magic[id].element);
    };
    int spells[2] = {1, 0};
    for (int id = 2; id < kMagicRecordCapacity && spells[1] == 0; ++id)
        if (iconOf(id) != iconOf(1)) spells[1] = id;
    ASSERT_NE(spells[1], 0);
    LearnsAtNextLevel(play, hero, {spells[0], spells[1]});

    ASSERT_TRUE(battletest::WalkIntoPlainsBattle(play)) << "no battle on the plains";
    FightToTheResultPages(play);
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

// The spell icons of the page on screen, top to bottom.
std::vector<int> SpellIconRows(const std::vector<Drawn>& sprites) {
    std::vector<int> ys;
    for (const Drawn& d : sprites)
        if (d.slot == texslot::kSystemSheetSlot && d.x == 466) ys.push_back(d.y);
    std::sort(ys.begin(), ys.end());
    return ys;
}

TEST(LevelUpPagesPlay, AHeldConfirmTurnsEveryPageAndSubPageOncePerPress) {
    Play play;
    play.NewGame();
    ASSERT_TRUE(play.Ok());
    const int first = play.vars().partyOrder[0];
    const int second = play.vars().partyOrder[1];
    ASSERT_EQ(play.vars().absent[second], 0) << "a new game's party has no second member";
    LearnsAtNextLevel(play, first, {1, 2, 3, 4, 5, 6, 7});  // five on its page, two after
    LearnsAtNextLevel(play, second, {8});
    for (MonsterStats& m : play.world().monsterStats) m.dropChance = 0;  // no drop page

    ASSERT_TRUE(battletest::WalkIntoPlainsBattle(play)) << "no battle on the plains";
    FightToTheResultPages(play);
    ASSERT_EQ(play.scene(), kSceneBattle);
    ASSERT_EQ(ChooseResultPage(play.world(), *play.game->battleScene), kResultVictory)
        << "the battle did not end in a victory";
    ASSERT_EQ(play.vars().levelUpFlag[0], 1);
    ASSERT_EQ(play.vars().levelUpFlag[1], 1);

    using Shown = std::pair<int, int>;  // (resultPage, resultSubPage)
    const auto shown = [&] {
        return Shown{battlemenu::ResultPage(play.menu()), battlemenu::ResultSubPage(play.menu())};
    };
    struct Page {
        Shown shown;
        ResultPageKind kind;
        int character;               // of a level-up page
        std::vector<int> iconRows;   // of its spells
        std::vector<Shown> turnsTo;  // under one press, held
    };
    const std::vector<Page> pages = {
        {{1, 0}, kResultVictory, -1, {}, {{2, 0}}},
        {{2, 0}, kResultLevelUp, first, {608, 628, 648, 668, 688}, {{2, 1}}},
        // The sub-page past the last spells gives way to the next page on the next frame.
        {{2, 1}, kResultLevelUp, first, {588, 608}, {{2, 2}, {3, 0}}},
        {{3, 0}, kResultLevelUp, second, {608}, {{8, 0}}},
    };
    // The pages the frames turn to, up to page 8, which the battle leaves.
    const auto watch = [&](int frames, std::vector<Shown>& turns) {
        for (int n = 0; n < frames && play.Ok() && shown().first != 8; ++n) {
            const Shown before = shown();
            play.Wait(1);
            if (shown() != before) turns.push_back(shown());
        }
    };
    // Each press is held for a second and released for a few frames, well
    // inside the 180 frames after which a page turns by itself.
    constexpr int kHeldFrames = 60;
    constexpr int kReleasedFrames = 10;
    play.Wait(1);  // the last command's confirm is let go
    for (const Page& p : pages) {
        SCOPED_TRACE(testing::Message() << "page " << p.shown.first << "." << p.shown.second);
        ASSERT_EQ(shown(), p.shown);
        EXPECT_EQ(ChooseResultPage(play.world(), *play.game->battleScene), p.kind);
        if (p.kind == kResultLevelUp) {
            EXPECT_EQ(play.vars().levelUpPageCharacter, p.character);
        }
        EXPECT_EQ(SpellIconRows(play.Sprites()), p.iconRows);
        std::vector<Shown> turns;
        play.Hold(Key::Z);
        watch(kHeldFrames, turns);
        play.Release(Key::Z);
        watch(kReleasedFrames, turns);
        ASSERT_TRUE(play.Ok());
        ASSERT_EQ(turns, p.turnsTo);
    }
    play.WaitUntil([&] { return play.scene() == kSceneField; }, 300);
}

}  // namespace
