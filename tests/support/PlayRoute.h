// A player on a play harness that walks from cell to cell and acts on people:
//
//   testsupport::Play play;
//   play.NewGame();
//   testsupport::Route route(play);
//   route.Talk(1);                              // the records it showed: {19}
//   route.Warp(40, 900, {22, 2});               // out through the south gate
//   route.Equip(40, 0, 22);                     // hero 40's weapon: the long sword
//   route.Cast(41, 1, 40);                      // hero 41 heals hero 40
//   route.Use(8, 42);                           // a revive fruit given to hero 42
//
// The route plans on the live map: plane 17 and the solid actors where they
// stand now, for the two-cell-wide player (its cell and the one to its right),
// straight steps only. It walks by holding the arrow keys with cancel held (a
// run), lets go of a key while the last step of a stretch is under way, and
// plans again when a wandering person got in the way. A random battle that
// starts on the way (the scene changes) is fought with the care policy of
// support/BattlePolicy.h through the battle menu's keys until the field is back;
// the walk carries on from the cell where it started. An actor
// is reached from the nearest cell that makes it the actor in front (a step
// toward it is blocked by it): a warp is left by pushing into its trigger, a
// person is faced and talked to, and every page is confirmed once it is typed,
// choices answered as told. A failure fails the test at the caller's line and
// stops the script, as the harness's own steps do.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <source_location>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/SceneTable.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "data/BattleMenuWords.h"
#include "data/MapActor.h"
#include "data/MapSceneEntity.h"
#include "data/WorldSizes.h"
#include "field/RunFieldFrame.h"
#include "menu/WindowProtocol.h"
#include "support/BattlePolicy.h"
#include "support/PlayHarness.h"

namespace testsupport {

struct Cell {
    int col = 0, row = 0;
    bool operator==(const Cell&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Cell& c) {
    return os << "(" << c.col << ", " << c.row << ")";
}

class Route {
  public:
    using Where = std::source_location;
    static constexpr int kCell = 48;

    static constexpr int kGearSlots = 5;  // weapon, shield, head, body, arms

    explicit Route(Play& play) : play_(play) {}

    int battles() const { return battles_; }
    Cell Here() { return {Player().mapX / kCell, Player().mapY / kCell}; }
    int Area() { return play_.vars().scenarioNumber; }

    // Walks to `to` over free cells.
    Route& WalkTo(Cell to, Where at = Where::current()) {
        for (int attempt = 0; attempt < kReplans && Ok(); ++attempt) {
            Settle(at);
            if (!Ok() || Here() == to) return *this;
            const std::vector<Step> path = Plan({to}, 0);
            if (path.empty()) return Fail(at, "no way from " + Str(Here()) + " to " + Str(to));
            Follow(path, at);
        }
        if (Ok() && Here() != to) Fail(at, "could not reach " + Str(to));
        return *this;
    }

    // Walks up to the warp trigger `actor`, pushes into it and checks the area
    // and cell the warp leads to.
    Route& Warp(int actor, int area, Cell arrival, Where at = Where::current()) {
        const int from = Area();
        for (int attempt = 0; attempt < kReplans && Ok() && Area() == from; ++attempt) {
            const std::optional<Key> push = Reach(actor, at, from);
            // The walk to the trigger may step into the warp itself.
            if (!push && Ok() && Area() != from) break;
            if (!push) return *this;
            play_.Hold(*push);
            Until([&] { return Area() != from || play_.scene() == kSceneBattle; }, kWarpFrames, at,
                  "the warp did not start");
            play_.Release(*push);
            // A battle that starts first is fought, and the exit pushed again. One met on
            // arrival is taken stock of once the arrival has been checked.
            if (play_.scene() == kSceneBattle) {
                Fight(at);
                if (Area() == from) AfterWalkBattle();
            }
        }
        Settle(at);
        if (!Ok()) return *this;
        EXPECT_EQ(Area(), area) << "after the warp through actor " << actor << " of area " << from
                                << " (" << at.file_name() << ":" << at.line() << ")";
        EXPECT_EQ(Here(), arrival) << "after the warp through actor " << actor << " of area "
                                   << from << " (" << at.file_name() << ":" << at.line() << ")";
        if (Area() != area || Here() != arrival) failed_ = true;
        AfterWalkBattle();
        return *this;
    }

    // Faces `actor`, confirms and pages through what it says until the event is
    // over; each choice takes the next of `answers` (0 the first line, 1 the
    // second). Returns the event text records shown, one per page.
    std::vector<int> Talk(int actor, std::vector<int> answers = {}, Where at = Where::current()) {
        if (!Start(actor, at)) return {};
        return Converse(answers, -1, at);
    }

    // Talks to `actor` whose talk ends the game: every page confirmed, through
    // the ending picture, until the title is back. Whether the ending showed.
    bool TalkToTheEnd(int actor, Where at = Where::current()) {
        if (!Start(actor, at)) return false;
        bool ending = false;
        for (int n = 0; Ok() && play_.scene() != kSceneTitle; ++n) {
            if (n == kEndingFrames) {
                Fail(at, "the title did not come back");
                break;
            }
            ending |= play_.scene() == kSceneEnding;
            play_.Tap(Key::Z, at).Wait(1, at);
        }
        return ending;
    }

