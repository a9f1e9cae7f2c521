/*
 * Gives catalogue tests short descriptions of pictures, packages and daily entries, and turns them
 * into the JSON texts that UiMainDataMgr::OnInit takes. Pictures nest in packages and become
 * snapshots inside PackageList, while DailyList refers to pictures by code alone. The fixture adds
 * a ready-made catalogue and lookups over the result. The login day has to be set before OnInit,
 * as InitCategorisedCatalogue does.
 */
#pragma once
// Builds the two list texts of the coloring resource service and saved lists for the
// catalogue tests.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/catalogue/UiMainDataMgr.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/tbl_db.h"
#include "tests/game/persistence/PersistenceFixture.h"

// Tests fill this by position, as in {11, "x1", 25, "", "", "animals"}, so a new field belongs at
// the end. An empty string in the middle keeps the default for that field.
struct Picture {
    int cId;
    std::string code;
    int blockCount = 120;
    std::string jvg = "";       // defaults to an address made from the code
    std::string less = "";      // likewise
    std::string category = "";  // sent only when not empty
};

// Also filled by position; qualityGrade comes last so that tests can leave it out.
struct Package {
    int sequence;
    std::string status = "1";
    std::vector<Picture> pictures;
    std::string qualityGrade = "normal";
};

// Addresses are built from the code: x1 gives paths ending in x1.jvg, x1_less.jvg, x1_di.png and
// x1_line.png. Only the first two can be replaced by the caller.
inline nlohmann::json SnapshotJson(const Picture& p) {
    const std::string base = "http://127.0.0.1:18480/pic/" + p.code;
    nlohmann::json snapshot = {{"updateTime", "2023-04-01 00:00:00"},
                               {"deleted", 0},
                               {"code", p.code},
                               {"cId", p.cId},
                               {"colorCount", 12},
                               {"blockCount", p.blockCount},
                               {"jvg", p.jvg.empty() ? base + ".jvg" : p.jvg},
                               {"less", p.less.empty() ? base + "_less.jvg" : p.less},
                               {"di", base + "_di.png"},
                               {"line", base + "_line.png"}};
    // The key is left out altogether when there is no category, which is a different input from an
    // empty string.
    if (!p.category.empty()) {
        snapshot["category"] = p.category;
    }
    return snapshot;
}

inline std::string PackageList(const std::vector<Package>& packages,
                               const std::string& timestamp = "v1") {
    // Starting from an explicit array makes an empty list come out as [] and not as null. The same
    // holds for the contents of a package without pictures.
    nlohmann::json list = nlohmann::json::array();
    for (const Package& package : packages) {
        nlohmann::json contents = nlohmann::json::array();
        for (const Picture& p : package.pictures) {
            contents.push_back({{"contentSnapshot", SnapshotJson(p)}});
        }
        list.push_back({{"deleted", 0},
                        {"status", package.status},
                        {"sequence", package.sequence},
                        {"payTypeCode", "free"},
                        {"qualityGrade", package.qualityGrade},
                        {"resourceContents", contents}});
    }
    return nlohmann::json{{"data", {{"businessPackage", list}}}, {"timestamp", timestamp}}.dump();
}

struct Daily {
    std::string code;
    std::string whatDay;
};

// Each entry is sent with onlineStatus 1. The day travels as text, so "2" stays a string in the
// JSON.
inline std::string DailyList(const std::vector<Daily>& entries,
                             const std::string& timestamp = "d1") {
    nlohmann::json list = nlohmann::json::array();
    for (const Daily& d : entries) {
        list.push_back({{"resourceCode", d.code}, {"onlineStatus", 1}, {"whatDay", d.whatDay}});
    }
    return nlohmann::json{{"data", {{"extensionBanner", list}}}, {"timestamp", timestamp}}.dump();
}

class CatalogueTest : public PersistenceTest {
protected:
    // Bound after the PersistenceTest base has been constructed, so the base's setup is done
    // before the instance is first asked for here.
    UiMainDataMgr& catalogue = UiMainDataMgr::Instance();

    static void SetLoginDays(int days) {
        PlayerDataMgr::Instance().m_UserGameContentThree.loginDays = days;
    }

    // On the second login day: three categories over seven packages, one picture without one,
    // two daily pictures in front. Offered as 71, 61, 51, 41, 31, 21, 11.
    void InitCategorisedCatalogue() {
        SetLoginDays(2);
        // Codes d1 and d2 link the daily entries to pictures 61 and 71. Picture 41 gives only its
        // id and code, so it has no category and keeps the default block count of 120, where the
        // others have 25.
        catalogue.OnInit(PackageList({{1, "1", {{11, "x1", 25, "", "", "animals"}}},
                                      {2, "1", {{21, "x2", 25, "", "", "food"}}},
                                      {3, "1", {{31, "x3", 25, "", "", "animals"}}},
                                      {4, "1", {{41, "x4"}}},
                                      {5, "1", {{51, "x5", 25, "", "", "mandalas"}}},
                                      {6, "1", {{61, "d1", 25, "", "", "animals"}}},
                                      {7, "1", {{71, "d2", 25, "", "", "mandalas"}}}}),
                         DailyList({{"d1", "1"}, {"d2", "2"}}));
    }

    // Keeps the order of AllData, so tests can compare the whole offered sequence at once.
    std::vector<int> OfferedIds() const {
        std::vector<int> ids;
        for (const auto& item : catalogue.AllData()) {
            ids.push_back(item->CId());
        }
        return ids;
    }

    // Returns the first match, or null when no item has the id. The item stays owned by the
    // catalogue, so the pointer must not be used after its entry in m_AllData is replaced or
    // removed.
    MainItemData* ById(int cId) const {
        for (const auto& item : catalogue.m_AllData) {
            if (item->CId() == cId) {
                return item.get();
            }
        }
        return nullptr;
    }
};
