/*
 * Provides the file and preferences stores for the current World: the installed ones, or defaults
 * made on first use. Preferences are handed out behind a wrapper that reports each save to
 * PendingSaves, so a failed save is retried with the waiting files. PortableFiles does its file
 * work with the standard library and reports file system errors through its results.
 */
#include "game/persistence/StoreBackend.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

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
        // A wrapper left over would still refer to an earlier store, so it is dropped and rebuilt
        // on the new one below.
        backend.reporting.reset();
    }
    if (!backend.reporting) {
        backend.reporting = std::make_unique<ReportingPrefs>(*backend.prefs);
    }
    return *backend.reporting;
}

void StoreBackend::InstallFiles(std::unique_ptr<platform::Files> files) {
    // The previous store is destroyed here, so a reference obtained from Files earlier must not be
    // used afterwards. Installing null brings the default back at the next Files call.
    Current().files = std::move(files);
}

void StoreBackend::InstallPrefs(std::unique_ptr<platform::Prefs> prefs) {
    StoreBackend& backend = Current();
    // The wrapper was built on the old store, so it goes before that store is destroyed by the
    // assignment. Prefs makes a new one on demand.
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
    // A failure reported here sets the waiting flag, and PendingSaves.Retry later saves through
    // Prefs and so arrives here again. Its retrying flag keeps that from nesting.
    PendingSaves::Current().PrefsSaved(ok);
    return ok;
}

platform::FileRead PortableFiles::Read(const std::string& path) {
    platform::FileRead result;
    std::error_code ec;
    // A false answer covers both an absent file and a failed query; the error code tells them
    // apart, so callers can treat Missing as a normal first start.
    if (!fs::exists(path, ec)) {
        result.status =
            ec ? platform::FileRead::Status::Failed : platform::FileRead::Status::Missing;
        result.error = ec.message();
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    // On some platforms a directory opens as a stream without error, hence the separate check.
    if (!in || fs::is_directory(path, ec)) {
        result.status = platform::FileRead::Status::Failed;
        result.error = "cannot open " + path;
        return result;
    }
    result.data.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) {
        result.status = platform::FileRead::Status::Failed;
        result.error = "cannot read " + path;
        // Drops the part already read, so a failed result never carries truncated content.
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
    // Placed beside the target so that both are on the same file system, which the rename needs to
    // replace the file in one step. Until then the old content stays untouched.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Flushing and closing before the check brings late write errors, such as a full disk,
        // into the stream state. A failed open shows up in the same check.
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
        // A separate code keeps the clean-up from overwriting the rename error reported below.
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
    // A query that fails counts as not existing.
    return fs::exists(path, ec);
}

std::optional<platform::FileStamp> PortableFiles::Stamp(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        return std::nullopt;
    }
    const fs::file_time_type modified = fs::last_write_time(path, ec);
    if (ec) {
        return std::nullopt;
    }
    platform::FileStamp stamp;
    stamp.size = size;
    // The file clock's epoch depends on the platform, so this number suits comparing stamps, not
    // showing a date.
    stamp.modifiedNanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count();
    return stamp;
}

// Reads the whole file into memory that the view owns, so the bytes stay valid after the file is
// changed or removed. Null means it is not a regular file or could not be read completely.
std::unique_ptr<platform::FileView> PortableFiles::Map(const std::string& path) {
    class Held final : public platform::FileView {
    public:
        explicit Held(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}
        std::span<const std::uint8_t> Bytes() const override { return m_data; }

    private:
        std::vector<std::uint8_t> m_data;
    };
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return nullptr;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) {
        return nullptr;
    }
    // One read of the known size; a file that changed length meanwhile is refused.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
    // With a known size of 10, reading only 8 bytes means the file shrank and finding an 11th
    // means it grew. An empty file passes both tests and gives an empty view, not null.
    if (static_cast<std::uintmax_t>(in.gcount()) != size || in.peek() != EOF) {
        return nullptr;
    }
    return std::make_unique<Held>(std::move(data));
}

bool PortableFiles::Remove(const std::string& path) {
    std::error_code ec;
    // False covers both a failed removal and a path where nothing existed.
    return fs::remove(path, ec);
}

bool StoreBackend::FirstRead(const std::string& key) {
    platform::Prefs& prefs = Prefs();
    const bool first = !prefs.HasKey(key);
    // The key is marked on every call and any value it held is overwritten, so it must be a key
    // used for nothing else. The first call answers true, and later ones false while the key
    // remains.
    prefs.SetString(key, "true");
    return first;
}