    // Talks to a shopkeeper; with `buyRow` 0 or more buys one of that row of
    // the goods, then leaves the shop. Returns the records shown.
    std::vector<int> Shop(int actor, int buyRow, Where at = Where::current()) {
        if (!Start(actor, at)) return {};
        return Converse({}, buyRow, at);
    }

    // Puts `itemId` into `slot` (0 the weapon, then shield, head, body and arms; item 0
    // takes the piece off) of hero `heroId` through the field menu's equipment page: the
    // menu opened with the menu key, the equipment command, the member by its party
    // position, the slot and the list entry holding the item walked to and confirmed,
    // and every window closed back to the field. Fails when the hero is not in the
    // party, the list holds none of the item or the page does not take it; then checks
    // that the hero wears it and the piece taken off went back to the inventory.
    Route& Equip(int heroId, int slot, int itemId, Where at = Where::current()) {
        Settle(at);
        if (!Ok()) return *this;
        const GameVariables& v = play_.vars();
        const MenuState& m = play_.menu();
        const GameTables& t = play_.world().GetTables();
        const std::string what = "hero " + std::to_string(heroId) + ", slot " +
                                 std::to_string(slot) + ", item " + std::to_string(itemId);
        const int position = PartyPosition(heroId);
        if (position < 0) return Fail(at, what + ": the hero is not in the party");
        if (slot < 0 || slot >= kGearSlots) return Fail(at, what + ": no such slot");
        const CharacterRecord& hero = play_.world().characters[heroId];
        const auto worn = [&] { return slot == 0 ? hero.weapon : hero.armour[slot - 1]; };
        const int old = worn(), oldHeld = Held(old), held = Held(itemId);

        OpenMemberPage(kEquipmentCommand, position, what, at);
        Steer([&] { return m.rowCursor; }, slot, Key::Down, Key::Up, what, "the slot cursor", at);
        Press(
            Key::Z, [&] { return m.targetWindow == kWindowActive; }, what, "no item list", at);
        if (!Ok()) return *this;
        // The list shows the whole inventory; the free places after it hold nothing.
        int entry = -1;
        for (int f = 0; f < kEquipListEntries && entry < 0; ++f) {
            const bool listed = f < t.inventoryCount && t.itemCounts[f] > 0;
            if (itemId == 0 ? f >= t.inventoryCount : listed && t.inventory[f].itemId == itemId)
                entry = f;
        }
        if (entry < 0) return Fail(at, what + ": the list holds none of the item");
        const auto index = [&] {
            return kListColumns * m.targetCursor + v.itemListTop + m.targetColumn;
        };
        SteerList(index, entry, what, at);
        if (Ok() && onEquipEntry) onEquipEntry();
        for (int tries = 0; Ok() && worn() != itemId; ++tries) {
            if (tries == kCursorTries) return Fail(at, what + ": the page does not take it");
            play_.Tap(Key::Z, at).Wait(kCursorWait, at);
        }
        CloseMemberPage(what, at);
        if (!Ok()) return *this;
        if (worn() != itemId)
            return Fail(at, what + ": worn after the menu closed is " + std::to_string(worn()));
        if (itemId != 0 && Held(itemId) != held - 1)
            return Fail(at, what + ": the inventory holds " + std::to_string(Held(itemId)) +
                                " of it, not one fewer than " + std::to_string(held));
        if (old != 0 && old != itemId && Held(old) != oldHeld + 1)
            return Fail(at, what + ": the piece taken off, " + std::to_string(old) +
                                ", did not go back to the inventory");
        return *this;
    }

    // Hero `casterId` casts `magicId` once on hero `targetId` through the field menu's
    // magic page: the menu, the magic command, the caster by its party position, the
    // spell's entry in the list and the target's box walked to and confirmed once, and
    // every window closed back to the field. Fails when either hero is not in the party
    // or the caster has not learned the spell; then checks that the cast was paid for
    // (a cast that does not apply costs nothing).
    Route& Cast(int casterId, int magicId, int targetId, Where at = Where::current()) {
        Settle(at);
        if (!Ok()) return *this;
        const GameVariables& v = play_.vars();
        const MenuState& m = play_.menu();
        const GameTables& t = play_.world().GetTables();
        const std::string what = "hero " + std::to_string(casterId) + " casting magic " +
                                 std::to_string(magicId) + " on hero " + std::to_string(targetId);
        const int caster = PartyPosition(casterId), target = PartyPosition(targetId);
        if (caster < 0 || target < 0) return Fail(at, what + ": not both are in the party");
        const CharacterRecord& c = play_.world().characters[casterId];
        const int mp = c.mp, en = c.en;

        OpenMemberPage(kMagicCommand, caster, what, at);
        if (!Ok()) return *this;
        // The page keeps the list sorted by magic id.
        int entry = -1;
        for (int k = 0; k < t.learnedMagicCount[casterId] && entry < 0; ++k)
            if (t.LearnedMagicList[casterId][k].magicId == magicId) entry = k;
        if (entry < 0) return Fail(at, what + ": the caster has not learned it");
        const auto index = [&] {
            return v.magicListTop[casterId] + kListColumns * m.rowCursor + m.columnCursor;
        };
        SteerList(index, entry, what, at);
        Press(
            Key::Z, [&] { return m.targetWindow == kWindowActive; }, what, "no target choice", at);
        Steer([&] { return m.targetCursor; }, target, Key::Down, Key::Up, what, "the target cursor",
              at);
        if (!Ok()) return *this;
        play_.Tap(Key::Z, at).Wait(kCursorWait, at);
        CloseMemberPage(what, at);
        if (!Ok()) return *this;
        const MagicRecord& spell = t.magic[magicId];
        if (c.mp != mp - spell.mpCost || c.en != en - spell.enCost)
            return Fail(at, what + ": the cast was not paid for");
        return *this;
    }

