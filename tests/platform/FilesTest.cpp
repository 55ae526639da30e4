#include "platform/Files.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/FileSizeLimit.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Entries(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Octal(mode_t mode) {
    char text[16];
    std::snprintf(text, sizeof text, "0%o", static_cast<unsigned>(mode));
    return text;
}

// Sets the process's umask for its lifetime.
class UmaskGuard {
  public:
    explicit UmaskGuard(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(old_); }
    UmaskGuard(const UmaskGuard&) = delete;
    UmaskGuard& operator=(const UmaskGuard&) = delete;

  private:
    mode_t old_;
};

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

// As an ordinary user: another user's file, mode 0644, in a folder the user may write.
// Only the superuser can set that up, so the test runs as root and writes from a child
// process that has taken the uid of nobody; the user's own file beside it is replaced.
TEST(WriteReplace, AFileTheRunningUserMayNotWriteIsKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to another user";
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "there is no user nobody";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    TempDir dir;
    const std::vector<unsigned char> old(40, 7), fresh(40, 9);
    dir.Write("Game.ini", old);  // root's
    dir.Write("dir.txt", old);   // nobody's
    using P = fs::perms;
    for (const char* name : {"Game.ini", "dir.txt"})
        fs::permissions(dir / name,
                        P::owner_read | P::owner_write | P::group_read | P::others_read);
    ASSERT_EQ(::chown((dir / "dir.txt").c_str(), uid, gid), 0);
    ASSERT_EQ(::chown(dir.path().c_str(), uid, gid), 0);
    const std::u16string others = dir.ProgramPath("Game.ini"), own = dir.ProgramPath("dir.txt");

    // The child's exit status: 1 once it is nobody, plus 2 for each file it replaced.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(0);
        int status = 1;
        if (plat::WriteReplace(others, fresh.data(), fresh.size())) status += 2;
        if (plat::WriteReplace(own, fresh.data(), fresh.size())) status += 4;
        ::_exit(status);
    }
    int status = 0;
    const bool ended = WaitForForked(child, status);
    ASSERT_TRUE(ended && WIFEXITED(status)) << "the child did not end";
    ASSERT_NE(WEXITSTATUS(status), 0) << "the child could not become nobody";
    EXPECT_EQ(WEXITSTATUS(status), 1 + 4)
        << "1 + 2 (the other user's file replaced) + 4 (the user's own)";
    EXPECT_EQ(dir.Read("Game.ini"), old);
    EXPECT_EQ(fs::status(dir / "Game.ini").permissions(),
              P::owner_read | P::owner_write | P::group_read | P::others_read);
    EXPECT_EQ(dir.Read("dir.txt"), fresh);
    EXPECT_EQ(Entries(dir),
              (std::vector<std::string>{"Game.ini", "dir.txt"}));  // no temporary left
}

TEST(WriteReplace, AMissingFileIsCreated) {
    TempDir dir;
    const std::vector<unsigned char> bytes{1, 2, 3};
    ASSERT_TRUE(plat::WriteReplace(dir.ProgramPath("save0001.dat"), bytes.data(), bytes.size()));
    EXPECT_EQ(dir.Read("save0001.dat"), bytes);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"save0001.dat"});
}

// Watches the replacing write's temporary files while it lives.
class TemporaryWatchGuard {
  public:
    explicit TemporaryWatchGuard(plat::TemporaryWatch watch) {
        plat::WatchTemporaries(std::move(watch));
    }
    ~TemporaryWatchGuard() { plat::WatchTemporaries(nullptr); }
    TemporaryWatchGuard(const TemporaryWatchGuard&) = delete;
    TemporaryWatchGuard& operator=(const TemporaryWatchGuard&) = delete;
};

// Something planted by someone who may write the folder, at the very name the write is
// about to create as its temporary file, is neither written through nor written over, and
// the file does not turn into a link: the write takes another name.
TEST(WriteReplace, SomethingPlantedAtTheTemporaryNameIsNeitherFollowedNorReplaced) {
    enum class Plant { kLinkToAFile, kLinkToAMissingFile, kFile };
    struct Case {
        const char* what;
        Plant plant;
    };
    const Case cases[] = {{"a link to a file", Plant::kLinkToAFile},
                          {"a link to a missing file", Plant::kLinkToAMissingFile},
                          {"a file", Plant::kFile}};
    const std::vector<unsigned char> old(40, 7), fresh(40, 9), victim(40, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.Write("Game.ini", old);
        if (c.plant == Plant::kLinkToAFile) dir.Write("victim.txt", victim);
        std::string planted;  // the name's last component
        int names = 0;        // the names the write tried
        bool ok;
        {
            TemporaryWatchGuard watch([&](plat::TemporaryStep step, const std::string& name) {
                if (step != plat::TemporaryStep::kCreating || names++ > 0) return;
                planted = fs::path(name).filename().string();
                if (c.plant == Plant::kFile)
                    dir.Write(planted, victim);
                else
                    fs::create_symlink(dir / "victim.txt", name);
            });
            ok = plat::WriteReplace(dir.ProgramPath("Game.ini"), fresh.data(), fresh.size());
        }
        ASSERT_FALSE(planted.empty()) << "the write tried no temporary name";
        EXPECT_TRUE(ok);
        EXPECT_EQ(names, 2) << "the planted name is passed over for a free one";
        EXPECT_FALSE(fs::is_symlink(dir / "Game.ini"));
        EXPECT_EQ(dir.Read("Game.ini"), fresh);
        std::vector<std::string> expected{"Game.ini", planted};
        if (c.plant == Plant::kFile) {
            EXPECT_EQ(dir.Read(planted), victim);
        } else {
            EXPECT_TRUE(fs::is_symlink(dir / planted));
            EXPECT_EQ(fs::exists(dir / "victim.txt"), c.plant == Plant::kLinkToAFile);
        }
        if (c.plant == Plant::kLinkToAFile) {
            EXPECT_EQ(dir.Read("victim.txt"), victim);
            expected.push_back("victim.txt");
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Entries(dir), expected);  // no temporary left
    }
}

