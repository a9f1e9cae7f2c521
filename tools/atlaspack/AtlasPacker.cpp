/*
 * Places sprites on a single power-of-two page and describes the result as JSON. Pack sorts the
 * sprites by name, then tries ever wider pages with Place, which writes each trial position into
 * the sprites themselves, so the last trial is the one that counts. Blit then copies the pixels to
 * those positions, and the sprites move into the returned Page, from which IndexJson writes its
 * entries.
 */
#include "tools/atlaspack/AtlasPacker.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace atlaspack {

namespace {

// Rounds up: 100 gives 128, 64 stays 64, and anything up to 1 gives 1. The value must not exceed
// 2^30, the largest power of two an int holds.
int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) {
        p *= 2;
    }
    return p;
}

// Shelf placement for a page of the given width; returns the height used, or -1 when a
// sprite is wider than the page.
int Place(std::vector<Sprite*>& order, int width, int padding) {
    int x = padding;
    int y = padding;
    int shelf = 0;
    for (Sprite* s : order) {
        const int w = s->image.width + 2 * padding;
        const int h = s->image.height + 2 * padding;
        if (w > width) {
            return -1;
        }
        // A full shelf closes and the next starts below its tallest cell. Two 30 by 30 sprites
        // with padding 2 make 34-pixel cells: on a 64-wide page the second would end at 70, so it
        // drops to a new shelf and the height used is 72.
        if (x + w > width) {
            x = padding;
            y += shelf;
            shelf = 0;
        }
        s->x = x + padding;
        s->y = y + padding;
        x += w;
        shelf = std::max(shelf, h);
    }
    return y + shelf + padding;
}

void Blit(platform::Image& page, const Sprite& s, int padding) {
    const int w = s.image.width;
    const int h = s.image.height;
    // The sprite plus its padding ring, each ring pixel copying the nearest edge pixel.
    for (int dy = -padding; dy < h + padding; ++dy) {
        // Offsets in the ring clamp to the nearest valid row, so -2 reads row 0 and h reads row h
        // - 1. The image must be at least one pixel each way, as clamp needs its lower bound not
        // above its upper.
        const int sy = std::clamp(dy, 0, h - 1);
        for (int dx = -padding; dx < w + padding; ++dx) {
            const int sx = std::clamp(dx, 0, w - 1);
            const int px = s.x + dx;
            const int py = s.y + dy;
            if (px < 0 || py < 0 || px >= page.width || py >= page.height) {
                continue;
            }
            std::memcpy(&page.rgba[(static_cast<std::size_t>(py) * page.width + px) * 4],
                        &s.image.rgba[(static_cast<std::size_t>(sy) * w + sx) * 4], 4);
        }
    }
}

}  // namespace

Page Pack(std::vector<Sprite> sprites, int padding, int maxSide) {
    std::sort(sprites.begin(), sprites.end(),
              [](const Sprite& a, const Sprite& b) { return a.name < b.name; });
    // These pointers aim into sprites, so that vector must not be reordered or resized while they
    // are in use.
    std::vector<Sprite*> order;
    for (Sprite& s : sprites) {
        order.push_back(&s);
    }
    // The stable sort keeps name order among equal heights, so for distinct names the layout does
    // not depend on the order of the arguments.
    std::stable_sort(order.begin(), order.end(), [](const Sprite* a, const Sprite* b) {
        return a->image.height > b->image.height;
    });
    // The narrowest power-of-two width whose page is no taller than it is wide.
    for (int width = 64; width <= maxSide; width *= 2) {
        const int used = Place(order, width, padding);
        if (used < 0 || used > maxSide) {
            continue;
        }
        const int height = NextPowerOfTwo(std::max(used, 1));
        // With the two 30-pixel sprites, width 64 would need a height of 128 and is passed over;
        // width 128 uses 38 rows, giving a 128 by 64 page.
        if (height > width && width < maxSide) {
            continue;
        }
        Page page;
        page.image.width = width;
        page.image.height = height;
        page.image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
        for (const Sprite& s : sprites) {
            Blit(page.image, s, padding);
        }
        page.sprites = std::move(sprites);
        return page;
    }
    throw std::runtime_error("sprites do not fit a page of " + std::to_string(maxSide) + " pixels");
}

std::string IndexJson(const std::string& atlasName, const Page& page) {
    // Names go in unescaped, so they must hold no quotes, backslashes or control characters.
    std::string out =
        "{\n  \"name\": \"" + atlasName + "\",\n  \"width\": " + std::to_string(page.image.width) +
        ",\n  \"height\": " + std::to_string(page.image.height) + ",\n  \"sprites\": {";
    bool first = true;
    for (const Sprite& s : page.sprites) {
        out += first ? "\n" : ",\n";
        first = false;
        out += "    \"" + s.name + "\": {\"x\": " + std::to_string(s.x) +
               ", \"y\": " + std::to_string(s.y) + ", \"w\": " + std::to_string(s.image.width) +
               ", \"h\": " + std::to_string(s.image.height);
        if (s.border != std::array<int, 4>{}) {
            out += ", \"border\": [" + std::to_string(s.border[0]) + ", " +
                   std::to_string(s.border[1]) + ", " + std::to_string(s.border[2]) + ", " +
                   std::to_string(s.border[3]) + "]";
        }
        out += "}";
    }
    out += "\n  }\n}\n";
    return out;
}

}  // namespace atlaspack
