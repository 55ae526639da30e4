/*
 * Draws a message box into a block of pixels, without any window. DrawMessagePicture first makes
 * sure the face can be had, if need be by adding a font file for the length of the call. Draw then
 * wraps the text, sizes the picture from the wrapped lines, and paints paper, text, button band
 * and button in that order. The button's rectangle is left in the picture for the caller.
 */
#include "platform/MessagePicture.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/BitmapView.h"
#include "platform/MessageText.h"
#include "platform/WStr.h"

namespace plat {
namespace {

// Where the set-up installs the face, for a system whose font list lacks it.
constexpr char kSystemFontFile[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

constexpr int kMargin = 24;
constexpr int kMinWidth = 280;
constexpr int kBandHeight = 48;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 28;
constexpr int kButtonMargin = 12;
constexpr uint32_t kBandColour = 0xF0F0F0;
constexpr uint32_t kButtonFace = 0xE1E1E1;
constexpr uint32_t kButtonEdge = 0x0078D7;  // the default button's frame
constexpr char16_t kButtonLabel[] = u"OK";
constexpr int kBytesPerPixel = 4;

// A window onto the picture's own pixels, with (0, 0) at the corner of r. It holds a bare pointer,
// so it is valid only until the pixel vector is assigned again.
BitmapView View(MessagePicture& pic, const Rect& r) {
    return BitmapView{reinterpret_cast<uint8_t*>(pic.pixels.data() + r.y * pic.width + r.x),
                      static_cast<std::ptrdiff_t>(pic.width) * kBytesPerPixel, r.w, r.h, 32};
}

// Does no clipping: r must lie wholly inside the picture.
void Fill(MessagePicture& pic, const Rect& r, uint32_t colour) {
    for (int y = r.y; y < r.y + r.h; ++y)
        std::fill_n(pic.pixels.begin() + y * pic.width + r.x, r.w, colour);
}

// Asks fontconfig for the file of the message face; empty when the face is not installed or
// fontconfig cannot start.
std::string FontconfigFile() {
    std::string found;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return found;
    const std::string family = wstr::ToUtf8(kMessageFace);
    if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()))) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            // The match is the nearest font there is: take it only if it is the face.
            FcChar8* name = nullptr;
            FcChar8* file = nullptr;
            bool same = false;
            // A font can carry several family names, for example in different languages, so each
            // is compared.
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
                same = same || std::string_view(reinterpret_cast<char*>(name)) == family;
            // The file name belongs to the match, so it must be copied into the string before the
            // match is destroyed.
            if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
                found = reinterpret_cast<char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return found;
}

int LineWidth(const Font& font, std::u16string_view line) {
    int w = 0;
    for (char16_t u : line) w += font.Advance(u);
    return w;
}

void DrawLine(const BitmapView& view, const Font& font, std::u16string_view line, int x, int y,
              uint32_t ink) {
    for (char16_t u : line) {
        DrawTextUnit(view, font, u, x, y, view.width, view.height, ink);
        x += font.Advance(u);
    }
}

// Lays the box out around the text and draws it with the font.
void Draw(std::u16string_view text, const Font& font, MessagePicture& pic) {
    auto advance = [&font](char16_t u) { return font.Advance(u); };
    const auto lines = WrapMessageText(text, kMessageTextWidth, advance);
    int textWidth = 0;
    for (const std::u16string& line : lines) textWidth = std::max(textWidth, LineWidth(font, line));
    // A line can be too wide when a single unit exceeds the limit; the text area does not grow for
    // it.
    textWidth = std::min(textWidth, kMessageTextWidth);
    const Rect area{kMargin, kMargin, textWidth,
                    static_cast<int>(lines.size()) * kMessageLineHeight};

    // Text 100 pixels wide needs 100 + 48 = 148 and so gets the minimum of 280; text 400 wide
    // gives 448.
    pic.width = std::max({area.w + 2 * kMargin, kMinWidth, kButtonWidth + 2 * kButtonMargin});
    pic.height = area.h + 2 * kMargin + kBandHeight;
    pic.pixels.assign(static_cast<size_t>(pic.width) * pic.height, kMessagePaper);
    // Taken only after the assign above, which may move the pixels.
    const BitmapView paper = View(pic, area);
    for (size_t i = 0; i < lines.size(); ++i)
        DrawLine(paper, font, lines[i], 0, static_cast<int>(i) * kMessageLineHeight, kMessageInk);

    const Rect band{0, pic.height - kBandHeight, pic.width, kBandHeight};
    Fill(pic, band, kBandColour);
    // In a picture 280 wide the button starts at 280 - 12 - 88 = 180, and 10 pixels below the top
    // of the band.
    const Rect& b = pic.button =
        Rect{pic.width - kButtonMargin - kButtonWidth, band.y + (kBandHeight - kButtonHeight) / 2,
             kButtonWidth, kButtonHeight};
    // The whole button is filled with the edge colour, then all but its outer pixel with the face,
    // which leaves a one-pixel frame.
    Fill(pic, b, kButtonEdge);
    Fill(pic, Rect{b.x + 1, b.y + 1, b.w - 2, b.h - 2}, kButtonFace);
    DrawLine(View(pic, b), font, kButtonLabel, (b.w - LineWidth(font, kButtonLabel)) / 2,
             (b.h - kMessageFontHeight) / 2, kMessageInk);
}

}  // namespace

bool DrawMessagePicture(std::u16string_view text, MessagePicture& pic) {
    const FontSpec spec{kMessageFontHeight, 0, kMessageFace, kMessageFontQuality};
    FontUse use;
    std::u16string added;
    // A face that is already available is used as it is; `added` then stays empty and nothing is
    // removed at the end.
    if (!Font(spec).HasFace()) {
        std::string file = FontconfigFile();
        added = wstr::FromUtf8(file.empty() ? kSystemFontFile : file);
        if (!AddFontFile(added)) return false;
    }
    bool drawn = false;
    {
        // This scope ends the font's life before its file is removed below.
        Font font(spec);
        // Checked again, since a file that was added need not contain the wanted face.
        if (font.HasFace()) {
            Draw(text, font, pic);
            drawn = true;
        }
    }
    if (!added.empty()) RemoveFontFile(added);
    return drawn;
}

}  // namespace plat
