// The event script's tables: which actor of which area does what. Areas are
// scenario numbers, messages event-text records, flags story flags.
#pragma once
#include <span>

namespace events {

constexpr int kKeep = -1;     // a fix-up that leaves the field as it is
constexpr int kAnyFlag = -1;  // an event without a story condition

constexpr int kMaxActorsPerRow = 5;

// Actor ids of a row, ended by 0 (actor 0 is the player, never a trigger).
struct ActorSet {
    int ids[kMaxActorsPerRow + 1];
    bool Has(int actor) const;
};

// The page of the listed actors changes while story flag `flag` is `value`.
struct FixUp {
    int flag, value, area;
    ActorSet actors;
    int sheet, noShadow, moveMode, eventFlag, touchKind, facing;
};

// A story condition: none, or story flag `flag` equal to `value`.
struct Condition {
    int flag = kAnyFlag;
    int value = 0;
};

struct Talk {
    int area, actor;
    Condition condition;
    int message, pages;
};

struct Chest {
    int area, actor, flag, message;
    int item;  // 0 for a chest of gold
    int gold;
};

constexpr int kShopGoodsMax = 15;

struct Shop {
    int area, actor;
    Condition condition;
    int greeting;
    int goods[kShopGoodsMax];  // zeros after the last item
    int count;
};

struct WalkOnWarp {
    int area;
    ActorSet actors;
    int destination, mapX, mapY;
    bool facesDown;  // the player faces down on arrival
};

constexpr int kDoorArea = 901;

struct DoorWarp {
    int actor, destination, mapX, mapY;
};

struct Boss {
    int area, actor, flag;
    int challenge, won, lost;
    int battleType, formation, rewardItem;
};

std::span<const FixUp> FixUps();
std::span<const Talk> Talks();
std::span<const Chest> Chests();
std::span<const Shop> Shops();
std::span<const WalkOnWarp> WalkOnWarps();
std::span<const DoorWarp> DoorWarps();
std::span<const Boss> Bosses();

// Walk-on warps of these areas run with the other events, not before them.
bool WarpsRunWithEvents(int area);

// Messages and numbers of the longer events.
constexpr int kFarewellMessage = 4;  // a shop's closing words

constexpr int kInnArea = 902;
constexpr int kInnActor = 32;
constexpr int kInnOffer = 1;
constexpr int kInnPaid = 7;
constexpr int kInnDeclined = 8;
constexpr int kInnTooLittleGold = 9;
constexpr int kInnFee = 15;
constexpr int kInnRestPhaseFrames = 50;
constexpr int kInnRestPhases = 3;

constexpr int kChoiceArea = 911;
constexpr int kChoiceActor = 1;
constexpr int kChoiceFlag = 22;
constexpr int kChoiceOffer = 92;
constexpr int kChoiceOfferPages = 2;
constexpr int kChoiceAccepted = 94;
constexpr int kChoiceDeclined = 95;

constexpr int kEndingArea = 901;
constexpr int kEndingActor = 9;
constexpr int kEndingFlag = 19;
constexpr int kEndingMessage = 81;

// Sound effects of the script.
constexpr int kTreasureSound = 15;
constexpr int kInnSound = 1;

}  // namespace events
