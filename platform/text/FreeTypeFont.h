#pragma once
// FreeType + HarfBuzz behind platform::FontFace, libunibreak behind platform::LineBreaker,
// and finding the game's font file (COLORGAME_FONT, else fontconfig's "Noto Sans CJK SC").
// A backend: may use platform/api and the outside library it wraps; the app chooses it.

#include <memory>
#include <string>

#include "platform/api/Font.h"

namespace platform {

struct FontFile {
    std::string path;
    int faceIndex = 0;  // the face inside a collection (.ttc)
};

// The font file to use: the COLORGAME_FONT environment variable when set (a path, optionally
// followed by ":<face index>"), else what fontconfig matches for `family`. Throws FontError
// when neither gives a file.
FontFile FindFontFile(const std::string& family = "Noto Sans CJK SC");

class FreeTypeFont final : public FontFace {
public:
    // Throws FontError when the file cannot be opened as a font.
    explicit FreeTypeFont(const FontFile& file);
    ~FreeTypeFont() override;
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    FontMetrics Metrics(int pixelSize) override;
    std::vector<ShapedGlyph> Shape(std::string_view utf8, int pixelSize) override;
    GlyphBitmap Rasterize(std::uint32_t glyph, int pixelSize, int outlinePixels) override;

    const std::string& path() const { return m_path; }

private:
    struct State;
    void UseSize(int pixelSize);

    std::string m_path;
    std::unique_ptr<State> m_state;
};

class UnibreakLineBreaker final : public LineBreaker {
public:
    UnibreakLineBreaker();
    std::vector<LineBreak> Breaks(std::string_view utf8, const char* language) override;
};

}  // namespace platform
