/*
 * Builds the picture catalogue by merging what the server sent with what the device saved, and
 * writes the result back. OnInit loads the daily entries and the pictures, drops withdrawn
 * pictures, then derives the offered list from m_AllData, m_DailyDataDic and the player's login
 * days. Both lists hold the same shared MainItemData objects, so progress made through the offered
 * list is what SaveMainData writes. The save methods do nothing until OnInit has been called.
 */
#include "game/catalogue/UiMainDataMgr.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <stdexcept>

#include "engine/core/Time.h"
#include "game/catalogue/ColorResData.h"
#include "game/catalogue/PictureCategory.h"
#include "game/framework/config/GameConfig.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/utils/ServerRecord.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/UserData.h"
#include "game/persistence/tbl_db.h"

namespace {

using Color = GlobalEnum::DebugColor;

// A saved list, or nothing when none is saved or it does not parse (then it is kept aside).
template <typename T>
std::optional<std::vector<T>> ReadSavedList(const std::string& type) {
    // No saved list and an unreadable one both come back as nullopt; a list that parses but has no
    // entries has a value, and the callers take the merge path for it.
    const std::string text = tbl_db::read(type);
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        return RecordFromText<std::vector<T>>(text);
    } catch (const std::exception& e) {
        Tools::Debug(Color::Red, "saved list " + type + " unreadable: " + e.what());
        tbl_db::KeepAside(type);
        return std::nullopt;
    }
}

// The pictures of the package list with their package's grade, order and status.
std::vector<MainItemSaveData> ServerPictures(const ColorResData& data) {
    // Package fields are copied down to the pictures, as the saved list has no packages. The
    // category is checked here, before a picture enters either the new or the merged list.
    std::vector<MainItemSaveData> pictures;
    for (const ResContents& package : data.data.businessPackage) {
        for (const ResourceContents& content : package.resourceContents) {
            MainItemSaveData picture;
            picture.qualityGrade = package.qualityGrade;
            picture.Sequence = package.sequence;
            picture.Status = package.status;
            picture.ContentResData = content.contentSnapshot;
            picture.ContentResData.category =
                CheckedCategory(picture.ContentResData.category, picture.ContentResData.cId);
            pictures.push_back(std::move(picture));
        }
    }
    return pictures;
}

// The same picture files: the saved painting still fits the picture.
bool SameFiles(const ContentSnapshot& a, const ContentSnapshot& b) {
    // The line and di addresses and the colour count are left out, so a change in those alone
    // keeps the player's progress.
    return a.jvg == b.jvg && a.less == b.less && a.blockCount == b.blockCount;
}

}  // namespace

const ExtensionBanner* DailyDataDic::Find(const std::string& code) const {
    auto it = m_index.find(code);
    // Points into m_entries, so a later Add or Clear can leave the pointer dangling.
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

bool DailyDataDic::Add(const ExtensionBanner& entry) {
    if (Contains(entry.resourceCode)) {
        return false;
    }
    // The index holds positions, not addresses, so it stays right when the vector grows and moves
    // its entries.
    m_index.emplace(entry.resourceCode, m_entries.size());
    m_entries.push_back(entry);
    return true;
}

void DailyDataDic::Clear() {
    m_entries.clear();
    m_index.clear();
}

int WhatDayNumber(const ExtensionBanner& entry) {
    std::string_view text = entry.whatDay;
    // from_chars accepts neither leading blanks nor a plus sign, so these are stripped first: " +7
    // " gives 7.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An end before the last character means trailing text, so "7a" is refused, as are empty text
    // and a number too large for int.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument("ExtensionBanner.whatDay of " + entry.resourceCode +
                                    " is not a whole number: \"" + entry.whatDay + "\"");
    }
    return value;
}

