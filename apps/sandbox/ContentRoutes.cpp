// The content delivery network (configuration file, catalogue files) and the coloring resource
// service (the two catalogue lists).
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "apps/sandbox/HttpUtil.h"
#include "apps/sandbox/ServerContext.h"
#include "game/net/protocol/NetUrl.h"

namespace sandbox {

namespace {

constexpr const char* kCatalogueFolder = "/tuse/res/catalogue";

std::string ContentType(const std::string& name) {
    const auto dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (ext == "png")
        return "image/png";
    if (ext == "jpg" || ext == "jpeg")
        return "image/jpeg";
    if (ext == "json")
        return "application/json";
    if (ext == "mp4")
        return "video/mp4";
    return "application/octet-stream";
}

// Answers with the file's bytes, or 404 when it cannot be read.
void ServeFile(const std::optional<std::filesystem::path>& path, const std::string& name,
               httplib::Response& res) {
    std::ifstream in;
    if (path) {
        in.open(*path, std::ios::binary);
    }
    if (!in.is_open() || !in) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    res.set_content(bytes.str(), ContentType(name));
}

// Checks the parameters every list request carries; answers and returns false when wrong.
bool CheckListRequest(ServerContext& context, const SignedQuery& query, httplib::Response& res) {
    if (Field(query, "projectId") != context.settings.projectId) {
        Answer(res, SandboxCode::BadRequest, "项目不存在");
        return false;
    }
    if (Field(query, "platform") != context.settings.ResForder) {
        Answer(res, SandboxCode::BadRequest, "平台不支持");
        return false;
    }
    return true;
}

}  // namespace

void RegisterContentRoutes(httplib::Server& server, ServerContext& context) {
    // The configuration, in the language folder the game asks for ("zh", "zh_android") or at
    // the root of the folder.
    server.Get(R"(/tuse/res/(?:[A-Za-z_]{1,16}/)?game\.json)",
               Guarded(context, [&context](const httplib::Request&, httplib::Response& res) {
                   res.set_content(context.gameJson, "application/json;charset=utf-8");
               }));
    server.Get(std::string(kCatalogueFolder) + R"(/([A-Za-z0-9_.\-/]{1,256}))",
               Guarded(context, [&context](const httplib::Request& req, httplib::Response& res) {
                   const std::string name = req.matches[1];
                   ServeFile(context.catalogue.File(name), name, res);
               }));
    // The guide's clips: one folder level, plain names, so nothing outside the folder is read.
    server.Get(std::string(ServicePaths::guideRoot) +
                   R"(/([A-Za-z0-9_\-]{1,64}/[A-Za-z0-9_\-]{1,64}\.mp4))",
               Guarded(context, [&context](const httplib::Request& req, httplib::Response& res) {
                   const std::string name = req.matches[1];
                   std::optional<std::filesystem::path> path;
                   if (!context.options.guideDir.empty()) {
                       path = context.options.guideDir / name;
                   }
                   ServeFile(path, name, res);
               }));
    server.Get(
        NetUrl::applyResList,
        Guarded(context, [&context](const httplib::Request& req, httplib::Response& res) {
            const auto query = ParseQuery(req.target);
            if (CheckListRequest(context, query, res)) {
                AnswerOk(res, context.catalogue.PackageList(Field(query, "timestamp"),
                                                            context.BaseUrl() + kCatalogueFolder));
            }
        }));
    server.Get(NetUrl::extensionBanner,
               Guarded(context, [&context](const httplib::Request& req, httplib::Response& res) {
                   const auto query = ParseQuery(req.target);
                   if (CheckListRequest(context, query, res)) {
                       AnswerOk(res, context.catalogue.BannerList(Field(query, "timestamp")));
                   }
               }));
}

}  // namespace sandbox