    // Hero `targetId` is given one `itemId` through the field menu's items page: the menu,
    // the items command, the item's entry in the list, use and the target's box walked to
    // and confirmed once, and every window closed back to the field. Fails when the hero
    // is not in the party or the inventory holds fewer than two of the item: the last one
    // used takes its entry out of the list, and the windows then stand on the entry after
    // it, which takes no cancel when it holds an item not used in the field. Then checks
    // that one was used up (an item that does not apply stays).
    Route& Use(int itemId, int targetId, Where at = Where::current()) {
        Settle(at);
        if (!Ok()) return *this;
        const GameVariables& v = play_.vars();
        const MenuState& m = play_.menu();
        const GameTables& t = play_.world().GetTables();
        const std::string what =
            "item " + std::to_string(itemId) + " given to hero " + std::to_string(targetId);
        const int target = PartyPosition(targetId);
        if (target < 0) return Fail(at, what + ": the hero is not in the party");
        const int held = Held(itemId);
        if (held < 2)
            return Fail(at, what + ": the inventory holds " + std::to_string(held) + " of it");

        Press(
            Key::A, [&] { return m.commandWindow == kWindowActive; }, what, "the menu did not open",
            at);
        Steer([&] { return m.commandCursor; }, kItemsCommand, Key::Down, Key::Up, what,
              "the command cursor", at);
        Press(
            Key::Z, [&] { return m.pageWindow == kWindowActive; }, what, "no page", at);
        const auto index = [&] {
            return kListColumns * m.rowCursor + v.itemListTop + m.columnCursor;
        };
        // The open page drops the entries used up in battle, the list moving under the
        // cursor: the item is looked up again until the cursor stands on it.
        for (int tries = 0;
             Ok() && (t.inventory[index()].itemId != itemId || t.itemCounts[index()] == 0);
             ++tries) {
            int entry = -1;
            for (int f = 0; f < t.inventoryCount && entry < 0; ++f)
                if (t.inventory[f].itemId == itemId && t.itemCounts[f] > 0) entry = f;
            if (entry < 0) return Fail(at, what + ": the list holds none of it");
            if (tries == kCursorTries) return Fail(at, what + ": the list's cursor stays off it");
            SteerList(index, entry, what, at);
            play_.Wait(kCursorWait, at);
        }
        Press(
            Key::Z, [&] { return m.actionWindow == kWindowActive; }, what, "no action window", at);
        Steer([&] { return m.actionCursor; }, kUseAction, Key::Left, Key::Right, what,
              "the action cursor", at);
        // Use opens the target choice only once the action window takes a confirm.
        for (int tries = 0; Ok() && m.targetWindow == kWindowClosed; ++tries) {
            if (tries == kCursorTries) return Fail(at, what + ": no target choice");
            play_.Tap(Key::Z, at).Wait(kCursorWait, at);
        }
        Until([&] { return m.targetWindow == kWindowActive; }, kMessageFrames, at,
              (what + ": the target choice did not open").c_str());
        Steer([&] { return m.targetCursor; }, target, Key::Down, Key::Up, what, "the target cursor",
              at);
        if (!Ok()) return *this;
        play_.Tap(Key::Z, at).Wait(kCursorWait, at);
        for (const int* window :
             {&m.targetWindow, &m.actionWindow, &m.pageWindow, &m.commandWindow})
            if (Ok() && *window != kWindowClosed)
                Press(
                    Key::X, [&] { return *window == kWindowClosed; }, what,
                    "a window did not close", at);
        Settle(at);
        if (!Ok()) return *this;
        if (Held(itemId) != held - 1)
            return Fail(at, what + ": the inventory holds " + std::to_string(Held(itemId)) +
                                " of it, not one fewer than " + std::to_string(held));
        return *this;
    }

    // Fights the battle with the care policy (support/BattlePolicy.h) through the battle
    // menu's keys, as a player reading the screen would: each member's command, list entry
    // and target are walked to with the arrows and confirmed; while the round runs and on
    // the result pages confirm is pressed. A wipe-out fails with the area and formation.
    Route& Fight(Where at = Where::current()) {
        FightBattle(at);
        return Settle(at);
    }
    const BattlePolicy& policy() const { return policy_; }
    // The policy the route's battles are fought with from now on (kCare at first; see
    // support/BattlePolicy.h).
    void FightWith(BattlePolicy policy) { policy_ = std::move(policy); }

