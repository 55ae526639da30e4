// Test forms of the dice factory: a fixed seed (every Make() is the same fresh
// generator) or a script of calls, each a list of (lo, hi, value) draws. A
// draw with the wrong range, a draw past the call's script, a call past the
// script or a draw left unused fails the test. A Least() or Most() draw takes
// the low or high end of whatever range the rules ask for, for checks of a
// number's bounds that leave the range to the rules; such draws at the end of
// a call may go unused (a number with nothing to spread draws nothing).
#pragma once
#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <memory>
#include <vector>

#include "app/RollSource.h"

class FixedSeedRolls final : public RollFactory {
  public:
    explicit FixedSeedRolls(uint32_t seed) : seed_(seed) {}
    std::unique_ptr<RollSource> Make() override { return MakeSeededRolls(seed_); }

  private:
    uint32_t seed_;
};

struct ScriptedDraw {
    int lo, hi, value;

    static constexpr int kAnyRange = INT_MIN;
    static constexpr ScriptedDraw Least() { return {kAnyRange, kAnyRange, 0}; }
    static constexpr ScriptedDraw Most() { return {kAnyRange, kAnyRange, 1}; }
};

class ScriptedRolls final : public RollFactory {
  public:
    using Call = std::vector<ScriptedDraw>;
    ScriptedRolls() = default;
    explicit ScriptedRolls(std::vector<Call> calls) : calls_(calls.begin(), calls.end()) {}
    ~ScriptedRolls() override {
        EXPECT_TRUE(calls_.empty()) << calls_.size() << " scripted roll call(s) never made";
    }
    void Add(Call call) { calls_.push_back(std::move(call)); }
    int callsMade() const { return made_; }

    std::unique_ptr<RollSource> Make() override {
        ++made_;
        if (calls_.empty()) {
            ADD_FAILURE() << "roll call " << made_ << " was not scripted";
            return std::make_unique<Source>(Call{});
        }
        Call c = std::move(calls_.front());
        calls_.pop_front();
        return std::make_unique<Source>(std::move(c));
    }

  private:
    class Source final : public RollSource {
      public:
        explicit Source(Call draws) : draws_(draws.begin(), draws.end()) {}
        ~Source() override {
            while (!draws_.empty() && draws_.back().lo == ScriptedDraw::kAnyRange)
                draws_.pop_back();
            EXPECT_TRUE(draws_.empty()) << draws_.size() << " scripted draw(s) left unused";
        }
        int Draw(int lo, int hi) override {
            if (draws_.empty()) {
                ADD_FAILURE() << "unscripted draw " << lo << ".." << hi;
                return lo;
            }
            ScriptedDraw d = draws_.front();
            draws_.pop_front();
            if (d.lo == ScriptedDraw::kAnyRange) {
                EXPECT_LE(lo, hi) << "an empty range";
                return d.value == 0 ? lo : hi;
            }
            EXPECT_EQ(d.lo, lo) << "draw range";
            EXPECT_EQ(d.hi, hi) << "draw range";
            return d.value;
        }

      private:
        std::deque<ScriptedDraw> draws_;
    };

    std::deque<Call> calls_;
    int made_ = 0;
};
