#include "game/persistence/tbl_db.h"
#include "platform/api/JsonDepth.h"

#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "game/framework/config/DeploymentSettings.h"
#include "game/framework/utils/CChangeStr.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PendingSaves.h"
#include "game/persistence/StoreBackend.h"

namespace {

struct StoreState {
    std::string dbSavePath;
    bool needjiami = true;
};

StoreState& State() {
    return engine::World::Current().Service<StoreState>();
}

using Color = GlobalEnum::DebugColor;

// The type "userdata" gives "db_userdata.dat". The type is the only thing that tells records
// apart, so two records must not share one.
std::string FileName(const std::string& type) {
    return tbl_db::prefix + type + ".dat";
}

// Keeps the length for diagnosis: a 12-character value becomes "***(12)". An empty value stays
// empty, so the log shows that it was not set.
std::string Redacted(const std::string& secret) {
    return secret.empty() ? secret : "***(" + std::to_string(secret.size()) + ")";
}

}  // namespace

// Filled on first use, so reads and saves work even before CreateDBForder. An empty string counts
// as unset and is built again.
std::string& tbl_db::dbSavePath() {
    StoreState& state = State();
    if (state.dbSavePath.empty()) {
        state.dbSavePath = Tools::WebLocalPath() + "/" + dbSaveForder;
    }
    return state.dbSavePath;
}

// Consulted by both save and read. Changing it between the two makes read treat the existing file
// in the wrong form.
bool& tbl_db::needjiami() {
    return State().needjiami;
}

std::string tbl_db::FilePath(const std::string& type) {
    return dbSavePath() + "/" + FileName(type);
}

void tbl_db::CreateDBForder() {
    // Assigns through the returned reference and so replaces a path set earlier.
    dbSavePath() = Tools::WebLocalPath() + "/" + dbSaveForder;
    std::error_code ignored;  // the writer makes the folder again when it writes
    std::filesystem::create_directories(Tools::ReplaceFileStart(dbSavePath()), ignored);
}

// Neither checks nor clears the dirty mark; that is left to the caller, which has the returned
// result to decide by.
bool tbl_db::save(const std::string& data, const std::string& type) {
    Tools::Debug(Color::Normal, type + "保存数据：" + RedactRecordSecrets(data));
    const std::string path = Tools::ReplaceFileStart(FilePath(type));
    const std::string content =
        needjiami() ? CChangeStr::jja(data, DeploymentSettings::Current().saveStoreKey) : data;
    if (!PendingSaves::Current().Write(path, content)) {
        Tools::Debug(Color::Red, "存档文件保存失败=========" + FileName(type));
        return false;
    }
    return true;
}

// An empty result covers both a missing file and a failed read, and only the failed one is moved
// aside. The text is not parsed here, so a caller that cannot parse it has to call KeepAside
// itself.
std::string tbl_db::read(const std::string& type) {
    const std::string url = FilePath(type);
    platform::FileRead file = StoreBackend::Files().Read(Tools::ReplaceFileStart(url));
    std::string text;
    if (file.status == platform::FileRead::Status::Failed) {
        Tools::Debug(Color::Red, "读取文件失败" + FileName(type));
        KeepAside(type);
    } else if (file.status == platform::FileRead::Status::Ok) {
        text = needjiami() ? CChangeStr::jje(file.data, DeploymentSettings::Current().saveStoreKey)
                           : file.data;
    }
    Tools::Debug(Color::Normal, "读取" + url + "文件的数据：" + RedactRecordSecrets(text));
    return text;
}

std::string tbl_db::KeepAside(const std::string& type) {
    platform::Files& files = StoreBackend::Files();
    const std::string path = Tools::ReplaceFileStart(FilePath(type));
    if (!files.Exists(path)) {
        return "";
    }
    // The free name is chosen before the rename, so an earlier kept copy is not overwritten.
    const std::string aside = platform::KeepAsidePath(files, path);
    if (!files.Rename(path, aside)) {
        Tools::Debug(Color::Red, "cannot keep the damaged file " + path + " aside");
        return "";
    }
    Tools::Debug(Color::Red, "damaged file kept as " + aside);
    return aside;
}

// Works on a parsed copy, so the caller's text is untouched. Text naming neither secret comes back
// as it is, whether or not it is JSON.
std::string RedactRecordSecrets(const std::string& text) {
    static const char* const kSecrets[] = {"authorizationToken", "tttk"};
    // A plain search first spares most log lines the cost of parsing.
    if (text.find("authorizationToken") == std::string::npos &&
        text.find("tttk") == std::string::npos) {
        return text;
    }
    // Text nested beyond the limit is not parsed at all and is handled like malformed JSON. The
    // false argument makes parse return a discarded value instead of throwing.
    nlohmann::ordered_json doc =
        platform::JsonNestingWithin(text)
            ? nlohmann::ordered_json::parse(text, nullptr, false)
            : nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    if (doc.is_discarded() || !doc.is_object()) {
        // It may still hold a secret in the clear, so none of it goes to the log.
        return "(" + std::to_string(text.size()) + " bytes not shown)";
    }
    for (const char* name : kSecrets) {
        auto it = doc.find(name);
        if (it != doc.end() && it->is_string()) {
            *it = Redacted(it->get<std::string>());
        }
    }
    // Invalid UTF-8 would make a default dump throw; with replace, such bytes become substitute
    // characters and logging cannot interrupt a save or read for that reason.
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