    bool Ok() const { return play_.Ok() && !failed_; }
    Play& play() { return play_; }

    // How many of `item` the inventory holds.
    int Held(int item) {
        const GameTables& t = play_.world().GetTables();
        int n = 0;
        for (int i = 0; i < t.inventoryCount; ++i)
            if (t.inventory[i].itemId == item) n += t.itemCounts[i];
        return n;
    }

    // Fails the test at `at` with what the route sees, and stops the route: every later
    // step does nothing. For the steps built on the route, too.
    Route& Fail(Where at, const std::string& what) {
        failed_ = true;
        const GameVariables& v = play_.vars();
        const MenuState& m = play_.menu();
        ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
            << what << " (area " << Area() << ", cell " << Here() << ", frame " << play_.frames()
            << ", scene " << play_.scene() << "; windows: message " << m.messageWindow
            << ", choice " << m.memberWindow << ", command " << m.commandWindow << ", page "
            << m.pageWindow << ", list " << m.targetWindow << ", shop " << m.shopMainWindow
            << "; control " << v.playerControl << ", fade " << int{v.fadeLevel} << ", event timer "
            << v.eventTimer << ", encounter pending " << v.encounterPending << ")";
        return *this;
    }

    // Called when a talk's window has opened, before its first page is
    // answered: a test reads the state the event starts from.
    std::function<void()> onOpen;
    // Called once the player stands again after a random battle met on a walk or a
    // warp, as a player takes stock: it may walk the route elsewhere (to the inn and
    // back into the area); the walk that met the battle then plans again from where
    // the party stands, and a warp's arrival has been checked before. Not called for
    // the battles it meets itself.
    std::function<void()> afterBattle;
    // Called by Equip once the list's cursor stands on the entry, before it is confirmed.
    std::function<void()> onEquipEntry;
    // Called by Shop once the shop's main window is active, before the purchase: a test
    // deals by keys itself and leaves the main window or the quantity window active.
    std::function<void()> inShop;

  private:
    void AfterWalkBattle() {
        if (!std::exchange(randomBattleFought_, false)) return;
        if (!afterBattle || inAfterBattle_ || !Ok()) return;
        Settle(Where::current());
        if (!Ok() || play_.scene() != kSceneField) return;
        inAfterBattle_ = true;
        afterBattle();
        inAfterBattle_ = false;
        randomBattleFought_ = false;
    }

    // The battle fought until the scene leaves it (the field, or the title after a wipe-out).
    void FightBattle(Where at) {
        randomBattleFought_ |= play_.vars().randomBattle == 1;
        ReleaseAll();
        ++battles_;
        const int area = Area();
        int formation = -1, chosenFor = -1, stuck = 0, lastMode = -1;
        bool roundSeen = false;
        BattleChoice want;
        for (int n = 0; Ok() && play_.scene() != kSceneField; ++n) {
            if (play_.scene() == kSceneTitle) {
                Fail(at, "the party was wiped out in area " + std::to_string(area) +
                             " by formation " + std::to_string(formation));
                return;
            }
            if (n == kBattleSteps) {
                Fail(at, "the battle did not end");
                return;
            }
            if (play_.scene() != kSceneBattle) {
                play_.Wait(1, at);
                continue;
            }
            GameVariables& v = play_.vars();
            MenuState& ms = play_.menu();
            BattleSceneEntity& battle = *play_.game->battleScene;
            const BattleControl& bc = *battle.GetControl();
            formation = v.battleFormation;
            if (v.battleRoundRunning == 1 || bc.battleEndCounter != 0 || v.battleSetUpDone == 0) {
                roundSeen = false;
                chosenFor = -1;
                play_.Tap(Key::Z, at).Wait(1, at);
                continue;
            }
            if (!roundSeen) policy_.StartRound();
            roundSeen = true;
            const int m = bc.choosingMember;
            const int phase = battlemenu::Phase(ms);
            if (phase == kPhaseCommand && m != chosenFor && m >= 0 && m < kPartyCount) {
                want = policy_.Choose(play_.world(), battle, m);
                chosenFor = m;
            }
            if (m != chosenFor) {
                play_.Wait(1, at);
                continue;
            }
            std::optional<Key> key = MenuKey(want, m, phase);
            // A target the menu will not widen or narrow to (a revive while only the party
            // has fallen keeps its area) is taken as the menu offers it.
            const int mode = battlemenu::TargetMode(ms);
            stuck = phase == kPhaseTarget && mode == lastMode && key && *key != Key::Z &&
                            *key != Key::Down
                        ? stuck + 1
                        : 0;
            lastMode = mode;
            if (stuck > kStuckTaps) key = Key::Z;
            if (key)
                play_.Tap(*key, at).Wait(1, at);
            else
                play_.Wait(1, at);
        }
    }

