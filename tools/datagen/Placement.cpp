/*
 * Checks one area's map against the story script and throws at the first broken rule. It first
 * makes sure that map and script name the same actors, then goes through passage widths, exits,
 * arrivals and single actors, and ends with a search of the walkable positions from each arrival
 * in each story state. The exits gathered on the way serve the arrival check and the check on
 * wandering people, so the order of the sections matters. Positions are named by the left one of
 * the two cells an actor covers.
 */
#include "Placement.h"

#include <deque>
#include <set>
#include <vector>

#include "Bytes.h"

namespace datagen {

namespace {

constexpr int kChestSheet = 3;
constexpr int kDoorSheet = 2;
constexpr int kHiddenSheet = 1;
constexpr int kLargestPen = 400;  // positions a wandering person may roam

std::string Cell(int c, int r) {
    return "(" + std::to_string(c) + ", " + std::to_string(r) + ")";
}

std::string ActorName(const AreaLayout& a, int id) {
    return "area " + std::to_string(a.area) + " actor " + std::to_string(id);
}

// Positions from which the player bumps a standing actor at (c, r) straight on.
std::vector<std::pair<int, int>> BumpPositions(int c, int r) {
    // Both bodies are two cells wide, so from the row above or below three columns touch, while
    // from the side the nearest position without overlap is two columns off. For an actor at (10,
    // 5) these are columns 9 to 11 in rows 6 and 4, then (12, 5) and (8, 5).
    return {{c - 1, r + 1}, {c, r + 1},     {c + 1, r + 1}, {c - 1, r - 1},
            {c, r - 1},     {c + 1, r - 1}, {c + 2, r},     {c - 2, r}};
}

// From how many sides (above, below, left, right) a walker standing on free cells
// could run into the actor at (c, r).
int BumpSides(const AreaLayout& a, int c, int r) {
    // Only plane 17 counts here, not other actors. A fence (2) is open to the player; only 1
    // blocks.
    const auto free = [&](int col, int row) {
        return a.Pass(col, row) != 1 && a.Pass(col + 1, row) != 1;
    };
    // The three positions of a row count as one side, so the result runs from 0 to 4.
    const bool above = free(c - 1, r - 1) || free(c, r - 1) || free(c + 1, r - 1);
    const bool below = free(c - 1, r + 1) || free(c, r + 1) || free(c + 1, r + 1);
    return int{above} + int{below} + int{free(c - 2, r)} + int{free(c + 2, r)};
}

// The two-cell-wide walker stands at (c, r) over cells c and c + 1.
bool Overlaps(int c, int r, int ac, int ar) {
    // Bodies in the same row share a cell when their columns differ by at most one: 5 and 6 share
    // cell 6, while 5 and 7 share none.
    return r == ar && c - ac <= 1 && ac - c <= 1;
}

// Wants the page as it is in state s, after the fix-ups, because they may change the event flag. A
// negative flag means the event has no story condition, and an event with needsEventFlag off
// ignores the page's flag.
bool IsEventActive(const Event& e, const Page& p, const StoryState& s) {
    if (e.flag >= 0 && !s.Holds(e.flag, e.flagValue)) return false;
    return !e.needsEventFlag || p[kEventFlag] == 1;
}

// Where the two-cell-wide player may stand in one story state: both cells not blocked
// (plane 17 = 1) and no standing solid actor overlapping.
class Walker {
  public:
    Walker(const AreaLayout& a, const std::vector<std::pair<int, int>>& solids)
        : w_(a.w), h_(a.h), free_(static_cast<size_t>(a.w) * a.h, 0) {
        // Cells outside the map read as blocked, so the last column is never a free position: its
        // right cell would lie outside.
        for (int r = 0; r < h_; ++r)
            for (int c = 0; c < w_; ++c)
                free_[Index(c, r)] = a.Pass(c, r) != 1 && a.Pass(c + 1, r) != 1;
        // A solid actor closes three positions in its row: its own and the ones a column to either
        // side, which would share a cell with it. The bounds test is needed for actors near the
        // edge.
        for (auto [ac, ar] : solids)
            for (int c = ac - 1; c <= ac + 1; ++c)
                if (c >= 0 && c < w_ && ar >= 0 && ar < h_) free_[Index(c, ar)] = 0;
    }
    bool Free(int c, int r) const {
        return c >= 0 && r >= 0 && c < w_ && r < h_ && free_[Index(c, r)];
    }
    // Positions reached by straight steps from (c0, r0), as a grid of flags.
    std::vector<char> Reach(int c0, int r0) const {
        // Searches with a stack and marks a position when it is pushed, so none is pushed twice
        // and the search ends. The start is marked without any test, so the caller must make sure
        // it lies on the map and is free, as CheckPlacement does with Free.
        std::vector<char> seen(free_.size(), 0);
        std::vector<std::pair<int, int>> todo{{c0, r0}};
        seen[Index(c0, r0)] = 1;
        while (!todo.empty()) {
            auto [c, r] = todo.back();
            todo.pop_back();
            for (auto [dc, dr] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
                const int nc = c + dc, nr = r + dr;
                if (Free(nc, nr) && !seen[Index(nc, nr)]) {
                    seen[Index(nc, nr)] = 1;
                    todo.push_back({nc, nr});
                }
            }
        }
        return seen;
    }
    bool In(const std::vector<char>& reached, int c, int r) const {
        return c >= 0 && r >= 0 && c < w_ && r < h_ && reached[Index(c, r)];
    }

