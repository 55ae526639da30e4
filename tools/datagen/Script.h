// What the program's event script does with each area (world/script.txt): warps, doors,
// the story-flag fix-ups and the actors of talks, chests, shops and the longer events.
#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace datagen {

// Page fields by their byte in the actor record.
enum PageField {
    kSheet = 0,
    kNoShadow = 1,
    kFacing = 2,  // the facing code (0, 10, ..., 70), not the stored byte
    kMoveMode = 3,
    kIdleReface = 4,
    kEventFlag = 5,
    kFacesTalker = 6,
    kAnimMode = 7,
    kTouchKind = 8,
    kPageFields = 9,
};
using Page = std::array<int, kPageFields>;

// Story flags the fix-ups and conditions test.
inline constexpr int kStoryFlags[] = {19, 20, 22};

struct StoryState {
    std::map<int, int> flags;  // 19, 20, 22 -> 0 or 1
    bool Holds(int flag, int value) const;
    std::string Name() const;
};
std::vector<StoryState> AllStoryStates();

struct Warp {
    int area;
    std::vector<int> triggers;
    int destination, col, row;
    std::optional<int> facing;
    bool door;  // a door of area 901: visible, opened by its sequence
};

struct FixUp {
    int flag, value, area;
    std::vector<int> actors;
    // sheet noShadow moveMode eventFlag touchKind facing; -1 = left alone
    std::map<PageField, int> fields;
};

enum class EventKind { kTalk, kChest, kShop, kInn, kChoice, kBoss, kEnding };

struct Event {
    EventKind kind;
    int area, actor;
    int flag = -1, flagValue = 0;  // condition: story flag = value (-1 none)
    bool needsEventFlag = true;
    std::vector<int> messages;  // every record it shows
    int rewardItem = 0, rewardGold = 0, chestFlag = -1, formation = -1;
    std::vector<int> goods;
};

struct Script {
    std::vector<Warp> warps;
    std::vector<FixUp> fixUps;
    std::vector<Event> events;
    std::vector<int> otherMessages;

    // Every actor the script names in the area.
    std::set<int> ActorsOf(int area) const;
    // The page of an actor in a story state: the file's page with the state's fix-ups.
    Page InState(int area, int actor, const Page& page, const StoryState& s) const;
    bool FixedUp(int area, int actor) const;
    // The event of the actor, if any.
    const Event* EventOf(int area, int actor) const;
    const Warp* WarpOf(int area, int actor) const;
};

Script ReadScript(const std::filesystem::path& file);

}  // namespace datagen
