/*
 * Breaks text into lines no wider than a limit, with widths supplied by the caller's function.
 * Each newline starts a paragraph, which is filled unit by unit and cut at the best place seen so
 * far.
 */
#include "platform/MessageText.h"

namespace plat {
namespace {

constexpr char16_t kFirstWide = 0x2E80;  // CJK radicals onwards

bool Wide(char16_t c) {
    return c >= kFirstWide;
}

// Punctuation that stays with the text before it.
bool Closing(char16_t c) {
    return std::u16string_view(u"、。，．）」』】〕！？ー").find(c) != std::u16string_view::npos;
}

bool Separator(char16_t c) {
    return c == u'/' || c == u'\\';
}

// Whether a line may end after text[i], the next line starting at text[i + 1].
bool BreakAfter(std::u16string_view text, size_t i) {
    if (i + 1 >= text.size()) return true;
    const char16_t c = text[i], next = text[i + 1];
    // Tested first, so closing punctuation is not parted from the text before it even between wide
    // characters.
    if (Closing(next)) return false;
    return Separator(c) || Wide(c) || Wide(next);
}

std::u16string_view TrimBlanks(std::u16string_view s) {
    while (!s.empty() && s.back() == u' ') s.remove_suffix(1);
    return s;
}

struct Cut {
    size_t end = 0, next = 0;  // the line ends before `end`; the next one starts at `next`
    // A noted cut has `next` of at least 1, so 0 can mean "none".
    bool Set() const { return next != 0; }
};

void WrapParagraph(std::u16string_view text, int width, const std::function<int(char16_t)>& advance,
                   std::vector<std::u16string>& lines) {
    size_t start = 0;
    while (start < text.size()) {
        int used = 0;
        // Used when the rest of the paragraph fits.
        Cut cut{text.size(), text.size()};
        Cut blank, other;
        for (size_t i = start; i < text.size(); ++i) {
            const int w = advance(text[i]);
            // A blank may overhang, as it is trimmed later. The first unit is taken even if too
            // wide, or the loop would not advance.
            if (used + w > width && i > start && text[i] != u' ') {
                // A blank wins over a later break of another kind; with neither, the word is
                // split. At width 5 and one per unit, "ab cdef" overflows at "e" and becomes "ab"
                // and "cdef".
                cut = blank.Set() ? blank : other.Set() ? other : Cut{i, i};
                break;
            }
            used += w;
            if (text[i] == u' ')
                blank = Cut{i, i + 1};
            else if (BreakAfter(text, i))
                other = Cut{i + 1, i + 1};
        }
        lines.emplace_back(TrimBlanks(text.substr(start, cut.end - start)));
        start = cut.next;
        while (start < text.size() && text[start] == u' ') ++start;
    }
}

}  // namespace

std::vector<std::u16string> WrapMessageText(std::u16string_view text, int width,
                                            const std::function<int(char16_t)>& advance) {
    std::vector<std::u16string> lines;
    size_t from = 0;
    while (true) {
        size_t nl = text.find(u'\n', from);
        std::u16string_view para = text.substr(
            from, nl == std::u16string_view::npos ? std::u16string_view::npos : nl - from);
        if (!para.empty() && para.back() == u'\r') para.remove_suffix(1);
        // Empty paragraphs keep their line: "a\n" gives "a" and an empty line, and empty text
        // gives one empty line.
        if (para.empty())
            lines.emplace_back();
        else
            WrapParagraph(para, width, advance, lines);
        if (nl == std::u16string_view::npos) break;
        from = nl + 1;
    }
    return lines;
}

}  // namespace plat
