#pragma once
// The business package list of the coloring resource service: packages of pictures, each
// picture described by a ContentSnapshot.

#include <string>
#include <vector>

#include "game/framework/json/Record.h"

// One picture: identity, block count and the addresses of its files.
struct ContentSnapshot {
    std::string updateTime;
    int deleted = 0;
    std::string code;
    int cId = 0;
    int colorCount = 0;
    int blockCount = 0;
    std::string jvg;
    std::string less;
    std::string di;
    std::string line;
    // The subject's short key ("animals", ...); empty when the server sends none.
    std::string category;
    bool operator==(const ContentSnapshot&) const = default;
};
GAME_RECORD(ContentSnapshot, updateTime, deleted, code, cId, colorCount, blockCount, jvg, less, di,
            line, category)

struct ResourceContents {
    ContentSnapshot contentSnapshot;
};
GAME_RECORD(ResourceContents, contentSnapshot)

// One package; a package whose status is "0" is withdrawn with all its pictures.
struct ResContents {
    int deleted = 0;
    std::string status;
    int sequence = 0;
    std::string payTypeCode;
    std::string qualityGrade;
    std::vector<ResourceContents> resourceContents;
};
GAME_RECORD(ResContents, deleted, status, sequence, payTypeCode, qualityGrade, resourceContents)

struct ClolorResPackage {
    std::vector<ResContents> businessPackage;
};
GAME_RECORD(ClolorResPackage, businessPackage)

struct ColorResData {
    ClolorResPackage data;
    std::string timestamp;
};
GAME_RECORD(ColorResData, data, timestamp)
