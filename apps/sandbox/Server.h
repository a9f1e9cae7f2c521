#pragma once
// The sandbox backend as one loopback HTTP server: the content delivery network ("/tuse/res"),
// the coloring resource service, the game API server, the RTA query and the real-name check, all
// on one port of 127.0.0.1, over SQLite. Tests and the desktop game run it in-process; the
// program colorgame-sandbox runs it alone.

#include <filesystem>
#include <memory>
#include <string>

#include "apps/sandbox/Clock.h"
#include "apps/sandbox/Economy.h"
#include "apps/sandbox/Faults.h"
#include "apps/sandbox/HttpLimits.h"
#include "apps/sandbox/Store.h"
#include "game/framework/config/DeploymentSettings.h"

namespace sandbox {

struct ServerOptions {
    // SQLite file, or ":memory:" for a database that ends with the server.
    std::string database = ":memory:";
    // Folder with the served "game.json" and the fixed lists (nicknames, notices).
    std::filesystem::path assetsDir;
    // Sample catalogue folder with its manifest; empty serves an empty catalogue.
    std::filesystem::path catalogueDir;
    // Folder of the guide's clips, served below "/guide" ("softboot/clip1.mp4" ...); empty
    // serves none.
    std::filesystem::path guideDir;
    // Settings file shared with the game (package name, application keys, project id); empty
    // keeps the compiled-in defaults.
    std::filesystem::path settingsFile;
    EconomyRules economy;
    Clock clock = SystemClock();
    // The bearer token rotates after this many signed requests (0: never).
    int tokenRotateEvery = 50;
    // A login's token lifetime and the grace of a rotated-out token.
    TokenTimes tokenTimes;
    // Threads kept for connections; more start while every one is busy, up to the connection
    // limit of `httpLimits`.
    int threads = 8;
    HttpLimits httpLimits;
    // "/sandbox/admin/faults" accepts fault settings over HTTP.
    bool adminEndpoint = false;
    // Both set: serve HTTPS with this certificate and key (PEM files).
    std::filesystem::path tlsCertFile;
    std::filesystem::path tlsKeyFile;
    // Key of the ad network's impression signatures; empty draws a fresh one at start.
    std::string adSigningKey;
    // One line per request on stderr (secrets redacted).
    bool logRequests = false;
};

// Options that serve the repository's own files: assets/sandbox, the sample catalogue in
// assets/catalogue, the guide's clips in assets/guide and the settings in assets/settings.json
// (each when present).
ServerOptions RepositoryOptions(const std::filesystem::path& repositoryRoot);

class Server {
public:
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds 127.0.0.1 on the port (0: a free one), starts serving and returns the port. Throws
    // std::runtime_error when the port cannot be bound or the server is running already.
    int Start(int port = 0);
    int Port() const;
    // Stops serving and waits for the worker threads; the database stays open until destruction.
    void Stop();
    bool Running() const;

    // "http://127.0.0.1:<port>" (https with TLS).
    std::string BaseUrl() const;

    // The game's deployment settings with every service address pointing at this server.
    DeploymentSettings ClientSettings(DeploymentSettings base) const;

    FaultTable& Faults();
    Store& Data();
    const ServerOptions& Options() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace sandbox
