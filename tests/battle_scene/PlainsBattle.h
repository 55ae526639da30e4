// From a new game: south out of the town onto the plains, then up and down
// the plains' path until a random battle starts.
#pragma once
#include "app/SceneTable.h"
#include "support/PlayHarness.h"

namespace battletest {

constexpr int kPlainsArea = 900;

// False when no battle came (the harness failure, if any, says why).
inline bool WalkIntoPlainsBattle(testsupport::Play& play) {
    using testsupport::Key;
    constexpr int kCell = 48;
    constexpr int kPathSouth = 28;  // the plains' path from the town runs down to row 29
    constexpr int kPathNorth = 4;   // and up to the town's gate at row 1
    play.Hold(Key::Down).WaitUntil([&] { return play.vars().scenarioNumber == kPlainsArea; }, 1200);
    auto row = [&] { return play.Actor(0).mapY / kCell; };
    auto fighting = [&] { return play.scene() == kSceneBattle; };
    bool south = true;
    for (int leg = 0; leg < 8 && play.Ok() && !fighting(); ++leg, south = !south) {
        if (!south) play.Release(Key::Down).Hold(Key::Up);
        if (south && leg > 0) play.Release(Key::Up).Hold(Key::Down);
        play.WaitUntil(
            [&] { return fighting() || (south ? row() >= kPathSouth : row() <= kPathNorth); },
            2400);
    }
    play.Release(Key::Down).Release(Key::Up);
    return play.Ok() && fighting();
}

}  // namespace battletest
