#pragma once
// One palette entry: a colour group of the picture scene and its group index.

struct GroupInfo;

struct GridItemModel {
    GroupInfo* groupInfo = nullptr;  // owned by the picture scene
    int num = -1;                    // group index; the number shown is num + 1
};
