// Play-throughs of the whole program in-process, scripted like a player:
//
//   testsupport::Play play;        // program folder, start-up data loaded, on the title
//   play.NewGame();                // New game from the title, up to SceneId 4
//   play.Hold(Key::Left).WaitUntil([&] { return play.Actor(0).mapX == 2160; }, 600);
//   play.Release(Key::Left).Tap(Key::Z).Wait(30);
//   std::string frame = play.Dump();   // the last presented frame, one sprite a line
//
// Steps: Hold / Release (from the next frame on), Tap (held for one frame, which
// runs), Wait(n), WaitUntil(condition, frame limit), NewGame, Continue, Save, SetDown,
// ExpectBox. Between steps a test reads the state (sys, world, vars, menu, Actor, scene, frames,
// boxes) and the last presented frame (Sprites, Dump).
// Each frame is the real main loop's RunOneFrame on the recording GPU, with a fake
// clock moved only by the loop's own waits (no real sleeping: thousands of frames
// take seconds; the title's load steps a few more) and dice seeded as the program
// seeds them, from the whole seconds of that clock plus a fixed number, so two
// runs of a script give the same frames. Keys go through SDL's event queue to the
// keyboard watch, as a player's do. A message box not announced by ExpectBox, the
// loop ending, or a WaitUntil reaching its frame limit fails the test at the
// script's line and stops the script: every later step does nothing and Ok() is
// false. The run is silent (sound off); the program folder is a temporary one
// holding `data` (the generated data folder or the one given) and dir.txt "data\",
// and no Game.ini or save files unless the `prepare` hook writes them.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <source_location>
#include <sstream>
#include <string>
#include <vector>

#include "app/FramePacer.h"
#include "app/Game.h"
#include "app/MainLoop.h"
#include "app/SceneTable.h"
#include "app/Shutdown.h"
#include "app/System.h"
#include "app/WinMain.h"
#include "audio/CXa2.h"
#include "audio/SoundConstants.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "field/CEvent001.h"
#include "input/CXi.h"
#include "menu/CTitleVqDX.h"
#include "menu/SaveSlotFiles.h"
#include "menu/WindowProtocol.h"
#include "platform/Keyboard.h"
#include "platform/Pad.h"
#include "platform/WStr.h"
#include "render/CDx_Gr.h"
#include "support/GameFixture.h"
#include "support/KeyEvents.h"
#include "support/ScriptedRolls.h"
#include "support/SpriteReadBack.h"
#include "support/TempDir.h"

namespace testsupport {

enum class Key { Up, Down, Left, Right, Z, X, A, S };

inline SDL_Scancode ScancodeOf(Key k) {
    switch (k) {
        case Key::Up:
            return SDL_SCANCODE_UP;
        case Key::Down:
            return SDL_SCANCODE_DOWN;
        case Key::Left:
            return SDL_SCANCODE_LEFT;
        case Key::Right:
            return SDL_SCANCODE_RIGHT;
        case Key::Z:
            return SDL_SCANCODE_Z;
        case Key::X:
            return SDL_SCANCODE_X;
        case Key::A:
            return SDL_SCANCODE_A;
        case Key::S:
            return SDL_SCANCODE_S;
    }
    return SDL_SCANCODE_UNKNOWN;
}

inline std::filesystem::path GeneratedData() {
    return std::filesystem::path(TAVO_BUILD_DIR) / "data";
}

// SDL's event loop for the keyboard, up before the Game and down after it.
class SdlEventsUp {
  public:
    SdlEventsUp() : before_(SDL_WasInit(SDL_INIT_EVERYTHING)) {
        if ((before_ & SDL_INIT_EVENTS) == 0) SDL_InitSubSystem(SDL_INIT_EVENTS);
    }
    ~SdlEventsUp() {
        // The pad reads bring up the controller subsystem themselves.
        if (before_ == 0)
            SDL_Quit();
        else
            SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~before_);
    }
    SdlEventsUp(const SdlEventsUp&) = delete;
    SdlEventsUp& operator=(const SdlEventsUp&) = delete;

  private:
    Uint32 before_;
};

// The program seeds each fresh generator with the wall clock's whole seconds
// (plus the process ids): every roll of one second draws the same numbers, the
// next second others. These dice do the same on the fake clock, from a fixed base.
class FakeClockRolls final : public RollFactory {
  public:
    FakeClockRolls(const plat::FakeClock& clock, uint32_t base) : clock_(clock), base_(base) {}
    std::unique_ptr<RollSource> Make() override {
        return MakeSeededRolls(base_ + static_cast<uint32_t>(clock_.ticks / kTicksPerSecond));
    }