    static constexpr int kPassabilityPlane = 17;
    static constexpr int kReplans = 40;
    static constexpr int kStepFrames = 400;     // a stretch of a walk: fades and a battle's start
    static constexpr int kCellFrames = 16;      // and a cell walked
    static constexpr int kStuckFrames = 24;     // standing with the key held: someone is in the way
    static constexpr int kWarpFrames = 200;     // from the push to the new area
    static constexpr int kSettleFrames = 2000;  // a fade, a door, an inn's rest
    static constexpr int kMessageFrames = 1200;  // one page typed and a press answered
    static constexpr int kTalkFrames = 8000;     // a whole talk, an inn's rest included
    static constexpr int kBattleSteps = 40000;
    static constexpr int kStartFrames = 60;  // confirm held until the window opens
    static constexpr int kCursorTries = 30;
    static constexpr int kStuckTaps = 8;
    static constexpr int kEndingFrames = 20000;
    static constexpr int kCursorWait = 4;
    // The field menu's words (menu/FieldMenu.h, whose names clash with the battle menu's):
    // the items, magic and equipment commands, the items page's use and the entries of the
    // equipment page's list.
    static constexpr int kItemsCommand = 0;
    static constexpr int kUseAction = 0;
    static constexpr int kMagicCommand = 1;
    static constexpr int kEquipmentCommand = 2;
    static constexpr int kEquipListEntries = 303;

    struct Step {
        Cell to;
        Key key;
    };
    struct Target {
        Cell stand;
        Key push;
    };

    MapActor& Player() { return play_.Actor(0); }
    static std::string Str(Cell c) {
        std::ostringstream os;
        os << c;
        return os.str();
    }
    template <class Cond>
    bool Until(Cond done, int limit, Where at, const char* what) {
        for (int n = 0; Ok() && !done(); ++n) {
            if (n == limit) {
                Fail(at, what);
                return false;
            }
            play_.Wait(1, at);
        }
        return Ok();
    }
    // The party position of a present hero, -1 when the hero is not in the party.
    int PartyPosition(int heroId) {
        const GameVariables& v = play_.vars();
        if (heroId < 0 || heroId >= kCharacterCount || v.absent[heroId] != 0) return -1;
        for (int p = 0; p < kPartySlotCount; ++p)
            if (v.partyOrder[p] == heroId) return p;
        return -1;
    }
    // Taps `k` and waits until `done`.
    template <class Cond>
    bool Press(Key k, Cond done, const std::string& what, const std::string& step, Where at) {
        play_.Tap(k, at);
        return Until(done, kMessageFrames, at, (what + ": " + step).c_str());
    }
    // A cursor takes a step only once its key repeat is ready: the arrow is tapped
    // again until it moves.
    template <class Value>
    bool Steer(Value value, int want, Key forward, Key back, const std::string& what,
               const char* step, Where at) {
        for (int tries = 0; Ok() && value() != want; ++tries) {
            if (tries == kCursorTries) {
                Fail(at, what + ": " + step + " does not reach " + std::to_string(want));
                return false;
            }
            play_.Tap(value() < want ? forward : back, at).Wait(kCursorWait, at);
        }
        return Ok();
    }
    // A page list's cursor to `entry`: rows first (scrolling the list), then the column.
    template <class Index>
    bool SteerList(Index index, int entry, const std::string& what, Where at) {
        Steer([&] { return index() / kListColumns; }, entry / kListColumns, Key::Down, Key::Up,
              what, "the list's row", at);
        return Steer(index, entry, Key::Right, Key::Left, what, "the list's column", at);
    }
    // The field menu opened on `command`'s page of the member at party `position`.
    bool OpenMemberPage(int command, int position, const std::string& what, Where at) {
        const MenuState& m = play_.menu();
        Press(
            Key::A, [&] { return m.commandWindow == kWindowActive; }, what, "the menu did not open",
            at);
        Steer([&] { return m.commandCursor; }, command, Key::Down, Key::Up, what,
              "the command cursor", at);
        Press(
            Key::Z, [&] { return m.memberWindow == kWindowActive; }, what, "no member choice", at);
        Steer([&] { return m.memberCursor; }, position, Key::Down, Key::Up, what,
              "the member cursor", at);
        return Press(
            Key::Z, [&] { return m.pageWindow == kWindowActive; }, what, "no page", at);
    }
    // Every window of the field menu closed, from a page's list, and the player standing.
    void CloseMemberPage(const std::string& what, Where at) {
        const MenuState& m = play_.menu();
        Press(
            Key::X, [&] { return m.targetWindow == kWindowClosed; }, what, "the list did not close",
            at);
        Press(
            Key::X, [&] { return m.pageWindow == kWindowClosed; }, what, "the page did not close",
            at);
        Press(
            Key::X, [&] { return m.memberWindow == kWindowClosed; }, what,
            "the member choice did not close", at);
        Press(
            Key::X, [&] { return m.commandWindow == kWindowClosed; }, what,
            "the menu did not close", at);
        Settle(at);
    }
    void ReleaseAll() {
        for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Z, Key::X}) play_.Release(k);
    }
    bool Standing() {
        const GameVariables& v = play_.vars();
        return play_.scene() == kSceneField && StandsOnCell(Player()) && v.playerControl == 1 &&
               v.fadeLevel == 0 && v.eventTimer == 0 && v.encounterPending == 0;
    }
    // Until the player stands on a cell with control, fighting any battle first.
    Route& Settle(Where at) {
        for (int n = 0; Ok() && !Standing(); ++n) {
            if (play_.scene() == kSceneBattle) {
                Fight(at);
                continue;
            }
            if (n == kSettleFrames) return Fail(at, "the player did not get control back");
            play_.Wait(1, at);
        }
        return *this;
    }

