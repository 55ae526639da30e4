// Start-up and exit paths of the real program, run headless as a child process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A program folder of its own: the executable, the data folder and a runtime folder.
class ProgramFolder : public ::testing::Test {
  protected:
    TempDir dir;
    fs::path exe = dir / "tavo";
    fs::path runtime = dir / "run";

    void SetUp() override {
        fs::copy_file(fs::path(TAVO_BUILD_DIR) / "tavo", exe);
        fs::create_directory_symlink(fs::path(TAVO_BUILD_DIR) / "data", dir / "data");
        fs::create_directory(runtime);
    }
    void WriteDirTxt() { dir.Write("dir.txt", Utf16Bytes(u"data\\")); }
    // Files a replacing write left behind in the program folder.
    long Temporaries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        return std::count_if(names.begin(), names.end(), [](const std::string& n) {
            return n.find(".tmp") != std::string::npos;
        });
    }
    // Waits until the program's lock file says its window is up; false when it ended first.
    bool WindowUp(Child& child) {
        bool up = false;
        WaitUntil([&] {
            std::ifstream f(runtime / "Zezav.lock");
            long pid = 0;
            int shown = 0;
            up = f >> pid >> shown && shown == 1;
            return up || !child.Running();
        });
        return up;
    }
    std::map<std::string, std::string> Env(const std::string& keys) {
        return {{"SDL_VIDEODRIVER", "offscreen"},
                {"XDG_RUNTIME_DIR", runtime.string()},
                {"ALSOFT_DRIVERS", "null"},
                {"TAVO_SCRIPT_KEYS", keys},
                // Mesa's EGL leaks a little from libraries SDL unloads before the leak check;
                // the in-process tests check our own allocations.
                {"ASAN_OPTIONS", "detect_leaks=0"}};
    }
};

}  // namespace

TEST_F(ProgramFolder, EscClosesTheGameAndWritesTheSettings) {
    WriteDirTxt();
    Child child(exe, Env("30:esc"), dir / "err.txt");
    ChildResult r = child.Wait();
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.code, 0);
    auto ini = dir.Read("Game.ini");
    EXPECT_EQ(ini.size(), 40u) << r.err;
    EXPECT_EQ(dir.Read("dir.txt"), Utf16Bytes(u"data\\"));
}

// SIGTERM (a session that ends, a process manager) closes the game as Esc does.
TEST_F(ProgramFolder, SigtermClosesTheGameAndWritesTheSettings) {
    WriteDirTxt();
    Child child(exe, Env("100000:esc"), dir / "err.txt");
    ASSERT_TRUE(WindowUp(child));
    ASSERT_EQ(::kill(child.pid(), SIGTERM), 0);
    ChildResult r = child.Wait();
    ASSERT_TRUE(r.exited) << "it did not end on its own: " << r.err;
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(dir.Read("Game.ini").size(), 40u) << r.err;
    EXPECT_EQ(Temporaries(), 0);
}

TEST_F(ProgramFolder, AReadOnlyGameIniIsKeptAndTheExitSaysSo) {
    WriteDirTxt();
    {
        Child first(exe, Env("30:esc"), dir / "err.txt");
        ChildResult r = first.Wait();
        ASSERT_TRUE(r.exited && r.code == 0) << r.err;
    }
    const std::vector<unsigned char> ini = dir.Read("Game.ini");
    ASSERT_EQ(ini.size(), 40u);
    fs::permissions(dir / "Game.ini", fs::perms::owner_read | fs::perms::group_read);
    struct stat dirTxt {};
    ASSERT_EQ(::stat((dir / "dir.txt").c_str(), &dirTxt), 0);

    Child child(exe, Env("30:esc"), dir / "err.txt");
    ChildResult r = child.Wait();
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("ini書き込みに失敗しました。"), std::string::npos) << r.err;
    EXPECT_EQ(dir.Read("Game.ini"), ini);
    EXPECT_EQ(fs::status(dir / "Game.ini").permissions(),
              fs::perms::owner_read | fs::perms::group_read);
    // dir.txt is not written after a failed Game.ini: the same file, untouched.
    struct stat after {};
    ASSERT_EQ(::stat((dir / "dir.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, dirTxt.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, dirTxt.st_mtim.tv_nsec);
    EXPECT_EQ(Temporaries(), 0);
}

TEST_F(ProgramFolder, AReadOnlyDirTxtIsKeptAndTheExitSaysSo) {
    WriteDirTxt();
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read;
    fs::permissions(dir / "dir.txt", readOnly);

    Child child(exe, Env("30:esc"), dir / "err.txt");
    ChildResult r = child.Wait();
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("txt書き込みに失敗しました。"), std::string::npos) << r.err;
    EXPECT_EQ(dir.Read("Game.ini").size(), 40u);  // written first
    EXPECT_EQ(dir.Read("dir.txt"), Utf16Bytes(u"data\\"));
    EXPECT_EQ(fs::status(dir / "dir.txt").permissions(), readOnly);
    EXPECT_EQ(Temporaries(), 0);
}

TEST_F(ProgramFolder, WithoutDirTxtTheProgramFailsNamingTheFileItLookedFor) {
    Child child(exe, Env("30:esc"), dir / "err.txt");
    ChildResult r = child.Wait();
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(fs::exists(dir / "Game.ini"));
    // One line and no message box.
    EXPECT_EQ(r.err, "tavo: no dir.txt in " + fs::canonical(dir.path()).string() +
                         ": start the game from its program folder\n");
}

TEST_F(ProgramFolder, AFailedStartUpLoadEndsWithAFailureStatus) {
    dir.Write("dir.txt", Utf16Bytes(u"nodata\\"));
    Child child(exe, Env("30:esc"), dir / "err.txt");
    ChildResult r = child.Wait();
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("[Message] ゲームの初期化に失敗しました。"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "Game.ini"));  // a failure exit writes no settings
}

TEST_F(ProgramFolder, BadSaveFilesOnlyEmptyTheirSlots) {
    WriteDirTxt();
    // Slot 1 fails validation (party byte 200), slot 2 is a folder; slot 3 is whole.
    std::vector<unsigned char> bad(65536, 0);
    bad[30715] = 200;
    dir.Write("save0001.dat", bad);
    fs::create_directory(dir / "save0002.dat");
    dir.Write("save0003.dat", std::vector<unsigned char>(65536, 0));
    Child child(exe, Env("30:esc"), dir / "err.txt");
    ChildResult r = child.Wait();
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("[Message]"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[Error]"), std::string::npos) << r.err;
    EXPECT_EQ(dir.Read("Game.ini").size(), 40u) << r.err;  // the normal exit
}

TEST_F(ProgramFolder, SecondInstanceLeavesWhileTheFirstShowsItsWindow) {
    WriteDirTxt();
    // The first instance runs until it is told to close (a long scripted Esc).
    Child first(exe, Env("100000:esc"), dir / "err1.txt");
    ASSERT_TRUE(WindowUp(first));
    ASSERT_TRUE(first.Running());

    fs::path other = dir / "second";
    fs::create_directory(other);
    fs::copy_file(exe, other / "tavo");
    std::ofstream(other / "dir.txt", std::ios::binary) << "";
    Child second(other / "tavo", Env("30:esc"), dir / "err2.txt");
    ChildResult r2 = second.Wait();
    ASSERT_TRUE(r2.exited);
    EXPECT_EQ(r2.code, 0);  // not a failure: the game is already running
    EXPECT_EQ(r2.err, "");
    // It never got as far as reading its settings, so it wrote none.
    EXPECT_FALSE(fs::exists(other / "Game.ini"));
    EXPECT_TRUE(first.Running());
}
