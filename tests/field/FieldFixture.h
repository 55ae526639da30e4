// The menu tests' recording Game with a small map loaded and the field frame
// run by hand: keys held per frame, actors placed on cells, sprites read back.
#pragma once
#include <algorithm>
#include <vector>

#include "field/CBGVqDX.h"
#include "field/RunFieldFrame.h"
#include "field/SharedWalkFrame.h"
#include "menu/MenuTestSupport.h"

namespace fieldtest {

using menutest::Drawn;

constexpr int kCell = kCellPixels;
constexpr int kPlaneCount = 19;
constexpr int kPassPlane = 17;

class FieldFixture : public menutest::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        vars().SceneId = 4;
        // Nobody in the party: the frame has no leader's sheet to load.
        vars().partyCount = 0;
        LoadMap(40, 30);
        // Nobody but the player is near: the other actors wait far off the view.
        for (int i = 1; i < kMapActorCount; ++i) {
            world().actors[i].screenX = -100000;
            world().actors[i].stepProgress = kCell;
        }
    }

    // A map of free, empty cells.
    void LoadMap(int columns, int rows) {
        world().FreeMapPlanes();
        MapPlanes& m = vars().mapPlanes;
        m.width = columns;
        m.height = rows;
        m.planes = new uint16_t[static_cast<size_t>(columns) * rows * kPlaneCount]();
    }
    uint16_t& Cell(int plane, int column, int row) {
        const MapPlanes& m = vars().mapPlanes;
        return m.planes[(static_cast<size_t>(plane) * m.height + row) * m.width + column];
    }

    MapActor& Actor(int a) { return world().actors[a]; }
    MapActor& Player() { return world().actors[0]; }

    // The player standing on a cell, the camera placed around it.
    void PutPlayer(int column, int row) {
        MapActor& p = Player();
        p.mapX = column * kCell;
        p.mapY = row * kCell;
        p.stepProgress = kCell;
        p.curveOn = 0;
        p.dirX = p.dirY = 0;
        p.baseSpeed = 3;  // as every field frame leaves it
        CBGVqDX().PlaceActor(0);
    }
    // Actor `a` standing on a cell, placed on the screen as the loader does.
    void PutActor(int a, int column, int row) {
        MapActor& n = Actor(a);
        n.mapX = column * kCell;
        n.mapY = row * kCell;
        n.stepProgress = kCell;
        n.curveOn = 0;
        CBGVqDX().PlaceActor(a);
    }

    // One field frame with these keys held.
    int Frame(int directions = 0, int buttons = 0) {
        sys().input.directions = directions;
        sys().input.buttons = buttons;
        const int ran = RunFieldFrame();
        EXPECT_TRUE(boxes.empty());
        return ran;
    }

    // The frames a step takes from the player's turn that starts it to the
    // frame after which the player stands on a cell again (limit 200).
    int StepFrames(int directions, int buttons = 0) {
        int frames = 0;
        do {
            Frame(directions, buttons);
            ++frames;
        } while (!StandsOnCell(Player()) && frames < 200);
        return frames;
    }

    static bool IsTile(const Drawn& d) { return d.slot >= 160 && d.slot < 168; }
    static int CountIf(const std::vector<Drawn>& v, bool (*f)(const Drawn&)) {
        return static_cast<int>(std::count_if(v.begin(), v.end(), f));
    }
};

}  // namespace fieldtest
