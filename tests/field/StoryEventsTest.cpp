// The inn, the story choice, the two boss talks and the farewell, driven with
// the window and choice words the message and choice windows would leave.
#include <gtest/gtest.h>

#include "app/SceneTable.h"
#include "data/BattleSceneEntity.h"
#include "field/Encounters.h"
#include "field/EventTestSupport.h"
#include "menu/CMenuVqDX.h"

namespace {

// Fixture that stands in for the windows: a test writes the state a window would have reached,
// then calls the script once with Run. Each Run is therefore one turn of an event, and the tests
// can tell which turn changes a word.
class StoryEvents : public eventtest::EventFixture {
  protected:
    void SetUp() override {
        EventFixture::SetUp();
        vars().SceneId = kSceneField;
        // The ids are not in rising order: slot 3 holds 44 and slot 4 holds 43. The inn test
        // wounds 40 and 43, the first and the last slot.
        const int party[] = {40, 41, 42, 44, 43};
        for (int slot = 0; slot < 5; ++slot) vars().partyOrder[slot] = party[slot];
    }
    // Talks to the actor and answers the offer that follows.
    void Answer(int area, int actor, int answer) {
        // On return the script has already run once with the answer, so callers check its effects
        // at once. A failed ASSERT here leaves only this helper; the calling test still goes on.
        Face(area, actor);
        PressAgainst();
        ASSERT_EQ(menu().messageWindow, kWindowOpening);
        ASSERT_EQ(menu().memberWindow, kWindowOpening);
        ASSERT_EQ(vars().choiceAsked, 1);
        // A closing choice window together with choiceAnswer is how the script learns the reply: 1
        // accepts the offer, 0 declines it.
        menu().memberWindow = kWindowClosing;
        vars().choiceAnswer = answer;
        ReleaseMessage();
        Run();
    }
    // One field frame's script call with its two fade steps.
    void Frame() {
        Run();
        game->UpdateScreenFade();
        game->UpdateScreenFade();
    }
    // The three maxima differ (120, 30, 20) and each current value lies below its own, so a
    // restore that mixed up two of them would show.
    void Wounded(CharacterRecord& c) {
        c.maxHp = 120;
        c.hp = 0;
        c.maxEn = 30;
        c.en = 1;
        c.maxMp = 20;
        c.mp = 2;
        c.status[kKnockedOut] = 1;
        c.status[kPoison] = 1;
    }
    // The battle's way back to the field, as it leaves the words.
    void BackFromBattle(bool lost) {
        // The menu words are cleared first, as the talk's windows do not survive the battle. The
        // screen is left black with a fade-in asked for, and the keys are let go so that no held
        // confirm carries over into the script's next turn.
        world().ClearMenuState();
        vars().SceneId = kSceneField;
        vars().backFromBattle = 1;
        vars().battleNotWon = lost ? 1 : 0;
        vars().scriptedBattleLost = lost ? 1 : 0;
        vars().fadeLevel = 255;
        vars().fadeInRequest = 1;
        Hold(0);
    }
};

TEST_F(StoryEvents, TheInnTakesFifteenGoldRestoresThePartyAndRestsInTheDark) {
    Page(32).eventFlag = 1;
    // Exactly the price, the smallest purse that pays: 15 - 15 leaves 0. The next test tries 14.
    vars().gold = 15;
    for (int id : {40, 43}) Wounded(world().characters[id]);
    Wounded(world().characters[30]);  // not in the party
    Answer(902, 32, 1);
    EXPECT_EQ(vars().gold, 0);
    EXPECT_EQ(se[1], 1);
    for (int id : {40, 43}) {
        const CharacterRecord& c = world().characters[id];
        EXPECT_EQ(c.hp, 120);
        EXPECT_EQ(c.en, 30);
        EXPECT_EQ(c.mp, 20);
        for (int s : c.status) EXPECT_EQ(s, 0);
    }
    EXPECT_EQ(world().characters[30].hp, 0);
    EXPECT_EQ(vars().choiceAsked, 0);
    EXPECT_EQ(vars().playerControl, 0);
    EXPECT_EQ(menu().messageWindow, kWindowOpening);  // the reply
    // A second turn while the reply is still open: the payment and its sound belong to the
    // answer's turn alone.
    Run();
    EXPECT_EQ(vars().gold, 0) << "paid once";
    EXPECT_EQ(se[1], 1);

    // Moved off zero so that the zeros checked below prove the rest clears the cursors as well as
    // the windows.
    menu().commandCursor = 2;
    menu().memberCursor = 1;
    ReleaseMessage();  // the reply read: the rest begins
    Frame();
    EXPECT_EQ(menu().messageWindow, kWindowClosed);
    EXPECT_EQ(menu().memberWindow, kWindowClosed);
    EXPECT_EQ(menu().commandCursor, 0);
    EXPECT_EQ(menu().memberCursor, 0);
    EXPECT_EQ(vars().eventTimer, 1);
    Hold(0);
    // Counts the frames of the rest. It starts at 1 because the Frame above was already the first;
    // the bound of 400 keeps a rest that does not end from hanging the test.
    int call = 1;
    while (vars().fadeInRequest == 0 && call < 400) {
        EXPECT_EQ(vars().playerControl, 0);
        if (call >= 26) {
            // With two fade steps of 5 a frame, 25 frames reach 250 and the 26th stops at 255.
            EXPECT_EQ(vars().fadeLevel, 255) << call;  // black from the 26th frame
        }
        Frame();
        ++call;
    }
    // The 150th frame asks for the fade-in, so the screen stays fully black from frame 26 through
    // frame 149.
    EXPECT_EQ(call, 150);
    while (vars().fadeLevel > 0 && call < 400) {
        EXPECT_EQ(vars().playerControl, 0);
        Frame();
        ++call;
    }
    // Control is still withheld on the frame that reaches level 0; it takes one more script turn
    // to hand it back and clear the timer.
    Run();
    EXPECT_EQ(vars().playerControl, 1);
    EXPECT_EQ(vars().fadeInRequest, 0);
    EXPECT_EQ(vars().eventTimer, 0);
    EXPECT_EQ(EventOneShotFlags().inn.started, 0);
}

TEST_F(StoryEvents, TheInnWithTooLittleGoldOrDeclinedTakesNothingAndLetsThePlayerGo) {
    Page(32).eventFlag = 1;
    // One row accepts but is a single gold short, the other has plenty but declines; both must end
    // the same way.
    for (auto [gold, answer] : {std::pair{14, 1}, {100, 0}}) {
        SCOPED_TRACE(gold);
        vars().gold = gold;
        Wounded(world().characters[41]);
        Answer(902, 32, answer);
        EXPECT_EQ(vars().gold, gold);
        EXPECT_EQ(world().characters[41].hp, 0);
        EXPECT_EQ(se[1], 0);
        EXPECT_EQ(vars().playerControl, 0);
        ReleaseMessage();
        Run();
        EXPECT_EQ(vars().fadeOutRequest, 0);
        EXPECT_EQ(vars().playerControl, 0) << "until confirm is let go";
        Hold(0);
        Run();
        EXPECT_EQ(vars().playerControl, 1);
        EXPECT_EQ(vars().eventTimer, 0);
        PressAgainst();
        EXPECT_EQ(menu().messageWindow, kWindowOpening) << "the offer again";
        CloseMessage();
        // The press above opened a new offer, so the inn's progress is reset by hand before the
        // next row.
        EventOneShotFlags().inn = {};
    }
}

TEST_F(StoryEvents, AcceptingTheStoryChoiceBringsTheTwoHeroesAndHidesTheSpeaker) {
    vars().absent[43] = 1;
    vars().absent[44] = 1;
    Answer(911, 1, 1);
    EXPECT_EQ(se[15], 1);
    EXPECT_EQ(vars().absent[43], 0);
    EXPECT_EQ(vars().absent[44], 0);
    EXPECT_EQ(vars().choiceAsked, 0);
    Run();
    EXPECT_EQ(se[15], 1);
    ReleaseMessage();  // the reply read
    Run();
    EXPECT_EQ(menu().messageWindow, kWindowClosed);
    EXPECT_EQ(menu().memberWindow, kWindowClosed);
    Run();
    EXPECT_EQ(flags()[22], 0) << "not before confirm is let go";
    Hold(0);
    // Taken away by hand so that the 1 below can only come from the closing turn of the event.
    vars().playerControl = 0;
    Run();
    EXPECT_EQ(flags()[22], 1);
    EXPECT_EQ(vars().playerControl, 1);
    EXPECT_EQ(Page(1).eventFlag, 0);
    EXPECT_EQ(Page(2).eventFlag, 0);
    PressAgainst();
    EXPECT_EQ(menu().messageWindow, kWindowClosed);
}

TEST_F(StoryEvents, DecliningTheStoryChoiceChangesNothingAndItCanBeHeardAgain) {
    vars().absent[43] = 1;
    Answer(911, 1, 0);
    EXPECT_EQ(se[15], 0);
    EXPECT_EQ(vars().absent[43], 1);
    ReleaseMessage();
    Run();
    Hold(0);
    Run();
    EXPECT_EQ(flags()[22], 0);
    EXPECT_EQ(vars().playerControl, 1);
    PressAgainst();
    EXPECT_EQ(menu().messageWindow, kWindowOpening);
}

TEST_F(StoryEvents, AcceptingABossChallengeStartsItsBattleWithItsTrack) {
    struct Row {
        int area, type, formation;
    };
    for (const Row r : {Row{913, 3, 80}, Row{916, 2, 81}}) {
        SCOPED_TRACE(r.area);
        Page(1).eventFlag = 1;
        vars().SceneId = kSceneField;
        // Left set as if from an earlier battle: accepting has to clear it, or the new challenge
        // would start out marked as already fought.
        vars().backFromBattle = 1;
        vars().fadeLevel = 0;
        sys().runtime.currentBgm = 11;
        Answer(r.area, 1, 1);
        EXPECT_EQ(vars().battleType, r.type);
        EXPECT_EQ(vars().randomBattle, 0);
        EXPECT_EQ(vars().battleFormation, r.formation);
        EXPECT_EQ(vars().backFromBattle, 0);
        EXPECT_EQ(vars().playerControl, 0);
        EXPECT_EQ(vars().choiceAsked, 0);
        // Starting takes two calls: the first only asks for the fade-out, the second finds the
        // screen at 255 and changes the scene. The field's track, 11, is put aside and the battle
        // type doubles as the new track's number.
        StartPendingBattle();
        EXPECT_EQ(vars().fadeOutRequest, 1);
        vars().fadeLevel = 255;
        StartPendingBattle();
        EXPECT_EQ(vars().SceneId, kSceneBattle);
        EXPECT_EQ(sys().runtime.currentBgm, r.type);
        EXPECT_EQ(sys().runtime.savedBgm, 11);
        EXPECT_EQ(vars().battleFormation, r.formation);
        EventOneShotFlags().bosses[0] = {};
        EventOneShotFlags().bosses[1] = {};
    }
}

TEST_F(StoryEvents, ABossLostShowsTheLostTextAndGoesBackToTheTitle) {
    Page(1).eventFlag = 1;
    vars().gold = 300;
    Answer(913, 1, 1);
    BackFromBattle(true);
    Run();
    EXPECT_EQ(menu().messageWindow, kWindowOpening);
    Run();
    ReleaseMessage();
    Run();
    EXPECT_EQ(vars().sceneRequest, 2);
    EXPECT_EQ(vars().fadeOutRequest, 1);
    // BackFromBattle had asked for a fade-in; the way to the title must withdraw it when it asks
    // for the fade-out.
    EXPECT_EQ(vars().fadeInRequest, 0);
    EXPECT_EQ(menu().messageWindow, kWindowReleased);
    EXPECT_EQ(menu().commandWindow, kWindowReleased);
    EXPECT_EQ(vars().backFromBattle, 0);
    EXPECT_EQ(vars().battleNotWon, 0);
    EXPECT_EQ(vars().scriptedBattleLost, 0);
    EXPECT_EQ(vars().playerControl, 1);
    EXPECT_EQ(flags()[19], 0);
    EXPECT_EQ(CountOf(147), 0);

    // The field's scene request at full black.
    vars().fadeLevel = 255;
    // The argument picks the ending when true. The request here is 2, so it is false and leads to
    // the title, whose reset also wipes the 300 gold.
    CMenuVqDX().ChangeSceneAfterFade(vars().sceneRequest == 1);
    EXPECT_EQ(vars().SceneId, kSceneTitle);
    EXPECT_EQ(vars().gold, 0);
}

TEST_F(StoryEvents, ABossBeatenGivesItsRewardAndSetsItsFlag) {
    // Each row is the area, the item won and the story flag set: beating the boss of 913 gives
    // item 147 and sets flag 19.
    for (auto [area, item, flag] : {std::tuple{913, 147, 19}, {916, 30, 20}}) {
        SCOPED_TRACE(area);
        Page(1).eventFlag = 1;
        Answer(area, 1, 1);
        BackFromBattle(false);
        Run();
        ReleaseMessage();
        Run();
        EXPECT_EQ(CountOf(item), 1);
        EXPECT_EQ(flags()[flag], 1);
        EXPECT_EQ(vars().sceneRequest, 0);
        EXPECT_EQ(menu().messageWindow, kWindowReleased);
        EXPECT_EQ(menu().commandWindow, kWindowReleased);
        EXPECT_EQ(vars().backFromBattle, 0);
        EXPECT_EQ(vars().playerControl, 1);
        CloseMessage();
        Run();
        PressAgainst();
        EXPECT_EQ(menu().messageWindow, kWindowClosed) << "the boss no longer talks";
        // Pressing against the beaten boss again must not hand out the reward a second time.
        EXPECT_EQ(CountOf(item), 1);
    }
}

TEST_F(StoryEvents, ARefusedChallengeEndsTheTalkWithoutABattleAndAsksAgain) {
    Page(1).eventFlag = 1;
    Answer(916, 1, 0);
    EXPECT_EQ(vars().battleType, 0);
    EXPECT_EQ(vars().battleFormation, 0);
    EXPECT_EQ(menu().messageWindow, kWindowReleased);
    EXPECT_EQ(menu().commandWindow, kWindowReleased);
    EXPECT_EQ(vars().choiceAsked, 0);
    EXPECT_EQ(vars().playerControl, 1);
    // With battleType still 0 there is nothing pending, so this call must leave the scene alone.
    StartPendingBattle();
    EXPECT_EQ(vars().SceneId, kSceneField);
    CloseMessage();
    Run();
    PressAgainst();
    EXPECT_EQ(menu().messageWindow, kWindowOpening);
    EXPECT_EQ(vars().choiceAsked, 1);
}

TEST_F(StoryEvents, TheFarewellAsksForTheEndingWhenItsPageIsConfirmed) {
    Face(901, 9);
    PressAgainst();
    EXPECT_EQ(menu().messageWindow, kWindowClosed) << "only after the first boss";
    // The flag that winning in area 913 sets.
    flags()[19] = 1;
    PressAgainst();
    EXPECT_EQ(menu().messageWindow, kWindowOpening);
    Hold(0);
    menu().messageWindow = kWindowActive;
    Run();
    EXPECT_EQ(vars().sceneRequest, 0);
    // The page confirmed: the window goes straight to closing.
    menu().messageWindow = kWindowClosing;
    menu().topOpen = 8;
    // The request has to be made on this closing turn, since the window does not pass through the
    // released state that ends the other talks.
    Run();
    EXPECT_EQ(vars().sceneRequest, 1);
    EXPECT_EQ(vars().fadeOutRequest, 1);
    EXPECT_EQ(vars().fadeInRequest, 0);
    EXPECT_EQ(EventOneShotFlags().ending.started, 0);
}

}  // namespace