    // Plane 17 as the step check reads it: cells off the map are walls.
    int Pass(int col, int row) {
        const MapPlanes& m = play_.vars().mapPlanes;
        if (!m.planes || col < 0 || row < 0 || col >= m.width || row >= m.height) return 1;
        const size_t cells = static_cast<size_t>(m.width) * m.height;
        return m.planes[cells * kPassabilityPlane + static_cast<size_t>(row) * m.width + col];
    }
    // The cells of actors that stop the player or act when stepped on, each
    // two wide like the player; `except` is left out.
    std::vector<Cell> Occupied(int except) {
        std::vector<Cell> cells;
        for (int i = 1; i < kMapActorCount; ++i) {
            const MapActor& a = play_.Actor(i);
            if (i == except || a.unplaced != 0) continue;
            if (PageInForce(a, play_.vars().actorPage).touchKind > 1) continue;
            cells.push_back({a.mapX / kCell, a.mapY / kCell});
            // One between two cells holds both.
            if (a.mapX % kCell != 0) cells.push_back({a.mapX / kCell + 1, a.mapY / kCell});
            if (a.mapY % kCell != 0) cells.push_back({a.mapX / kCell, a.mapY / kCell + 1});
        }
        return cells;
    }
    static bool Overlaps(const std::vector<Cell>& actors, Cell c) {
        return std::any_of(actors.begin(), actors.end(), [&](const Cell& a) {
            return a.row == c.row && a.col >= c.col - 1 && a.col <= c.col + 1;
        });
    }
    // Whether the player may stand at `c` (its two cells free).
    bool Free(const std::vector<Cell>& actors, Cell c) {
        return Pass(c.col, c.row) != 1 && Pass(c.col + 1, c.row) != 1 && !Overlaps(actors, c);
    }

    // Breadth-first over straight steps from the player's cell to the nearest
    // of `goals`; the steps, empty when none can be reached (or it stands on one).
    std::vector<Step> Plan(const std::vector<Cell>& goals, int except) {
        const MapPlanes& m = play_.vars().mapPlanes;
        if (!m.planes) return {};
        const std::vector<Cell> actors = Occupied(except);
        const int w = m.width;
        std::vector<int> from(static_cast<size_t>(w) * m.height, -1);
        std::vector<Key> by(from.size(), Key::Up);
        const Cell start = Here();
        const auto index = [w](Cell c) { return static_cast<size_t>(c.row) * w + c.col; };
        std::deque<Cell> open = {start};
        from[index(start)] = static_cast<int>(index(start));
        const struct {
            int dc, dr;
            Key key;
        } moves[] = {{0, -1, Key::Up}, {0, 1, Key::Down}, {-1, 0, Key::Left}, {1, 0, Key::Right}};
        while (!open.empty()) {
            const Cell c = open.front();
            open.pop_front();
            if (std::find(goals.begin(), goals.end(), c) != goals.end()) {
                std::vector<Step> path;
                for (Cell p = c; p != start;) {
                    path.push_back({p, by[index(p)]});
                    const int f = from[index(p)];
                    p = {f % w, f / w};
                }
                std::reverse(path.begin(), path.end());
                return path;
            }
            for (const auto& mv : moves) {
                const Cell n{c.col + mv.dc, c.row + mv.dr};
                if (n.col < 0 || n.row < 0 || n.col + 1 >= w || n.row >= m.height) continue;
                if (from[index(n)] >= 0 || !Free(actors, n)) continue;
                from[index(n)] = static_cast<int>(index(c));
                by[index(n)] = mv.key;
                open.push_back(n);
            }
        }
        return {};
    }

    // The cell a moving player is bound for (its own while it stands).
    Cell Bound() {
        const MapActor& p = Player();
        Cell c = Here();
        if (p.mapX % kCell != 0 && p.dirX > 0) ++c.col;
        if (p.mapY % kCell != 0 && p.dirY > 0) ++c.row;
        return c;
    }

    // Walks the path stretch by stretch; returns early (to plan again) after a
    // battle or when someone stands in the way.
    void Follow(const std::vector<Step>& path, Where at) {
        play_.Hold(Key::X);
        size_t i = 0;
        while (i < path.size() && Ok()) {
            size_t last = i;
            while (last + 1 < path.size() && path[last + 1].key == path[i].key) ++last;
            const Key key = path[i].key;
            play_.Hold(key);
            int standing = 0;
            bool replan = false;
            for (int n = 0; Ok(); ++n) {
                if (play_.scene() == kSceneBattle) {
                    Fight(at);
                    AfterWalkBattle();
                    replan = true;
                    break;
                }
                if (!StandsOnCell(Player()) && Bound() == path[last].to) break;
                if (Standing() && Player().dirX == 0 && Player().dirY == 0 &&
                    ++standing > kStuckFrames) {
                    replan = true;
                    break;
                }
                if (n == kStepFrames + kCellFrames * static_cast<int>(last - i + 1)) {
                    Fail(at, "the walk to " + Str(path.back().to) + " stalled");
                    break;
                }
                play_.Wait(1, at);
            }
            play_.Release(key);
            if (replan || !Ok()) break;
            i = last + 1;
        }
        play_.Release(Key::X);
        Settle(at);
    }

