// The save page: sixteen slots in 8 rows of 2, written on confirm without
// asking.
#include "audio/CXa2.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "menu/CMenuVqDX.h"
#include "menu/FieldMenu.h"
#include "menu/SaveSlotFiles.h"
#include "menu/WindowProtocol.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"

namespace {

// Draws the grid of save slots with its cursor and writes the game into the chosen slot on a fresh
// confirm. The captions and faces inside the windows are not drawn here. The caller gets false
// only for a failed write, while a frame without a save returns true.
constexpr int kSlotX = 304;
constexpr int kSlotW = 440;
constexpr int kSlotH = 90;
constexpr int kBarX = 308;
constexpr int kBarY = 5;
constexpr int kBarW = 430;
constexpr int kBarH = 80;

}  // namespace

bool SaveToSlot(CMenuVqDX& view) {
    MenuState& m = view.mapScene->menuState;
    InputWords& in = view.system->input;
    for (int row = 0; row < kSaveRows; ++row)
        for (int column = 0; column < kSaveColumns; ++column)
            view.DrawWindowGrowing(kSlotX + kSlotW * column, kSlotH * row, kSlotW, kSlotH,
                                   &m.pageOpen);
    view.DrawCursorFrame(kBarX + kSlotW * m.columnCursor, kBarY + kSlotH * m.rowCursor, kBarW,
                         kBarH, &m.pageOpen);

    const bool press = (in.buttons & kConfirmButton) != 0 && (in.buttonLatch & kConfirmButton) == 0;
    if (!press || m.pageWindow != kWindowActive) return true;
    // Slots are numbered row by row: row 3, column 1 is slot 2 * 3 + 1 = 7.
    const int slot = kSaveColumns * m.rowCursor + m.columnCursor;
    // Keeps a cursor outside the grid from naming a slot file that does not exist.
    if (!WindowInRange(slot, 0, kSaveSlots - 1)) return true;
    view.sound->PlaySe(kWindowSound);
    const SaveSlotPath path = MakeSaveSlotPath(*view.system, slot);
    if (!CLoadFile(view.system, view.mapScene)
             .WriteSaveFile(wstr::View(path.units, kPathUnits), slot)) {
        // The press stays unused: a confirm still held after the box tries again.
        plat::MessageBox(u"書き込みに失敗しました。", u"Error");
        return false;
    }
    // Set only after a successful write, so holding the button saves once.
    in.buttonLatch |= kConfirmButton;
    return true;
}
