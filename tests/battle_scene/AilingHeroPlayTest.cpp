// A random battle on the plains south of the town, played from a new game: a hero who went
// into it paralysed is never asked for a command, and its turns pass without an action.
#include <gtest/gtest.h>

#include <set>

#include "app/SceneTable.h"
#include "battle/BattleTerms.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "battle_scene/PlainsBattle.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "data/CharacterRecord.h"
#include "support/PlayHarness.h"

namespace {

using testsupport::Key;
using testsupport::Play;

constexpr int kAiling = 1;     // the second member of the new game's party
constexpr int kAilingId = 41;  // its character

TEST(AilingHeroPlay, AParalysedHeroGetsNoCommandWindowAndItsTurnsPass) {
    Play play;
    play.NewGame();
    play.world().characters[kAilingId].status[kParalysis] = 1;

    ASSERT_TRUE(battletest::WalkIntoPlainsBattle(play)) << "no battle on the plains";
    auto fighting = [&] { return play.scene() == kSceneBattle; };

    BattleSceneEntity& battle = *play.game->battleScene;
    BattleControl& bc = *battle.GetControl();
    const PartyBattler& ailing = battle.partyBattlers[kAiling];
    auto windowOpen = [&] { return battlemenu::Phase(play.menu()) == kPhaseCommand; };
    auto enemyHp = [&] {
        int sum = 0;
        for (const EnemyBattler& e : battle.enemyBattlers) sum += e.hp;
        return sum;
    };

    // Two rounds: every able hero attacks (Z on the command, Z on the target); the paralysed
    // one's turn comes and passes within its frame, without a strike at anyone.
    int roundsSeen = 0, ailingTurns = 0, lastAilingFrame = -2, framesHeld = 0, framesActed = 0;
    std::set<int> asked;
    for (int n = 0; n < 3000 && play.Ok() && roundsSeen < 2 && fighting(); ++n) {
        if (windowOpen()) asked.insert(bc.choosingMember);
        const bool wasRunning = play.vars().battleRoundRunning == 1;
        const int hpBefore = enemyHp();
        if (windowOpen() || battlemenu::Phase(play.menu()) == kPhaseTarget)
            play.Tap(Key::Z);
        else
            play.Wait(1);
        const bool running = play.vars().battleRoundRunning == 1;
        if (wasRunning && !running) ++roundsSeen;
        if (running && bc.actorId == kAiling) {
            // Each pass of the loop runs one frame; a turn that passes lasts one.
            if (n == lastAilingFrame + 1)
                ++framesHeld;
            else
                ++ailingTurns;
            lastAilingFrame = n;
            if (ailing.paralysed != 1 || play.vars().Stance()[kAiling] == kStanceStrike ||
                enemyHp() != hpBefore)
                ++framesActed;
        }
    }
    ASSERT_TRUE(play.Ok());
    // The first and third members choose; the two who join later are away.
    EXPECT_EQ(asked, (std::set<int>{0, 2})) << "the paralysed hero got a command window";
    EXPECT_GE(ailingTurns, 1) << "the paralysed hero's turn never came";
    EXPECT_EQ(framesHeld, 0) << "the paralysed hero's turn did not pass at once";
    EXPECT_EQ(framesActed, 0) << "the paralysed hero acted";
    if (fighting()) {
        EXPECT_EQ(roundsSeen, 2);
        EXPECT_EQ(ailingTurns, 2);
    }
}

}  // namespace
