// The dice of one rolling call: the call's one fresh source, made from the
// Game's factory at its first draw, so a call that happens to draw nothing
// takes none.
#pragma once
#include <memory>

#include "app/Game.h"
#include "app/RollSource.h"

class CallRolls {
  public:
    // A uniform integer in lo..hi.
    int Draw(int lo, int hi) {
        if (!source_) source_ = theGame->NewRolls();
        return source_->Draw(lo, hi);
    }
    // A percentage chance: a roll in 0..99 below p.
    bool Chance(int p) { return Draw(0, 99) < p; }

  private:
    std::unique_ptr<RollSource> source_;
};
