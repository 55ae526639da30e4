// The event script's own tables, row for row and field for field, and the numbers of its
// longer events, written out here by hand from the story's design rather than read from the
// sample world's script: a changed row or number fails here whatever the generator's copy says.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "data/MapSceneEntity.h"
#include "field/EventTables.h"
#include "field/EventTestSupport.h"
#include "menu/Menu.h"
#include "menu/MessageWindow.h"

namespace {

using namespace events;
using Ids = std::vector<int>;
// The marker itself is compared, not its effect: where a row below says K, the table must hold
// kKeep. An explicit number there fails even if it would leave the actor looking the same.
constexpr int K = kKeep;
// In a row with this flag the value column is only a 0 to fill the place. The talk and shop tests
// skip comparing it, and the on-screen test must not use it as an index into the flags.
constexpr int kNone = kAnyFlag;

// Turns a set into a plain list so that it can be compared with a hand-written one whatever room
// the set has. The first 0 ends it: 5, 6, 0, 0 gives {5, 6}, and an id placed after a 0 would not
// be seen.
Ids IdsOf(const ActorSet& s) {
    Ids ids;
    for (int id : s.ids) {
        if (id == 0) break;
        ids.push_back(id);
    }
    return ids;
}

// Ids first..last, the way the warp rows name a run of trigger actors.
Ids Span(int first, int last) {
    // Both ends are included: Span(32, 34) gives 32, 33, 34. A last below first gives an empty
    // list.
    Ids ids;
    for (int id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

// The one row of `table` that `match` picks: a row missing or given twice fails.
template <typename Row, typename Match>
const Row* Only(std::span<const Row> table, Match match) {
    // Counting comes before finding, so that a key given twice is reported too and not hidden by
    // the first hit.
    const auto n = std::count_if(table.begin(), table.end(), match);
    EXPECT_EQ(n, 1) << "rows that match";
    // The search runs only when exactly one row matches, so its result can be dereferenced. The
    // pointer goes into the table itself, not to a copy. On null the failure is already recorded,
    // and the callers just go on to their next row.
    return n == 1 ? &*std::find_if(table.begin(), table.end(), match) : nullptr;
}

// Flag, value and area do not name a row alone: flag 19 = 0 in area 901 has three, for actors {5,
// 6}, {7, 8} and {9}. The whole actor list is therefore part of the key, in its order, and
// regrouping actors in the table fails here even if each one gets the same fields.
TEST(EventTables, StoryFlagFixUps) {
    struct Row {
        int flag, value, area;
        Ids actors;
        int sheet, noShadow, moveMode, eventFlag, touchKind, facing;
    };
    // The two values of a flag undo each other. With flag 19 at 0, actors 5 and 6 have sheet 86
    // and eventFlag 1 while 7 and 8 have sheet 1 and eventFlag 0; at 1 the pairs change places. A
    // change to one side usually needs its counterpart changed as well.
    const Row rows[] = {
        {19, 0, 901, {5, 6}, 86, 0, 0, 1, 0, K},
        {19, 0, 901, {7, 8}, 1, 1, 0, 0, 1, K},
        {19, 0, 901, {9}, 1, 1, K, 0, 1, K},
        {19, 1, 901, {5, 6}, 1, 0, K, 0, 1, K},
        {19, 1, 901, {7, 8}, 86, 0, 0, 1, 0, K},
        {19, 1, 901, {9}, 15, 0, 0, 1, 0, K},
        {20, 1, 916, {1, 2, 3}, 1, 1, 0, 0, 1, K},
        {22, 1, 911, {1, 2}, 1, 1, K, 0, 1, K},
        {22, 1, 904, {3}, 64, 0, 0, 0, 1, K},
        {22, 1, 904, {4}, 67, 0, 0, 0, 1, K},
        {22, 1, 904, {5}, 74, 0, 1, 1, 0, K},
        {22, 1, 904, {35, 36}, 128, 1, 0, 1, 0, 0},
        {22, 0, 904, {3, 4, 35, 36}, 1, 1, 0, 0, 0, K},
        {22, 0, 904, {5}, 1, 1, 0, 0, 1, K},
    };
    // Together with Only this closes the table: each hand row has a different key and must match
    // once, so with equal sizes no further row can be left over. A wrong size stops the test
    // before the rows are compared. The other table tests work the same way.
    ASSERT_EQ(FixUps().size(), std::size(rows));
    for (const Row& r : rows) {
        // The trace reads the first actor, so a hand row must not have an empty actor list.
        SCOPED_TRACE(testing::Message() << "flag " << r.flag << " = " << r.value << " in " << r.area
                                        << ", actor " << r.actors[0]);
        const FixUp* f = Only(FixUps(), [&](const FixUp& f) {
            return f.flag == r.flag && f.value == r.value && f.area == r.area &&
                   IdsOf(f.actors) == r.actors;
        });
        if (!f) continue;
        EXPECT_EQ(f->sheet, r.sheet);
        EXPECT_EQ(f->noShadow, r.noShadow);
        EXPECT_EQ(f->moveMode, r.moveMode);
        EXPECT_EQ(f->eventFlag, r.eventFlag);
        EXPECT_EQ(f->touchKind, r.touchKind);
        EXPECT_EQ(f->facing, r.facing);
    }
}

// Area and actor are the whole key, so an actor may have one talk row at most, whatever its
// condition. A second row for another flag value would fail in Only.
TEST(EventTables, Talks) {
    struct Row {
        int area, actor, flag, value, message, pages;
    };
    // The conditions go with the fix-ups: actors 7 and 8 of area 901 talk at flag 19 = 1, the
    // value that gives their pages eventFlag 1. Actor 2 of area 911 talks at flag 22 = 0, as the
    // fix-up for 1 sets its eventFlag to 0.
    const Row rows[] = {
        {901, 1, kNone, 0, 19, 1},  {901, 2, kNone, 0, 29, 1}, {901, 3, kNone, 0, 18, 1},
        {901, 4, kNone, 0, 22, 1},  {901, 5, kNone, 0, 57, 1}, {901, 6, kNone, 0, 58, 1},
        {901, 7, 19, 1, 80, 1},     {901, 8, 19, 1, 80, 1},    {904, 5, 22, 1, 97, 1},
        {905, 2, kNone, 0, 26, 1},  {905, 3, kNone, 0, 24, 2}, {905, 4, kNone, 0, 23, 1},
        {905, 32, kNone, 0, 27, 1}, {911, 2, 22, 0, 91, 1},
    };
    ASSERT_EQ(Talks().size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "talk " << r.area << " actor " << r.actor);
        const Talk* t =
            Only(Talks(), [&](const Talk& t) { return t.area == r.area && t.actor == r.actor; });
        if (!t) continue;
        EXPECT_EQ(t->condition.flag, r.flag);
        if (r.flag != kNone) {
            EXPECT_EQ(t->condition.value, r.value);
        }
        EXPECT_EQ(t->message, r.message);
        EXPECT_EQ(t->pages, r.pages);
    }
}

TEST(EventTables, TreasureChests) {
    struct Row {
        int area, actor, flag, message, item, gold;
    };
    // Each chest holds an item or gold, with 0 in the other column, and has a flag of its own from
    // 94 to 108. The flags do not follow actor order everywhere: in area 912 actor 34 has 99 and
    // actor 35 has 98.
    const Row rows[] = {
        {910, 36, 94, 70, 23, 0},   {910, 37, 95, 71, 0, 3000},  {911, 34, 96, 72, 33, 0},
        {911, 35, 97, 73, 75, 0},   {912, 34, 99, 74, 0, 20000}, {912, 35, 98, 75, 87, 0},
        {913, 33, 100, 78, 29, 0},  {913, 34, 101, 79, 69, 0},   {914, 34, 102, 83, 118, 0},
        {914, 35, 103, 84, 108, 0}, {915, 34, 104, 85, 98, 0},   {915, 35, 105, 86, 78, 0},
        {916, 34, 106, 87, 39, 0},  {916, 35, 107, 88, 49, 0},   {916, 36, 108, 89, 59, 0},
    };
    ASSERT_EQ(Chests().size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "chest " << r.area << " actor " << r.actor);
        const Chest* c =
            Only(Chests(), [&](const Chest& c) { return c.area == r.area && c.actor == r.actor; });
        if (!c) continue;
        EXPECT_EQ(c->flag, r.flag);
        EXPECT_EQ(c->message, r.message);
        EXPECT_EQ(c->item, r.item);
        EXPECT_EQ(c->gold, r.gold);
    }
}

TEST(EventTables, Shops) {
    struct Row {
        int area, actor, flag, value, greeting;
        Ids goods;
    };
    // Actors 35 and 36 of area 904 sell only under flag 22 = 1, the same value whose fix-up gives
    // them a sheet and eventFlag 1. Shop rows and fix-up rows have to move together.
    const Row rows[] = {
        {904, 32, kNone, 0, 2, {21, 22, 23, 31, 32, 33, 41, 42, 43, 51, 52, 53, 61, 62, 63}},
        {904, 35, 22, 1, 2, {24, 25, 26, 34, 35, 36, 44, 45, 46, 54, 55, 56, 64, 65, 66}},
        {904, 33, kNone, 0, 3, {71, 72, 73, 81, 82, 83, 91, 92, 93, 101, 102, 103}},
        {904, 36, 22, 1, 3, {74, 75, 76, 84, 85, 86, 94, 95, 96, 104, 105, 106}},
        {907, 32, kNone, 0, 5, {1, 2, 3, 6, 7, 8, 9, 15, 17, 19}},
    };
    ASSERT_EQ(Shops().size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "shop " << r.area << " actor " << r.actor);
        const Shop* s =
            Only(Shops(), [&](const Shop& s) { return s.area == r.area && s.actor == r.actor; });
        if (!s) continue;
        EXPECT_EQ(s->condition.flag, r.flag);
        if (r.flag != kNone) {
            EXPECT_EQ(s->condition.value, r.value);
        }
        EXPECT_EQ(s->greeting, r.greeting);
        // The count is checked against the list as written, before the copy below is padded;
        // afterwards its size would be kShopGoodsMax for every shop.
        EXPECT_EQ(s->count, static_cast<int>(r.goods.size()));
        Ids goods = r.goods;
        goods.resize(kShopGoodsMax, 0);  // the places after the last item hold 0
        EXPECT_EQ(Ids(std::begin(s->goods), std::end(s->goods)), goods);
    }
}

