/*
 * Plans and draws the texts that float over battlers while an action plays. UpdatePopupColours
 * comes first: on the first frame of phase 5 it turns negative pending values positive and leaves
 * the two colours in the shared BattleStatics. In phases 6 to 11 UpdateActionPopups runs a
 * Planner, which finds the acting battler, picks one block from its action slot and lists the
 * texts with their anchors. The rise and fall is kept in BattleControl::popupOffset and moves with
 * each planning call that shows a block, so planning belongs once in a frame. EmitActionPopups
 * only draws the finished plan.
 */
#include "battle_scene/ActionPopups.h"

#include <cstdio>

#include "battle/BattleTerms.h"
#include "battle_scene/BattleStatics.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"

namespace {

constexpr int kFirstPopupPhase = 6;
constexpr int kLastPopupPhase = 11;
constexpr int kEndCounterLimit = 18;  // a pop-up runs on for 17 frames after the end
constexpr int kPopupRise = 2;
// Elements 14..20 minus 14 give 0..6, which index both the flags in HasAilment and the first seven
// words of BattleWordTable.
constexpr int kFirstAilmentElement = 14;
constexpr int kLastAilmentElement = 20;
constexpr int kItemRestoreMp = 4;
constexpr int kMagicRelease = 20;
constexpr int kMagicReflect = 22;

// The magic kinds that show a word, with the word's index.
struct KindWord {
    int kind, word;
};
// Kind 17 gives word 12, "   PowDwn", and kind 20 gives word 17, " release!". The second numbers
// are positions in BattleWordTable, so reordering that table breaks these pairs.
constexpr KindWord kKindWords[] = {
    {14, 7},  {15, 8},  {16, 9},  {28, 10}, {29, 11}, {17, 12}, {18, 13},
    {19, 14}, {30, 15}, {31, 16}, {20, 17}, {21, 18}, {22, 19},
};

// These kinds show an amount or an ailment instead of a fixed word. None of them appears in
// kKindWords.
bool IsNumberKind(int k) {
    return k == 1 || k == 11 || k == 12 || k == 13 || k == 23 || k == 24 || k == 25;
}

int KindWordIndex(int k) {
    for (const KindWord& w : kKindWords)
        if (w.kind == k) return w.word;
    // A kind without a word, such as the default 0, ends here. OneTarget then adds an empty text.
    return -1;
}

template <class Battler>
bool HasAilment(const Battler& t, int element) {
    // The order must follow the elements: element 16 reads index 2, asleep. The index is not
    // checked here, so callers pass only 14..20.
    const int flags[] = {t.poisoned, t.paralysed, t.asleep, t.confused,
                         t.stoned,   t.silenced,  t.down};
    return flags[element - kFirstAilmentElement] == 1;
}

// What the acting battler's slot holds: its magic's kind and element and its
// item's use type (both slots are read, whatever the command).
struct ActionKinds {
    // An id outside its table leaves these zeros, and kind 0 is neither a number kind nor a word
    // kind.
    int kind = 0;
    int element = 0;
    int useType = 0;
};

template <class Battler>
ActionKinds KindsOf(const GameTables& t, const Battler& actor, int s) {
    ActionKinds k;
    const int magic = actor.magicId[s];
    if (magic >= 0 && magic < kMagicRecordCapacity) {
        k.kind = t.magic[magic].kind;
        k.element = t.magic[magic].element;
    }
    const int item = actor.itemId[s];
    if (item >= 0 && item < kItemRecordCapacity) k.useType = t.items[item].useType;
    return k;
}

// A slot outside the range becomes slot 0, not the nearest valid one, so 7 and -1 are treated
// alike if both are out of range.
int ClampSlot(int s) {
    return s >= 0 && s < kActionSlotCount ? s : 0;
}

// Lives for one planning call. It reads the battlers and changes only the pop-up offset, and its
// plan starts empty with block 0.
class Planner {
  public:
    // GetControl is dereferenced at once, so the battle must already have its control block.
    Planner(MapSceneEntity& world, BattleSceneEntity& battle)
        : world_(world), battle_(battle), bc_(*battle.GetControl()) {}