    // Where the player can stand so that `actor` is the one in front of it,
    // with the key that faces it.
    std::vector<Target> Targets(int actor) {
        const MapActor& a = play_.Actor(actor);
        const Cell c{a.mapX / kCell, a.mapY / kCell};
        std::vector<Target> t;
        for (int dc = -1; dc <= 1; ++dc) {
            t.push_back({{c.col + dc, c.row + 1}, Key::Up});
            t.push_back({{c.col + dc, c.row - 1}, Key::Down});
        }
        t.push_back({{c.col + 2, c.row}, Key::Left});
        t.push_back({{c.col - 2, c.row}, Key::Right});
        return t;
    }
    // Walks to the nearest cell facing `actor`; returns the key toward it. With `area`
    // given, none (and no failure) once the walk has left that area.
    std::optional<Key> Reach(int actor, Where at, int area = -1) {
        for (int attempt = 0; attempt < kReplans && Ok(); ++attempt) {
            Settle(at);
            if (!Ok()) break;
            if (area >= 0 && Area() != area) return std::nullopt;
            const std::vector<Target> targets = Targets(actor);
            for (const Target& t : targets)
                if (t.stand == Here()) return t.push;
            std::vector<Cell> goals;
            for (const Target& t : targets) goals.push_back(t.stand);
            const std::vector<Step> path = Plan(goals, actor);
            if (path.empty()) {
                Fail(at, "actor " + std::to_string(actor) + " cannot be reached");
                break;
            }
            Follow(path, at);
        }
        if (Ok()) Fail(at, "actor " + std::to_string(actor) + " could not be reached");
        return std::nullopt;
    }
    // Stands facing `actor`: it is the actor in front, bumped.
    bool Face(int actor, Where at) {
        for (int attempt = 0; attempt < kReplans && Ok(); ++attempt) {
            const std::optional<Key> key = Reach(actor, at);
            if (!key) return false;
            play_.Tap(*key, at).Wait(1, at);
            const MessageWriterState& w = play_.world().GetTables().messageWriter;
            if (w.talkActor == actor && play_.vars().bumped == 1) return true;
        }
        if (Ok()) Fail(at, "could not face actor " + std::to_string(actor));
        return false;
    }
    // Faces `actor` and confirms until its window opens. A battle that starts
    // first is fought, and the actor faced again.
    bool Start(int actor, Where at) {
        for (int attempt = 0; attempt < kReplans && Ok(); ++attempt) {
            if (!Face(actor, at)) return false;
            play_.Hold(Key::Z);
            const auto opened = [&] {
                return play_.scene() == kSceneField && IsWindowShown(play_.menu().messageWindow);
            };
            Until([&] { return opened() || play_.scene() == kSceneBattle; }, kStartFrames, at,
                  ("nothing started on confirm against actor " + std::to_string(actor)).c_str());
            play_.Release(Key::Z);
            if (opened()) {
                if (onOpen) onOpen();
                return true;
            }
            if (play_.scene() == kSceneBattle) Fight(at);
        }
        if (Ok()) Fail(at, "no talk with actor " + std::to_string(actor) + " started");
        return false;
    }

    // Every page confirmed once typed, choices answered, a shop's purchase
    // made, until the event is over and the player walks again.
    std::vector<int> Converse(std::vector<int> answers, int buyRow, Where at) {
        std::vector<int> shown;
        const MenuState& m = play_.menu();
        const GameVariables& v = play_.vars();
        const MessageWriterState& w = play_.world().GetTables().messageWriter;
        const auto over = [&] {
            const auto done = [](int s) { return s == kWindowClosed || s == kWindowReleased; };
            return Standing() && done(m.messageWindow) && done(m.memberWindow) && w.talking == 0 &&
                   v.shopOpen == 0;
        };
        int quiet = 0;
        for (int n = 0; Ok(); ++n) {
            if (n == kTalkFrames) {
                Fail(at, "the talk did not end");
                break;
            }
            if (over()) {
                // Over once it stays so: a reply may open in the next frame.
                if (++quiet > 2) break;
                play_.Wait(1, at);
                continue;
            }
            quiet = 0;
            // A battle the talk starts (a boss's challenge taken) is fought, and the talk
            // carries on after it.
            if (play_.scene() == kSceneBattle) {
                FightBattle(at);
                continue;
            }
            if (play_.scene() != kSceneField) {
                Fail(at, "the field was left in the middle of a talk");
                break;
            }
            if (v.shopOpen == 1) {
                RunShop(buyRow, at);
                buyRow = -1;
                continue;
            }
            const bool typed = m.messageWindow == kWindowActive && w.pageComplete == 1;
            // The choice is asked for from the first page on, but opens only
            // below the last one: wait while it is on its way.
            const bool choiceComing = (m.memberWindow == kWindowOpening && m.memberOpen > 0) ||
                                      m.memberWindow == kWindowOpened;
            if (!typed || choiceComing) {
                play_.Wait(1, at);
                continue;
            }
            if (shown.empty() || shown.back() != w.messageIndex) shown.push_back(w.messageIndex);
            if (m.memberWindow == kWindowActive) {
                const int answer = answers.empty() ? 0 : answers.front();
                if (!answers.empty()) answers.erase(answers.begin());
                for (int k = 0; k < 4 && m.memberCursor != answer; ++k)
                    play_.Tap(Key::Down, at).Wait(2, at);
                if (m.memberCursor != answer) Fail(at, "the choice's cursor does not move");
            }
            play_.Tap(Key::Z, at).Wait(1, at);
        }
        if (!answers.empty() && Ok()) Fail(at, "fewer choices came than answers were given");
        return shown;
    }

