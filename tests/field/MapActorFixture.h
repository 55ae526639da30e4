// A Game with the world record and a small open map for testing the map
// actors' operations directly: every plane value 0 (all cells free), actors
// placed by hand, the random walk's runs cleared.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/Game.h"
#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "field/CObjectVqDX.h"
#include "support/GameFixture.h"

class MapActorFixture : public ::testing::Test, public testsupport::GameFixture {
  protected:
    static constexpr int kCell = kCellPixels;
    static constexpr int kPlaneCount = 19;
    static constexpr int kPassability = 17;
    static constexpr int kParkedCell = 1000;

    void SetUp() override { ParkActors(); }

    void MakeMap(int columns, int rows) {
        MapPlanes& map = Vars().mapPlanes;
        map.width = columns;
        map.height = rows;
        map.planes = new uint16_t[static_cast<size_t>(kPlaneCount) * columns * rows]();
    }
    void SetPlane(int plane, int column, int row, int value) {
        const MapPlanes& map = Vars().mapPlanes;
        map.planes[static_cast<size_t>(plane) * map.width * map.height +
                   static_cast<size_t>(row) * map.width + column] = static_cast<uint16_t>(value);
    }

    // Every actor standing, solid, on a cell far outside any test map.
    void ParkActors() {
        for (int a = 0; a < kMapActorCount; ++a) {
            PlaceOnCell(a, kParkedCell, kParkedCell);
            Page(a).touchKind = 0;
        }
    }
    void ClearPlanes() {
        const MapPlanes& map = Vars().mapPlanes;
        std::fill_n(map.planes, static_cast<size_t>(kPlaneCount) * map.width * map.height, 0);
    }

    void PlaceOnCell(int a, int column, int row) {
        MapActor& m = Actor(a);
        m.mapX = column * kCell;
        m.mapY = row * kCell;
        m.stepProgress = kCell;
        m.dirX = m.dirY = 0;
    }

    MapActor& Actor(int a) { return game->mapScene->actors[a]; }
    MapActorPage& Page(int a) { return Actor(a).pages[Vars().actorPage]; }
    GameVariables& Vars() { return game->mapScene->GetVariables(); }
    MenuState& Menus() { return game->mapScene->GetMenuState(); }
    MessageWriterState& Writer() { return game->mapScene->GetTables().messageWriter; }
    InputWords& Input() { return game->system->GetInputWords(); }
};