    ActionPopupPlan Run();

  private:
    void Add(PopupAnchor at, const char16_t* text, uint32_t colour);
    void AddNumber(PopupAnchor at, int value, uint32_t colour);
    void Take(int block);

    // Both anchor helpers read the current popupOffset, so Take has to run before them or the text
    // lags one step behind.
    PopupAnchor OverEnemy(int e) const {
        return EnemyPopupAnchor(world_, bc_, battle_.enemyBattlers[e], e);
    }
    PopupAnchor OverMember(int m) const { return MemberPopupAnchor(bc_, battle_.partyBattlers[m]); }

    template <class Actor, class Target>
    void OneTarget(const Actor& actor, const ActionKinds& k, const Target& t, int number,
                   bool allTarget, PopupAnchor at);
    // A physical attack has two outcomes: the number when the actor acted and the target was
    // landed on, otherwise the miss text. Kind, element and item use type play no part.
    template <class Actor>
    void Physical(const Actor& actor, bool landed, int number, PopupAnchor at) {
        if (actor.acted == 1 && landed)
            AddNumber(at, number, Battle().numberColour);
        else
            Add(at, kMissText, Battle().numberColour);
    }
    template <class Actor>
    void AllEnemies(const Actor& actor, const ActionKinds& k);
    template <class Actor>
    void AllMembers(const Actor& actor, const ActionKinds& k);
    void ReleaseOverMembers(const ActionKinds& k);
    void ReleaseOverEnemies(const ActionKinds& k, bool releaseAnchor);
    // These are the flags for which UpdatePopupColours sets casterColour in phase 5, so a drain
    // gain finds its colour ready.
    bool Draining() const { return bc_.drainHp == 1 || bc_.drainMp == 1 || bc_.drainEn == 1; }

    void MemberBlocks(int m);
    void EnemyBlocks(int e);

    MapSceneEntity& world_;
    BattleSceneEntity& battle_;
    BattleControl& bc_;
    ActionPopupPlan plan_;
};

void Planner::Add(PopupAnchor at, const char16_t* text, uint32_t colour) {
    // A full plan drops further texts silently. An empty text still uses up an entry.
    if (plan_.count >= ActionPopupPlan::kCapacity) return;
    PopupText& p = plan_.texts[plan_.count++];
    p.at = at;
    p.colour = colour;
    int i = 0;
    for (; i < kBattleWordUnits - 1 && text[i] != 0; ++i) p.text[i] = text[i];
    // The plan's texts start uninitialised, so the tail is cleared here. The copy stops at 11
    // units, which leaves room for the closing zero.
    for (; i < kBattleWordUnits; ++i) p.text[i] = 0;
}

// Right-aligns the value in nine cells like the words: 125 becomes six blanks and "125". Only the
// first nine characters are kept, and the zeroed buffer of 12 units supplies the end.
void Planner::AddNumber(PopupAnchor at, int value, uint32_t colour) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%9d", value);
    char16_t text[kBattleWordUnits] = {};
    for (int i = 0; i < kPopupCells && digits[i] != 0; ++i)
        text[i] = static_cast<char16_t>(digits[i]);
    Add(at, text, colour);
}

// The first block taken in a call wins. Later calls return early, so the offset moves at most once
// even when an enemy shows both a target block and its own word.
void Planner::Take(int block) {
    if (plan_.block != 0) return;
    plan_.block = block;
    // Anchors subtract the offset from y, so phases 6 and 7 lift the text by 2 pixels a call, 8
    // and 9 lower it again, and 10 and 11 hold it at the base height.
    if (bc_.phase <= 7)
        bc_.popupOffset += kPopupRise;
    else if (bc_.phase <= 9)
        bc_.popupOffset -= kPopupRise;
    else
        bc_.popupOffset = 0;
}

