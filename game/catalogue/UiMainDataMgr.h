#pragma once
// The picture catalogue: built once per start from the two lists of the coloring resource
// service and the two lists saved on the device, and saved back as "All_Item" and
// "All_Item_Daily".

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/catalogue/ExtensionBanner.h"
#include "game/catalogue/MainItemData.h"
#include "game/framework/core/SingletonData.h"

// The daily pictures by resource code, in the order they were added.
class DailyDataDic {
public:
    bool Contains(const std::string& code) const { return m_index.count(code) != 0; }
    const ExtensionBanner* Find(const std::string& code) const;
    // False (and nothing added) when the code is already there.
    bool Add(const ExtensionBanner& entry);
    void Clear();
    const std::vector<ExtensionBanner>& Entries() const { return m_entries; }

private:
    std::vector<ExtensionBanner> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;
};

// The login day of a daily entry; throws std::invalid_argument when whatDay is not a decimal
// integer.
int WhatDayNumber(const ExtensionBanner& entry);

class UiMainDataMgr : public SingletonData<UiMainDataMgr> {
public:
    using Item = std::shared_ptr<MainItemData>;

    // Every picture kept, in saved order.
    std::vector<Item> m_AllData;
    // The pictures offered to the player, in catalogue order.
    std::vector<Item> m_AllDataNotDaily;
    DailyDataDic m_DailyDataDic;

    const std::vector<Item>& AllData() const { return m_AllDataNotDaily; }

    // Builds the catalogue from the business package list and the daily picture list (either
    // may be empty) and the saved lists. A received text that does not parse throws (RecordError);
    // a saved list that does not parse is kept aside and treated as absent.
    void OnInit(const std::string& netData, const std::string& newDailyData);

    // Whether the saved picture list and the saved daily list read. The server sends only what
    // is newer than the stored data versions, so without a list the request must ask for all
    // of it. A list that does not parse is kept aside here already (and logged).
    static bool HasSavedPictures();
    static bool HasSavedDaily();

    // Writes "All_Item", then "All_Item_Daily" half a second later (a timer task); nothing
    // before OnInit has built the catalogue.
    void SaveData();
    // The two steps of SaveData.
    void SaveMainData();
    void SaveDailyData();

    // Engine seconds of the last online-time mark (the start of the run until a packet closes).
    double m_OnlineTime = 0.0;
    void OnChangeOnlineTime();
    // The picture last started through the game screen's own start paths (for the reports);
    // kept here so that panels above the catalogue can name it.
    static int& MainPanelCid();

    // The offered pictures that are not complete, in catalogue order.
    std::vector<Item> OnGetUnCompleteItemList() const;

private:
    bool m_built = false;
    bool Built() const;
    void BuildDaily(const std::string& newDailyData);
    void BuildPictures(const std::string& netData);
};
