#pragma once
// What the route files of the sandbox server share (not part of its public interface).

#include <atomic>
#include <functional>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "apps/sandbox/AdService.h"
#include "apps/sandbox/Catalogue.h"
#include "apps/sandbox/Database.h"
#include "apps/sandbox/Faults.h"
#include "apps/sandbox/Server.h"
#include "apps/sandbox/Store.h"
#include "game/framework/config/DeploymentSettings.h"

namespace sandbox {

struct ServerContext {
    explicit ServerContext(ServerOptions opts);

    ServerOptions options;
    DeploymentSettings settings;
    Database db;
    Store store;
    FaultTable faults;
    Catalogue catalogue;
    AdService ads;
    std::string gameJson;
    nlohmann::json nicknames = nlohmann::json::array();
    nlohmann::json notices = nlohmann::json::array();
    std::atomic<int> port{0};
    bool tls = false;

    std::string BaseUrl() const;
    void Log(const std::string& line) const;
};

using RouteHandler = std::function<void(const httplib::Request&, httplib::Response&)>;

// Applies the path's fault (if any), runs the handler, catches its errors as an internal-error
// envelope, and stamps the "Date" header from the sandbox clock.
httplib::Server::Handler Guarded(ServerContext& context, RouteHandler handler);

void RegisterContentRoutes(httplib::Server& server, ServerContext& context);
void RegisterPageRoutes(httplib::Server& server);
void RegisterApiRoutes(httplib::Server& server, ServerContext& context);
void RegisterEconomyRoutes(httplib::Server& server, ServerContext& context);
void RegisterAdRoutes(httplib::Server& server, ServerContext& context);
void RegisterServiceRoutes(httplib::Server& server, ServerContext& context);
void RegisterAdminRoutes(httplib::Server& server, ServerContext& context);

}  // namespace sandbox