// Decides one target's text in order: miss, then ailment or number, then the kind's word. The
// caller supplies the number, because single-target and all-target actions read it from different
// battlers.
template <class Actor, class Target>
void Planner::OneTarget(const Actor& actor, const ActionKinds& k, const Target& t, int number,
                        bool allTarget, PopupAnchor at) {
    const uint32_t colour = Battle().numberColour;
    if (actor.acted == 0 || t.landed == 0) return Add(at, kMissText, colour);
    // Use types 19 and 20 count as numbers only when the action covers a whole side.
    const bool numbers = IsNumberKind(k.kind) || k.useType == 2 || k.useType == 4 ||
                         (allTarget && (k.useType == 19 || k.useType == 20));
    if (numbers) {
        if (bc_.itemOutOfStock == 1) return Add(at, kMissText, colour);
        // An ailment element replaces the amount by its result: element 14 shows "   Poison" if
        // the target is now poisoned, and a miss if it is not.
        if (k.element >= kFirstAilmentElement && k.element <= kLastAilmentElement) {
            if (HasAilment(t, k.element))
                return Add(at, BattleWordTable[k.element - kFirstAilmentElement], colour);
            return Add(at, kMissText, colour);
        }
        return AddNumber(at, number, colour);
    }
    const int word = KindWordIndex(k.kind);
    Add(at, word >= 0 ? BattleWordTable[word] : u"", colour);
}

// The filter for whole-side actions: a reflecting target gets no text, except from kind 22, whose
// word must appear on targets that have reflect. Single-target blocks do not ask this.
template <class Target>
bool Shown(const Target& t, const ActionKinds& k) {
    return IsStanding(t) && (t.reflect == 0 || k.kind == kMagicReflect);
}

template <class Actor>
void Planner::AllEnemies(const Actor& actor, const ActionKinds& k) {
    const GameVariables& v = world_.GetVariables();
    // Bounded by the array and by the slots in use. Each target shows its own pendingValue, unlike
    // the single-target blocks.
    for (int e = 0; e < kEnemyCount && e < v.enemySlotCount; ++e) {
        const EnemyBattler& t = battle_.enemyBattlers[e];
        if (Shown(t, k)) OneTarget(actor, k, t, t.pendingValue, true, OverEnemy(e));
    }
}

template <class Actor>
void Planner::AllMembers(const Actor& actor, const ActionKinds& k) {
    const GameVariables& v = world_.GetVariables();
    for (int m = 0; m < kPartyCount && m < v.partyCount; ++m) {
        const PartyBattler& t = battle_.partyBattlers[m];
        if (Shown(t, k)) OneTarget(actor, k, t, t.pendingValue, true, OverMember(m));
    }
}

// Follows every whole-side action of the member's block 3 and the enemy's block 12, but only kind
// 20 has a visible word. Other kinds add empty entries.
void Planner::ReleaseOverMembers(const ActionKinds& k) {
    const char16_t* text = k.kind == kMagicRelease ? BattleWordTable[kWordRelease] : u"";
    for (int m = 0; m < kPartyCount; ++m)
        if (IsStanding(battle_.partyBattlers[m])) Add(OverMember(m), text, Battle().numberColour);
}

void Planner::ReleaseOverEnemies(const ActionKinds& k, bool releaseAnchor) {
    const char16_t* text = k.kind == kMagicRelease ? BattleWordTable[kWordRelease] : u"";
    for (int e = 0; e < kEnemyCount; ++e) {
        const EnemyBattler& b = battle_.enemyBattlers[e];
        if (!IsStanding(b)) continue;
        // Block 6 uses the fixed release anchor, while block 9 uses the one that depends on the
        // enemy's size class.
        const PopupAnchor at = releaseAnchor ? ReleasePopupAnchor(bc_, b) : OverEnemy(e);
        Add(at, text, Battle().numberColour);
    }
}

