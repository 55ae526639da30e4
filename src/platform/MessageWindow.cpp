#include "platform/MessageWindow.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/BitmapView.h"
#include "platform/MessageText.h"
#include "platform/WStr.h"
#include "platform/Window.h"

namespace plat {
namespace {

// Where the set-up installs the face, for a system whose font list lacks it.
constexpr char kSystemFontFile[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
constexpr char kSystemFontFamily[] = "VL Gothic";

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
constexpr Uint32 kPollMs = 10;
constexpr int kBytesPerPixel = 4;

// The box's picture: 0x00RRGGBB pixels, rows top-down.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    SDL_Rect button{};

    BitmapView View(int x, int y, int w, int h) {
        return BitmapView{reinterpret_cast<uint8_t*>(pixels.data() + y * width + x),
                          static_cast<std::ptrdiff_t>(width) * kBytesPerPixel, w, h, 32};
    }
    void Fill(int x, int y, int w, int h, uint32_t colour) {
        for (int r = y; r < y + h; ++r) std::fill_n(pixels.begin() + r * width + x, w, colour);
    }
};

std::string FontconfigFile() {
    std::string found;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return found;
    if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kSystemFontFamily))) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            // The match is the nearest font there is: take it only if it is the face.
            FcChar8* family = nullptr;
            FcChar8* file = nullptr;
            bool same = false;
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
                same =
                    same || std::string_view(reinterpret_cast<char*>(family)) == kSystemFontFamily;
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

// Draws the box with the game's face, or the system's copy while the game has
// none; false when neither is there.
bool DrawPicture(std::u16string_view text, Picture& pic) {
    const FontSpec spec{kMessageFontHeight, 0, kMessageFace, kMessageFontQuality};
    FontUse use;
    std::u16string added;
    if (!Font(spec).HasFace()) {
        std::string file = FontconfigFile();
        added = wstr::FromUtf8(file.empty() ? kSystemFontFile : file);
        if (!AddFontFile(added)) return false;
    }
    bool drawn = false;
    {
        Font font(spec);
        if (font.HasFace()) {
            auto advance = [&font](char16_t u) { return font.Advance(u); };
            const auto lines = WrapMessageText(text, kMessageTextWidth, advance);
            int textWidth = 0;
            for (const std::u16string& line : lines)
                textWidth = std::max(textWidth, LineWidth(font, line));
            textWidth = std::min(textWidth, kMessageTextWidth);
            const int textHeight = static_cast<int>(lines.size()) * kMessageLineHeight;

            pic.width =
                std::max({textWidth + 2 * kMargin, kMinWidth, kButtonWidth + 2 * kButtonMargin});
            pic.height = textHeight + 2 * kMargin + kBandHeight;
            pic.pixels.assign(static_cast<size_t>(pic.width) * pic.height, kMessagePaper);
            const BitmapView area = pic.View(kMargin, kMargin, textWidth, textHeight);
            for (size_t i = 0; i < lines.size(); ++i)
                DrawLine(area, font, lines[i], 0, static_cast<int>(i) * kMessageLineHeight,
                         kMessageInk);

            const int bandTop = pic.height - kBandHeight;
            pic.Fill(0, bandTop, pic.width, kBandHeight, kBandColour);
            pic.button =
                SDL_Rect{pic.width - kButtonMargin - kButtonWidth,
                         bandTop + (kBandHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight};
            const SDL_Rect& b = pic.button;
            pic.Fill(b.x, b.y, b.w, b.h, kButtonEdge);
            pic.Fill(b.x + 1, b.y + 1, b.w - 2, b.h - 2, kButtonFace);
            const int labelWidth = LineWidth(font, kButtonLabel);
            DrawLine(pic.View(b.x, b.y, b.w, b.h), font, kButtonLabel, (b.w - labelWidth) / 2,
                     (b.h - kMessageFontHeight) / 2, kMessageInk);
            drawn = true;
        }
    }
    if (!added.empty()) RemoveFontFile(added);
    return drawn;
}

struct BoxState {
    Uint32 id = 0;
    Uint32 shownAt = 0;  // keys that went down before the box came take no part in it
    SDL_Rect button{};
    bool armed = false;  // the button went down under the pointer
    bool pressed = false;
    bool redraw = false;
};

bool InButton(const BoxState& s, int x, int y) {
    const SDL_Point p{x, y};
    return SDL_PointInRect(&p, &s.button) == SDL_TRUE;
}

// Takes the box's own events out of the queue; everything else waits there for
// the game. The box is modal, so every key pressed while it shows is its own.
int SDLCALL TakeBoxEvents(void* data, SDL_Event* e) {
    BoxState& s = *static_cast<BoxState*>(data);
    switch (e->type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (SDL_TICKS_PASSED(s.shownAt, e->key.timestamp)) return 1;
            if (e->type == SDL_KEYDOWN && e->key.repeat == 0) {
                const SDL_Keycode k = e->key.keysym.sym;
                if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE || k == SDLK_ESCAPE)
                    s.pressed = true;
            }
            return 0;
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            return e->text.windowID == s.id ? 0 : 1;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e->button.windowID != s.id) return 1;
            if (e->button.button == SDL_BUTTON_LEFT) {
                const bool inside = InButton(s, e->button.x, e->button.y);
                if (e->type == SDL_MOUSEBUTTONDOWN)
                    s.armed = inside;
                else if (s.armed && inside)
                    s.pressed = true;
                else
                    s.armed = false;
            }
            return 0;
        case SDL_MOUSEMOTION:
            return e->motion.windowID == s.id ? 0 : 1;
        case SDL_WINDOWEVENT:
            if (e->window.windowID != s.id) return 1;
            if (e->window.event == SDL_WINDOWEVENT_EXPOSED) s.redraw = true;
            if (e->window.event == SDL_WINDOWEVENT_CLOSE) s.pressed = true;
            return 0;
        default:
            return 1;
    }
}

