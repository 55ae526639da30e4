// The real program on the generated data folder, headless: the title comes up
// with its logo and entries, takes a few scripted keys and a new game that
// opens on the field, and ends normally.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Frame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }
    // Pixels of the rectangle for which the test holds.
    template <class F>
    int Count(int x0, int y0, int x1, int y1, F test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (test(At(x, y))) ++n;
        return n;
    }
};

bool ReadPpm(const fs::path& file, Frame& f) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> f.width >> f.height >> maxValue) || magic != "P6") return false;
    in.get();
    f.rgb.resize(static_cast<size_t>(f.width) * f.height * 3);
    return static_cast<bool>(
        in.read(reinterpret_cast<char*>(f.rgb.data()), static_cast<std::streamsize>(f.rgb.size())));
}

bool Yellow(const unsigned char* p) {
    return p[0] > 200 && p[1] > 180 && p[2] < 160;
}
bool White(const unsigned char* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}
bool Green(const unsigned char* p) {
    return p[1] > 80 && p[1] > p[0] + 30 && p[1] > p[2] + 30;
}
bool NotBlack(const unsigned char* p) {
    return p[0] + p[1] + p[2] > 30;
}

TEST(TitleEndToEnd, TheTitleShowsItsLogoAndEntriesAndStartsANewGame) {
    TempDir dir;
    fs::copy_file(fs::path(TAVO_BUILD_DIR) / "tavo", dir / "tavo");
    fs::create_directory_symlink(fs::path(TAVO_BUILD_DIR) / "data", dir / "data");
    fs::create_directory(dir / "run");
    dir.Write("dir.txt", Utf16Bytes(u"data\\"));
    const fs::path shot = dir / "title.ppm";
    const fs::path started = dir / "started.ppm";
    // The load takes 96 frames and the entries 9 more; the frame is kept at 130.
    // Then: to Continue, open and close the grid, back to New game, start it.
    const std::string keys = "140:down,150:z,175:x,200:up,215:z,360:esc";
    Child child(dir / "tavo",
                {{"SDL_VIDEODRIVER", "offscreen"},
                 {"XDG_RUNTIME_DIR", (dir / "run").string()},
                 {"ALSOFT_DRIVERS", "null"},
                 {"TAVO_SCRIPT_KEYS", keys},
                 {"TAVO_SAVE_FRAME", "130:" + shot.string() + ",330:" + started.string()},
                 {"ASAN_OPTIONS", "detect_leaks=0"}},
                dir / "err.txt");
    const ChildResult r = child.Wait();
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("[Error]"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[Message]"), std::string::npos) << r.err;

    Frame f;
    ASSERT_TRUE(ReadPpm(shot, f)) << r.err;
    ASSERT_EQ(f.width, 1280);
    ASSERT_EQ(f.height, 720);
    // Not black: the scrolling background covers the screen.
    EXPECT_GT(f.Count(0, 0, 1280, 720, NotBlack), 1280 * 720 / 2);
    // The yellow logo at (413, 144), 480 x 144; beside it only a few yellow stars.
    const int logo = f.Count(413, 144, 893, 288, Yellow);
    EXPECT_GT(logo, 3000);
    EXPECT_GT(logo, 10 * f.Count(16, 144, 400, 288, Yellow));
    // The white New game text at (512, 457..473), 288 x 96, far whiter than the sky.
    const int entry = f.Count(512, 470, 800, 550, White);
    const int sky = f.Count(100, 470, 388, 550, White);
    EXPECT_GT(entry, 1500);
    EXPECT_GT(entry, 4 * sky);

    // The new game faded the title out and the field of area 901 in: the town's
    // grass covers much of the screen (the title has no green).
    Frame after;
    ASSERT_TRUE(ReadPpm(started, after)) << r.err;
    EXPECT_GT(after.Count(16, 0, 1264, 720, NotBlack), 1248 * 720 * 9 / 10);
    EXPECT_GT(after.Count(16, 0, 1264, 720, Green), 1248 * 720 / 4);
}

TEST(TitleEndToEnd, AFailedLoadStepOnTheTitleIsShownOnceAndEndsTheProgram) {
    TempDir dir;
    const fs::path generated = fs::path(TAVO_BUILD_DIR) / "data";
    fs::copy_file(fs::path(TAVO_BUILD_DIR) / "tavo", dir / "tavo");
    fs::create_directory(dir / "data");
    for (const auto& e : fs::directory_iterator(generated))
        if (e.path().filename() != "grp")
            fs::create_directory_symlink(e.path(), dir / "data" / e.path().filename().string());
    fs::create_directory(dir / "data" / "grp");
    for (const auto& e : fs::directory_iterator(generated / "grp"))
        if (e.path().filename() != "grp_0003.txt")
            fs::create_symlink(e.path(), dir / "data" / "grp" / e.path().filename().string());
    // Row 15 is loaded by the second step, the title's first.
    std::ifstream list(generated / "grp" / "grp_0003.txt", std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(list)), {});
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    size_t at = 0;
    for (int row = 0; row < 15; ++row) at = text.find(u"\r\n", at) + 2;
    text.replace(at, text.find(u"\r\n", at) - at, u"grp\\missing0.png");
    dir.Write("data/grp/grp_0003.txt", Utf16Bytes(text));
    fs::create_directory(dir / "run");
    dir.Write("dir.txt", Utf16Bytes(u"data\\"));

    Child child(dir / "tavo",
                {{"SDL_VIDEODRIVER", "offscreen"},
                 {"XDG_RUNTIME_DIR", (dir / "run").string()},
                 {"ALSOFT_DRIVERS", "null"},
                 {"TAVO_SCRIPT_KEYS", "600:esc"},
                 {"ASAN_OPTIONS", "detect_leaks=0"}},
                dir / "err.txt");
    const ChildResult r = child.Wait();
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.code, 1);  // the failure exit
    const std::string box = "[Error] 失敗しました。4";
    const size_t first = r.err.find(box);
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(box, first + 1), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("missing0.png"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "Game.ini"));  // a failure exit writes no settings
}

}  // namespace
