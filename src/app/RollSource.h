// Dice of the game rules. Every routine that rolls takes one fresh RollSource
// for the call and draws from it in its own order; nothing keeps a generator
// between calls. The real source is an MT19937 seeded with the time in
// seconds plus processId and windowThreadId, so every source made within the
// same second draws the same numbers. Tests install another factory.
#pragma once
#include <cstdint>
#include <memory>

class RollSource {
  public:
    virtual ~RollSource() = default;
    // A uniform integer in lo..hi, both ends included.
    virtual int Draw(int lo, int hi) = 0;
};

class RollFactory {
  public:
    virtual ~RollFactory() = default;
    virtual std::unique_ptr<RollSource> Make() = 0;
};

// One fresh generator from a 32-bit seed.
std::unique_ptr<RollSource> MakeSeededRolls(uint32_t seed);

// The seed of a real roll: whole seconds of the wall clock + processId +
// windowThreadId, summed in 32 bits.
uint32_t CurrentRollSeed();

// The program's factory: each Make() seeds a fresh generator with CurrentRollSeed().
RollFactory& ClockSeededRolls();
