#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Entries(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    return names;
}

TEST(WriteReplace, AFileWithoutItsOwnersWriteBitIsKeptWhoeverRuns) {
    struct Case {
        const char* what;
        fs::perms mode;
        bool replaced;
    };
    using P = fs::perms;
    const Case cases[] = {
        {"writable", P::owner_read | P::owner_write | P::group_read | P::others_read, true},
        {"read-only", P::owner_read | P::group_read | P::others_read, false},
        {"others may write, the owner may not",
         P::owner_read | P::group_read | P::group_write | P::others_write, false},
        {"only the owner's write bit", P::owner_write, true},
    };
    const std::vector<unsigned char> old(40, 7), fresh(40, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.Write("Game.ini", old);
        fs::permissions(dir / "Game.ini", c.mode);
        const bool ok = plat::WriteReplace(dir.ProgramPath("Game.ini"), fresh.data(), fresh.size());
        EXPECT_EQ(ok, c.replaced);
        fs::permissions(dir / "Game.ini", P::owner_read, fs::perm_options::add);
        EXPECT_EQ(dir.Read("Game.ini"), c.replaced ? fresh : old);
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"Game.ini"});  // no temporary left
    }
}

TEST(WriteReplace, AMissingFileIsCreated) {
    TempDir dir;
    const std::vector<unsigned char> bytes{1, 2, 3};
    ASSERT_TRUE(plat::WriteReplace(dir.ProgramPath("save0001.dat"), bytes.data(), bytes.size()));
    EXPECT_EQ(dir.Read("save0001.dat"), bytes);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"save0001.dat"});
}

}  // namespace