  private:
    static constexpr uint64_t kTicksPerSecond = 10'000'000;
    const plat::FakeClock& clock_;
    uint32_t base_;
};

class Play : private SdlEventsUp, public GameFixture {
  public:
    using Where = std::source_location;
    // The dice's fixed base: 1, or the number in TAVO_PLAY_SEED (as in
    // `TAVO_PLAY_SEED=7 build/tavo_tests --gtest_filter='SamplePlayThrough*'`), for
    // playing a script on other dice than the ones CI plays it on.
    static constexpr uint32_t kDiceSeed = 1;
    static uint32_t DiceSeed() {
        const char* seed = std::getenv("TAVO_PLAY_SEED");
        return seed && *seed ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)) : kDiceSeed;
    }
    static constexpr uint64_t kClockReadTicks = 1000;  // 0.1 ms

    // Start-up as the program runs it, up to the main loop; the title's load
    // steps then run in the first frames. `prepare` may write files into the
    // program folder first (Game.ini, save files).
    explicit Play(const std::filesystem::path& data = GeneratedData(),
                  const std::function<void(const TempDir&)>& prepare = {},
                  Where at = Where::current()) {
        std::filesystem::create_directory_symlink(data, folder_ / "data");
        folder_.Write("dir.txt", Utf16Bytes(u"data\\"));
        if (prepare) prepare(folder_);
        // Every clock read costs a little time, so that the spinning timer mode ends its wait.
        UseFakeClock().readCost = kClockReadTicks;
        game->rolls = &dice_;
        plat::StartKeyboard();

        System& s = sys();
        wstr::Copy(s.programFolder, kPathUnits, ProgramForm(folder_.path()) + u"\\");
        CLoadFile files(game->system, game->mapScene);
        if (!ReadProgramFolderFiles(files) || !ResolveDataFolder()) {
            Fail(at, "the program folder's dir.txt could not be read");
            return;
        }
        s.runtime.soundMode = kSoundOff;
        UseRecordingDevice();
        game->input->AttachSystem(game->system);
        game->sound->AttachSystem(game->system);
        if (s.runtime.fontStyle == 1) {
            AddGameFont();
            fontAdded_ = true;
        }
        s.input.inputDevice = s.input.configuredInputDevice;
        if (!game->LoadGameData()) {
            CheckBoxes(at);
            Fail(at, "Game::LoadGameData failed");
            return;
        }
        pacer_.SetCounterPeriod();
        CheckBoxes(at);
    }
    ~Play() {
        if (ok_ && !expected_.empty())
            ADD_FAILURE() << "an expected message box never came: " << expected_.front();
        if (fontAdded_) RemoveGameFont();
        plat::StopKeyboard();
        plat::ClosePads();
    }

    // Keys: held from the next frame on until released.
    Play& Hold(Key k) {
        PushKey(true, ScancodeOf(k));
        SDL_FlushEvents(SDL_KEYDOWN,
                        SDL_KEYUP);  // the watch has seen it; nobody drains SDL's queue
        return *this;
    }
    Play& Release(Key k) {
        PushKey(false, ScancodeOf(k));
        SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
        return *this;
    }
    // Held for one frame, which runs.
    Play& Tap(Key k, Where at = Where::current()) {
        Hold(k);
        Frame(at);
        return Release(k);
    }

    // Runs `frames` frames.
    Play& Wait(int frames, Where at = Where::current()) {
        for (int i = 0; i < frames && Frame(at); ++i) {
        }
        return *this;
    }
    // Runs frames until `done` holds (checked before each frame); fails after `frameLimit`.
    Play& WaitUntil(const std::function<bool()>& done, int frameLimit,
                    Where at = Where::current()) {
        for (int n = 0; ok_ && !done(); ++n) {
            if (n == frameLimit) {
                std::ostringstream os;
                os << "WaitUntil: the condition still fails after " << frameLimit << " frames";
                Fail(at, os.str());
            } else {
                Frame(at);
            }
        }
        return *this;
    }

    // From the title's entries (loading first if need be): New game, until the
    // title has set SceneId to 4; the first field frame has not run yet.
    Play& NewGame(Where at = Where::current()) {
        WaitUntil(
            [&] {
                return vars().loadPending == 0 && menu().memberWindow == kWindowActive &&
                       menu().memberCursor == kEntryNewGame;
            },
            300, at);
        Tap(Key::Z, at);
        return WaitUntil([&] { return scene() == kSceneField; }, 300, at);
    }

    // From the title's entries: Continue, the load grid opened and its first slot
    // confirmed, until the saved game's field scene is on.
    Play& Continue(Where at = Where::current()) {
        WaitUntil([&] { return vars().loadPending == 0 && menu().memberWindow == kWindowActive; },
                  300, at);
        for (int n = 0; ok_ && menu().memberCursor != kEntryContinue; ++n) {
            if (n == kCursorTaps) {
                Fail(at, "the title's cursor does not reach Continue");
                return *this;
            }
            Tap(Key::Down, at).Wait(2, at);
        }
        for (int n = 0; ok_ && scene() == kSceneTitle; ++n) {
            if (n == kContinueTaps) {
                Fail(at, "the first slot's game did not start");
                return *this;
            }
            if (menu().pageWindow == kWindowActive &&
                (menu().rowCursor != 0 || menu().columnCursor != 0)) {
                Fail(at, "the load grid's cursor is not on the first slot");
                return *this;
            }
            Tap(Key::Z, at).Wait(3, at);
        }
        return WaitUntil([&] { return scene() == kSceneField; }, 300, at);
    }

    // The game as it stands now, written by the save writer into the first slot's
    // file of the program folder; the file's bytes, for a later Play's `prepare`.
    std::vector<unsigned char> Save(Where at = Where::current()) {
        if (!ok_) return {};
        const SaveSlotPath path = MakeSaveSlotPath(sys(), 0);
        if (!CLoadFile(game->system, game->mapScene)
                 .WriteSaveFile(wstr::View(path.units, kPathUnits), 0)) {
            Fail(at, "the save file could not be written");
            return {};
        }
        CheckBoxes(at);
        return folder_.Read("save0001.dat");
    }

    // Sets the player down on map position (mapX, mapY) of `area`, as a loaded
    // game would: the map unloads and the area loads the way a warp does it, and
    // the next field frames arrive there. For a stretch of a play-through that
    // starts further on in the story (the test sets the story flags and party).
    Play& SetDown(int area, int mapX, int mapY, Where at = Where::current()) {
        if (!ok_) return *this;
        CEvent001 events;
        events.UnloadMap();
        Actor(0).mapX = mapX;
        Actor(0).mapY = mapY;
        vars().scenarioNumber = area;
        if (!game->LoadScenario(area)) Fail(at, "the area did not load");
        CheckBoxes(at);
        return *this;
    }

    // The next message box must be this one (it does not fail the run).
    Play& ExpectBox(Box box) {
        expected_.push_back(std::move(box));
        return *this;
    }

    bool Ok() const { return ok_; }
    int frames() const { return frames_; }  // frames run so far
    int scene() { return vars().SceneId; }

    // The sprites of the last presented frame, in draw order, and the same as text.
    std::vector<Drawn> Sprites() const {
        return ReadBackSprites(recording, recording.vertices.data());
    }
    std::string Dump() const { return SpriteText(Sprites()); }

    System& sys() { return *game->system; }
    MapSceneEntity& world() { return *game->mapScene; }
    GameVariables& vars() { return game->mapScene->vars; }
    MenuState& menu() { return game->mapScene->menuState; }
    MapActor& Actor(int i) { return game->mapScene->actors[i]; }
    const TempDir& programFolder() const { return folder_; }

  private:
    bool Frame(Where at) {
        if (!ok_) return false;
        clock.sleeps.clear();  // the yields of the frame wait would pile up
        LoopEnd end = LoopEnd::Quit;
        const bool more = RunOneFrame(pacer_, win_, end);
        ++frames_;
        CheckBoxes(at);
        if (!more)
            Fail(at, end == LoopEnd::Quit ? "the main loop took the quit message"
                                          : "the main loop ended on a failure");
        return ok_;
    }
    void CheckBoxes(Where at) {
        for (; boxesSeen_ < boxes.size() && ok_; ++boxesSeen_) {
            const Box& b = boxes[boxesSeen_];
            if (!expected_.empty() && expected_.front() == b) {
                expected_.pop_front();
                continue;
            }
            std::ostringstream os;
            os << "unexpected message box: " << b;
            Fail(at, os.str());
        }
    }
    void Fail(Where at, const std::string& what) {
        ok_ = false;
        ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
            << what << " (frame " << frames_ << ", scene " << vars().SceneId << ")";
    }

    static constexpr int kCursorTaps = 4;
    static constexpr int kContinueTaps = 100;

    TempDir folder_;
    FakeClockRolls dice_{clock, DiceSeed()};
    FramePacer pacer_{clock};
    WindowContext win_;
    std::deque<Box> expected_;
    size_t boxesSeen_ = 0;
    int frames_ = 0;
    bool ok_ = true;
    bool fontAdded_ = false;
};

}  // namespace testsupport
