// The message window: its frame growing with the open counter, the event text
// typed into it once it is fully open, and the release of the typed glyphs.
#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "menu/CMenuVqDX.h"
#include "menu/MessageWindow.h"
#include "menu/WindowProtocol.h"
#include "render/CDx_Gr.h"
#include "render/TextureSlots.h"

namespace {

// Draws the map's message window and closes it when its message is done. DrawMapOverlay draws the
// message first and then runs the field menu, each only while its window is shown.
// DrawMessageWindow holds back the text until the frame is fully open.
constexpr int kMessageWindowX = 16;
constexpr int kPlayer = 0;
constexpr int kEventText = 0;
constexpr int kMarkerInWindow = 0;

}  // namespace

int pagePressCount = 0;
bool choicePulseDown = false;
bool choiceRepeatPhase = false;

int MessageWindowTop(const System& system, const MapSceneEntity& world) {
    // The window sits at the bottom of the view unless the player's screenY lies below its top
    // edge there, in which case it moves to the top.
    const int bottom = system.metrics.viewHeight - kMessageWindowHeight;
    return world.actors[kPlayer].screenY <= bottom ? bottom : 0;
}

void ReleaseMessageGlyphs(CDx_Gr& graphics) {
    for (int i = 0; i < texslot::kMessageGlyphSlotCount; ++i)
        graphics.ReleaseTexture(texslot::kMessageGlyphSlots + i);
}

int CMenuVqDX::DrawMessageWindow() {
    const MenuState& m = mapScene->GetMenuState();
    DrawWindowGrowingCentred(kMessageWindowX, MessageWindowTop(*system, *mapScene),
                             system->GetScreenMetrics().viewWidth, kMessageWindowHeight,
                             &m.topOpen);
    if (m.topOpen < kOpenSteps) return 1;
    TypeMessagePage(*this, kEventText, 0, 0, 0);
    if (mapScene->GetTables().messageWriter.pageComplete == 1) DrawPageMarker(kMarkerInWindow);
    return 1;
}

int CMenuVqDX::DrawMapOverlay() {
    const MenuState& m = mapScene->GetMenuState();
    if (IsWindowShown(m.messageWindow)) DrawMessageWindow();
    if (IsWindowShown(m.commandWindow)) UpdateFieldMenu();
    return 1;
}

int CMenuVqDX::CloseMessage() {
    MenuState& m = mapScene->GetMenuState();
    // Closing waits until both confirm and cancel are up. The glyph textures are released in the
    // same step that sets the closed state, so this happens once per message.
    const bool held = (system->GetInputWords().buttons & (kConfirmButton | kCancelButton)) != 0;
    if (!held && m.messageWindow == kWindowReleased) {
        m.messageWindow = kWindowClosed;
        ReleaseMessageGlyphs(*graphics);
    }
    return 1;
}