void UiMainDataMgr::OnInit(const std::string& netData, const std::string& newDailyData) {
    m_built = true;
    m_AllData.clear();
    m_DailyDataDic.Clear();
    m_AllDataNotDaily.clear();

    BuildDaily(newDailyData);
    BuildPictures(netData);

    // Done before the lists below are derived, so a withdrawn picture is neither offered nor
    // written at the next save, even if it was painted.
    std::erase_if(m_AllData, [](const Item& item) { return item->Status() == "0"; });
    Tools::Debug(Color::Green, "*** 加载图片：线上跟本地数据比对结束后的数据长度：" +
                                   std::to_string(m_AllData.size()));

    const int loginDays = PlayerDataMgr::Instance().m_UserGameContentThree.loginDays;
    // Pictures with a daily entry stay out of the offered list for now; the ones already due are
    // put in front below.
    for (const Item& item : m_AllData) {
        if (const ExtensionBanner* daily = m_DailyDataDic.Find(item->Code())) {
            item->OnSetItemNew(WhatDayNumber(*daily) == loginDays);
        } else {
            item->OnSetItemNew(false);
            m_AllDataNotDaily.push_back(item);
        }
    }

    // Higher Sequence comes first; the stable sort leaves pictures of equal Sequence in saved
    // order.
    std::stable_sort(m_AllDataNotDaily.begin(), m_AllDataNotDaily.end(),
                     [](const Item& a, const Item& b) { return a->Sequence() > b->Sequence(); });

    // Sorted by ascending day because the loop below inserts at the front, which reverses the
    // order. With login day 3 and entries for days 1, 2 and 5, day 1 goes in first, day 2 goes
    // ahead of it, and day 5 is held back.
    std::vector<std::pair<int, const ExtensionBanner*>> due;
    for (const ExtensionBanner& entry : m_DailyDataDic.Entries()) {
        due.emplace_back(WhatDayNumber(entry), &entry);
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [day, entry] : due) {
        if (day > loginDays) {
            continue;
        }
        auto it = std::find_if(
            m_AllData.begin(), m_AllData.end(),
            [entry = entry](const Item& item) { return item->Code() == entry->resourceCode; });
        if (it != m_AllData.end()) {
            m_AllDataNotDaily.insert(m_AllDataNotDaily.begin(), *it);
        }
    }
}

bool UiMainDataMgr::HasSavedPictures() {
    return ReadSavedList<MainItemSaveData>(GameConfig::AllItemSaveType).has_value();
}

bool UiMainDataMgr::HasSavedDaily() {
    return ReadSavedList<ExtensionBanner>(GameConfig::DailyItemSaveType).has_value();
}

void UiMainDataMgr::BuildDaily(const std::string& newDailyData) {
    std::optional<std::vector<ExtensionBanner>> saved =
        ReadSavedList<ExtensionBanner>(GameConfig::DailyItemSaveType);
    if (!saved) {
        if (newDailyData.empty()) {
            Tools::Debug(Color::Red, "每日更新数据为" + newDailyData +
                                         "，请检查代码是否上传的时间戳是否正确。");
            return;
        }
        // A text that does not parse throws here, before the stored timestamp moves on.
        const auto received = ServerRecordFromText<ExtensionBannerRecords>(newDailyData);
        UserData::timestampBanner(received.timestamp);
        for (const ExtensionBanner& entry : received.data.extensionBanner) {
            if (!m_DailyDataDic.Add(entry)) {
                Tools::Debug(Color::Red, "重复的资源名称：" + entry.resourceCode);
            }
        }
        return;
    }
    std::vector<ExtensionBanner>& list = *saved;
    if (!newDailyData.empty()) {
        const auto received = ServerRecordFromText<ExtensionBannerRecords>(newDailyData);
        UserData::timestampBanner(received.timestamp);
        for (const ExtensionBanner& entry : received.data.extensionBanner) {
            // A known code is replaced in place and keeps its position; new codes go to the end.
            auto it = std::find_if(list.begin(), list.end(), [&](const ExtensionBanner& old) {
                return old.resourceCode == entry.resourceCode;
            });
            if (it != list.end()) {
                *it = entry;
            } else {
                list.push_back(entry);
            }
        }
    }
    for (const ExtensionBanner& entry : list) {
        // A code repeated in the saved list keeps its first entry, since Add refuses the second.
        m_DailyDataDic.Add(entry);
    }
}

