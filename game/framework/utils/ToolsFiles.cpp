#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/AppPaths.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"
#include "game/framework/utils/Utf8.h"

namespace fs = std::filesystem;

namespace {

std::string Slashed(std::string text) {
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    return text;
}

}  // namespace

std::string Tools::WebLocalPath() {
    return std::string(filelink) + engine::AppPaths::Current().dataDirectory;
}

std::string Tools::ReplaceFileStart(std::string_view path) {
    if (path.substr(0, filelink.size()) == filelink) {
        path.remove_prefix(filelink.size());
    }
    return std::string(path);
}

bool Tools::FileExists(std::string_view path) {
    std::error_code ec;
    // The error_code overload answers false instead of throwing when the path cannot be examined;
    // a directory also gives false.
    return fs::is_regular_file(fs::path(ReplaceFileStart(path)), ec);
}

std::string Tools::GetFileName(std::string_view path) {
    std::string p = Slashed(ReplaceFileStart(path));
    auto slash = p.rfind('/');
    // A path ending in a slash has an empty file name: "a/b/" gives "".
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string Tools::GetFileDirectory(std::string_view path) {
    std::string p = Slashed(ReplaceFileStart(path));
    auto slash = p.rfind('/');
    if (slash == std::string::npos) {
        return "";
    }
    // A slash at position 0 is the root itself; cutting before it would turn "/a.txt" into an
    // empty directory.
    return slash == 0 ? "/" : p.substr(0, slash);
}

std::string Tools::StreamReader(std::string_view path) {
    try {
        fs::path file(ReplaceFileStart(path));
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            return "";
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return "";
        }
        std::error_code sizeError;
        auto size = fs::file_size(file, sizeError);
        if (sizeError) {
            return "";
        }
        std::string bytes(static_cast<std::size_t>(size), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The file may have shrunk since its size was taken, so only the bytes really read are
        // kept, without trailing zero bytes.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        if (in.bad()) {
            return "";
        }
        std::string_view view(bytes);
        // The mark is compared as raw bytes before the clean-up; substr shortens itself on a text
        // of fewer than three bytes.
        if (view.substr(0, 3) == "\xEF\xBB\xBF") {
            view.remove_prefix(3);
        }
        return utf8::Sanitize(view);
    } catch (const std::exception&) {
        return "";
    }
}

void Tools::StreamWriter(std::string_view path, std::string_view data) {
    WriteBytes(path, data);
}

void Tools::StreamWriter(std::string_view path, const std::vector<std::uint8_t>& data) {
    WriteBytes(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

void Tools::WriteBytes(std::string_view path, std::string_view bytes) {
    auto fail = [&](const std::string& error) {
        GameLog::Current().Error("文件写入失败:" + std::string(path) + " Error:" + error);
    };
    try {
        fs::path file(ReplaceFileStart(path));
        std::error_code ec;
        // A bare file name has no parent, and there is no folder to make for it.
        if (file.has_parent_path()) {
            fs::create_directories(file.parent_path(), ec);
            if (ec) {
                fail(ec.message());
                return;
            }
        }
        // Written beside the target and moved over it, so a failed write leaves the old file.
        fs::path temp = file;
        // The suffix is added to the full name, so "a.json" becomes "a.json.tmp" in the same
        // folder. Two writers of one path at the same time would share this file.
        temp += ".tmp";
        {
            // The inner block closes the stream before the rename below, so the file is complete
            // and no longer held open when it moves.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (!out) {
                fail("cannot open the file for writing");
                return;
            }
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // Buffered bytes can fail as late as the flush, for example on a full disk, so the
            // stream is tested after it.
            out.flush();
            if (!out) {
                // Closed before removal, because Windows does not delete a file that is still open
                // this way.
                out.close();
                fs::remove(temp, ec);
                fail("write failed");
                return;
            }
        }
        fs::rename(temp, file, ec);
        if (ec) {
            fs::remove(temp, ec);
            fail(ec.message());
        }
    } catch (const std::exception& e) {
        fail(e.what());
    }
}

void Tools::FileDelete(std::string_view path) {
    std::error_code ec;
    // A file that does not exist is no error, and other failures are dropped without a log line.
    fs::remove(fs::path(ReplaceFileStart(path)), ec);
}