TEST(EventTables, WalkOnWarps) {
    struct Row {
        int area;
        Ids actors;
        int destination, mapX, mapY;
        bool facesDown;
    };
    // Destinations are map pixels, all multiples of 48: 1056, 2160 in the first row is column 22,
    // row 45 of 48-pixel cells. Only the two warps between areas 914 and 917 set facesDown.
    const Row rows[] = {
        {900, Span(32, 34), 906, 1056, 2160, false}, {900, Span(38, 42), 901, 2208, 2928, false},
        {900, {43, 44}, 917, 2112, 960, false},      {901, Span(40, 44), 900, 1056, 96, false},
        {902, {37}, 901, 1440, 1536, false},         {902, {38}, 903, 1728, 720, false},
        {903, {46}, 902, 1728, 864, false},          {904, {34}, 901, 2976, 1872, false},
        {905, {43}, 901, 3408, 1104, false},         {906, Span(32, 34), 900, 3744, 96, false},
        {906, Span(35, 37), 910, 1488, 3120, false}, {907, {33}, 901, 960, 2352, false},
        {910, Span(32, 34), 906, 1056, 240, false},  {910, {35}, 911, 384, 576, false},
        {911, {32}, 910, 384, 864, false},           {911, {33}, 912, 2880, 2544, false},
        {912, {32}, 911, 2640, 2160, false},         {912, {33}, 913, 2880, 2544, false},
        {913, {32}, 912, 912, 1344, false},          {914, {32}, 917, 1104, 624, true},
        {914, {33}, 915, 2880, 2448, false},         {915, {32}, 914, 2880, 2592, false},
        {915, {33}, 916, 816, 2448, false},          {916, {32}, 915, 816, 1104, false},
        {917, {32, 33}, 900, 96, 960, false},        {917, {34}, 914, 96, 384, true},
    };
    ASSERT_EQ(WalkOnWarps().size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "warp of " << r.area << " actor " << r.actors[0]);
        // An area has several warps, so the actor list is part of the key. A run split over two
        // table rows would match neither.
        const WalkOnWarp* w = Only(WalkOnWarps(), [&](const WalkOnWarp& w) {
            return w.area == r.area && IdsOf(w.actors) == r.actors;
        });
        if (!w) continue;
        EXPECT_EQ(w->destination, r.destination);
        EXPECT_EQ(w->mapX, r.mapX);
        EXPECT_EQ(w->mapY, r.mapY);
        EXPECT_EQ(w->facesDown, r.facesDown);
    }
}