void UiMainDataMgr::BuildPictures(const std::string& netData) {
    std::optional<std::vector<MainItemSaveData>> saved =
        ReadSavedList<MainItemSaveData>(GameConfig::AllItemSaveType);
    if (!saved) {
        Tools::Debug(Color::Red, "UiMainDataMgr 的‘本地’数据为 null ");
        if (netData.empty()) {
            Tools::Debug(Color::Red, "UiMainDataMgr 的‘本地’和‘网络’数据都为 null ");
            return;
        }
        // ServerPictures returns copies, so the loop does not depend on the parsed reply, a
        // temporary that is gone before the first pass.
        for (MainItemSaveData& picture :
             ServerPictures(ServerRecordFromText<ColorResData>(netData))) {
            m_AllData.push_back(std::make_shared<MainItemData>(std::move(picture)));
        }
        return;
    }
    std::vector<MainItemSaveData>& list = *saved;
    Tools::Debug(Color::Green,
                 "*** 加载图片：加载到的本地数据长度：" + std::to_string(list.size()));
    if (netData.empty()) {
        Tools::Debug(Color::Red, "UiMainDataMgr 的‘网络’数据为 null ");
    } else {
        const auto received = ServerRecordFromText<ColorResData>(netData);
        std::vector<MainItemSaveData> pictures = ServerPictures(received);
        // A reply without pictures leaves the stored timestamp unchanged.
        if (!pictures.empty()) {
            UserData::timestamp(received.timestamp);
        }
        for (MainItemSaveData& picture : pictures) {
            // Matched by cId, not by code. The list grows during the loop, so a new cId sent twice
            // in one reply ends as one entry holding the later data.
            auto it = std::find_if(list.begin(), list.end(), [&](const MainItemSaveData& old) {
                return old.ContentResData.cId == picture.ContentResData.cId;
            });
            if (it == list.end()) {
                list.push_back(std::move(picture));
                continue;
            }
            // Sent again with the same files: the player's painting still fits, keep it.
            if (SameFiles(it->ContentResData, picture.ContentResData)) {
                // Must run before the assignment below, which overwrites the old entry. isNew is
                // not carried over, since OnInit sets it again; with different files the painting
                // starts from nothing.
                picture.record = std::move(it->record);
                picture.prog = it->prog;
                picture.Hight = it->Hight;
            }
            *it = std::move(picture);
        }
    }
    for (MainItemSaveData& picture : list) {
        m_AllData.push_back(std::make_shared<MainItemData>(std::move(picture)));
    }
}

bool UiMainDataMgr::Built() const {
    // Before the login built the catalogue there is nothing to save: writing the empty lists
    // would replace the saved pictures, and the next start asks the server only for newer ones.
    if (!m_built) {
        Tools::Debug(Color::Normal, "catalogue not built yet; the saved one is kept");
    }
    return m_built;
}

void UiMainDataMgr::SaveData() {
    if (!Built()) {
        return;
    }
    SaveMainData();
    // A second SaveData within the wait writes complete lists too, the later one last.
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->AddTask(0.5f, false, engine::Action::Bind<&UiMainDataMgr::SaveDailyData>(this));
    } else {
        SaveDailyData();  // shutting down: no later step will come
    }
}

void UiMainDataMgr::SaveMainData() {
    if (!Built()) {
        return;
    }
    // The array is joined by hand from the pictures' own JSON; no pictures give "[]", which is not
    // the empty text ReadSavedList takes for a missing list.
    std::string text = "[";
    for (std::size_t i = 0; i < m_AllData.size(); ++i) {
        if (i > 0) {
            text += ",";
        }
        text += m_AllData[i]->GetSaveData();
    }
    text += "]";
    Tools::Debug(Color::Normal, "SaveMainData:" + text);
    tbl_db::save(text, GameConfig::AllItemSaveType);
}

void UiMainDataMgr::SaveDailyData() {
    if (!Built()) {
        return;
    }
    const std::string text = RecordToText(m_DailyDataDic.Entries());
    Tools::Debug(Color::Normal, "SaveDailyData:" + text);
    tbl_db::save(text, GameConfig::DailyItemSaveType);
}

std::vector<UiMainDataMgr::Item> UiMainDataMgr::OnGetUnCompleteItemList() const {
    std::vector<Item> list;
    // Goes through the offered list, so daily pictures not yet due are not returned.
    for (const Item& item : m_AllDataNotDaily) {
        if (item->State() != GlobalEnum::MainItemState::Complete) {
            list.push_back(item);
        }
    }
    return list;
}

void UiMainDataMgr::OnChangeOnlineTime() {
    m_OnlineTime = engine::Time::Current().time;
}

int& UiMainDataMgr::MainPanelCid() {
    // One value for the whole program, reached by reference so that callers can both read and set
    // it.
    static int value = 0;
    return value;
}
