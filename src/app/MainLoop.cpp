#include "app/MainLoop.h"

#include "app/Game.h"
#include "app/KeepAspect.h"
#include "app/MessageTexts.h"
#include "app/PlayTime.h"
#include "app/SceneTable.h"
#include "app/System.h"
#include "audio/CXa2.h"
#include "audio/SoundConstants.h"
#include "data/MapSceneEntity.h"
#include "input/CXi.h"
#include "platform/MessageBox.h"
#include "render/CDx_Gr.h"
#include "render/CReSur.h"

namespace {

// A size the program gives the window itself, remembered until SDL reports it back.
void SetOwnSize(WindowContext& win, int w, int h) {
    win.sizeSetWidth = w;
    win.sizeSetHeight = h;
    plat::SetClientSize(w, h);
}

// SDL gives no sizing hook: apply the rule once a resize is seen, taking the edge that
// changed (width: right edge, height: bottom edge, both: the bottom-right corner).
// SDL reports the program's own size changes too; those are taken as they are, for
// the rule run again from another edge would move the size it has just set.
void KeepAspectAfterResize(WindowContext& win, int w, int h) {
    System& sys = *theGame->system;
    const bool ownSize = w == win.sizeSetWidth && h == win.sizeSetHeight;
    if (ownSize) win.sizeSetWidth = win.sizeSetHeight = 0;
    if (ownSize || sys.metrics.fullScreen != 0 || w <= 0 || h <= 0) {
        win.clientWidth = w;
        win.clientHeight = h;
        return;
    }
    bool wChanged = w != win.clientWidth;
    bool hChanged = h != win.clientHeight;
    int edge = wChanged && hChanged ? kEdgeBottomRight : wChanged ? kEdgeRight : kEdgeBottom;
    SizingRect r{0, 0, w, h};
    KeepAspectOnSizing(edge, r, 0, 0);
    win.clientWidth = r.right;
    win.clientHeight = r.bottom;
    if (r.right != w || r.bottom != h) SetOwnSize(win, r.right, r.bottom);
}

void ToggleScreen(WindowContext& win) {
    ScreenMetrics& m = theGame->system->GetScreenMetrics();
    m.fullScreen = ~m.fullScreen;
    theGame->graphics->LeaveFullScreen();
    if (m.fullScreen != 0) {
        plat::Rect saved;
        if (plat::EnterBorderless(saved)) win.savedPlacement = saved;
    } else {
        plat::LeaveBorderless(win.savedPlacement);
        win.sizeSetWidth = win.savedPlacement.w;
        win.sizeSetHeight = win.savedPlacement.h;
    }
    m.optionValues[0] = m.fullScreen;
    m.screenToggleRequest = 0;
}

// A re-created device starts empty: bring back every texture held before, and
// have the message window write its whole page again.
bool RestoreTextures(CReSur& reload) {
    if (!reload.ReloadHeldTextures()) return false;
    theGame->mapScene->GetTables().messageWriter.wholePage = 1;
    return true;
}

bool CheckDevice() {
    int created = 0;
    theGame->graphics->RecoverDevice(&created);
    if (created < 0) {
        plat::MessageBox(kGraphicsInitFailed, kCaptionMessage);
        return false;
    }
    if (created == 0) return true;
    CReSur reload;
    return RestoreTextures(reload);
}

// A device lost at presentation. The start-up step after the textures only ends
// the pending load once the schedule is complete.
bool RecreateLostDevice() {
    System& sys = *theGame->system;
    theGame->mapScene->GetVariables().loadPending = 1;
    CDx_Gr& gr = *theGame->graphics;
    gr.ReleaseAll();
    gr.ResetPointers();
    if (gr.InitDevice() < 0) {
        plat::MessageBox(kGraphicsInitFailed, kCaptionMessage);
        return false;
    }
    CReSur reload;
    if (!RestoreTextures(reload) || !reload.LoadStep(kLoadStartup)) return false;
    sys.metrics.deviceLost = 0;
    return true;
}

}  // namespace

bool WndProc(const plat::Event& ev, WindowContext& win) {
    System& sys = *theGame->system;
    switch (ev.kind) {
        case plat::Ev::Quit:
            return false;
        case plat::Ev::Close:
            // WM_CLOSE: show the cursor, minimise and post the quit. The window is
            // destroyed after the loop: the frame still to run (the title's load
            // step) makes textures through its GL context.
            plat::ShowCursor();
            plat::MinimizeMainWindow();
            plat::PostQuit();
            break;
        case plat::Ev::Activate:
            sys.runtime.appActive = 1;
            break;
        case plat::Ev::Deactivate:
            sys.runtime.appActive = 0;
            break;
        case plat::Ev::Command40: {
            plat::Event close;
            close.kind = plat::Ev::Close;
            return WndProc(close, win);
        }
        case plat::Ev::Command50:
            sys.metrics.screenToggleRequest = 1;
            break;
        case plat::Ev::Resized:
            KeepAspectAfterResize(win, ev.w, ev.h);
            break;
        default:
            break;
    }
    return true;
}

bool RunOneFrame(FramePacer& pacer, WindowContext& win, LoopEnd& end) {
    Game& game = *theGame;
    System& sys = *game.system;

    if (!WndProc(plat::PumpOne(), win)) {
        end = LoopEnd::Quit;
        return false;
    }
    // Read once: the frame keeps its start values whatever the scene changes.
    const int timerMode = sys.metrics.timerMode;
    const int sceneId = game.mapScene->GetVariables().SceneId;
    pacer.BeginFrame(timerMode);
    game.input->Poll();
    const bool active = sys.runtime.appActive != 0;
    if (active) {
        if (SceneFrameFn frame = SceneFrameFor(sceneId)) {
            // The title fails only on a load step, whose message it has shown.
            if (frame() == 0 && sceneId == kSceneTitle) {
                end = LoopEnd::Failed;
                return false;
            }
        }
        if (pacer.TakeRender()) game.graphics->RenderFrame();
    }
    if (SoundIsOn(sys)) game.sound->RearmIdleSe();
    if (sys.metrics.screenToggleRequest != 0) ToggleScreen(win);
    if (!CheckDevice() || (sys.metrics.deviceLost != 0 && !RecreateLostDevice())) {
        end = LoopEnd::Failed;
        return false;
    }
    if (sys.runtime.frameSkip != 0) pacer.CheckFrameSkip(timerMode);
    pacer.WaitForFrame(timerMode, active);
    pacer.AdvancePattern(sys.metrics.framePattern);
    if (sceneId != kSceneTitle)
        CountPlayFrame(sys.runtime.playFramesLow, sys.runtime.playFramesHigh);
    // The screen saver stays inhibited for the run; only the time slice is given up.
    plat::GetClock().SleepMs(0);
    return true;
}

LoopEnd RunMainLoop(FramePacer& pacer, WindowContext& win) {
    LoopEnd end = LoopEnd::Quit;
    while (RunOneFrame(pacer, win, end)) {
    }
    pacer.EndWaits();
    return end;
}
