#include "app/WinMain.h"

#include <cstdio>
#include <functional>
#include <string>

#include "app/FramePacer.h"
#include "app/Game.h"
#include "app/MainLoop.h"
#include "app/MessageTexts.h"
#include "app/Shutdown.h"
#include "app/System.h"
#include "audio/CXa2.h"
#include "audio/SoundConstants.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "data/SoundEffectsAhead.h"
#include "input/CXi.h"
#include "menu/SaveSlotFiles.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Instance.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "platform/Window.h"
#include "render/CDx_Gr.h"
#include "render/CReSur.h"

uint32_t processId = 0;
uint32_t windowThreadId = 0;

namespace {

constexpr char kInstanceName[] = "Zezav";
constexpr char kWindowTitle[] = "Zezav";
constexpr int kClientWidth = 1280;
constexpr int kClientHeight = 720;
constexpr int kExitFailure = 1;

// Every exit after the Game exists: box, cursor, window, Shutdown, class.
int FailureExit(StartupState& st, const char16_t* text, const char16_t* caption) {
    if (text) plat::MessageBox(text, caption);
    plat::ShowCursor();
    plat::MinimizeMainWindow();
    plat::DestroyMainWindow();
    Shutdown();
    if (st.classRegistered) plat::QuitVideo();
    return kExitFailure;
}

StartResult Failed(StartupState& st, const char16_t* text, const char16_t* caption) {
    FailureExit(st, text, caption);
    return StartResult::Failed;
}

std::u16string InProgramFolder(const System& sys, std::u16string_view name) {
    std::u16string p(wstr::View(sys.programFolder, kPathUnits));
    p += name;
    return p;
}

// Started from elsewhere, the game finds no dir.txt: say where it looked.
void ReportMissingDirFile(const System& sys) {
    std::string folder = plat::NativePath(wstr::View(sys.programFolder, kPathUnits));
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::fprintf(stderr, "tavo: no dir.txt in %s: start the game from its program folder\n",
                 folder.c_str());
}

}  // namespace

bool ReadProgramFolderFiles(CLoadFile& files) {
    System& sys = *theGame->system;
    files.ReadSettingsFile(InProgramFolder(sys, u"Game.ini"));
    if (!files.ReadDirFile(InProgramFolder(sys, u"dir.txt"))) return false;
    // A present but unreadable save only skips its slot.
    ReadSaveSlotFiles(files);
    return true;
}

bool ResolveDataFolder() {
    System& sys = *theGame->system;
    sys.dataFolder[0] = 0;
    if (sys.runtime.dataDirRelative != 0 &&
        !wstr::Copy(sys.dataFolder, kPathUnits, wstr::View(sys.programFolder, kPathUnits)))
        return false;
    return wstr::Append(sys.dataFolder, kPathUnits, wstr::View(sys.dirText, kPathUnits));
}

StartResult StartProgram(StartupState& st, const std::function<void(System&)>& adjust) {
    // A second instance whose first one's window is up leaves quietly: no failure.
    if (plat::AcquireInstance(kInstanceName) == plat::Instance::SecondFoundWindow)
        return StartResult::SecondInstance;

    theGame = new Game();
    System& sys = *theGame->system;

    if (!wstr::Copy(sys.programFolder, kPathUnits, plat::ExeFolder()))
        return Failed(st, nullptr, nullptr);

    // Settings, the data-folder text and the save files.
    CLoadFile files(theGame->system, theGame->mapScene);
    if (!ReadProgramFolderFiles(files)) {
        ReportMissingDirFile(sys);
        return Failed(st, nullptr, nullptr);
    }
    if (adjust) adjust(sys);

    plat::SetScreenSaverEnabled(false);

    if (!ResolveDataFolder()) return Failed(st, nullptr, nullptr);
    // The effects are read on helper threads while the window and the devices
    // are made; the data loader takes them at its sound step.
    TheSoundEffectsAhead().Begin(sys);

    if (!plat::InitVideo()) return Failed(st, u"失敗", kCaptionMessage);
    st.classRegistered = true;

    // A window that cannot be made shows at the graphics step.
    plat::CreateMainWindow(kWindowTitle, kClientWidth, kClientHeight);
    processId = plat::ProcessId();
    windowThreadId = plat::MainThreadId();
    plat::ShowMainWindow();
    if (plat::HasWindow()) plat::MarkWindowUp();

    theGame->graphics->AttachGame();
    theGame->input->AttachSystem(theGame->system);
    theGame->sound->AttachSystem(theGame->system);

    if (sys.runtime.fontStyle == 1) AddGameFont();
    // With the font in place, the load steps' images and pages are prepared
    // on a worker while the devices are made.
    CReSur().PrefetchBeforeLoad();

    if (SoundIsOn(sys)) theGame->sound->MarkTracksClosed();

    if (theGame->graphics->InitDevice() < 0)
        return Failed(st, kGraphicsInitFailed, kCaptionMessage);

    sys.input.inputDevice = sys.input.configuredInputDevice;

    if (SoundIsOn(sys) && theGame->sound->Init() == 0)
        return Failed(st, u"XAudio2の初期化に失敗しました。", kCaptionMessage);

    if (!theGame->LoadGameData())
        return Failed(st, u"ゲームの初期化に失敗しました。", kCaptionMessage);
    return StartResult::Ready;
}

int EndProgram(StartupState& st, LoopEnd end) {
    if (end == LoopEnd::Failed) return FailureExit(st, nullptr, nullptr);
    // Normal exit: settings first; a failed Game.ini leaves dir.txt unwritten.
    System& sys = *theGame->system;
    CLoadFile files(theGame->system, theGame->mapScene);
    if (!files.WriteSettingsFile(InProgramFolder(sys, u"Game.ini")))
        return FailureExit(st, u"ini書き込みに失敗しました。", kCaptionError);
    if (!files.WriteDirFile(InProgramFolder(sys, u"dir.txt")))
        return FailureExit(st, u"txt書き込みに失敗しました。", kCaptionError);
    plat::DestroyMainWindow();
    Shutdown();
    plat::QuitVideo();
    return 0;
}

int wWinMain() {
    StartupState st;
    switch (StartProgram(st)) {
        case StartResult::SecondInstance:
            return 0;
        case StartResult::Failed:
            return kExitFailure;
        case StartResult::Ready:
            break;
    }
    FramePacer pacer(plat::GetClock());
    pacer.SetCounterPeriod();
    WindowContext win;
    return EndProgram(st, RunMainLoop(pacer, win));
}
