/*
 * Supplies the dice: a factory seeds a new Mersenne Twister for each request, and draws advance
 * only that generator.
 */
#include "app/RollSource.h"

#include <ctime>
#include <random>

#include "app/ProcessIds.h"

namespace {

class SeededRolls final : public RollSource {
  public:
    explicit SeededRolls(uint32_t seed) : engine_(seed) {}
    int Draw(int lo, int hi) override {
        // Needs lo <= hi. The distribution is rebuilt for each draw, so only the engine carries
        // state forward.
        return std::uniform_int_distribution<int>(lo, hi)(engine_);
    }

  private:
    std::mt19937 engine_;
};

class ClockFactory final : public RollFactory {
  public:
    std::unique_ptr<RollSource> Make() override { return MakeSeededRolls(CurrentRollSeed()); }
};

}  // namespace

std::unique_ptr<RollSource> MakeSeededRolls(uint32_t seed) {
    return std::make_unique<SeededRolls>(seed);
}

uint32_t CurrentRollSeed() {
    return static_cast<uint32_t>(std::time(nullptr)) + processId + windowThreadId;
}

RollFactory& ClockSeededRolls() {
    // Built on first use and kept for the run, so callers may hold the reference.
    static ClockFactory factory;
    return factory;
}