// A file the user made private stays private, in its temporary file too from the moment
// that is created (whoever opens it then keeps it open); the umask narrows only a new file.
TEST(WriteReplace, TheReplacedFileKeepsItsBitsAndItsTemporaryIsNeverWider) {
    struct Case {
        std::optional<mode_t> before;  // none: no file yet
        mode_t umask;
        mode_t after;
    };
    const Case cases[] = {
        {0600, 022, 0600},         {0600, 0, 0600},           {0640, 022, 0640},
        {0666, 022, 0666},         {0640, 077, 0640},         {0200, 077, 0200},
        {std::nullopt, 022, 0644}, {std::nullopt, 077, 0600}, {std::nullopt, 0, 0644},
    };
    const std::vector<unsigned char> old(40, 7), fresh(40, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.before ? "mode " + Octal(*c.before) : std::string("no file")) + ", umask " +
                     Octal(c.umask));
        TempDir dir;
        if (c.before) {
            dir.Write("Game.ini", old);
            fs::permissions(dir / "Game.ini", static_cast<fs::perms>(*c.before));
        }
        std::optional<mode_t> created;  // the temporary file's bits as it was created
        bool ok;
        {
            TemporaryWatchGuard watch([&](plat::TemporaryStep step, const std::string& name) {
                struct stat st;
                if (step == plat::TemporaryStep::kCreated && ::lstat(name.c_str(), &st) == 0)
                    created = st.st_mode & 07777;
            });
            UmaskGuard mask(c.umask);
            ok = plat::WriteReplace(dir.ProgramPath("Game.ini"), fresh.data(), fresh.size());
        }
        ASSERT_TRUE(ok);
        const fs::perms mode = fs::status(dir / "Game.ini").permissions();
        EXPECT_EQ(Octal(static_cast<mode_t>(mode)), Octal(c.after));
        ASSERT_TRUE(created) << "no temporary file was seen created";
        EXPECT_EQ(*created & ~c.after, 0u) << "the temporary was created " << Octal(*created);
        EXPECT_EQ(dir.Read("Game.ini"), fresh);  // as root, whatever the mode
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"Game.ini"});
    }
}

// A target that is refused (details that cannot be read), one the rename cannot replace
// (a folder) and one whose new bytes cannot all be written are kept as they were, and
// the temporary file is gone.
TEST(WriteReplace, AFailedOrRefusedWriteKeepsTheTargetAndLeavesNoTemporary) {
    const std::vector<unsigned char> old(40, 7), fresh(40, 9), inside(40, 3);
    {
        SCOPED_TRACE("a loop of links");
        TempDir dir;
        fs::create_symlink("b", dir / "a");
        fs::create_symlink("a", dir / "b");
        EXPECT_FALSE(plat::WriteReplace(dir.ProgramPath("a"), fresh.data(), fresh.size()));
        EXPECT_EQ(fs::read_symlink(dir / "a"), "b");
        EXPECT_EQ(fs::read_symlink(dir / "b"), "a");
        EXPECT_EQ(Entries(dir), (std::vector<std::string>{"a", "b"}));
    }
    {
        SCOPED_TRACE("a folder");
        TempDir dir;
        dir.Write("Game.ini/inside.txt", inside);
        EXPECT_FALSE(plat::WriteReplace(dir.ProgramPath("Game.ini"), fresh.data(), fresh.size()));
        EXPECT_TRUE(fs::is_directory(dir / "Game.ini"));
        EXPECT_EQ(dir.Read("Game.ini/inside.txt"), inside);
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"Game.ini"});
    }
    {
        SCOPED_TRACE("a write that fails part way");
        TempDir dir;
        dir.Write("Game.ini", old);
        bool ok;
        {
            FileSizeLimit full(fresh.size() / 2);
            ok = plat::WriteReplace(dir.ProgramPath("Game.ini"), fresh.data(), fresh.size());
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(dir.Read("Game.ini"), old);
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"Game.ini"});
    }
}

}  // namespace
