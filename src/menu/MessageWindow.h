// What the message window, its typewriter and the choice share: the window's
// place, the release of the typed glyphs, and the few words they keep for the
// run (not saved, cleared by no reset).
#pragma once

class System;
class MapSceneEntity;
class CDx_Gr;
class CMenuVqDX;

constexpr int kMessageWindowHeight = 144;

// Presses and releases counted for the open event message: even while a
// finished page waits for a press, odd just after a page was turned.
extern int pagePressCount;
// The choice's own direction of the cursor pulse and phase of its key repeat.
extern bool choicePulseDown;
extern bool choiceRepeatPhase;

// The message window's top: the bottom of the view, or the top of the screen
// while the player stands lower than that, so that it never covers the player.
int MessageWindowTop(const System& system, const MapSceneEntity& world);

// Empties the glyph texture of every typed character.
void ReleaseMessageGlyphs(CDx_Gr& graphics);

// One frame of typing: one character, or in whole-page mode the page from its
// start until it is complete or reaches the end of its record.
void TypeMessagePage(CMenuVqDX& view, int sourceKind, int x, int y, int descriptionKind);
