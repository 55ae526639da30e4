/*
 * Reads the script's lines into lists of warps, fix-ups, events and messages, and answers
 * questions about single actors from them. The first word of a line picks its form, and a line
 * that doesn't fit its form throws a DataError quoting the file and the line. A fix-up changes
 * page fields while its story flag has a given value; InState applies the ones that hold in a
 * given state, and AllStoryStates lists the states to try.
 */
#include "Script.h"

#include <sstream>

#include "Bytes.h"
#include "Text.h"

namespace datagen {

namespace {

// Splits at white space, so an empty field gives an empty list; callers that need a certain count
// test it themselves.
std::vector<int> Ints(const std::string& field, const std::string& where) {
    std::vector<int> out;
    std::istringstream in(field);
    for (std::string w; in >> w;) out.push_back(ToInt(w, where));
    return out;
}

// "19=1" or "-".
void Condition(const std::string& field, const std::string& where, int& flag, int& value) {
    // A dash leaves flag and value as the caller set them, so they must hold their defaults
    // beforehand.
    if (field == "-") return;
    const size_t eq = field.find('=');
    if (eq == std::string::npos) throw DataError(where + ": condition is FLAG=VALUE or -");
    flag = ToInt(field.substr(0, eq), where);
    value = ToInt(field.substr(eq + 1), where);
}

// Called before a branch reads its later fields, so the indexing after it stays inside the list.
void Need(const std::vector<std::string>& f, size_t n, const std::string& where) {
    if (f.size() != n)
        throw DataError(where + ": expected " + std::to_string(n) + " fields separated by '|'");
}

}  // namespace

// A flag the state doesn't list holds no value, not even 0, so a condition on it is never met.
bool StoryState::Holds(int flag, int value) const {
    auto it = flags.find(flag);
    return it != flags.end() && it->second == value;
}

std::string StoryState::Name() const {
    std::string s;
    for (auto [f, v] : flags)
        s += (s.empty() ? "" : " ") + std::to_string(f) + "=" + std::to_string(v);
    return "story state " + s;
}

std::vector<StoryState> AllStoryStates() {
    std::vector<StoryState> out;
    for (int bits = 0; bits < 8; ++bits) {
        StoryState s;
        // Each bit of the counter is one flag: bits = 5, binary 101, sets the first and third flag
        // to 1 and the second to 0. Eight rounds give all combinations, starting with all flags 0.
        for (int k = 0; k < 3; ++k) s.flags[kStoryFlags[k]] = (bits >> k) & 1;
        out.push_back(s);
    }
    return out;
}

Script ReadScript(const std::filesystem::path& file) {
    Script s;
    for (const std::string& line : ReadSourceLines(file)) {
        if (line.empty()) continue;
        std::istringstream head(line);
        std::string key;
        head >> key;
        const std::string where = file.string() + " '" + line + "'";
        auto f = SplitFields(line.substr(key.size()));
        if (key == "warp" || key == "door") {
            // The fifth field, the facing on arrival, may be left out; ArrivalFacings then works
            // it out from the way back.
            if (f.size() != 4 && f.size() != 5) throw DataError(where + ": expected 4 or 5 fields");
            Warp w{};
            w.area = ToInt(f[0], where);
            w.triggers = Ints(f[1], where);
            w.destination = ToInt(f[2], where);
            const auto cell = Ints(f[3], where);
            if (cell.size() != 2 || w.triggers.empty()) throw DataError(where + ": bad warp");
            w.col = cell[0], w.row = cell[1];
            if (f.size() == 5) w.facing = ToInt(f[4], where);
            w.door = key == "door";
            s.warps.push_back(w);
        } else if (key == "fixup") {
            Need(f, 4, where);
            FixUp x{};
            x.flag = -1;
            Condition(f[0], where, x.flag, x.value);
            x.area = ToInt(f[1], where);
            x.actors = Ints(f[2], where);
            std::istringstream in(f[3]);
            // The order of the columns in the line. A dash leaves a field out of the map, so the
            // page keeps its own value: "2 - 0 1 - -" sets only kSheet, kMoveMode and kEventFlag.
            static const PageField order[] = {kSheet,     kNoShadow,  kMoveMode,
                                              kEventFlag, kTouchKind, kFacing};
            int k = 0;
            for (std::string w; in >> w; ++k) {
                // Tested before order[k] is read, which has six entries.
                if (k == 6) throw DataError(where + ": six fix-up fields at most");
                if (w != "-") x.fields[order[k]] = ToInt(w, where);
            }
            if (k != 6) throw DataError(where + ": six fix-up fields needed");
            s.fixUps.push_back(x);
        } else if (key == "message") {
            // Reads the line itself and not f, since the numbers are parted by spaces alone.
            for (int m : Ints(line.substr(key.size()), where)) s.otherMessages.push_back(m);
        } else {
            // All other words land here, and an unknown one is refused only in the last branch,
            // after area and actor are read.
            Event e{};
            e.area = ToInt(f.empty() ? "" : f[0], where);
            if (f.size() < 2) throw DataError(where + ": expected AREA | ACTOR | ...");
            e.actor = ToInt(f[1], where);
            if (key == "talk") {
                Need(f, 4, where);
                e.kind = EventKind::kTalk;
                Condition(f[2], where, e.flag, e.flagValue);
                const auto m = Ints(f[3], where);
                if (m.empty() || m.size() > 2) throw DataError(where + ": message [pages]");
                // The second number is a count of pages: "120 3" gives messages 120, 121 and 122,
                // and "120" alone gives just that one.
                for (int p = 0; p < (m.size() == 2 ? m[1] : 1); ++p) e.messages.push_back(m[0] + p);
            } else if (key == "chest") {
                Need(f, 5, where);
                e.kind = EventKind::kChest;
                e.chestFlag = ToInt(f[2], where);
                e.messages = {ToInt(f[3], where)};
                std::istringstream in(f[4]);
                std::string what;
                int n = 0;
                if (!(in >> what >> n) || (what != "item" && what != "gold"))
                    throw DataError(where + ": reward is 'item ID' or 'gold N'");
                (what == "item" ? e.rewardItem : e.rewardGold) = n;
            } else if (key == "shop") {
                Need(f, 5, where);
                e.kind = EventKind::kShop;
                Condition(f[2], where, e.flag, e.flagValue);
                e.messages = {ToInt(f[3], where)};
                e.goods = Ints(f[4], where);
                if (e.goods.empty() || e.goods.size() > 15)
                    throw DataError(where + ": a shop sells 1..15 goods");
            } else if (key == "inn") {
                Need(f, 3, where);
                e.kind = EventKind::kInn;
                e.messages = Ints(f[2], where);
            } else if (key == "choice") {
                Need(f, 4, where);
                e.kind = EventKind::kChoice;
                e.flag = ToInt(f[2], where);
                // A choice runs on its story flag alone, whatever event flag the page has.
                e.needsEventFlag = false;
                const auto m = Ints(f[3], where);
                if (m.size() != 3) throw DataError(where + ": offer accepted declined");
                // The offer takes two messages in a row, so "300 310 320" becomes 300, 301, 310,
                // 320.
                e.messages = {m[0], m[0] + 1, m[1], m[2]};
            } else if (key == "boss") {
                Need(f, 6, where);
                e.kind = EventKind::kBoss;
                e.flag = ToInt(f[2], where);
                e.messages = Ints(f[3], where);
                e.formation = ToInt(f[4], where);
                e.rewardItem = ToInt(f[5], where);
            } else if (key == "ending") {
                Need(f, 4, where);
                e.kind = EventKind::kEnding;
                e.flag = ToInt(f[2], where);
                e.flagValue = 1;
                e.messages = {ToInt(f[3], where)};
            } else {
                throw DataError(where + ": unknown line");
            }
            // Choices and bosses give only a flag number in their line; they run while that flag
            // is 0.
            if (e.kind == EventKind::kChoice || e.kind == EventKind::kBoss) e.flagValue = 0;
            s.events.push_back(e);
        }
    }
    return s;
}

// A set, so an actor named by several lines appears once.
std::set<int> Script::ActorsOf(int area) const {
    std::set<int> out;
    for (const Warp& w : warps)
        if (w.area == area) out.insert(w.triggers.begin(), w.triggers.end());
    for (const FixUp& x : fixUps)
        if (x.area == area) out.insert(x.actors.begin(), x.actors.end());
    for (const Event& e : events)
        if (e.area == area) out.insert(e.actor);
    return out;
}

bool Script::FixedUp(int area, int actor) const {
    for (const FixUp& x : fixUps)
        if (x.area == area)
            for (int a : x.actors)
                if (a == actor) return true;
    return false;
}

// Works on a copy, so the page passed in stays as it is. Fix-ups are applied in the order of the
// script, and where two set the same field the later one wins.
Page Script::InState(int area, int actor, const Page& page, const StoryState& s) const {
    Page p = page;
    for (const FixUp& x : fixUps) {
        if (x.area != area || !s.Holds(x.flag, x.value)) continue;
        for (int a : x.actors)
            if (a == actor)
                for (auto [field, v] : x.fields) p[field] = v;
    }
    return p;
}

// The first event in script order is the one returned. The pointer leads into the events list, so
// it holds only while that list is unchanged.
const Event* Script::EventOf(int area, int actor) const {
    for (const Event& e : events)
        if (e.area == area && e.actor == actor) return &e;
    return nullptr;
}

// Any trigger of a warp finds it, and null means the actor is neither exit nor door.
const Warp* Script::WarpOf(int area, int actor) const {
    for (const Warp& w : warps)
        if (w.area == area)
            for (int a : w.triggers)
                if (a == actor) return &w;
    return nullptr;
}

}  // namespace datagen
