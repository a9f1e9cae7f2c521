/*
 * Finds a font file, shapes UTF-8 text into positioned glyphs, renders glyphs to coverage bitmaps
 * and finds line breaks. FindFontFile gives the path and face index from which FreeTypeFont opens
 * one FreeType face, shared with a HarfBuzz font. Metrics, Shape and Rasterize each set the pixel
 * size on that shared face first, so calls on one font object must not overlap. The line breaker
 * is separate and works on the text alone, without a font.
 */
#include "platform/text/FreeTypeFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <hb-ft.h>
#include <hb.h>
#include <linebreak.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

FontFile FindFontFile(const std::string& family) {
    if (const char* configured = std::getenv("COLORGAME_FONT"); configured && *configured) {
        FontFile file{configured, 0};
        // Only digits after the last colon count as a face index: "a.ttc:2" becomes path "a.ttc"
        // with index 2, while "a:b.ttf" stays whole. The path is not opened here; a bad one makes
        // the FreeTypeFont constructor throw.
        const std::size_t colon = file.path.rfind(':');
        if (colon != std::string::npos && colon + 1 < file.path.size() &&
            file.path.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
            file.faceIndex = std::atoi(file.path.c_str() + colon + 1);
            file.path.resize(colon);
        }
        return file;
    }
    std::string found;
    int index = 0;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            FcChar8* matchedFamily = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                // The string belongs to the match pattern, so it is copied before the pattern is
                // destroyed.
                found = reinterpret_cast<const char*>(file);
            }
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // fontconfig always matches something; refuse a substitute of another family.
            if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                matchedFamily &&
                family.rfind(reinterpret_cast<const char*>(matchedFamily), 0) != 0 &&
                std::strstr(reinterpret_cast<const char*>(matchedFamily), "CJK") == nullptr) {
                found.clear();
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
    }
    if (found.empty()) {
        throw FontError("no font file for \"" + family +
                        "\": install fonts-noto-cjk or set COLORGAME_FONT to a font file");
    }
    return {found, index};
}

// The library handles of one font. The stroker and face come from the library and the HarfBuzz
// font refers to the face, so the destructor releases them in the reverse order. pixelSize is the
// size now set on the face, 0 before the first UseSize.
struct FreeTypeFont::State {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    FT_Stroker stroker = nullptr;
    int pixelSize = 0;
};

FreeTypeFont::FreeTypeFont(const FontFile& file)
    : m_path(file.path), m_state(std::make_unique<State>()) {
    if (FT_Init_FreeType(&m_state->library) != 0) {
        throw FontError("FreeType does not start");
    }
    if (FT_New_Face(m_state->library, file.path.c_str(), file.faceIndex, &m_state->face) != 0) {
        // The destructor does not run when a constructor throws, so the library is closed by hand.
        FT_Done_FreeType(m_state->library);
        throw FontError("cannot open font file \"" + file.path + "\"");
    }
    FT_Stroker_New(m_state->library, &m_state->stroker);
    // The face gets a size before the HarfBuzz font is made from it, so that font starts with a
    // valid scale.
    UseSize(32);
    m_state->font = hb_ft_font_create_referenced(m_state->face);
    m_state->buffer = hb_buffer_create();
}

FreeTypeFont::~FreeTypeFont() {
    hb_buffer_destroy(m_state->buffer);
    hb_font_destroy(m_state->font);
    FT_Stroker_Done(m_state->stroker);
    FT_Done_Face(m_state->face);
    FT_Done_FreeType(m_state->library);
}

// Sets the size on the shared face, and skips the work when it is already set. A size outside the
// range throws before anything changes.
void FreeTypeFont::UseSize(int pixelSize) {
    if (pixelSize <= 0 || pixelSize > 1024) {
        throw FontError("font size " + std::to_string(pixelSize) + " outside 1..1024 pixels");
    }
    if (pixelSize == m_state->pixelSize) {
        return;
    }
    FT_Set_Pixel_Sizes(m_state->face, 0, static_cast<FT_UInt>(pixelSize));
    m_state->pixelSize = pixelSize;
    // HarfBuzz keeps its own copy of the scale and would go on giving advances for the old size
    // without this call. The font is still null during the constructor's first call.
    if (m_state->font) {
        hb_ft_font_changed(m_state->font);
    }
}