TEST(EventTables, DoorWarpsOfTheTown) {
    struct Row {
        int actor, destination, mapX, mapY;
    };
    const Row rows[] = {
        {37, 902, 1296, 1536},
        {38, 905, 1632, 1248},
        {39, 904, 912, 1248},
        {50, 907, 528, 1248},
    };
    // Door rows carry no area of their own, so this one constant holds for all four and the actor
    // alone is the key below.
    EXPECT_EQ(kDoorArea, 901);
    ASSERT_EQ(DoorWarps().size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "door " << r.actor);
        const DoorWarp* d =
            Only(DoorWarps(), [&](const DoorWarp& d) { return d.actor == r.actor; });
        if (!d) continue;
        EXPECT_EQ(d->destination, r.destination);
        EXPECT_EQ(d->mapX, r.mapX);
        EXPECT_EQ(d->mapY, r.mapY);
    }
}

TEST(EventTables, Bosses) {
    struct Row {
        int area, actor, flag, challenge, won, lost, battleType, formation, rewardItem;
    };
    const Row rows[] = {
        {913, 1, 19, 76, 77, 82, 3, 80, 147},
        {916, 1, 20, 98, 99, 100, 2, 81, 30},
    };
    ASSERT_EQ(Bosses().size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "boss of " << r.area);
        const Boss* b =
            Only(Bosses(), [&](const Boss& b) { return b.area == r.area && b.actor == r.actor; });
        if (!b) continue;
        EXPECT_EQ(b->flag, r.flag);
        EXPECT_EQ(b->challenge, r.challenge);
        EXPECT_EQ(b->won, r.won);
        EXPECT_EQ(b->lost, r.lost);
        EXPECT_EQ(b->battleType, r.battleType);
        EXPECT_EQ(b->formation, r.formation);
        EXPECT_EQ(b->rewardItem, r.rewardItem);
    }
}

