/*
 * Turns text into glyph positions in a box, keeping no state between calls. LayoutText gets styled
 * runs, ShapeRuns makes them one flat list of items, and BreakLines cuts that list into index
 * ranges. A first pass over the lines measures widths and baselines; a second places the glyphs,
 * because alignment needs the total height and the widest line. PreferredTextSize runs the same
 * layout with the box limits changed.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <string>

#include "engine/text/RichText.h"

namespace engine {

namespace {

// One shaped glyph, or a "\n" marker that has no glyph but keeps its run's size so that a blank
// line can take its height from it.
struct Item {
    std::uint32_t glyph = 0;
    int size = 0;
    float advance = 0.0f;
    Vector2 offset;
    Color color;
    std::size_t byte = 0;  // in the whole text
    bool newline = false;
    bool space = false;
};

struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  // items [begin, end)
};

std::vector<Item> ShapeRuns(const std::vector<TextRun>& runs, std::string& whole,
                            platform::FontFace& font) {
    std::vector<Item> items;
    for (const TextRun& run : runs) {
        const std::size_t runStart = whole.size();
        whole += run.text;
        std::size_t at = 0;
        // The <= lets a run ending in "\n" go round once more with an empty piece and leave
        // through the break below. Newlines are cut out before shaping, so the font does not
        // receive them.
        while (at <= run.text.size()) {
            const std::size_t newline = std::min(run.text.find('\n', at), run.text.size());
            const std::string_view piece = std::string_view(run.text).substr(at, newline - at);
            if (!piece.empty()) {
                for (const platform::ShapedGlyph& shaped : font.Shape(piece, run.size)) {
                    Item item;
                    item.glyph = shaped.glyph;
                    item.size = run.size;
                    item.advance = shaped.advance;
                    item.offset = {shaped.offsetX, shaped.offsetY};
                    item.color = run.color;
                    // The cluster is an offset within the piece; adding the starts of the run and
                    // the piece gives the byte in the whole text, which the break table is indexed
                    // by.
                    item.byte = runStart + at + shaped.cluster;
                    const char c = run.text[at + shaped.cluster];
                    item.space = c == ' ' || c == '\t';
                    items.push_back(item);
                }
            }
            if (newline == run.text.size()) {
                break;
            }
            Item breakItem;
            breakItem.newline = true;
            breakItem.size = run.size;
            breakItem.byte = runStart + newline;
            items.push_back(breakItem);
            at = newline + 1;
        }
    }
    return items;
}

// Greedy filling: a line ends at "\n", or before the item that would overflow the width, at
// the last place the line-breaking rules allow (or, for one overlong word, right there).
std::vector<Line> BreakLines(const std::vector<Item>& items,
                             const std::vector<platform::LineBreak>& breaks, float maxWidth) {
    std::vector<Line> lines;
    auto breakBefore = [&](std::size_t k) {
        const std::size_t byte = items[k].byte;
        // Entry i tells whether a break may follow byte i, so the entry for a break before an item
        // is the one at byte - 1. Byte 0 has nothing before it.
        return byte > 0 && byte - 1 < breaks.size() &&
               (breaks[byte - 1] == platform::LineBreak::Allowed ||
                breaks[byte - 1] == platform::LineBreak::Mandatory);
    };
    std::size_t start = 0;
    std::size_t candidate = 0;  // 0: none on this line
    float width = 0.0f;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const Item& item = items[k];
        if (item.newline) {
            lines.push_back({start, k});
            start = k + 1;
            candidate = 0;
            width = 0.0f;
            continue;
        }
        if (k > start && breakBefore(k)) {
            candidate = k;
        }
        // Blanks may run past the edge without wrapping, so they stay at the end of the line.
        // Requiring k > start gives each wrapped line at least one item, even one wider than the
        // box.
        if (maxWidth > 0.0f && k > start && !item.space && width + item.advance > maxWidth) {
            const std::size_t end = candidate > start ? candidate : k;
            lines.push_back({start, end});
            start = end;
            candidate = 0;
            width = 0.0f;
            // Items from the break up to k move to the new line, so their advances are counted
            // again. At width 100, a word of 60, a blank of 10 and letters of 12 overflow at the
            // third letter (94 + 12 = 106); the line ends before the second word, and the new one
            // starts with 24 for its first two letters.
            for (std::size_t j = start; j < k; ++j) {
                width += items[j].advance;
            }
        }
        width += item.advance;
    }
    // Pushed even when empty, so text ending in "\n" has a last blank line and empty text counts
    // as one line.
    lines.push_back({start, items.size()});
    return lines;
}

float LineWidth(const std::vector<Item>& items, const Line& line) {
    std::size_t end = line.end;
    while (end > line.begin && items[end - 1].space) {
        --end;  // trailing blanks do not count for alignment
    }
    float width = 0.0f;
    for (std::size_t k = line.begin; k < end; ++k) {
        width += items[k].advance;
    }
    return width;
}

}  // namespace

TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings,
                            platform::FontFace& font, platform::LineBreaker& breaker) {
    std::vector<TextRun> runs;
    if (settings.richText) {
        runs = ParseRichText(text, settings.color, settings.fontSize);
    } else if (!text.empty()) {
        runs.push_back({std::string(text), settings.color, settings.fontSize});
    }
    std::string whole;
    const std::vector<Item> items = ShapeRuns(runs, whole, font);
    // Breaks are found in the joined text, not per run, so a change of style inside a word does
    // not look like the end of the text.
    const std::vector<platform::LineBreak> breaks = breaker.Breaks(whole, "zh");
    const std::vector<Line> lines = BreakLines(items, breaks, settings.width);

    struct LineBox {
        float width;
        float baseline;
    };
    std::vector<LineBox> boxes;
    TextLayoutResult result;
    float top = 0.0f;
    float lastHeight = 0.0f;
    for (const Line& line : lines) {
        int size = 0;
        for (std::size_t k = line.begin; k < line.end; ++k) {
            size = std::max(size, items[k].size);
        }
        // A blank line has no items to measure: it takes the size of the "\n" that ends it, or the
        // base size if it is the last.
        if (size == 0) {
            size = line.end < items.size() ? items[line.end].size : settings.fontSize;
        }
        const platform::FontMetrics metrics = font.Metrics(size);
        boxes.push_back({LineWidth(items, line), top + metrics.ascender});
        result.width = std::max(result.width, boxes.back().width);
        lastHeight = metrics.lineHeight;
        top += metrics.lineHeight * settings.lineSpacing;
    }
    result.lineCount = static_cast<int>(lines.size());
    // Line spacing applies between lines, not after the last. Two lines of height 40 at spacing
    // 1.5 bring top to 120, and the height is 120 - 60 + 40 = 100.
    result.height = lines.empty() ? 0.0f : top - lastHeight * settings.lineSpacing + lastHeight;

    // This relies on the order of TextAnchor: MiddleRight is 5, giving column 2 and row 1.
    const int column = static_cast<int>(settings.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(settings.alignment) / 3;     // upper, middle, lower
    const float boxWidth = settings.width > 0.0f ? settings.width : result.width;
    const float boxHeight = settings.height > 0.0f ? settings.height : result.height;
    const float shiftY = row == 0 ? 0.0f : (boxHeight - result.height) * (row == 1 ? 0.5f : 1.0f);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float shiftX =
            column == 0 ? 0.0f : (boxWidth - boxes[i].width) * (column == 1 ? 0.5f : 1.0f);
        float pen = shiftX;
        for (std::size_t k = lines[i].begin; k < lines[i].end; ++k) {
            const Item& item = items[k];
            // Blanks produce no glyph but still move the pen.
            if (!item.space) {
                result.glyphs.push_back(
                    {item.glyph,
                     item.size,
                     {pen + item.offset.x, shiftY + boxes[i].baseline - item.offset.y},
                     item.color});
            }
            pen += item.advance;
        }
    }
    return result;
}

Vector2 PreferredTextSize(std::string_view text, const TextSettings& settings,
                          platform::FontFace& font, platform::LineBreaker& breaker) {
    TextSettings unwrapped = settings;
    unwrapped.width = 0.0f;
    unwrapped.height = 0.0f;
    const TextLayoutResult free = LayoutText(text, unwrapped, font, breaker);
    if (settings.width <= 0.0f) {
        return {free.width, free.height};
    }
    TextSettings wrapped = unwrapped;
    wrapped.width = settings.width;
    // The width stays the unwrapped one even when wrapping is on; only the height comes from the
    // wrapped layout.
    return {free.width, LayoutText(text, wrapped, font, breaker).height};
}

}  // namespace engine
