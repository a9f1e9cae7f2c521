/*
 * Keeps the list of known category keys and their labels, filters keys received from the server,
 * and groups a catalogue list by category. A received key passes CheckedCategory before it is
 * stored with a picture; CategoriesIn then collects the keys in use for the chips, and OfCategory
 * narrows the list to the chosen one. Keys outside the known list are kept and serve as their own
 * label.
 */
#include "game/catalogue/PictureCategory.h"

#include <algorithm>
#include <iterator>

#include "game/catalogue/MainItemData.h"
#include "game/framework/utils/Tools.h"

const std::vector<PictureCategory>& KnownCategories() {
    static const std::vector<PictureCategory> categories = {
        {"animals", "动物"},  {"flowers", "花卉"}, {"landscapes", "风景"}, {"mandalas", "曼陀罗"},
        {"patterns", "图案"}, {"food", "美食"},    {"glass", "彩窗"},
    };
    return categories;
}

std::string CategoryLabel(const std::string& key) {
    for (const PictureCategory& category : KnownCategories()) {
        if (key == category.key) {
            return category.label;
        }
    }
    return key;
}

std::string CheckedCategory(const std::string& key, int cId) {
    const bool plain = std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
    // A key is a word: a number (which the lenient server reading turns into text) is not one.
    const bool word = key.empty() || (key.front() >= 'a' && key.front() <= 'z');
    // An empty key passes all three tests and comes back without a log line; "3" has plain
    // characters but fails as a word.
    if (key.size() <= kMaxCategoryLength && plain && word) {
        return key;
    }
    Tools::Debug(GlobalEnum::DebugColor::Red, "catalogue: category of cId " + std::to_string(cId) +
                                                  " ignored (" + std::to_string(key.size()) +
                                                  " bytes, not a short lower-case word)");
    return {};
}

std::vector<std::string> CategoriesIn(const CategoryItems& items) {
    // For pictures keyed glass, robots, animals, glass this holds glass, robots, animals; the
    // passes below turn that into animals, glass, robots.
    std::vector<std::string> seen;
    for (const auto& item : items) {
        const std::string& key = item->Category();
        if (!key.empty() && std::find(seen.begin(), seen.end(), key) == seen.end()) {
            seen.push_back(key);
        }
    }
    std::vector<std::string> ordered;
    for (const PictureCategory& category : KnownCategories()) {
        if (std::find(seen.begin(), seen.end(), category.key) != seen.end()) {
            ordered.emplace_back(category.key);
        }
    }
    for (const std::string& key : seen) {
        if (std::find(ordered.begin(), ordered.end(), key) == ordered.end()) {
            ordered.push_back(key);
        }
    }
    return ordered;
}

CategoryItems OfCategory(const CategoryItems& items, const std::string& key) {
    if (key.empty()) {
        return items;
    }
    CategoryItems picked;
    // Copies the shared pointers, so both lists refer to the same pictures.
    std::copy_if(items.begin(), items.end(), std::back_inserter(picked),
                 [&](const auto& item) { return item->Category() == key; });
    return picked;
}
