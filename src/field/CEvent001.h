// The event script's view: talks, chests, shops, warps, the inn and the
// scripted battles of every area. Built on the stack each field frame.
#pragma once

class System;
class MapSceneEntity;
class BattleSceneEntity;
class CXa2;
struct MapActorPage;
struct TalkFlags;

namespace events {
struct Talk;
struct Chest;
struct Shop;
struct WalkOnWarp;
struct DoorWarp;
struct Boss;
struct Condition;
}  // namespace events

class CEvent001 {
  public:
    CEvent001();
    virtual ~CEvent001() = default;

    // One frame of the script; false only when a warp's load failed.
    bool Run();
    int RunEventMessage(int firstRecord, int pages, int choiceAfter, int closeAtOnce);
    bool UnloadMap();
    bool Inn();
    bool StartScriptedBattle(int battleType, int formation);

    System* system;
    MapSceneEntity* mapScene;
    BattleSceneEntity* battleScene;
    CXa2* sound;

  private:
    void ApplyFixUps(int area);
    bool Holds(const events::Condition& condition) const;
    MapActorPage& Page(int actor);
    // Talk protocol: the start (false while the event has not started) and the opening.
    bool StartTalk(int& started);
    void OpenTalk(int& windowOpened);
    void GiveItem(int item);

    bool RunWalkOnWarps(int area, int& actor);
    bool WalkOn(const events::WalkOnWarp& warp, int& actor);
    bool Door(const events::DoorWarp& door, int& actor);
    bool Arrive(int destination, int mapX, int mapY, bool facesDown, int& actor);

    void Talk(const events::Talk& talk, TalkFlags& flags);
    void Chest(const events::Chest& chest, TalkFlags& flags);
    void Shop(const events::Shop& shop, int index);
    void StoryChoice();
    void Boss(const events::Boss& boss, int index);
    void Ending();
};
