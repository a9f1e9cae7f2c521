#pragma once
// Picture categories: the short key a catalogue picture may carry ("animals", ...), the chips'
// order and labels, and the catalogue order narrowed to one category.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct MainItemData;

struct PictureCategory {
    const char* key;
    const char* label;
};

// The known categories in chip order.
const std::vector<PictureCategory>& KnownCategories();
// The chip label of a key: the known label, else the key itself.
std::string CategoryLabel(const std::string& key);

// Longest key kept; a longer one is some other data in the member, not a category.
constexpr std::size_t kMaxCategoryLength = 24;
// A received key as the catalogue keeps it: a key longer than kMaxCategoryLength, with
// characters other than a-z, 0-9, "_" and "-", or not starting with a letter becomes empty,
// with a red log line naming the picture.
std::string CheckedCategory(const std::string& key, int cId);

using CategoryItems = std::vector<std::shared_ptr<MainItemData>>;
// The categories of the list's pictures: the known ones in chip order, then the others in the
// order they first appear.
std::vector<std::string> CategoriesIn(const CategoryItems& items);
// The list's pictures of one category, in the list's order; an empty key keeps them all.
CategoryItems OfCategory(const CategoryItems& items, const std::string& key);
