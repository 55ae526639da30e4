// The event script's own flags: which step each event has reached. They live
// for the whole run, are not saved and are not cleared by a new game, a load
// or a return to the title; an event clears its own flags when it ends. Only
// the pending warp goes with a return to the title (ReturnToTitle).
#pragma once

struct TalkFlags {
    int started;
    int windowOpened;
};

struct ShopFlags {
    int started;
    int windowOpened;
    int closing;
};

struct InnFlags {
    int started;
    int windowOpened;
    int answered;
    int paid;
    int replyClosed;
    int finishing;
    int leaving;
    int resting;
    int restPhase;  // phases of the rest done
};

struct ChoiceFlags {
    int started;
    int windowOpened;
    int answered;
    int accepted;
    int replied;
};

struct BossFlags {
    int started;
    int windowOpened;
    int answered;
    int battleAsked;
    int resultOpened;
};

// A walk-on warp that has asked for its fade-out holds the script until its
// load has been tried, whether or not its actor is still touched.
struct PendingWarp {
    int active;
    int area;
    int actor;
};

constexpr int kTalkEvents = 14;
constexpr int kChestEvents = 15;
constexpr int kShopEvents = 5;
constexpr int kBossEvents = 2;

struct EventOneShots {
    TalkFlags talks[kTalkEvents];
    TalkFlags chests[kChestEvents];
    ShopFlags shops[kShopEvents];
    InnFlags inn;
    ChoiceFlags choice;
    BossFlags bosses[kBossEvents];
    TalkFlags ending;
    PendingWarp warp;
};

EventOneShots& EventOneShotFlags();
