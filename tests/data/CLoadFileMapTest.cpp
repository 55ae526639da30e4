#include <gtest/gtest.h>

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
    char buf[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_TRUE(loader.ReadFileBytes(ProgramForm(file), buf, 5));
    EXPECT_EQ(std::string(buf, 6), "abcxxx");
    fs::remove(file);

    std::vector<testsupport::Box> boxes;
    {
        testsupport::RecordBoxes record(boxes);
        EXPECT_FALSE(loader.ReadFileBytes(ProgramForm(file), buf, 5));
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ShownForm(file) + u" ファイルが見つかりません");
}

TEST(CLoadFileMap, FreeMapReleasesThePlanes) {
    auto world = std::make_unique<MapSceneEntity>();
    world->GetVariables().mapPlanes = {1, 1, new uint16_t[19]};
    CLoadFile loader(nullptr, world.get());
    EXPECT_TRUE(loader.FreeMap());
    EXPECT_EQ(world->GetVariables().mapPlanes.planes, nullptr);
}

}  // namespace
