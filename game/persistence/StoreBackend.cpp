#include "game/persistence/StoreBackend.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/World.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PendingSaves.h"

namespace fs = std::filesystem;

StoreBackend& StoreBackend::Current() {
    return engine::World::Current().Service<StoreBackend>();
}

platform::Files& StoreBackend::Files() {
    StoreBackend& backend = Current();
    if (!backend.files) {
        backend.files = std::make_unique<PortableFiles>();
    }
    return *backend.files;
}

platform::Prefs& StoreBackend::Prefs() {
    StoreBackend& backend = Current();
    if (!backend.prefs) {
        backend.prefs = std::make_unique<platform::MemoryPrefs>();
        backend.reporting.reset();
    }
    if (!backend.reporting) {
        backend.reporting = std::make_unique<ReportingPrefs>(*backend.prefs);
    }
    return *backend.reporting;
}

void StoreBackend::InstallFiles(std::unique_ptr<platform::Files> files) {
    Current().files = std::move(files);
}

void StoreBackend::InstallPrefs(std::unique_ptr<platform::Prefs> prefs) {
    StoreBackend& backend = Current();
    backend.reporting.reset();
    backend.prefs = std::move(prefs);
    if (backend.prefs) {
        if (const std::string problem = backend.prefs->LoadProblem(); !problem.empty()) {
            Tools::Debug(GlobalEnum::DebugColor::Red,
                         "preferences unreadable, starting with the defaults: " + problem);
        }
    }
}

bool ReportingPrefs::Save() {
    const bool ok = m_store.Save();
    PendingSaves::Current().PrefsSaved(ok);
    return ok;
}

platform::FileRead PortableFiles::Read(const std::string& path) {
    platform::FileRead result;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        result.status =
            ec ? platform::FileRead::Status::Failed : platform::FileRead::Status::Missing;
        result.error = ec.message();
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in || fs::is_directory(path, ec)) {
        result.status = platform::FileRead::Status::Failed;
        result.error = "cannot open " + path;
        return result;
    }
    result.data.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) {
        result.status = platform::FileRead::Status::Failed;
        result.error = "cannot read " + path;
        result.data.clear();
        return result;
    }
    result.status = platform::FileRead::Status::Ok;
    return result;
}

platform::FileWrite PortableFiles::WriteAtomically(const std::string& path, std::string_view data) {
    platform::FileWrite result;
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            result.error = "cannot create " + target.parent_path().string() + ": " + ec.message();
            return result;
        }
    }
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.flush();
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            result.error = "cannot write " + temp;
            return result;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        result.error = "cannot replace " + path + ": " + ec.message();
        return result;
    }
    result.ok = true;
    return result;
}

bool PortableFiles::Rename(const std::string& path, const std::string& newPath) {
    std::error_code ec;
    fs::rename(path, newPath, ec);
    return !ec;
}

bool PortableFiles::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool StoreBackend::FirstRead(const std::string& key) {
    platform::Prefs& prefs = Prefs();
    const bool first = !prefs.HasKey(key);
    prefs.SetString(key, "true");
    return first;
}
