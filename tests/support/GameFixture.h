// One test's whole program: a new Game in theGame, message boxes recorded,
// window events from a test queue, and every global of the program at its
// start value; the destructor puts all of them back as they were.
// A new global of the program is added once, to ProgramGlobals below. The
// platform's own test forms (keyboard, pads, fonts, audio device and the music
// tracks it opens) are set up by the tests that use them.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "app/ProcessIds.h"
#include "app/System.h"
#include "battle_scene/BattleStatics.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "data/SoundEffectsAhead.h"
#include "field/CBGVqDX.h"
#include "field/EventOneShots.h"
#include "field/SharedWalkFrame.h"
#include "field/WalkRuns.h"
#include "menu/CTitleVqDX.h"
#include "menu/Menu.h"
#include "menu/MessageWindow.h"
#include "menu/RunEndingFrame.h"
#include "menu/Shop.h"
#include "platform/Clock.h"
#include "platform/FakeClock.h"
#include "platform/Gpu.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "platform/Window.h"
#include "render/CDx_Gr.h"
#include "render/CReSur.h"
#include "render/DecodedImages.h"
#include "render/FadeState.h"
#include "render/StepPrefetch.h"
#include "support/MessageLog.h"
#include "support/ProgramForm.h"

namespace testsupport {

// A global set to `start` for the scope, then given back its old value.
template <class T>
class ScopedGlobal {
  public:
    ScopedGlobal(T& global, T start) : global_(global), saved_(std::move(global)) {
        global_ = std::move(start);
    }
    ~ScopedGlobal() { global_ = std::move(saved_); }
    ScopedGlobal(const ScopedGlobal&) = delete;
    ScopedGlobal& operator=(const ScopedGlobal&) = delete;

  private:
    T& global_;
    T saved_;
};

// The decoded-image cache starts and ends each test empty, so no test sees
// another's pictures.
struct EmptyDecodedImages {
    EmptyDecodedImages() { TheDecodedImages().Clear(); }
    ~EmptyDecodedImages() { TheDecodedImages().Clear(); }
};

// No sound effects read ahead by an earlier start-up.
struct DroppedSoundEffectsAhead {
    DroppedSoundEffectsAhead() { TheSoundEffectsAhead().Drop(); }
    ~DroppedSoundEffectsAhead() { TheSoundEffectsAhead().Drop(); }
};

// The load steps' worker stopped, and nothing it decoded left behind.
struct StoppedStepPrefetch {
    StoppedStepPrefetch() { Stop(); }
    ~StoppedStepPrefetch() { Stop(); }
    static void Stop() {
        TheStepPrefetch().Stop();
        TheDecodedImages().Clear();
    }
};

// Every global of the program, each at the value it has when the program starts.
// The texture stamps, and the leader's sheet and shared textures kept against
// them, stay: a stamp is never given twice in a run, so nothing kept can match
// another test's texture.
struct ProgramGlobals {
    EmptyDecodedImages decodedImages;
    StoppedStepPrefetch stepPrefetch;
    DroppedSoundEffectsAhead
        soundEffectsAhead;  // after the images: stopped before they are cleared
    ScopedGlobal<Game*> game{theGame, nullptr};
    ScopedGlobal<TitleStatics> title{Title(), TitleStatics{}};
    ScopedGlobal<BattleStatics> battle{Battle(), BattleStatics{}};
    ScopedGlobal<int> loadSteps{loadStepCount, 0};
    ScopedGlobal<bool> fadeOut{fadeOutRunning, false};
    ScopedGlobal<bool> fadeIn{fadeInRunning, false};
    ScopedGlobal<uint32_t> cursorBar{cursorBarColour, kCursorColourAtStart};
    ScopedGlobal<uint32_t> largeCursor{largeCursorColour, kCursorColourAtStart};
    ScopedGlobal<int> pagePresses{pagePressCount, 0};
    ScopedGlobal<bool> choicePulse{choicePulseDown, false};
    ScopedGlobal<bool> choiceRepeat{choiceRepeatPhase, false};
    ScopedGlobal<bool> shopPulse{shopPulseDown, false};
    ScopedGlobal<bool> shopRepeat{shopRepeatPhase, false};
    ScopedGlobal<bool> shopRowRepeat{shopRowRepeatPhase, false};
    ScopedGlobal<uint32_t> process{processId, 0};
    ScopedGlobal<uint32_t> windowThread{windowThreadId, 0};
    ScopedGlobal<WalkRuns> walkRuns{ActorWalkRuns(), WalkRuns{}};
    ScopedGlobal<int> sharedWalk{sharedWalkFrame, 0};
    ScopedGlobal<TileAnimation> tiles{tileAnimation, TileAnimation{}};
    ScopedGlobal<EventOneShots> eventOneShots{EventOneShotFlags(), EventOneShots{}};
    ScopedGlobal<int> endingCounter{EndingCounter(), 0};
};

// Usable as a local, a member or a base of a gtest fixture.
class GameFixture {
    ProgramGlobals globals_;  // first: reset before the Game exists, restored after it is gone
    plat::Clock* savedClock_ = &plat::GetClock();

  public:
    GameFixture() : game(new Game()) {
        theGame = game;
        plat::UseEventQueue(&events);
    }
    ~GameFixture() {
        plat::UseEventQueue(nullptr);
        plat::SetClock(savedClock_);
        game->mapScene->FreeMapPlanes();
        game->ReleaseMembers();
        delete game;
    }
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    // The renderer on the recording device, attached and created.
    gpu::Recording& UseRecordingDevice() {
        game->graphics->AttachGame();
        game->graphics->UseDevice(gpu::MakeRecordingDevice(&recording));
        game->graphics->InitDevice();
        return recording;
    }
    // The data folder, with its graphics lists read as the start-up load reads them.
    void UseDataFolder(const std::filesystem::path& folder) {
        const std::u16string units = ProgramForm(folder) + u"\\";
        wstr::Copy(game->system->dataFolder, kPathUnits, units);
        if (!std::filesystem::exists(folder / "grp")) return;
        CLoadFile files(game->system, game->mapScene);
        ASSERT_TRUE(files.ReadGraphicsList(units + u"grp\\grp_0003.txt"));
        ASSERT_TRUE(files.ReadScenarioGraphicsList(units + u"scn\\scn000_1.txt"));
        ASSERT_TRUE(files.ReadSharedGraphicsList(units + u"scn\\scn000_2.txt"));
    }
    // The program clock becomes `clock` until the fixture ends.
    plat::FakeClock& UseFakeClock() {
        plat::SetClock(&clock);
        return clock;
    }

    Game* const game;
    std::vector<Box> boxes;  // every message box, in order
    RecordBoxes recordBoxes{boxes};
    plat::EventQueue events;
    gpu::Recording recording;
    plat::FakeClock clock;
};

}  // namespace testsupport