FontMetrics FreeTypeFont::Metrics(int pixelSize) {
    UseSize(pixelSize);
    // FreeType counts in 1/64 pixel. The descender is negative below the baseline and is turned
    // positive here: -576 becomes 9.0.
    const FT_Size_Metrics& metrics = m_state->face->size->metrics;
    FontMetrics out;
    out.ascender = static_cast<float>(metrics.ascender) / 64.0f;
    out.descender = static_cast<float>(-metrics.descender) / 64.0f;
    out.lineHeight = static_cast<float>(metrics.height) / 64.0f;
    return out;
}

std::vector<ShapedGlyph> FreeTypeFont::Shape(std::string_view utf8, int pixelSize) {
    UseSize(pixelSize);
    hb_buffer_t* buffer = m_state->buffer;
    // The buffer is reused between calls; the reset clears the text and properties of the last
    // one.
    hb_buffer_reset(buffer);
    hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0,
                       static_cast<int>(utf8.size()));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    // Fills in the script and language from the text, while the direction stays left to right
    // whatever the script.
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_shape(m_state->font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<ShapedGlyph> glyphs(count);
    for (unsigned i = 0; i < count; ++i) {
        glyphs[i].glyph = infos[i].codepoint;
        // The cluster is a byte offset into utf8, not a character index: in a three-byte character
        // followed by "a", the "a" has cluster 3.
        glyphs[i].cluster = infos[i].cluster;
        glyphs[i].advance = static_cast<float>(positions[i].x_advance) / 64.0f;
        glyphs[i].offsetX = static_cast<float>(positions[i].x_offset) / 64.0f;
        glyphs[i].offsetY = static_cast<float>(positions[i].y_offset) / 64.0f;
    }
    return glyphs;
}

// Loads the glyph, widens its outline if asked and renders it to 8-bit coverage. A glyph that
// fails to load gives an empty bitmap, not an exception.
GlyphBitmap FreeTypeFont::Rasterize(std::uint32_t glyph, int pixelSize, int outlinePixels) {
    UseSize(pixelSize);
    GlyphBitmap out;
    if (FT_Load_Glyph(m_state->face, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
        return out;
    }
    FT_Glyph image = nullptr;
    if (FT_Get_Glyph(m_state->face->glyph, &image) != 0) {
        return out;
    }
    if (outlinePixels > 0 && image->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The stroker's radius is in 1/64 pixel, so 2 pixels are 128. Only the outer border is
        // taken, so the filled result is the whole glyph grown by that radius, not a hollow ring.
        // The last argument frees the unstroked image.
        FT_Stroker_Set(m_state->stroker, outlinePixels * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        FT_Glyph_StrokeBorder(&image, m_state->stroker, 0, 1);
    }
    // On success the call frees the outline and puts the bitmap glyph in image; on failure image
    // is left as it was. Either way the one FT_Done_Glyph below releases it.
    if (FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(image);
        const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
        out.width = static_cast<int>(bitmap.width);
        out.height = static_cast<int>(bitmap.rows);
        out.left = bitmapGlyph->left;
        out.top = bitmapGlyph->top;
        out.coverage.resize(static_cast<std::size_t>(out.width) *
                            static_cast<std::size_t>(out.height));
        // Rows are copied one by one because pitch, the step between rows in FreeType's buffer,
        // may differ from the width, while coverage is packed without gaps.
        for (int row = 0; row < out.height; ++row) {
            std::memcpy(out.coverage.data() +
                            static_cast<std::size_t>(row) * static_cast<std::size_t>(out.width),
                        bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch,
                        static_cast<std::size_t>(out.width));
        }
    }
    FT_Done_Glyph(image);
    return out;
}

UnibreakLineBreaker::UnibreakLineBreaker() {
    static std::once_flag once;
    // The library's setup touches global data, so it runs once for the process, even when breakers
    // are made on several threads.
    std::call_once(once, [] { init_linebreak(); });
}

// Gives one entry per byte of the text, not per character. The verdict for a multibyte character
// stands at its last byte, and its earlier bytes are InsideChar. Empty text gives an empty result
// without calling the library.
std::vector<LineBreak> UnibreakLineBreaker::Breaks(std::string_view utf8, const char* language) {
    std::vector<char> raw(utf8.size());
    if (!utf8.empty()) {
        set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(utf8.data()), utf8.size(), language,
                            raw.data());
    }
    std::vector<LineBreak> out(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        switch (raw[i]) {
            case LINEBREAK_MUSTBREAK:
                out[i] = LineBreak::Mandatory;
                break;
            case LINEBREAK_ALLOWBREAK:
                out[i] = LineBreak::Allowed;
                break;
            case LINEBREAK_NOBREAK:
                out[i] = LineBreak::None;
                break;
            default:
                out[i] = LineBreak::InsideChar;
                break;
        }
    }
    return out;
}

}  // namespace platform
