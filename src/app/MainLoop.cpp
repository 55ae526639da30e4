#include "app/MainLoop.h"

#include "app/Game.h"
#include "app/KeepAspect.h"
#include "app/PlayTime.h"
#include "app/SceneTable.h"
#include "app/System.h"
#include "audio/CXa2.h"
#include "data/MapSceneEntity.h"
#include "input/CXi.h"
#include "platform/MessageBox.h"
#include "render/CDx_Gr.h"
#include "render/CReSur.h"

namespace {

constexpr char16_t kCaptionMessage[] = u"Message";
constexpr char16_t kDeviceFailed[] = u"失敗しました。";
constexpr char16_t kGraphicsInitFailed[] = u"DirectGraphicsの初期化に失敗しました。";

// SDL gives no sizing hook: apply the rule once a resize is seen, taking the edge that
// changed (width: right edge, height: bottom edge, both: the bottom-right corner).
void KeepAspectAfterResize(WindowContext& win, int w, int h) {
    System& sys = *theGame->system;
    if (sys.metrics.fullScreen != 0 || w <= 0 || h <= 0) {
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
    if (r.right != w || r.bottom != h) plat::SetClientSize(r.right, r.bottom);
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
    }
    m.optionValues[0] = m.fullScreen;
    m.screenToggleRequest = 0;
}

// Re-creates a hung or reset device at once; reports every other failure.
bool CheckDevice() {
    CDx_Gr& gr = *theGame->graphics;
    long reason = gr.GetDeviceRemovedReason();
    if (reason == 0) return true;
    if (reason == kDxgiErrorDeviceHung || reason == kDxgiErrorDeviceReset) {
        gr.ReleaseAll();
        int hr = gr.InitDevice();
        plat::MessageBox(kDeviceFailed, kCaptionMessage);
        if (hr < 0) {
            plat::MessageBox(kGraphicsInitFailed, kCaptionMessage);
            return false;
        }
        // The new device starts empty: bring back every texture held before.
        if (!CReSur().ReloadHeldTextures()) return false;
        theGame->mapScene->GetTables().messageWriter.wholePage = 1;
        return true;
    }
    plat::MessageBox(kDeviceFailed, kCaptionMessage);
    return true;
}

bool RecoverDevice() {
    System& sys = *theGame->system;
    theGame->mapScene->GetVariables().loadPending = 1;
    CDx_Gr& gr = *theGame->graphics;
    gr.ReleaseAll();
    gr.ResetPointers();
    if (gr.InitDevice() < 0) {
        plat::MessageBox(kGraphicsInitFailed, kCaptionMessage);
        return false;
    }
    // The new device starts empty: bring back every texture held before, then
    // the start-up step (which only ends the pending load once it is complete).
    CReSur reload;
    if (!reload.ReloadHeldTextures() || !reload.LoadStep(kLoadStartup)) return false;
    theGame->mapScene->GetTables().messageWriter.wholePage = 1;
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

    // 1. At most one window message.
    if (!WndProc(plat::PumpOne(), win)) {
        end = LoopEnd::Quit;
        return false;
    }
    // 2. Frame-start values of the timer mode and the scene.
    const int timerMode = sys.metrics.timerMode;
    const int sceneId = game.mapScene->GetVariables().SceneId;
    pacer.BeginFrame(timerMode);
    // 3. Input, active or not.
    game.input->Poll();
    // 4. Scene and rendering.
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
    // 5. Idle sound-effect voices.
    if (sys.runtime.soundMode == kSoundOn && sys.runtime.audioFailed == 0)
        game.sound->RearmIdleSe();
    // 6. Window / full-screen switch.
    if (sys.metrics.screenToggleRequest != 0) ToggleScreen(win);
    // 7, 8. Device check and recovery.
    if (!CheckDevice() || (sys.metrics.deviceLost != 0 && !RecoverDevice())) {
        end = LoopEnd::Failed;
        return false;
    }
    // 9..11. Frame skip, wait and pattern.
    if (sys.runtime.frameSkip != 0) pacer.CheckFrameSkip(timerMode);
    pacer.WaitForFrame(timerMode, active);
    pacer.AdvancePattern(sys.metrics.framePattern);
    // 12. Play time, not counted on the title.
    if (sceneId != kSceneTitle)
        CountPlayFrame(sys.runtime.playFramesLow, sys.runtime.playFramesHigh);
    // 13. The screen saver stays inhibited for the run; give up the time slice.
    plat::GetClock().SleepMs(0);
    return true;
}

LoopEnd RunMainLoop(FramePacer& pacer, WindowContext& win) {
    LoopEnd end = LoopEnd::Quit;
    while (RunOneFrame(pacer, win, end)) {
    }
    return end;
}