    // Inside a shop: buy one of the goods row `buyRow` (none when negative),
    // then cancel back out of every window.
    void RunShop(int buyRow, Where at) {
        const MenuState& m = play_.menu();
        const GameVariables& v = play_.vars();
        const auto press = [&](Key k, auto done, const char* what) {
            play_.Tap(k, at);
            Until(done, kMessageFrames, at, what);
        };
        Until([&] { return m.shopMainWindow == kWindowActive; }, kMessageFrames, at,
              "the shop did not open");
        if (Ok() && inShop) inShop();
        if (buyRow >= 0) {
            press(
                Key::Z, [&] { return v.shopPhase == 1 && m.shopQuantityWindow == kWindowActive; },
                "no quantity window");
            press(
                Key::Z, [&] { return v.shopPhase == 3 && m.shopListWindow == kWindowActive; },
                "no goods list");
            // The list's cursor takes a step only once its key repeat is ready: the
            // arrow is tapped again until it moves.
            for (int k = 0; k < buyRow && Ok(); ++k) {
                for (int tries = 0; tries < kCursorTries && m.targetCursor != k + 1; ++tries)
                    play_.Tap(Key::Down, at).Wait(kCursorWait, at);
                if (m.targetCursor != k + 1) Fail(at, "the list stays");
            }
            press(
                Key::Z, [&] { return v.shopPhase == 2 && m.shopConfirmWindow == kWindowActive; },
                "no question");
            press(
                Key::Right, [&] { return m.columnCursor == 1; }, "the purchase is refused");
            press(
                Key::Z, [&] { return v.shopPhase == 3 && m.shopListWindow == kWindowActive; },
                "the list did not come back");
            press(
                Key::X, [&] { return v.shopPhase == 1 && m.shopQuantityWindow == kWindowActive; },
                "the list did not close");
        }
        if (v.shopPhase == 1)
            press(
                Key::X, [&] { return v.shopPhase == 0 && m.shopMainWindow == kWindowActive; },
                "the quantity window did not close");
        press(
            Key::X, [&] { return v.shopOpen == 0; }, "the shop did not close");
    }

    // The key that brings the battle menu one step nearer to `want` for member m, or none
    // while the menu is between steps (a window opening, a key to be let go).
    std::optional<Key> MenuKey(const BattleChoice& want, int m, int phase) {
        MenuState& ms = play_.menu();
        const GameVariables& v = play_.vars();
        const GameTables& t = play_.world().GetTables();
        const PartyBattler& member = play_.game->battleScene->partyBattlers[m];
        if (phase == kPhaseCommand)
            return battlemenu::CommandCursor(ms) == want.command ? Key::Z : Key::Down;
        if (phase == kPhaseList) {
            const int c = v.partyOrder[m];
            int wanted = want.inventorySlot;
            if (want.command == kCommandMagic)
                for (int k = 0; k < t.learnedMagicCount[c]; ++k)
                    if (t.LearnedMagicList[c][k].magicId == want.magic) wanted = k;
            const int top =
                want.command == kCommandMagic ? v.battleMagicListTop[c] : v.battleItemListTop;
            const int at = top + 3 * battlemenu::ListRow(ms) + battlemenu::ListColumn(ms);
            if (at == wanted) return Key::Z;
            if (at / 3 == wanted / 3) return at < wanted ? Key::Right : Key::Left;
            return at < wanted ? Key::Down : Key::Up;
        }
        if (phase == kPhaseTarget) {
            const int mode = battlemenu::TargetMode(ms);
            const int desired = want.ownSide ? (want.all ? kTargetAllAllies : kTargetOneAlly)
                                             : (want.all ? kTargetAllEnemies : kTargetOneEnemy);
            if (mode != desired) return desired > mode ? Key::Right : Key::Left;
            const int aimed = want.ownSide ? member.allyTarget[0] : member.foeTarget[0];
            if (!want.all && aimed != want.target) return Key::Down;
            return Key::Z;
        }
        return std::nullopt;
    }

    Play& play_;
    int battles_ = 0;
    BattlePolicy policy_{BattlePolicy::kCare};

    bool failed_ = false;
    bool inAfterBattle_ = false;
    bool randomBattleFought_ = false;  // since `afterBattle` last had its say
};

}  // namespace testsupport
