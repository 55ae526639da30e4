#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Files.h"
#include "platform/WStr.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::u16string Host(const fs::path& p) {
    return wstr::FromUtf8(p.string());
}

}  // namespace

TEST(DisplayPath, NamesTheFileAsThisSystemDoes) {
    TempDir dir;
    dir.Write("data/sys/item0003.dat", {1});
    dir.Write("data/grp/Title Screen.png", {1});
    dir.Write("Save Games/slot one/save0001.dat", {1});
    fs::create_directories(dir / "data/map");
    struct Case {
        std::u16string program;
        fs::path shown;
    };
    const std::u16string top = dir.ProgramPath();  // ends with its separator
    const Case cases[] = {
        // The program folder and the data folder end with their separator.
        {top, dir.path() / ""},
        {top + u"data\\", dir / "data/"},
        {top + u"data\\sys\\item0003.dat", dir / "data/sys/item0003.dat"},
        {top + u"data\\grp\\Title Screen.png", dir / "data/grp/Title Screen.png"},
        {top + u"Save Games\\slot one\\save0001.dat", dir / "Save Games/slot one/save0001.dat"},
        // Names are found whatever their case; the message gives the name on disk.
        {top + u"DATA\\SYS\\ITEM0003.DAT", dir / "data/sys/item0003.dat"},
        // Joined names that double a separator name the file with one.
        {top + u"\\data\\\\sys\\item0003.dat", dir / "data/sys/item0003.dat"},
        {top + u"data\\sys\\\\gone.dat", dir / "data/sys/gone.dat"},
        // A missing file keeps its name as written, in the folders that exist.
        {top + u"Data\\Map\\map0901.dat", dir / "data/map/map0901.dat"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wstr::ToUtf8(plat::DisplayPath(c.program)), c.shown.string())
            << wstr::ToUtf8(c.program);
}

TEST(DisplayPath, TheExecutablesFolderIsShownAsItsHostPath) {
    const std::u16string shown = plat::DisplayPath(plat::ExeFolder() + u"Game.ini");
    EXPECT_EQ(shown, Host(fs::canonical("/proc/self/exe").parent_path() / "Game.ini"));
    EXPECT_EQ(shown.find(u'\\'), std::u16string::npos);
}
