/*
 * Draws the title for one frame from two sources: the load flag and entry cursor in the world's
 * variables, and the scroll and bounce counters that Title() keeps alive between views. TitleDraw
 * moves the bounce on first, then shows either the loading picture or the scrolling background
 * with the logo and entries. Both paths go through Put, which enlarges a sheet rectangle and hands
 * it to the graphics object.
 */
#include "menu/CTitleVqDX.h"

#include "app/Game.h"
#include "data/MapSceneEntity.h"
#include "render/CDx_Gr.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

constexpr int kBounceTop = 16;
constexpr int kScrollStep = 3;
// The background's height on screen: 256 source pixels times kPictureScale.
constexpr int kScrollPeriod = 768;
constexpr int kPictureScale = 3;  // everything on the title is drawn at three times its size
constexpr uint32_t kWhite = 0xFFFFFFFF;

struct Rect {
    int x, y, w, h;
};
constexpr Rect kLogo{0, 0, 160, 48};
constexpr Rect kNewGame{160, 0, 96, 32};
constexpr Rect kContinue{160, 32, 96, 32};
constexpr Rect kLoadingPicture{0, 256, 512, 256};
constexpr Rect kLoadingSign{256, 0, 256, 44};
constexpr Rect kBackground{0, 0, 512, 256};

constexpr int kLoadingSignX = 400;
constexpr int kLoadingSignY = 241;
constexpr int kBackgroundX = 16;
constexpr int kLogoX = 413;
constexpr int kLogoY = 144;
constexpr int kEntryX = 512;
constexpr int kNewGameY = 457;
constexpr int kContinueY = 553;
constexpr int kEntryRestDrop = 8;  // an entry not chosen rests this far below its bounce top

void Put(int slot, const Rect& src, int x, int y) {
    SpriteRecord s = PlainSprite(x, y, src.w * kPictureScale, src.h * kPictureScale, src.x, src.y,
                                 src.w, src.h, slot, kWhite);
    theGame->graphics->AddSprite(&s);
}

// Runs bounce up and down between 0 and 16, so 32 calls make one full swing; at an end it turns
// and steps in the same call, 16 becoming 15.
void StepBounce(TitleStatics& t) {
    if (t.bounce >= kBounceTop) {
        t.bounceFalling = true;
        --t.bounce;
    } else if (t.bounce <= 0) {
        t.bounceFalling = false;
        ++t.bounce;
    } else {
        t.bounce += t.bounceFalling ? -1 : 1;
    }
}

}  // namespace

TitleStatics& Title() {
    static TitleStatics statics;
    return statics;
}

CTitleVqDX::CTitleVqDX()
    : sound(theGame->sound), system(theGame->system), mapScene(theGame->mapScene) {}

CTitleVqDX::~CTitleVqDX() = default;

void CTitleVqDX::TitleDraw() {
    TitleStatics& t = Title();
    const GameVariables& vars = mapScene->vars;
    StepBounce(t);

    if (vars.loadPending != 0) {
        Put(texslot::kTitleSheetSlot, kLoadingPicture, 0, 0);
        Put(texslot::kTitleSheetSlot, kLoadingSign, kLoadingSignX, kLoadingSignY + t.bounce);
        return;
    }

    t.scrollOffset = (t.scrollOffset + kScrollStep) % kScrollPeriod;
    Put(texslot::kTitleBackgroundSlot, kBackground, kBackgroundX, t.scrollOffset);
    // A second copy one period higher fills the gap above the first: at offset 300 they cover 300
    // to 1068 and -468 to 300.
    Put(texslot::kTitleBackgroundSlot, kBackground, kBackgroundX, t.scrollOffset - kScrollPeriod);
    Put(texslot::kTitleSheetSlot, kLogo, kLogoX, kLogoY);
    const bool onNewGame = vars.titleCursor == kEntryNewGame;
    const bool onContinue = vars.titleCursor == kEntryContinue;
    // The chosen entry swings 0 to 16 below its top; the other rests at 8, the middle of that
    // swing.
    Put(texslot::kTitleSheetSlot, kNewGame, kEntryX,
        onNewGame ? kNewGameY + t.bounce : kNewGameY + kEntryRestDrop);
    Put(texslot::kTitleSheetSlot, kContinue, kEntryX,
        onContinue ? kContinueY + t.bounce : kContinueY + kEntryRestDrop);
}
