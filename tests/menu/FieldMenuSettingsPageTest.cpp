/*
 * Changes rows on the menu's settings page and checks that the engine values, voice gains, drawn
 * bars and settings file follow. Each setting exists as a row value in optionValues and as the
 * value in force elsewhere in the system or game variables, and a third array holds what the bars
 * show. The fixture makes the first two agree before it opens the page; tests then change one side
 * and run frames to see which one the page follows. The last test repeats this with a virtual pad.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/CXa2.h"
#include "data/CLoadFile.h"
#include "input/CXi.h"
#include "menu/FieldMenuTestSupport.h"
#include "platform/PadTestSupport.h"
#include "support/TempDir.h"

namespace {

// A voice that keeps the last gain it was given and counts its starts.
class GainVoice : public plat::AudioVoice {
  public:
    bool SubmitSourceBuffer(const plat::AudioBuffer&) override { return true; }
    void Start() override { ++starts; }
    void Stop() override {}
    void FlushSourceBuffers() override {}
    uint32_t BuffersQueued() override { return 1; }
    void SetVolume(float v) override { gain = v; }
    float GetVolume() override { return gain; }
    // No real volume is negative, so -1 marks a voice whose gain was never set.
    float gain = -1.0f;
    int starts = 0;
};

class FieldMenuSettingsPage : public menutest::FieldMenuFixture {
  protected:
    void SetUp() override {
        FieldMenuFixture::SetUp();
        auto music = std::make_unique<GainVoice>();
        auto effect0 = std::make_unique<GainVoice>();
        auto effect1 = std::make_unique<GainVoice>();
        // The raw pointers are taken before the voices are moved into the sound object, which owns
        // them from then on. They stay valid only while it keeps these voices.
        bgm = music.get(), se0 = effect0.get(), se1 = effect1.get();
        game->sound->bgmVoice = std::move(music);
        game->sound->seVoices[0] = std::move(effect0);
        game->sound->seVoices[1] = std::move(effect1);
        ScreenMetrics& m = sys().metrics;
        RuntimeState& r = sys().runtime;
        m.fullScreen = 0, m.vsyncOn = 1, m.timerMode = 0, r.frameSkip = 0;
        r.bgmVolume = 5000, r.seVolume = 5000;
        // These must match the values in force set around them: a volume of 5000 is 10 steps of
        // 500, and entries 6 to 9 repeat the pad map 0 to 3. A mismatch could look like a change
        // made by the player.
        const int options[kOptionValueCount] = {0, 1, 0, 0, 10, 10, 0, 1, 2, 3, 0};
        for (int k = 0; k < kOptionValueCount; ++k) m.optionValues[k] = options[k];
        for (int k = 0; k < 4; ++k) sys().input.padButtonMap[k] = static_cast<uint8_t>(k);
        sys().input.inputDevice = kInputKeyboard;
        vars().windowSkin = 0;
        OpenCommand(kCommandSettings);
        Tap(kConfirmButton);
        ASSERT_EQ(menu().pageWindow, kWindowActive);
    }
    // Moves only downwards, so a row above the cursor is reached by wrapping past row 10. The rows
    // on the way each get frames with the cursor on them, and a row that does not exist would loop
    // forever.
    void ToRow(int row) {
        while (menu().rowCursor != row) Tap(0, kDirDown);
    }
    int* Options() { return sys().metrics.optionValues; }

    GainVoice* bgm = nullptr;
    GainVoice* se0 = nullptr;
    GainVoice* se1 = nullptr;
};

TEST_F(FieldMenuSettingsPage, EachRowChangedWithRightReachesTheEngineAtOnce) {
    struct Case {
        int row;
        int (*read)(System&, GameVariables&);
        int expected;
    };
    const Case cases[] = {
        {1, [](System& s, GameVariables&) { return s.metrics.vsyncOn; }, 0},
        {2, [](System& s, GameVariables&) { return s.metrics.timerMode; }, 1},
        {3, [](System& s, GameVariables&) { return s.runtime.frameSkip; }, 1},
        {4, [](System& s, GameVariables&) { return s.runtime.bgmVolume; }, 5500},
        {5, [](System& s, GameVariables&) { return s.runtime.seVolume; }, 5500},
        {6, [](System& s, GameVariables&) { return int{s.input.padButtonMap[0]}; }, 1},
        {7, [](System& s, GameVariables&) { return int{s.input.padButtonMap[1]}; }, 2},
        {8, [](System& s, GameVariables&) { return int{s.input.padButtonMap[2]}; }, 3},
        {9, [](System& s, GameVariables&) { return int{s.input.padButtonMap[3]}; }, 4},
        {10, [](System&, GameVariables& v) { return v.windowSkin; }, 1},
    };
    for (const Case& c : cases) {
        ToRow(c.row);
        Frame(0, kDirRight);
        EXPECT_EQ(c.read(sys(), vars()), c.expected) << "row " << c.row;
        // An idle frame follows because the page might still overwrite the new value from an older
        // copy.
        Frame();
        EXPECT_EQ(c.read(sys(), vars()), c.expected) << "row " << c.row << ", next frame";
    }
    EXPECT_EQ(sys().metrics.screenToggleRequest, 0);
}

TEST_F(FieldMenuSettingsPage, ScreenRowAsksForTheSwitchOnlyWhileTheCursorIsOnIt) {
    // The option now differs from the mode in force, but the request may come only once the cursor
    // has wrapped round to row 0.
    Options()[0] = 1;
    ToRow(1);
    EXPECT_EQ(sys().metrics.screenToggleRequest, 0);
    ToRow(0);
    EXPECT_EQ(sys().metrics.screenToggleRequest, 1);
    // The main loop's switch writes the new mode back into option 0.
    sys().metrics.fullScreen = ~0;
    // Full screen is stored as ~0, not 1. The page must still see option and mode as equal, or it
    // would ask for another switch straight away.
    Options()[0] = ~0;
    sys().metrics.screenToggleRequest = 0;
    Frame();
    EXPECT_EQ(sys().metrics.screenToggleRequest, 0);
    Frame(0, kDirRight);
    EXPECT_EQ(sys().metrics.screenToggleRequest, 1);
}

TEST_F(FieldMenuSettingsPage, BarsShowWhatIsInForceNotTheRowValues) {
    ToRow(4);
    // A switch made elsewhere (Alt+Enter) and settings changed behind the page.
    sys().metrics.fullScreen = ~0;
    sys().metrics.timerMode = 2;
    Options()[2] = 2;
    sys().input.padButtonMap[3] = 7;
    Frame();
    // This points into the live array, so the later checks see what the newest frame wrote.
    // Entries 4 to 7 are the four pad buttons, which makes shown[7] the one for padButtonMap[3].
    const int* shown = FieldMenu().shownSettings;
    EXPECT_EQ(shown[0], 1);
    EXPECT_EQ(Options()[0], 0);
    EXPECT_EQ(shown[2], 2);
    EXPECT_EQ(shown[7], 7);
    // A timer mode outside 0..3 leaves the timer bar where it was.
    Options()[2] = 9;
    sys().metrics.timerMode = 9;
    Frame();
    EXPECT_EQ(shown[2], 2);
    EXPECT_EQ(sys().metrics.timerMode, 9);
}

TEST_F(FieldMenuSettingsPage, NoWaitTurnsVsyncOnUntilThePlayerTurnsItOff) {
    Options()[1] = 0;
    Frame();
    ASSERT_EQ(sys().metrics.vsyncOn, 0);
    ToRow(2);
    Frame(0, kDirLeft);  // 0 wraps to 3, No Wait
    ASSERT_EQ(sys().metrics.timerMode, 3);
    EXPECT_EQ(sys().metrics.vsyncOn, 1);
    EXPECT_EQ(Options()[1], 1);
    Frame();
    EXPECT_EQ(sys().metrics.vsyncOn, 1);
    ToRow(1);
    Frame(0, kDirRight);
    // No Wait is still in force here, so this extra frame proves that it turns VSync on only when
    // chosen and not on every frame.
    Frame();
    EXPECT_EQ(sys().metrics.vsyncOn, 0);
    EXPECT_EQ(sys().metrics.timerMode, 3);
}

TEST_F(FieldMenuSettingsPage, VolumeRowsSetTheGainsAndReplayTheEffect) {
    ToRow(4);
    // Four steps down from 10 leave 6, so the volume is 3000 and the gain 3000 / 10000 = 0.3.
    for (int f = 0; f < 4; ++f) Tap(0, kDirLeft);
    EXPECT_EQ(sys().runtime.bgmVolume, 6 * 500);
    EXPECT_FLOAT_EQ(bgm->gain, 0.3f);
    ToRow(5);
    const int starts = se0->starts;
    Frame(0, kDirRight);
    // The effect starts once in each of the three frames, also in the two without a key: resting
    // on the row is enough to replay it.
    Frame();
    Frame();
    EXPECT_EQ(se0->starts, starts + 3);
    EXPECT_EQ(sys().runtime.seVolume, 11 * 500);
    EXPECT_FLOAT_EQ(se1->gain, 0.55f);
    EXPECT_FLOAT_EQ(se0->gain, 0.55f);
}

TEST_F(FieldMenuSettingsPage, VolumeCellsShowTheVolumeInTwentySteps) {
    Name(world().tables.systemText, 68, u"\u25A0");
    Name(world().tables.systemText, 69, u"\u25A1");
    for (int volume : {0, 3500, 10000}) {
        // Option 4 still holds 10, so counts other than ten filled cells show that the bar follows
        // the volume in force. For 3500 that is 7 filled and 13 empty.
        sys().runtime.bgmVolume = volume;
        Frame();
        int filled = 0, empty = 0;
        GlyphCell full{u'\u25A0', 0, 0, 0}, none{u'\u25A1', 0, 0, 0};
        CMenuVqDX view;
        // LocateGlyph fills in the texture slot and source position of the character, which is how
        // the drawn cells are told apart below.
        view.LocateGlyph(&full);
        view.LocateGlyph(&none);
        for (const menutest::Drawn& d : Sprites()) {
            if (d.y != 284 || d.x < 398 || d.x >= 398 + 400) continue;
            if (d.slot == full.slot && d.srcX == full.srcX && d.srcY == full.srcY) ++filled;
            if (d.slot == none.slot && d.srcX == none.srcX && d.srcY == none.srcY) ++empty;
        }
        EXPECT_EQ(filled, volume / 500) << volume;
        EXPECT_EQ(empty, 20 - volume / 500) << volume;
    }
}

TEST_F(FieldMenuSettingsPage, KeptSettingsReachGameIniAndTheScreenModeDoesNot) {
    ToRow(1), Frame(0, kDirRight);   // VSync off
    ToRow(2), Frame(0, kDirRight);   // timer 1
    ToRow(3), Frame(0, kDirRight);   // frame skip on
    ToRow(4), Frame(0, kDirRight);   // music 11
    ToRow(5), Frame(0, kDirLeft);    // effects 9
    ToRow(6), Frame(0, kDirRight);   // confirm on B
    ToRow(10), Frame(0, kDirRight);  // skin 1
    sys().metrics.fullScreen = ~0;
    TempDir dir;
    const std::u16string ini = dir.ProgramPath("Game.ini");
    ASSERT_TRUE(CLoadFile(&sys(), &world()).WriteSettingsFile(ini));

    // A second System starts without the changed settings, so the values checked below must have
    // come from the file.
    System fresh;
    ASSERT_TRUE(CLoadFile(&fresh, nullptr).ReadSettingsFile(ini));
    EXPECT_EQ(fresh.metrics.vsyncOn, 0);
    EXPECT_EQ(fresh.metrics.timerMode, 1);
    EXPECT_EQ(fresh.runtime.frameSkip, 1);
    EXPECT_EQ(fresh.runtime.bgmVolume, 11 * 500);
    EXPECT_EQ(fresh.runtime.seVolume, 9 * 500);
    EXPECT_EQ(fresh.input.padButtonMap[0], 1);
    // Confirm was moved to button 1, which this entry already used. Both keep it: a duplicate
    // assignment is stored as it is and nothing is swapped.
    EXPECT_EQ(fresh.input.padButtonMap[1], 1);
    EXPECT_EQ(fresh.metrics.fullScreen, 0);
    EXPECT_EQ(fresh.metrics.screenToggleRequest, 0);
}

class FieldMenuSettingsPad : public FieldMenuSettingsPage {
  protected:
    void SetUp() override {
        // The hint must be set before SDL_Init. It lets joystick events through although the test
        // has no focused window.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        FieldMenuSettingsPage::SetUp();
    }
    void TearDown() override {
        // Open pads belong to SDL and have to be closed before SDL_Quit.
        plat::ClosePads();
        SDL_Quit();
        FieldMenuSettingsPage::TearDown();
    }
};

TEST_F(FieldMenuSettingsPad, PressingAPadButtonAssignsItAndTheLaterOfTwoWins) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    ToRow(6);
    sys().input.inputDevice = kInputKeyboardAndPad;
    pad.Set(SDL_CONTROLLER_BUTTON_B, true);
    Frame();
    EXPECT_EQ(sys().input.padButtonMap[0], 1);
    EXPECT_EQ(Options()[6], 1);
    EXPECT_EQ(FieldMenu().shownSettings[4], 1);
    pad.Set(SDL_CONTROLLER_BUTTON_A, true);
    // B is still held, and A and Y arrive in the same frame. Later therefore means the higher
    // button number and not the later press: of 0, 1 and 3, Y with 3 wins.
    pad.Set(SDL_CONTROLLER_BUTTON_Y, true);
    Frame();
    EXPECT_EQ(sys().input.padButtonMap[0], 3);
    pad.Set(SDL_CONTROLLER_BUTTON_A, false);
    pad.Set(SDL_CONTROLLER_BUTTON_B, false);
    pad.Set(SDL_CONTROLLER_BUTTON_Y, false);
    Frame();
    EXPECT_EQ(sys().input.padButtonMap[0], 3);
    EXPECT_EQ(sys().input.padButtonMap[1], 1);  // only the row under the cursor
}

}  // namespace
