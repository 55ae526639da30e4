// Area settings: each area's encounters, backdrop and field music, the
// restart of the music only when the track changes or a restart is pending,
// and the areas that have no settings.
#include <gtest/gtest.h>

#include "audio/SoundConstants.h"
#include "field/CDungeon.h"
#include "field/EventTestSupport.h"

namespace {

// Puts the runtime into the state of an arrival and applies one area's settings. Tests set
// whatever else they compare beforehand, because Arrive overwrites the current track and the four
// arrival flags.
class AreaSettings : public eventtest::EventFixture {
  protected:
    // Arrival in `area` from an area whose track was `track`.
    void Arrive(int area, int track) {
        sys().runtime.currentBgm = track;
        // These four flags describe an unfinished arrival: scenario changed, no player control,
        // fade-out requested and no fade-in. Each is the opposite of what a finished arrival
        // leaves, so a flag that is not written shows up.
        vars().scenarioChanged = 1;
        vars().playerControl = 0;
        vars().fadeOutRequest = 1;
        vars().fadeInRequest = 0;
        // The call returns true for areas without settings as well, so the result does not tell
        // whether any were applied.
        EXPECT_TRUE(CDungeon().ApplyAreaSettings(area));
    }
};

TEST_F(AreaSettings, EachAreaSetsItsEncountersBackdropAndTrackAndEndsTheArrival) {
    struct Row {
        int area, encounters, backdrop, track;
    };
    const Row rows[] = {
        {900, 1, 1, 5},  {906, 1, 1, 5},  {917, 1, 1, 5},  {901, 0, 0, 6},
        {902, 0, 0, 6},  {903, 0, 0, 6},  {904, 0, 0, 6},  {905, 0, 0, 6},
        {907, 0, 0, 6},  {910, 1, 2, 11}, {911, 1, 2, 11}, {912, 1, 2, 11},
        {913, 1, 2, 11}, {914, 1, 3, 11}, {915, 1, 3, 11}, {916, 1, 3, 11},
    };
    for (const Row& r : rows) {
        // 7 is not an expected value in any row, so a setting that is left alone fails the
        // comparison. Track 40 likewise differs from 5, 6 and 11, which makes every row a change
        // of track and puts 40 into previousBgm.
        vars().encountersOn = 7;
        vars().battleBackdrop = 7;
        Arrive(r.area, 40);
        EXPECT_EQ(vars().encountersOn, r.encounters) << r.area;
        EXPECT_EQ(vars().battleBackdrop, r.backdrop) << r.area;
        EXPECT_EQ(sys().runtime.currentBgm, r.track) << r.area;
        EXPECT_EQ(sys().runtime.previousBgm, 40) << r.area;
        EXPECT_EQ(vars().scenarioChanged, 0) << r.area;
        EXPECT_EQ(vars().playerControl, 1) << r.area;
        EXPECT_EQ(vars().fadeInRequest, 1) << r.area;
        EXPECT_EQ(vars().fadeOutRequest, 0) << r.area;
    }
}

TEST_F(AreaSettings, AreasWithoutSettingsChangeNothingAndStayUnfinished) {
    // 908 and 909 are gaps inside the range, while 899 and 918 lie just outside its ends. The
    // pending restart must survive too, so bgmRestart stays 1.
    for (int area : {908, 909, 899, 918, 0, -1}) {
        vars().encountersOn = 1;
        vars().battleBackdrop = 2;
        sys().runtime.previousBgm = 9;
        sys().runtime.bgmRestart = 1;
        Arrive(area, 11);
        EXPECT_EQ(vars().encountersOn, 1) << area;
        EXPECT_EQ(vars().battleBackdrop, 2) << area;
        EXPECT_EQ(sys().runtime.currentBgm, 11) << area;
        EXPECT_EQ(sys().runtime.previousBgm, 9) << area;
        EXPECT_EQ(sys().runtime.bgmRestart, 1) << area;
        EXPECT_EQ(vars().scenarioChanged, 1) << area;
        EXPECT_EQ(vars().playerControl, 0) << area;
        EXPECT_EQ(vars().fadeInRequest, 0) << area;
        EXPECT_EQ(vars().fadeOutRequest, 1) << area;
    }
}

TEST_F(AreaSettings, TheSameTrackPlaysOnAndANewTrackStartsFromItsBeginning) {
    // Both tracks are opened as already played, so a return to the beginning can be told from
    // playing on.
    OpenPlayedTrack(5);
    OpenPlayedTrack(6);
    sys().runtime.bgmRestart = 0;
    Arrive(906, 5);  // from 900
    EXPECT_FALSE(Rewound(5));
    EXPECT_EQ(vars().fadeInRequest, 1);

    Arrive(901, 5);
    EXPECT_TRUE(Rewound(6));
    EXPECT_FALSE(Rewound(5));
    EXPECT_EQ(vars().encountersOn, 0);
    EXPECT_EQ(vars().battleBackdrop, 0);
}

TEST_F(AreaSettings, APendingRestartRestartsEvenTheSameTrackOnce) {
    OpenPlayedTrack(5);
    sys().runtime.bgmRestart = 1;
    Arrive(900, 5);
    EXPECT_TRUE(Rewound(5));
    EXPECT_EQ(sys().runtime.bgmRestart, 0);

    // The first arrival left the track at its beginning. It is played on again, as otherwise
    // Rewound(5) would still hold from before and could not show that the restart happens once.
    Play(5);
    Arrive(906, 5);
    EXPECT_FALSE(Rewound(5));
}

// The track is recorded and the pending restart used up even though nothing is played. Current
// track 6 therefore says which music belongs to the area, not that it is sounding.
TEST_F(AreaSettings, WithSoundOffTheSettingsAndTheFadeInStillApply) {
    OpenPlayedTrack(6);
    sys().runtime.soundMode = kSoundOff;
    sys().runtime.bgmRestart = 1;
    Arrive(901, 5);
    EXPECT_FALSE(Rewound(6));
    EXPECT_EQ(sys().runtime.currentBgm, 6);
    EXPECT_EQ(sys().runtime.bgmRestart, 0);
    EXPECT_EQ(vars().encountersOn, 0);
    EXPECT_EQ(vars().fadeInRequest, 1);
    EXPECT_EQ(vars().playerControl, 1);
    EXPECT_EQ(vars().scenarioChanged, 0);
}

}  // namespace
