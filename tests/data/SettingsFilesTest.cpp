/*
 * Covers the two small files read at start-up: Game.ini, a 40-byte binary record, and dir.txt, a
 * UTF-16 text with the data folder. Both go through CLoadFile into a System, and the tests check
 * defaults, out-of-range bytes, short or missing files and what is written back. Writing does not
 * simply repeat the bytes read, as some are normalised and some are dropped.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>

#include <filesystem>
#include <string>

#include "app/System.h"
#include "audio/SoundConstants.h"
#include "data/CLoadFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace {

class SettingsFiles : public ::testing::Test {
  protected:
    // Members are initialised in this order: files needs the address of sys, and both paths need
    // dir. The scene pointer is null because no test here uses map data.
    System sys;
    CLoadFile files{&sys, nullptr};
    TempDir dir;
    std::u16string ini = dir.ProgramPath("Game.ini");
    std::u16string dirTxt = dir.ProgramPath("dir.txt");

    std::vector<unsigned char> WriteAndRead() {
        // EXPECT, since ASSERT can return only from void functions; the caller still gets the
        // bytes to compare.
        EXPECT_TRUE(files.WriteSettingsFile(ini));
        return dir.Read("Game.ini");
    }
};

}  // namespace

TEST_F(SettingsFiles, MissingFileGivesTheDefaultsAndWritesThemBack) {
    // A missing settings file counts as success and gives defaults, unlike a missing dir.txt.
    ASSERT_TRUE(files.ReadSettingsFile(ini));
    EXPECT_EQ(sys.metrics.fullScreen, 0);
    EXPECT_EQ(sys.metrics.screenToggleRequest, 0);
    EXPECT_EQ(sys.metrics.vsyncOn, 1);
    EXPECT_EQ(sys.runtime.dataDirRelative, 1);
    EXPECT_EQ(sys.input.configuredInputDevice, 1);
    EXPECT_EQ(sys.metrics.timerMode, 0);
    EXPECT_EQ(sys.metrics.framePattern, 1);
    EXPECT_EQ(sys.runtime.frameSkip, 0);
    EXPECT_EQ(sys.runtime.soundMode, kSoundOgg);
    EXPECT_EQ(sys.runtime.fontStyle, 1);
    EXPECT_EQ(sys.runtime.fontQuality, 1);
    EXPECT_EQ(sys.runtime.bgmVolume, 0);
    EXPECT_EQ(sys.runtime.seVolume, 0);
    EXPECT_FLOAT_EQ(sys.runtime.texelInset, 1e-6f);

    auto bytes = WriteAndRead();
    const std::vector<unsigned char> expected = {
        0, 1, 0, 1, 1, 0xBD, 0x37, 0x86, 0x35, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 1,
        0, 1, 1, 1, 0, 0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
}

TEST_F(SettingsFiles, ShortFileLeavesTheRestZero) {
    std::vector<unsigned char> rec(20, 0);
    rec[3] = 1;
    dir.Write("Game.ini", rec);
    files.ReadSettingsFile(ini);
    // Byte 21, the sound switch, is past the 20 bytes present and reads as 0. Defaults apply only
    // when there is no file at all, so sound is off here.
    EXPECT_EQ(sys.runtime.soundMode, kSoundOff);
    EXPECT_EQ(sys.runtime.bgmVolume, 0);
    EXPECT_EQ(sys.runtime.fontQuality, 0);
    for (int i = 0; i < kPadButtonMapBytes; ++i) EXPECT_EQ(sys.input.padButtonMap[i], 0);
}

TEST_F(SettingsFiles, ByteValuesAreDerivedAndWrittenBack) {
    std::vector<unsigned char> rec(40, 0);
    rec[2] = 1;    // start in full screen
    rec[3] = 0;    // VSync off
    rec[17] = 2;   // input device: only 1 selects the pad
    rec[18] = 7;   // timer mode out of range
    rec[19] = 2;   // full frame pattern
    rec[20] = 9;   // frame skip on
    rec[21] = 1;   // sound on
    rec[24] = 3;   // pad map
    rec[30] = 8;   // a carried pad byte
    rec[34] = 10;  // music volume
    rec[35] = 4;   // effect volume
    rec[36] = 0xAA;
    dir.Write("Game.ini", rec);
    files.ReadSettingsFile(ini);
    // Full screen is only requested at this point; the current mode stays windowed until the
    // request is carried out.
    EXPECT_EQ(sys.metrics.screenToggleRequest, 1);
    EXPECT_EQ(sys.metrics.fullScreen, 0);
    EXPECT_EQ(sys.metrics.vsyncOn, 0);
    EXPECT_EQ(sys.input.configuredInputDevice, 0);
    EXPECT_EQ(sys.metrics.timerMode, 0);
    EXPECT_EQ(sys.metrics.framePattern, 2);
    EXPECT_EQ(sys.runtime.frameSkip, 1);
    EXPECT_EQ(sys.runtime.soundMode, kSoundOgg);
    // Each volume step is worth 500: 10 * 500 = 5000 and 4 * 500 = 2000. The option values keep
    // the steps.
    EXPECT_EQ(sys.runtime.bgmVolume, 5000);
    EXPECT_EQ(sys.runtime.seVolume, 2000);
    EXPECT_EQ(sys.metrics.optionValues[4], 10);
    EXPECT_EQ(sys.metrics.optionValues[5], 4);
    EXPECT_EQ(sys.metrics.optionValues[6], 3);

    sys.metrics.fullScreen = ~0;  // switched during the run: not saved
    auto out = WriteAndRead();
    ASSERT_EQ(out.size(), 40u);
    // Comes from the setting that was read, not from the current screen mode.
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[18], 0);
    EXPECT_EQ(out[20], 1);
    EXPECT_EQ(out[21], 1);
    EXPECT_EQ(out[22], 1);
    EXPECT_EQ(out[24], 3);
    EXPECT_EQ(out[30], 8);
    EXPECT_EQ(out[34], 10);
    EXPECT_EQ(out[35], 4);
    // Byte 30 is carried through, but the 0xAA read at byte 36 is not.
    EXPECT_EQ(out[36], 0);
}

TEST_F(SettingsFiles, VolumeBytesAreClampedToTheSettingsRange) {
    std::vector<unsigned char> rec(40, 0);
    rec[21] = 2;
    rec[34] = 255;
    rec[35] = 21;
    dir.Write("Game.ini", rec);
    files.ReadSettingsFile(ini);
    // 255 and 21 are both cut to 20 steps, and 20 * 500 = 10000.
    EXPECT_EQ(sys.runtime.bgmVolume, 10000);
    EXPECT_EQ(sys.runtime.seVolume, 10000);
    EXPECT_EQ(sys.metrics.optionValues[4], 20);
}

TEST_F(SettingsFiles, FailedWriteKeepsTheOldFile) {
    std::vector<unsigned char> old(40, 7);
    dir.Write("Game.ini", old);
    {
        // Kept in its own block so that the limit object is gone before the checks that follow.
        FileSizeLimit full(0);
        EXPECT_FALSE(files.WriteSettingsFile(ini));
    }
    EXPECT_EQ(dir.Read("Game.ini"), old);
    // A folder that does not exist fails too.
    EXPECT_FALSE(files.WriteSettingsFile(dir.ProgramPath("no-such-folder\\Game.ini")));
}

TEST_F(SettingsFiles, DirFileIsReadAndWrittenBackAsRead) {
    dir.Write("dir.txt", Utf16Bytes(u"data\\"));
    ASSERT_TRUE(files.ReadDirFile(dirTxt));
    EXPECT_EQ(std::u16string_view(sys.dirText), u"data\\");
    ASSERT_TRUE(files.WriteDirFile(dirTxt));
    EXPECT_EQ(dir.Read("dir.txt"), Utf16Bytes(u"data\\"));
}

TEST_F(SettingsFiles, DirFileEdgeCases) {
    struct Case {
        // File content, the folder taken from it, and the file expected after writing back.
        std::vector<unsigned char> bytes;
        std::u16string folder;
        std::vector<unsigned char> written;
    };
    std::u16string longText(100, u'a');
    const Case cases[] = {
        // A trailing line break is not part of the folder, but is written back.
        {Utf16Bytes(u"data\\\r\n"), u"data\\", Utf16Bytes(u"data\\\r\n")},
        // Only the first 80 characters are read, and only they are written back.
        {Utf16Bytes(longText), longText.substr(0, 80), Utf16Bytes(longText.substr(0, 80))},
        // Without a mark the first character is lost.
        {Utf16Bytes(u"xdata\\", false), u"data\\", Utf16Bytes(u"data\\")},
    };
    // The same objects serve all cases, so each read must fully replace the text before it, even a
    // longer one.
    for (const Case& c : cases) {
        dir.Write("dir.txt", c.bytes);
        ASSERT_TRUE(files.ReadDirFile(dirTxt));
        EXPECT_EQ(std::u16string_view(sys.dirText), c.folder);
        ASSERT_TRUE(files.WriteDirFile(dirTxt));
        EXPECT_EQ(dir.Read("dir.txt"), c.written);
    }
}

TEST_F(SettingsFiles, MissingDirFileFails) {
    EXPECT_FALSE(files.ReadDirFile(dirTxt));
}
