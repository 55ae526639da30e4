// What the fuzz targets that play on with what they read share: the program's
// Game on the recording device, dice that start over with each input, and a
// random battle against three monsters.
#pragma once
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "app/Game.h"
#include "app/RollSource.h"
#include "app/SceneTable.h"
#include "app/System.h"
#include "battle_scene/BattleStatics.h"
#include "data/MapSceneEntity.h"
#include "data/MonsterTables.h"
#include "platform/Gpu.h"
#include "platform/WStr.h"
#include "render/CDx_Gr.h"

namespace fuzzplay {

// A blank 512 x 512 palette image: every leader's map sheet.
inline void WriteBlankSheet(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!f || !png || !info || setjmp(png_jmpbuf(png))) std::abort();
    png_init_io(png, f);
    png_set_IHDR(png, info, 512, 512, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{0, 0, 0}, {255, 255, 255}};
    png_set_PLTE(png, info, palette, 2);
    png_write_info(png, info);
    std::vector<png_byte> row(512, 1);
    for (int y = 0; y < 512; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// Dice that differ from one call to the next and start over with each input.
struct CountedRolls final : RollFactory {
    std::unique_ptr<RollSource> Make() override { return MakeSeededRolls(next++); }
    uint32_t next = 0;
};

inline CountedRolls& Rolls() {
    static CountedRolls rolls;
    return rolls;
}

// The program's Game on the recording device, every texture slot filled and
// sound off, its data folder the fuzz folder, which holds a blank map sheet
// "sheet000.png".
inline Game& FuzzGame(const fuzzfiles::Folder& folder) {
    static gpu::Recording recording;
    static Game* const game = [&] {
        Game* g = new Game();
        theGame = g;
        g->rolls = &Rolls();
        g->graphics->AttachGame();
        g->graphics->UseDevice(gpu::MakeRecordingDevice(&recording));
        if (g->graphics->InitDevice() != 1) std::abort();
        const uint32_t texel = 0xFFFFFFFF;
        for (int slot = 0; slot < gpu::kSlotCount; ++slot)
            g->graphics->GetDevice()->CreateTexture(slot, gpu::Format::R8G8B8A8, 1, 1, &texel);
        g->system->runtime.soundMode = 0;
        wstr::Copy(g->system->dataFolder, kPathUnits, folder.ProgramPath());
        WriteBlankSheet((folder.Path() / "sheet000.png").string());
        DeriveAllMonsterStats(*g->mapScene);
        return g;
    }();
    return *game;
}

// A random battle in formation 0 against monsters 1, 2 and 3, set up by the
// next battle frame.
inline void StartBattle(MapSceneEntity& world) {
    GameVariables& v = world.GetVariables();
    Battle() = {};
    v.SceneId = kSceneBattle;
    v.randomBattle = 1;
    v.battleFormation = 0;
    for (int e = 0; e < 3; ++e) v.EncounterFormation[0][e] = e + 1;
}

}  // namespace fuzzplay
