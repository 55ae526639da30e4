#include "platform/MessageText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/WStr.h"

namespace {

// Half-width units 8 pixels, full-width ones 16, as a fixed-pitch face draws them.
int Advance(char16_t c) {
    return c < 0x2E80 ? 8 : 16;
}

std::string Joined(const std::vector<std::u16string>& lines) {
    std::string out;
    for (const std::u16string& l : lines) out += "[" + wstr::ToUtf8(l) + "]";
    return out;
}

}  // namespace

TEST(MessageText, LinesBreakAtBlanksThenSeparatorsThenBesideFullWidthText) {
    struct Case {
        std::u16string text;
        int width;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {u"short", 160, {u"short"}},
        {u"", 160, {u""}},
        // A path longer than a line is broken after its separators.
        {u"/home/user/games/tavo/data/sys/item0003.dat",
         160,
         {u"/home/user/games/", u"tavo/data/sys/", u"item0003.dat"}},
        // The message after the path goes whole to its own line at the blank.
        {u"/home/u/data/sys/item0003.dat ファイルが見つかりません",
         240,
         {u"/home/u/data/sys/item0003.dat", u"ファイルが見つかりません"}},
        // Japanese text breaks between its characters, not before a full stop.
        {u"ゲームの初期化に失敗しました。", 112, {u"ゲームの初期化", u"に失敗しまし", u"た。"}},
        // Blanks between words are dropped at the break, however many.
        {u"one two   three", 64, {u"one two", u"three"}},
        // A run without a place to break is cut at the width.
        {u"abcdefghijklmnopqrst", 64, {u"abcdefgh", u"ijklmnop", u"qrst"}},
        // Line breaks in the text stay, an empty line among them.
        {u"first\n\nthird\r\nfourth", 160, {u"first", u"", u"third", u"fourth"}},
        // A unit wider than the line still takes a line of its own.
        {u"国国", 8, {u"国", u"国"}},
        // Names with blanks in a folder path break at the blank.
        {u"C:\\Program Files\\Tavo Game\\data\\",
         120,
         {u"C:\\Program", u"Files\\Tavo", u"Game\\data\\"}},
    };
    for (const Case& c : cases) {
        const auto lines = plat::WrapMessageText(c.text, c.width, Advance);
        EXPECT_EQ(Joined(lines), Joined(c.lines)) << wstr::ToUtf8(c.text);
        for (const std::u16string& line : lines) {
            int w = 0;
            for (char16_t u : line) w += Advance(u);
            if (line.size() > 1) EXPECT_LE(w, c.width) << wstr::ToUtf8(line);
        }
    }
}