// Run has already checked m. The side flag and the all flag choose among four cases giving blocks
// 1 to 6. An attack has blocks only for a single target, so an attack with allTargets set shows
// nothing.
void Planner::MemberBlocks(int m) {
    const GameVariables& v = world_.GetVariables();
    const PartyBattler& actor = battle_.partyBattlers[m];
    const int s = ClampSlot(bc_.memberActionSlot);
    const int command = v.memberCommand[m];
    const bool attack = command == kCommandAttack;
    // A silenced member's magic yields no block unless silenceInflicted is 1. Items are not
    // affected by silence.
    const bool magicOrItem =
        (command == kCommandMagic && (actor.silenced == 0 || bc_.silenceInflicted == 1)) ||
        command == kCommandItem;
    const int own = actor.ownSide[s];
    const int all = actor.allTargets[s];
    const ActionKinds k = KindsOf(world_.GetTables(), actor, s);
    // Single-target blocks take their number from entry 0 of the side, while landed and the anchor
    // come from the chosen target: aiming at enemy 3 shows enemy 0's pendingValue over enemy 3.
    const EnemyBattler& enemy0 = battle_.enemyBattlers[0];
    const PartyBattler& member0 = battle_.partyBattlers[0];
    // The drainer's own gain, added after the target's text for magic and items. Attacks return
    // before reaching it.
    const auto drainGain = [&] {
        if (Draining() && IsStanding(actor))
            AddNumber(OverMember(m), actor.pendingValue, Battle().casterColour);
    };

    if (own == 0 && all == 0 && (attack || magicOrItem)) {
        const int e = actor.foeTarget[s];
        // Leaving before Take keeps block 0 and the offset unchanged when the target is invalid.
        if (e < 0 || e >= kEnemyCount) return;
        Take(attack ? 1 : 2);
        if (attack)
            return Physical(actor, battle_.enemyBattlers[e].landed == 1, enemy0.pendingValue,
                            OverEnemy(e));
        OneTarget(actor, k, battle_.enemyBattlers[e], enemy0.pendingValue, false, OverEnemy(e));
        return drainGain();
    }
    if (own == 0 && all == 1 && magicOrItem) {
        Take(3);
        AllEnemies(actor, k);
        ReleaseOverMembers(k);
        // The value reflected back is shown over the caster, read from member 0 and in the number
        // colour, not the caster colour.
        if (bc_.memberAllReflectedByEnemy == 1 && IsStanding(actor))
            AddNumber(OverMember(m), member0.pendingValue, Battle().numberColour);
        return;
    }
    if (own == 1 && all == 0 && (attack || magicOrItem)) {
        const int t = actor.allyTarget[s];
        if (t < 0 || t >= kPartyCount) return;
        Take(attack ? 4 : 5);
        if (attack)
            return Physical(actor, battle_.partyBattlers[t].landed == 1, member0.pendingValue,
                            OverMember(t));
        OneTarget(actor, k, battle_.partyBattlers[t], member0.pendingValue, false, OverMember(t));
        return drainGain();
    }
    if (own == 1 && all == 1 && magicOrItem) {
        Take(6);
        AllMembers(actor, k);
        ReleaseOverEnemies(k, true);
    }
}