TEST(EventTables, NumbersOfTheInnTheStoryChoiceAndTheEnding) {
    // This number is a variable's starting value and not a constant, so it is read from a newly
    // built entity. The int is copied out before the temporary entity is destroyed at the end of
    // the statement.
    const int innRestFrames = std::make_unique<MapSceneEntity>()->GetVariables().innRestFrames;
    struct Row {
        const char* name;
        int byHand, program;
    };
    const Row rows[] = {
        {"inn area", 902, kInnArea},
        {"inn actor", 32, kInnActor},
        {"inn offer", 1, kInnOffer},
        {"inn paid", 7, kInnPaid},
        {"inn declined", 8, kInnDeclined},
        {"inn too little gold", 9, kInnTooLittleGold},
        {"inn fee", 15, kInnFee},
        {"inn rest frames (start word)", 51, innRestFrames},
        {"inn rest phase frames", 50, kInnRestPhaseFrames},
        {"inn rest phases", 3, kInnRestPhases},
        {"inn sound", 1, kInnSound},
        {"choice area", 911, kChoiceArea},
        {"choice actor", 1, kChoiceActor},
        {"choice story flag", 22, kChoiceFlag},
        {"choice offer", 92, kChoiceOffer},
        {"choice offer pages", 2, kChoiceOfferPages},
        {"choice accepted", 94, kChoiceAccepted},
        {"choice declined", 95, kChoiceDeclined},
        {"ending area", 901, kEndingArea},
        {"ending actor", 9, kEndingActor},
        {"ending story flag", 19, kEndingFlag},
        {"ending farewell", 81, kEndingMessage},
        // A chest's sound, and the story choice's when it is accepted.
        {"treasure sound", 15, kTreasureSound},
    };
    for (const Row& r : rows) {
        // Many of these are bare small numbers, so the name is what tells which one failed.
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.program, r.byHand);
    }
}

