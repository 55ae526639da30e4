// The sample world is checked against world/script.txt; this holds that file to the
// program's own event tables, so the data fits the script the game runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "datagen/Script.h"
#include "field/EventTables.h"

namespace {

// Holds the parsed script against the event tables built into the program: counts must agree, then
// each table row must have its script entry with the same values. The script is read once, on the
// first call, and the tests share that copy. Most entries are looked up by area and actor, so
// their order in the script is free, while fix-ups are paired by position. Small helpers first
// bring both sides to one form.
const datagen::Script& TheScript() {
    static const datagen::Script s = datagen::ReadScript(std::filesystem::path(TAVO_SOURCE_DIR) /
                                                         "tools/datagen/world/script.txt");
    return s;
}

// The set ends at its first 0, or after index kMaxActorsPerRow if none comes before; ids {5, 7, 0}
// give {5, 7}. Order is kept, which matters because callers compare whole vectors.
std::vector<int> Ids(const events::ActorSet& set) {
    std::vector<int> out;
    for (int k = 0; k <= events::kMaxActorsPerRow && set.ids[k] != 0; ++k)
        out.push_back(set.ids[k]);
    return out;
}

// A field the script does not mention reads as kKeep, so a field set on one side only shows up as
// a difference.
int Field(const datagen::FixUp& x, datagen::PageField f) {
    auto it = x.fields.find(f);
    return it == x.fields.end() ? events::kKeep : it->second;
}

std::vector<const datagen::Event*> EventsOf(datagen::EventKind kind) {
    std::vector<const datagen::Event*> out;
    for (const auto& e : TheScript().events)
        if (e.kind == kind) out.push_back(&e);
    return out;
}

// Gives the first match in script order, or null, which callers must check before reading.
const datagen::Event* Find(datagen::EventKind kind, int area, int actor) {
    for (const auto* e : EventsOf(kind))
        if (e->area == area && e->actor == actor) return e;
    return nullptr;
}

TEST(SampleScript, WarpsAreTheProgramsWarps) {
    size_t doors = 0, walks = 0;
    for (const auto& w : TheScript().warps) (w.door ? doors : walks) += 1;
    // With equal counts, looking up each table row also exposes a surplus script entry, as long as
    // no two rows share a key.
    ASSERT_EQ(walks, events::WalkOnWarps().size());
    ASSERT_EQ(doors, events::DoorWarps().size());
    for (const auto& p : events::WalkOnWarps()) {
        SCOPED_TRACE(p.area);
        const auto it = std::find_if(
            TheScript().warps.begin(), TheScript().warps.end(),
            [&](auto& w) { return !w.door && w.area == p.area && w.triggers == Ids(p.actors); });
        ASSERT_NE(it, TheScript().warps.end());
        EXPECT_EQ(it->destination, p.destination);
        // The script counts in cells and the table in pixels, 48 to a cell: column 22 is mapX
        // 1056.
        EXPECT_EQ(48 * it->col, p.mapX);
        EXPECT_EQ(48 * it->row, p.mapY);
        EXPECT_EQ(it->facing.has_value(), p.facesDown);
    }
    for (const auto& p : events::DoorWarps()) {
        const auto it =
            std::find_if(TheScript().warps.begin(), TheScript().warps.end(), [&](auto& w) {
                // A door row carries no area of its own: kDoorArea holds for the whole table, and
                // the trigger list must be exactly that one actor.
                return w.door && w.area == events::kDoorArea &&
                       w.triggers == std::vector<int>{p.actor};
            });
        ASSERT_NE(it, TheScript().warps.end()) << p.actor;
        EXPECT_EQ(it->destination, p.destination);
        EXPECT_EQ(48 * it->col, p.mapX);
        EXPECT_EQ(48 * it->row, p.mapY);
    }
}

TEST(SampleScript, FixUpsAreTheProgramsFixUps) {
    ASSERT_EQ(TheScript().fixUps.size(), events::FixUps().size());
    // Rows are paired by index, so the script must list its fix-ups in the table's order.
    for (size_t k = 0; k < events::FixUps().size(); ++k) {
        const events::FixUp& p = events::FixUps()[k];
        const datagen::FixUp& x = TheScript().fixUps[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(x.flag, p.flag);
        EXPECT_EQ(x.value, p.value);
        EXPECT_EQ(x.area, p.area);
        EXPECT_EQ(x.actors, Ids(p.actors));
        EXPECT_EQ(Field(x, datagen::kSheet), p.sheet);
        EXPECT_EQ(Field(x, datagen::kNoShadow), p.noShadow);
        EXPECT_EQ(Field(x, datagen::kMoveMode), p.moveMode);
        EXPECT_EQ(Field(x, datagen::kEventFlag), p.eventFlag);
        EXPECT_EQ(Field(x, datagen::kTouchKind), p.touchKind);
        EXPECT_EQ(Field(x, datagen::kFacing), p.facing);
    }
}

TEST(SampleScript, TalksChestsShopsAndBossesAreTheProgramsOwn) {
    using datagen::EventKind;
    ASSERT_EQ(EventsOf(EventKind::kTalk).size(), events::Talks().size());
    for (const auto& p : events::Talks()) {
        const auto* e = Find(EventKind::kTalk, p.area, p.actor);
        ASSERT_NE(e, nullptr) << p.area << " " << p.actor;
        EXPECT_EQ(e->flag, p.condition.flag);
        // With kAnyFlag the talk has no flag to test, so its value is not compared.
        if (p.condition.flag != events::kAnyFlag) {
            EXPECT_EQ(e->flagValue, p.condition.value);
        }
        // A wrong count ends the test here, before messages[0] is read without a bounds check.
        ASSERT_EQ(static_cast<int>(e->messages.size()), p.pages);
        EXPECT_EQ(e->messages[0], p.message);
    }
    ASSERT_EQ(EventsOf(EventKind::kChest).size(), events::Chests().size());
    for (const auto& p : events::Chests()) {
        const auto* e = Find(EventKind::kChest, p.area, p.actor);
        ASSERT_NE(e, nullptr) << p.area << " " << p.actor;
        EXPECT_EQ(e->chestFlag, p.flag);
        EXPECT_EQ(e->messages.at(0), p.message);
        EXPECT_EQ(e->rewardItem, p.item);
        EXPECT_EQ(e->rewardGold, p.gold);
    }
    ASSERT_EQ(EventsOf(EventKind::kShop).size(), events::Shops().size());
    for (const auto& p : events::Shops()) {
        const auto* e = Find(EventKind::kShop, p.area, p.actor);
        ASSERT_NE(e, nullptr) << p.area << " " << p.actor;
        EXPECT_EQ(e->flag, p.condition.flag);
        EXPECT_EQ(e->messages.at(0), p.greeting);
        // The table holds a pointer and a count; goods must match in order as well as content.
        EXPECT_EQ(e->goods, std::vector<int>(p.goods, p.goods + p.count));
    }
    ASSERT_EQ(EventsOf(EventKind::kBoss).size(), events::Bosses().size());
    for (const auto& p : events::Bosses()) {
        const auto* e = Find(EventKind::kBoss, p.area, p.actor);
        ASSERT_NE(e, nullptr) << p.area << " " << p.actor;
        EXPECT_EQ(e->flag, p.flag);
        EXPECT_EQ(e->messages, (std::vector<int>{p.challenge, p.won, p.lost}));
        EXPECT_EQ(e->formation, p.formation);
        EXPECT_EQ(e->rewardItem, p.rewardItem);
    }
    const auto* inn = Find(EventKind::kInn, events::kInnArea, events::kInnActor);
    ASSERT_NE(inn, nullptr);
    EXPECT_EQ(inn->messages, (std::vector<int>{events::kInnOffer, events::kInnPaid,
                                               events::kInnDeclined, events::kInnTooLittleGold}));
    const auto* choice = Find(EventKind::kChoice, events::kChoiceArea, events::kChoiceActor);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->flag, events::kChoiceFlag);
    // The offer takes two consecutive messages, so the answers sit at positions 2 and 3.
    EXPECT_EQ(choice->messages,
              (std::vector<int>{events::kChoiceOffer, events::kChoiceOffer + 1,
                                events::kChoiceAccepted, events::kChoiceDeclined}));
    const auto* ending = Find(EventKind::kEnding, events::kEndingArea, events::kEndingActor);
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->flag, events::kEndingFlag);
    EXPECT_EQ(ending->messages, std::vector<int>{events::kEndingMessage});
    // The farewell must be the only message the script lists outside its events.
    EXPECT_EQ(TheScript().otherMessages, std::vector<int>{events::kFarewellMessage});
}

}  // namespace