// The enemy counterpart, with blocks 7 to 12 in the same order as the member's 1 to 6. Flags per
// slot replace the command, and the cases do not return, because the word over the enemy is still
// to be decided.
void Planner::EnemyBlocks(int e) {
    const EnemyBattler& actor = battle_.enemyBattlers[e];
    const int s = ClampSlot(bc_.enemyActionSlot);
    const bool attack = actor.actAttack[s] == 1;
    const bool magicOrItem =
        (actor.actMagic[s] == 1 && (actor.silenced == 0 || bc_.silenceInflicted == 1)) ||
        actor.actItem[s] == 1;
    const int own = actor.ownSide[s];
    const int all = actor.allTargets[s];
    const ActionKinds k = KindsOf(world_.GetTables(), actor, s);
    const EnemyBattler& enemy0 = battle_.enemyBattlers[0];
    const PartyBattler& member0 = battle_.partyBattlers[0];
    const auto drainGain = [&] {
        if (Draining() && IsStanding(actor))
            AddNumber(OverEnemy(e), actor.pendingValue, Battle().casterColour);
    };

    if (own == 0 && all == 0 && (attack || magicOrItem)) {
        const int t = actor.foeTarget[s];
        // An invalid target skips only this pop-up; the word check below still runs.
        if (t >= 0 && t < kPartyCount) {
            Take(attack ? 7 : 8);
            if (attack) {
                Physical(actor, battle_.partyBattlers[t].landed == 1, member0.pendingValue,
                         OverMember(t));
            } else {
                OneTarget(actor, k, battle_.partyBattlers[t], member0.pendingValue, false,
                          OverMember(t));
                drainGain();
            }
        }
    } else if (own == 0 && all == 1 && magicOrItem) {
        Take(9);
        AllMembers(actor, k);
        ReleaseOverEnemies(k, false);
        if (bc_.enemyAllReflectedByMember == 1 && IsStanding(actor))
            AddNumber(OverEnemy(e), enemy0.pendingValue, Battle().numberColour);
    } else if (own == 1 && all == 0 && (attack || magicOrItem)) {
        const int t = actor.allyTarget[s];
        if (t >= 0 && t < kEnemyCount) {
            Take(attack ? 10 : 11);
            if (attack) {
                Physical(actor, battle_.enemyBattlers[t].landed == 1, enemy0.pendingValue,
                         OverEnemy(t));
            } else {
                OneTarget(actor, k, battle_.enemyBattlers[t], enemy0.pendingValue, false,
                          OverEnemy(t));
                drainGain();
            }
        }
    } else if (own == 1 && all == 1 && magicOrItem) {
        Take(12);
        AllEnemies(actor, k);
        ReleaseOverMembers(k);
    }

    // The word over the acting enemy itself.
    int word = -1;
    // The first match wins: guard, escape, no action, silence. The silence case is exactly the
    // magic that magicOrItem refused above.
    if (actor.actGuard[s] == 1)
        word = kWordGuard;
    else if (actor.actEscape[s] == 1)
        word = kWordEscape;
    else if (actor.actNone[s] == 1)
        word = kWordNoAction;
    else if (actor.actMagic[s] == 1 && actor.silenced == 1 && bc_.silenceInflicted == 0)
        word = kWordSilence;
    if (word < 0) return;
    // Sets block 13 only if no block was taken above; the word is added either way, at the offset
    // already in force.
    Take(13);
    Add(OverEnemy(e), BattleWordTable[word], kPopupWhite);
}

// Each early return hands back an empty plan and leaves popupOffset as it was.
ActionPopupPlan Planner::Run() {
    const GameVariables& v = world_.GetVariables();
    if (v.battleRoundRunning != 1 || bc_.roundOver != 0) return plan_;
    if (bc_.phase < kFirstPopupPhase || bc_.phase > kLastPopupPhase) return plan_;
    if (bc_.battleEndCounter >= kEndCounterLimit) return plan_;
    // A member's id is its index in the party, but an enemy's index comes from actorEnemyIndex,
    // its id only marking it as an enemy. A knocked out actor shows nothing.
    if (bc_.actorId >= 0 && bc_.actorId < v.partyCount && bc_.actorId < kPartyCount) {
        if (battle_.partyBattlers[bc_.actorId].knockedOut == 0) MemberBlocks(bc_.actorId);
    } else if (bc_.actorId >= kFirstEnemyId && bc_.actorEnemyIndex >= 0 &&
               bc_.actorEnemyIndex < kEnemyCount) {
        if (battle_.enemyBattlers[bc_.actorEnemyIndex].knockedOut == 0)
            EnemyBlocks(bc_.actorEnemyIndex);
    }
    return plan_;
}