// What the tables cannot show: the story value and page flag each longer event needs, the first
// record and page count it opens with, and how its window ends when its last page is confirmed.
class EventTablesOnScreen : public eventtest::EventFixture {};

// Each event is driven through two calls of the script: a press that opens it, then a confirm on
// its last page. The message driver does not run here, so the test writes the window and writer
// words in between by itself.
TEST_F(EventTablesOnScreen, TheLongerEventsOpenTheirFirstMessageAndEndItTheirWay) {
    struct Row {
        const char* name;
        int area, actor, flag, value;
        int pageFlag;  // 1: the event starts only while its page's eventFlag is 1
        int message, pages;
        bool choice, closeAtOnce;
    };
    const Row rows[] = {
        {"inn", 902, 32, kNone, 0, 1, 1, 1, true, false},
        {"story choice", 911, 1, 22, 0, 0, 92, 2, true, false},
        {"first boss", 913, 1, 19, 0, 1, 76, 1, true, false},
        {"second boss", 916, 1, 20, 0, 1, 98, 1, true, false},
        // Its page's eventFlag comes from the fix-up of story flag 19 = 1.
        {"ending", 901, 9, 19, 1, 0, 81, 1, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one fixture, and each leaves its window active or closing and its flags
        // set. Without this reset the next event would start from the state of the one before.
        EventOneShotFlags() = {};
        world().ClearMenuState();
        std::fill_n(flags(), kEventFlagCount, 0);
        // This must follow the clearing, or the ending's flag 19 = 1 would be wiped.
        if (r.flag != kNone) flags()[r.flag] = r.value;
        Face(r.area, r.actor);
        // The same press is made with eventFlag 0 and then with 1, so the flag alone accounts for
        // the difference. Rows with pageFlag 0 skip this and open with eventFlag 0, which shows
        // that they do not need it.
        if (r.pageFlag == 1) {
            Page(r.actor).eventFlag = 0;
            PressAgainst();
            EXPECT_EQ(menu().messageWindow, kWindowClosed) << "started with eventFlag 0";
        }
        Page(r.actor).eventFlag = r.pageFlag;
        // PressAgainst sets the bump again, so this press does not depend on what the refused one
        // left behind.
        PressAgainst();
        ASSERT_EQ(menu().messageWindow, kWindowOpening);
        EXPECT_EQ(writer().messageIndex, r.message);
        EXPECT_EQ(writer().pagesLeft, r.pages);

        // The last page typed out and confirm pressed on it, the choice not answered yet.
        menu().messageWindow = kWindowActive;
        menu().topOpen = kOpenSteps;
        // Two counts stand for each page before the last: a one-page message gives 0, the story
        // choice's two pages give 2.
        pagePressCount = 2 * r.pages - 2;
        writer().pageComplete = 1;
        // Only the button is held here, with no new bump, so the confirm is meant for the open
        // page and not for starting the event again.
        Hold(kConfirmButton);
        Run();
        if (r.choice) {
            EXPECT_EQ(menu().messageWindow, kWindowActive) << "waits for the choice";
        } else {
            EXPECT_EQ(menu().messageWindow, kWindowClosing);
            // The ending's window drops from kOpenSteps to 0 within this one call, where a window
            // closing step by step would have lost one step.
            EXPECT_EQ(menu().topOpen, r.closeAtOnce ? 0 : kOpenSteps - 1);
        }
    }
}

}  // namespace