void Present(SDL_Window* box, SDL_Surface* picture) {
    SDL_Surface* surface = SDL_GetWindowSurface(box);
    if (!surface) return;
    SDL_BlitSurface(picture, nullptr, surface, nullptr);
    SDL_UpdateWindowSurface(box);
}

// Sets a hint for as long as it lives, then puts back what was there.
class HintFor {
  public:
    HintFor(const char* name, const char* value) : name_(name) {
        if (const char* was = SDL_GetHint(name)) {
            was_ = was;
            had_ = true;
        }
        SDL_SetHint(name, value);
    }
    ~HintFor() {
        if (had_)
            SDL_SetHint(name_, was_.c_str());
        else
            SDL_ResetHint(name_);
    }
    HintFor(const HintFor&) = delete;
    HintFor& operator=(const HintFor&) = delete;

  private:
    const char* name_;
    std::string was_;
    bool had_ = false;
};

// Lets the clicks through while it lives (the game's window drops them).
class MouseButtonsFor {
  public:
    MouseButtonsFor()
        : down_(SDL_EventState(SDL_MOUSEBUTTONDOWN, SDL_ENABLE)),
          up_(SDL_EventState(SDL_MOUSEBUTTONUP, SDL_ENABLE)) {}
    ~MouseButtonsFor() {
        SDL_EventState(SDL_MOUSEBUTTONDOWN, down_);
        SDL_EventState(SDL_MOUSEBUTTONUP, up_);
    }
    MouseButtonsFor(const MouseButtonsFor&) = delete;
    MouseButtonsFor& operator=(const MouseButtonsFor&) = delete;

  private:
    Uint8 down_, up_;
};

}  // namespace

bool ShowMessageWindow(std::u16string_view text, std::u16string_view caption) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    // Video drivers without a screen would show the box to nobody.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")
        return false;
    // SDL's windows and events belong to the thread that made the game's window.
    if (MainThreadId() != 0 && MainThreadId() != static_cast<uint32_t>(::syscall(SYS_gettid)))
        return false;
    Picture pic;
    if (!DrawPicture(text, pic)) return false;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> picture(
        SDL_CreateRGBSurfaceWithFormatFrom(pic.pixels.data(), pic.width, pic.height, 32,
                                           pic.width * kBytesPerPixel, SDL_PIXELFORMAT_RGB888),
        SDL_FreeSurface);
    if (!picture) return false;

    auto* game = static_cast<SDL_Window*>(NativeWindowHandle());
    const int display = game ? std::max(SDL_GetWindowDisplayIndex(game), 0) : 0;
    // The box is drawn in memory and copied to the window: no GL is needed.
    HintFor software(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Closing the box is pressing OK, not a request to end the program.
    HintFor noQuit(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    const std::string title = wstr::ToUtf8(caption);
    SDL_Window* box = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                       SDL_WINDOWPOS_CENTERED_DISPLAY(display), pic.width,
                                       pic.height, SDL_WINDOW_HIDDEN);
    if (!box) return false;
    MouseButtonsFor clicks;
    SDL_Window* const focused = SDL_GetKeyboardFocus();
    BoxState state;
    state.id = SDL_GetWindowID(box);
    state.button = pic.button;
    SDL_PumpEvents();
    state.shownAt = SDL_GetTicks();
    SDL_ShowWindow(box);
    SDL_RaiseWindow(box);
    SDL_SetWindowInputFocus(box);
    Present(box, picture.get());
    while (!state.pressed) {
        SDL_PumpEvents();
        SDL_FilterEvents(TakeBoxEvents, &state);
        if (state.redraw) {
            state.redraw = false;
            Present(box, picture.get());
        }
        if (!state.pressed) SDL_Delay(kPollMs);
    }
    SDL_DestroyWindow(box);
    // The keys go back to the game window if they were its before, with or
    // without a window manager to see to it.
    if (game && focused == game) {
        SDL_RaiseWindow(game);
        SDL_SetWindowInputFocus(game);
    }
    // What the box's window said on its way out is no concern of the game's.
    SDL_PumpEvents();
    SDL_FilterEvents(TakeBoxEvents, &state);
    return true;
}

}  // namespace plat
