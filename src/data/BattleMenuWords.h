// The battle menu's words. The battle keeps its window states, counters and
// cursors in the same 44 ints of MenuState that the field menu names its own
// way; these accessors give the battle's names.
#pragma once
#include <cstddef>

#include "data/MenuState.h"

namespace battlemenu {

inline int& MessageWindowState(MenuState& m) {
    return m.messageWindow;
}
inline int& Phase(MenuState& m) {
    return m.commandWindow;
}  // BattleMenuPhase
inline int& ListWindowState(MenuState& m) {
    return m.pageWindow;
}
inline int& ResultPage(MenuState& m) {
    return m.targetWindow;
}
inline int& ResultSubPage(MenuState& m) {
    return m.actionWindow;
}
inline int& HelpWindowState(MenuState& m) {
    return m.discardWindow;
}
inline int& CommandOpenCounter(MenuState& m) {
    return m.topOpen;
}
inline int& ListOpenCounter(MenuState& m) {
    return m.pageOpen;
}
inline int& HelpOpenCounter(MenuState& m) {
    return m.discardOpen;
}
// The field menu's command cursor, which the battle resets when it moves on.
inline int& MenuCommandCursor(MenuState& m) {
    return m.commandCursor;
}
inline int& CommandCursor(MenuState& m) {
    return m.memberCursor;
}  // BattleCommand order
inline int& ListRow(MenuState& m) {
    return m.rowCursor;
}
inline int& TargetMode(MenuState& m) {
    return m.buySellCursor;
}
inline int& ListColumn(MenuState& m) {
    return m.columnCursor;
}
inline int& TargetRepeat(MenuState& m) {
    return m.commandRepeat;
}
inline int& CommandRepeat(MenuState& m) {
    return m.memberRepeat;
}
inline int& ListRowRepeat(MenuState& m) {
    return m.rowRepeat;
}
inline int& TargetModeRepeat(MenuState& m) {
    return m.buySellRepeat;
}
inline int& ListPageRepeat(MenuState& m) {
    return m.columnRepeat;
}

#define TAVO_BM_INT(field, n) static_assert(offsetof(MenuState, field) == (n)*4)
TAVO_BM_INT(messageWindow, 0);
TAVO_BM_INT(commandWindow, 1);
TAVO_BM_INT(pageWindow, 3);
TAVO_BM_INT(targetWindow, 4);
TAVO_BM_INT(actionWindow, 5);
TAVO_BM_INT(discardWindow, 6);
TAVO_BM_INT(topOpen, 7);
TAVO_BM_INT(pageOpen, 9);
TAVO_BM_INT(discardOpen, 12);
TAVO_BM_INT(commandCursor, 13);
TAVO_BM_INT(memberCursor, 14);
TAVO_BM_INT(rowCursor, 15);
TAVO_BM_INT(buySellCursor, 19);
TAVO_BM_INT(columnCursor, 21);
TAVO_BM_INT(commandRepeat, 25);
TAVO_BM_INT(memberRepeat, 26);
TAVO_BM_INT(rowRepeat, 27);
TAVO_BM_INT(buySellRepeat, 31);
TAVO_BM_INT(columnRepeat, 33);
#undef TAVO_BM_INT

}  // namespace battlemenu
