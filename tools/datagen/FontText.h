// Text drawn into pictures with the game's font (title words, logo, ending).
#pragma once
#include <filesystem>
#include <string>

#include "Image.h"

namespace datagen {

class FontText {
  public:
    explicit FontText(const std::filesystem::path& fontFile);
    ~FontText();
    FontText(const FontText&) = delete;
    FontText& operator=(const FontText&) = delete;

    // Draws text with its left edge at x and its baseline at y, pixel height px, in a solid
    // colour (coverage above one half) with a one-pixel outline when outline is not kClear.
    void Draw(Image& img, const std::u16string& text, int x, int y, int px, uint8_t colour,
              uint8_t outline) const;
    int Width(const std::u16string& text, int px) const;

  private:
    struct Impl;
    Impl* impl_;
};

}  // namespace datagen