  private:
    size_t Index(int c, int r) const { return static_cast<size_t>(r) * w_ + c; }
    int w_, h_;
    std::vector<char> free_;
};

// Facings the player may have on an arrival: the ways into the return warp's trigger.
std::vector<int> ArrivalFacings(const AreaLayout& a, const Script& s, const Warp& in) {
    // A facing given in the script wins, and then no way back is needed.
    if (in.facing) return {*in.facing};
    for (const Warp& back : s.warps) {
        // Looks for a warp in this area that leads back to where the player came from.
        if (back.area != a.area || back.destination != in.area) continue;
        for (int t : back.triggers) {
            auto it = a.actors.find(t);
            if (it == a.actors.end()) continue;
            // The offset points from the arrival to the trigger, which should be at the player's
            // back. With the arrival at (10, 5) and the trigger at (10, 6) it is (0, 1), so the
            // player came up and may face 0, 30 or 60. Sideways it takes two columns, the width of
            // a body.
            const int dc = it->second.col - in.col, dr = it->second.row - in.row;
            if (dc == 0 && dr == 1) return {0, 30, 60};    // came up
            if (dc == 0 && dr == -1) return {10, 40, 70};  // came down
            if (dc == -2 && dr == 0) return {50, 60, 70};  // came right
            if (dc == 2 && dr == 0) return {20, 30, 40};   // came left
        }
        // The first warp that leads back decides: if none of its triggers fits, no later warp is
        // tried.
        throw DataError("area " + std::to_string(a.area) + " arrival " + Cell(in.col, in.row) +
                        " from area " + std::to_string(in.area) +
                        ": no trigger of the way back stands right behind it (one row above or "
                        "below, or two columns to the side)");
    }
    // Reached only when no warp of this area leads back at all.
    throw DataError("area " + std::to_string(a.area) + ": no way back to area " +
                    std::to_string(in.area));
}

}  // namespace

// Straight facings list the cells on that one side. A diagonal facing joins the lists of its two
// sides and adds the corner between them: 30 has the three cells of 0, the one of 20 and (-2, -1).
// Any other number gives an empty list, which matches no exit.
std::vector<std::pair<int, int>> RecordingCells(int facing) {
    switch (facing) {
        case 0:
            return {{-1, -1}, {0, -1}, {1, -1}};
        case 10:
            return {{-1, 1}, {0, 1}, {1, 1}};
        case 20:
            return {{-2, 0}};
        case 50:
            return {{2, 0}};
        case 30:
            return {{-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {-2, 0}};
        case 60:
            return {{-1, -1}, {0, -1}, {1, -1}, {2, -1}, {2, 0}};
        case 40:
            return {{-2, 0}, {-2, 1}, {-1, 1}, {0, 1}, {1, 1}};
        case 70:
            return {{2, 0}, {-1, 1}, {0, 1}, {1, 1}, {2, 1}};
        default:
            return {};
    }
}

void CheckPlacement(const AreaLayout& a, const Script& s) {
    const std::string area = "area " + std::to_string(a.area);
    // Both directions are checked, so from here on the actors of the map are exactly those the
    // script names, and the triggers of this area's warps can be found among them.
    const auto named = s.ActorsOf(a.area);
    for (int id : named)
        if (!a.actors.count(id))
            throw DataError(ActorName(a, id) + " is named by the script but has no start cell");
    for (const auto& [id, act] : a.actors)
        if (!named.count(id))
            throw DataError(ActorName(a, id) +
                            " is not named by the script (unnamed records stay hidden)");

    // Actors stand on two cells side by side, so no free cell stands alone between two
    // blocked ones: every way, up and down too, is two columns wide.
    for (int r = 0; r < a.h; ++r)
        for (int c = 0; c < a.w; ++c)
            if (a.Pass(c, r) != 1 && a.Pass(c - 1, r) == 1 && a.Pass(c + 1, r) == 1)
                throw DataError(area + ": cell " + Cell(c, r) +
                                " is a way one column wide; actors need two");

    // Exits and doors.
    std::vector<std::pair<int, int>> exits;  // walk-on triggers and doors
    // Actors without a warp are skipped. Those that pass all the tests are put in exits, which the
    // arrival and wandering checks below read.
    for (const auto& [id, act] : a.actors) {
        const Warp* w = s.WarpOf(a.area, id);
        if (!w) continue;
        const std::string who = ActorName(a, id);
        const Page& p = act.page;
        if (p[kTouchKind] != 0)
            throw DataError(who +
                            ": exits and doors are solid (touch kind 0), so they stay the "
                            "event actor while faced");
        if (a.Pass(act.col, act.row) != 1)
            throw DataError(who +
                            " stands on a free cell; exits and doors stand in the border "
                            "or a wall");
        if (w->door) {
            if (p[kSheet] != kDoorSheet || p[kAnimMode] != 0)
                throw DataError(who + ": a door shows the door sheet (2) with animation mode 0");
        } else if (p[kSheet] != kHiddenSheet || p[kNoShadow] != 1) {
            throw DataError(who + ": a walk-on exit is invisible (sheet 1, no shadow)");
        }
        exits.emplace_back(act.col, act.row);
    }

    // Arrivals: declared, free, and touching no exit with any facing they can have.
    struct Arrival {
        int col, row;
        std::vector<int> facings;
    };
    // Gathers the arrivals the script uses. The new game has no warp, so its start is added by
    // hand with the facing down, 10.
    std::vector<Arrival> arrivals;
    for (const Warp& w : s.warps)
        if (w.destination == a.area) arrivals.push_back({w.col, w.row, ArrivalFacings(a, s, w)});
    if (a.area == kNewGameArea) arrivals.push_back({kNewGameCol, kNewGameRow, {10}});
    for (const Arrival& ar : arrivals) {
        bool declared = false;
        // The comparison is made first and then joined to the flag, so one matching arrival line
        // is enough.
        for (auto [c, r] : a.arrivals) declared |= c == ar.col && r == ar.row;
        if (!declared)
            throw DataError(area + ": the script's arrival " + Cell(ar.col, ar.row) +
                            " is not an arrival line of the map");
        for (auto [ec, er] : exits) {
            if (Overlaps(ar.col, ar.row, ec, er))
                throw DataError(area + ": arrival " + Cell(ar.col, ar.row) +
                                " holds an exit or a door");
            // Compares the exit's offset from the arrival with the cells each possible facing
            // touches. An arrival at (10, 5) with facing 0 and an exit at (10, 4) give (0, -1),
            // which is in the list, so it throws; an exit at (10, 6), behind the player, passes.
            for (int f : ar.facings)
                for (auto [dc, dr] : RecordingCells(f))
                    if (ec - ar.col == dc && er - ar.row == dr)
                        throw DataError(area + ": a player arriving on " + Cell(ar.col, ar.row) +
                                        " facing " + std::to_string(f) +
                                        " would run into the exit or door at " + Cell(ec, er));
        }
    }

    // A walk-on exit is run into from one side only: the arrival beyond faces
    // away from its own way back only for a player who came that way.
    for (const auto& [id, act] : a.actors) {
        const Warp* w = s.WarpOf(a.area, id);
        if (w && !w->door && BumpSides(a, act.col, act.row) > 1)
            throw DataError(ActorName(a, id) +
                            " can be run into from two sides; from the far one the arrival "
                            "beyond would face its way back");
    }

    // People, chests and the actors the story flags change.
    const auto states = AllStoryStates();
    for (const auto& [id, act] : a.actors) {
        const std::string who = ActorName(a, id);
        const Event* e = s.EventOf(a.area, id);
        const bool fixed = s.FixedUp(a.area, id);
        if (fixed) {
            // On a blocked cell the actor's own spot stays closed to the player even in a state
            // where a fix-up makes it no longer solid.
            if (a.Pass(act.col, act.row) != 1)
                throw DataError(who +
                                ": the story flags change it, so it stands on a blocked "
                                "cell (plane 17 = 1)");
            // The actor's cell is blocked, so at least one position around it must be free on the
            // map; whether the player can get there is tested further down.
            bool bumpable = false;
            for (auto [c, r] : BumpPositions(act.col, act.row))
                bumpable |= a.Pass(c, r) != 1 && a.Pass(c + 1, r) != 1;
            if (!bumpable) throw DataError(who + " has no free cell beside it to talk from");
            // Lines for a flag value of 0 must repeat what the page already holds, so that the
            // page as stored is right before the story moves on. If such a line sets kMoveMode to
            // 0, the page must have 0 there too.
            for (const FixUp& x : s.fixUps) {
                if (x.area != a.area || x.value != 0) continue;
                for (int xa : x.actors)
                    if (xa == id)
                        for (auto [field, v] : x.fields)
                            if (act.page[field] != v)
                                throw DataError(who + ": its page holds the state of story flag " +
                                                std::to_string(x.flag) + " = 0 (field " +
                                                std::to_string(field) + " is " + std::to_string(v) +
                                                ")");
            }
            // Here lines for any flag value count: a fix-up that sets the facing must name the
            // page's own, so the facing is the same in all states.
            for (const FixUp& x : s.fixUps)
                if (x.area == a.area && x.fields.count(kFacing))
                    for (int xa : x.actors)
                        if (xa == id && act.page[kFacing] != x.fields.at(kFacing))
                            throw DataError(who + ": its page faces as the story flags turn it");
        }
        // An actor without an event starts as true and so passes the test after the loop.
        bool everActive = !e;
        for (const StoryState& st : states) {
            // The tests below read this page and not act.page, because a fix-up may change the
            // sheet, the movement or the event flag.
            const Page p = s.InState(a.area, id, act.page, st);
            if (p[kSheet] == kHiddenSheet && p[kMoveMode] != 0 && !s.WarpOf(a.area, id))
                throw DataError(who + " walks while hidden in " + st.Name());
            if (fixed && p[kMoveMode] != 0 && !(a.area == 904 && id == 5))
                throw DataError(who +
                                ": of the actors the story flags change only area 904's "
                                "actor 5 walks");
            if (!e) continue;
            // The rules for event actors apply only in states where the event can run; in the
            // others the actor may have another sheet or touch kind.
            if (!IsEventActive(*e, p, st)) continue;
            everActive = true;
            if (p[kTouchKind] != 0) throw DataError(who + " is an event actor and must be solid");
            if (e->kind == EventKind::kChest &&
                (p[kSheet] != kChestSheet || p[kAnimMode] < 2 || p[kAnimMode] > 4))
                throw DataError(who +
                                ": a chest shows the chest sheet (3), closed by animation "
                                "mode 2, 3 or 4");
        }
        if (!everActive)
            throw DataError(who +
                            ": its event never runs (no state gives it event "
                            "flag 1 and its condition)");
    }

    // Reachability in every story state, and pens of wandering people.
    for (const StoryState& st : states) {
        // Built anew for each state: the actors that stand in the way, and those the player must
        // be able to get to, each with the positions from which it is bumped.
        std::vector<std::pair<int, int>> solids;
        std::vector<std::pair<int, std::vector<std::pair<int, int>>>> targets;
        for (const auto& [id, act] : a.actors) {
            const Page p = s.InState(a.area, id, act.page, st);
            // Walking actors are left out of the solids, since they don't hold one cell.
            if (p[kTouchKind] == 0 && p[kMoveMode] == 0) solids.emplace_back(act.col, act.row);
            const Event* e = s.EventOf(a.area, id);
            // Exits and doors must be within reach in every state, an event actor only while its
            // event can run.
            if (s.WarpOf(a.area, id) || (e && IsEventActive(*e, p, st)))
                targets.emplace_back(id, BumpPositions(act.col, act.row));
            if (p[kMoveMode] != 0) {
                // The pen: positions a person reaches where both cells are free for people.
                std::set<std::pair<int, int>> seen;
                std::deque<std::pair<int, int>> todo{{act.col, act.row}};
                // The search stops once more than 400 positions are found, so a person without a
                // fence doesn't sweep the whole map.
                while (!todo.empty() && seen.size() <= kLargestPen) {
                    auto [c, r] = todo.front();
                    todo.pop_front();
                    for (auto [dc, dr] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
                        const int nc = c + dc, nr = r + dr;
                        // People need 0 in both cells, where the player only needs something other
                        // than 1. That is why a fence holds people in and lets the player through.
                        if (a.Pass(nc, nr) == 0 && a.Pass(nc + 1, nr) == 0 &&
                            seen.insert({nc, nr}).second)
                            todo.push_back({nc, nr});
                    }
                }
                const std::string who = ActorName(a, id);
                if (seen.size() > kLargestPen)
                    throw DataError(who + " wanders but no fence (plane 17 = 2) holds it in");
                for (auto [c, r] : seen) {
                    for (auto [ac, ar] : a.arrivals)
                        if (Overlaps(c, r, ac, ar))
                            throw DataError(who + " can wander onto the arrival " + Cell(ac, ar));
                    // A person may not even share a cell with a position in front of an exit. For
                    // an exit at (10, 4) the player may stand at (10, 5), so a person who gets to
                    // (11, 5) breaks the rule by covering cell 11.
                    for (auto [ec, er] : exits)
                        for (auto [bc, br] : BumpPositions(ec, er))
                            if (Overlaps(c, r, bc, br))
                                throw DataError(who + " can wander in front of the exit or door " +
                                                Cell(ec, er));
                }
            }
        }
        // Made only after the loop above, when all solids of this state are known.
        const Walker walk(a, solids);
        for (auto [c, r] : a.arrivals) {
            // Must come before Reach, which doesn't test its start.
            if (!walk.Free(c, r))
                throw DataError(area + ": arrival " + Cell(c, r) + " is blocked in " + st.Name());
            const auto reached = walk.Reach(c, r);
            for (const auto& [id, bumps] : targets) {
                // One reachable position beside the actor is enough, but each arrival has to pass
                // on its own.
                bool ok = false;
                for (auto [bc, br] : bumps) ok |= walk.In(reached, bc, br);
                if (!ok)
                    throw DataError(area + ": from arrival " + Cell(c, r) +
                                    " a player can't reach " + ActorName(a, id) + " in " +
                                    st.Name());
            }
        }
    }
}

}  // namespace datagen