// Points into the battle's own array so the caller can change the value in place; nullptr when the
// actor is neither a valid member nor a valid enemy.
int* OwnPending(BattleSceneEntity& battle, const BattleControl& bc, int partyCount) {
    if (bc.actorId >= 0 && bc.actorId < partyCount && bc.actorId < kPartyCount)
        return &battle.partyBattlers[bc.actorId].pendingValue;
    if (bc.actorId >= kFirstEnemyId && bc.actorEnemyIndex >= 0 && bc.actorEnemyIndex < kEnemyCount)
        return &battle.enemyBattlers[bc.actorEnemyIndex].pendingValue;
    return nullptr;
}

}  // namespace

// Works on two frames only: phase 0 frame 1 resets the number colour, and phase 5 frame 1 settles
// signs and colours. A second call on that frame would negate a drainer's value again.
void UpdatePopupColours(MapSceneEntity& world, BattleSceneEntity& battle) {
    const GameVariables& v = world.GetVariables();
    const BattleControl& bc = *battle.GetControl();
    BattleStatics& st = Battle();
    if (bc.phase == 0 && bc.phaseFrame == 1) st.numberColour = kPopupWhite;
    if (bc.phase != 5 || bc.phaseFrame != 1) return;

    const bool member = bc.actorId >= 0 && bc.actorId < v.partyCount && bc.actorId < kPartyCount;
    if (bc.drainHp == 1 || bc.drainMp == 1 || bc.drainEn == 1) {
        // The drainer's value is turned before the scan below. If it held -30 it becomes 30, so
        // the gain alone does not count as healing and the target's damage stays white.
        if (int* own = OwnPending(battle, bc, v.partyCount)) *own = -*own;
        st.casterColour = bc.drainMp == 1   ? kPopupCyan
                          : bc.drainEn == 1 ? kPopupYellow
                                            : kPopupGreen;
    }
    // A negative pending value means healing. One is enough to negate the whole set, so -40, 0 and
    // -25 become 40, 0 and 25; this relies on the values sharing a sign.
    bool healing = false;
    for (const PartyBattler& m : battle.partyBattlers) healing |= m.pendingValue < 0;
    for (const EnemyBattler& e : battle.enemyBattlers) healing |= e.pendingValue < 0;
    if (!healing) {
        st.numberColour = kPopupWhite;
        return;
    }
    for (int m = 0; m < kPartyCount && m < v.partyCount; ++m)
        battle.partyBattlers[m].pendingValue = -battle.partyBattlers[m].pendingValue;
    for (int e = 0; e < kEnemyCount && e < v.enemySlotCount; ++e)
        battle.enemyBattlers[e].pendingValue = -battle.enemyBattlers[e].pendingValue;
    // Stays -1 when the actor is invalid, which leaves the healing colour green. Only an item of
    // use type 4 makes it cyan.
    int item = -1;
    if (member) {
        item = battle.partyBattlers[bc.actorId].itemId[ClampSlot(bc.memberActionSlot)];
    } else if (bc.actorId >= kFirstEnemyId && bc.actorEnemyIndex >= 0 &&
               bc.actorEnemyIndex < kEnemyCount) {
        item = battle.enemyBattlers[bc.actorEnemyIndex].itemId[ClampSlot(bc.enemyActionSlot)];
    }
    const bool mpItem = item >= 0 && item < kItemRecordCapacity &&
                        world.GetTables().items[item].useType == kItemRestoreMp;
    st.numberColour = mpItem ? kPopupCyan : kPopupGreen;
}

ActionPopupPlan UpdateActionPopups(MapSceneEntity& world, BattleSceneEntity& battle) {
    return Planner(world, battle).Run();
}

void EmitActionPopups(CSetVerTex& out, const ActionPopupPlan& plan) {
    for (int i = 0; i < plan.count; ++i)
        DrawPopupText(out, plan.texts[i].at, plan.texts[i].text, plan.texts[i].colour);
}
