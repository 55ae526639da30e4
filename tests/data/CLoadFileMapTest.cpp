/*
 * Checks how CLoadFile reads raw bytes and map files from disk, and how it releases a map.
 * MapBytes builds a file whose values tell their plane and cell, so a misplaced read gives a wrong
 * number. The tests write it to a temporary path, load it through the loader and look at the
 * planes held by the world. Failed loads must show one message box and leave the held map as it
 * was.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "support/MessageLog.h"
#include "support/ProgramForm.h"

namespace {

namespace fs = std::filesystem;

TEST(CLoadFileMap, ReadFileBytesFillsWhatTheFileHolds) {
    auto world = std::make_unique<MapSceneEntity>();
    CLoadFile loader(nullptr, world.get());
    fs::path file = fs::temp_directory_path() / "tavo_bytes_test.dat";
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fputs("abc", f);
        std::fclose(f);
    }
    // The buffer is filled with x to show what the read leaves alone: the file has 3 bytes, 5 are
    // asked for, and the sixth lies outside the request.
    char buf[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_TRUE(loader.ReadFileBytes(ProgramForm(file), buf, 5));
    EXPECT_EQ(std::string(buf, 6), "abcxxx");
    // With the file gone, the same path serves as the missing-file case.
    fs::remove(file);

    std::vector<testsupport::Box> boxes;
    {
        testsupport::RecordBoxes record(boxes);
        EXPECT_FALSE(loader.ReadFileBytes(ProgramForm(file), buf, 5));
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ShownForm(file) + u" ファイルが見つかりません");
}

// A map file of w x h cells whose value k x w x h + i is k x 1000 + i.
std::vector<unsigned char> MapBytes(int w, int h) {
    const size_t values = 19 * static_cast<size_t>(w) * h;
    // A map file is a 20-byte header, with width at byte 8 and height at byte 12, followed by 19
    // planes of 16-bit values. The 0xEE filling makes a size read from the wrong place come out
    // wrong.
    std::vector<unsigned char> b(20 + 2 * values, 0xEE);  // header bytes not read: 0xEE
    auto put32 = [&](size_t at, int32_t v) {
        for (int k = 0; k < 4; ++k) b[at + k] = static_cast<unsigned char>(v >> (8 * k));
    };
    put32(8, w);
    put32(12, h);
    const size_t cells = static_cast<size_t>(w) * h;
    for (size_t v = 0; v < values; ++v) {
        // With 600 cells, v = 605 is plane 1, cell 5, and gives 1005. The largest value for that
        // size, 18599, still fits in 16 bits.
        const auto value = static_cast<uint16_t>((v / cells) * 1000 + v % cells);
        b[20 + 2 * v] = static_cast<unsigned char>(value & 0xFF);
        b[21 + 2 * v] = static_cast<unsigned char>(value >> 8);
    }
    return b;
}

class ReadMapFile : public ::testing::Test {
  protected:
    void Write(const std::vector<unsigned char>& bytes) {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    void TearDown() override {
        // The planes are allocated with new[] and held by the world, so they are freed here
        // whichever map a test leaves behind.
        world->FreeMapPlanes();
        fs::remove(file);
    }

    // Must be declared before loader and map, since both are initialised from it.
    std::unique_ptr<MapSceneEntity> world = std::make_unique<MapSceneEntity>();
    CLoadFile loader{nullptr, world.get()};
    // The process number keeps test processes that run at the same time off each other's file.
    fs::path file = fs::temp_directory_path() / ("tavo_map_test_" + std::to_string(::getpid()));
    MapPlanes& map = world->GetVariables().mapPlanes;
};

TEST_F(ReadMapFile, ReadsTheSizeAndThe19PlanesInPlaceOfTheOldBuffer) {
    map = {1, 1, new uint16_t[19]};  // the leak check sees it if it is not freed
    Write(MapBytes(30, 20));
    ASSERT_TRUE(loader.ReadMapFile(ProgramForm(file)));
    EXPECT_EQ(map.width, 30);
    EXPECT_EQ(map.height, 20);
    ASSERT_NE(map.planes, nullptr);
    const int cells = 30 * 20;
    EXPECT_EQ(map.planes[0], 0);
    EXPECT_EQ(map.planes[2 * 30 + 5], 65);                    // plane 0, cell (5, 2)
    EXPECT_EQ(map.planes[17 * cells + 19 * 30 + 29], 17599);  // plane 17, the last cell
    EXPECT_EQ(map.planes[19 * cells - 1], 18599);             // plane 18, the last cell
}

TEST_F(ReadMapFile, AMissingOrUnusableFileChangesNothing) {
    std::vector<unsigned char> tooSmall = MapBytes(27, 17);
    // Here the size is 28 x 17, one column wider than the refused 27, so the missing last byte is
    // what makes the file unusable.
    std::vector<unsigned char> short1 = MapBytes(28, 17);
    short1.pop_back();
    const struct {
        const char* what;
        const std::vector<unsigned char>* bytes;
    } cases[] = {
        {"missing", nullptr}, {"narrower than the window", &tooSmall}, {"a byte short", &short1}};
    uint16_t* held = new uint16_t[19 * 28 * 17]();
    map = {28, 17, held};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed in each round, so that the first case really has no file and the others start
        // afresh.
        fs::remove(file);
        if (c.bytes) Write(*c.bytes);
        std::vector<testsupport::Box> boxes;
        {
            testsupport::RecordBoxes record(boxes);
            EXPECT_FALSE(loader.ReadMapFile(ProgramForm(file)));
        }
        // A file that exists but cannot be used gets the same single box as a missing one.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, ShownForm(file) + u" ファイルが見つかりません");
        // The same pointer shows that the old planes were not replaced; a loader has to check the
        // file before it lets go of them.
        EXPECT_EQ(map.planes, held);
        EXPECT_EQ(map.width, 28);
        EXPECT_EQ(map.height, 17);
    }
}

TEST(CLoadFileMap, FreeMapReleasesThePlanes) {
    auto world = std::make_unique<MapSceneEntity>();
    world->GetVariables().mapPlanes = {1, 1, new uint16_t[19]};
    CLoadFile loader(nullptr, world.get());
    EXPECT_TRUE(loader.FreeMap());
    EXPECT_EQ(world->GetVariables().mapPlanes.planes, nullptr);
}

}  // namespace
