/*
 * Runs the sandbox as an HTTP or HTTPS server on 127.0.0.1. Constructing a Server loads settings,
 * store, catalogue and JSON assets into one ServerContext, which outlives each run; Start then
 * builds a fresh library server, registers the routes, binds, and listens on its own thread until
 * Stop. A request passes the header and size checks of the pre-routing handler before its route;
 * handlers wrapped in Guarded also get fault injection, a Date header and an answer for
 * exceptions. The URLs handed to clients contain the bound port, so they are useful only after
 * Start.
 */
#include "apps/sandbox/Server.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <sys/socket.h>

#include "apps/sandbox/GuardedServer.h"
#include "apps/sandbox/HttpUtil.h"
#include "apps/sandbox/ServerContext.h"
#include "game/net/protocol/NetUrl.h"

namespace sandbox {

namespace {

constexpr int kListenBacklog = 1024;
// No request of the game carries more.
constexpr std::size_t kMaxBodyBytes = 1 << 20;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A missing file counts as an empty list, so the files read this way are optional; one that exists
// but is malformed or not an array throws and stops the server from being constructed.
nlohmann::json ReadJsonArray(const std::filesystem::path& path) {
    if (!std::filesystem::exists(path)) {
        return nlohmann::json::array();
    }
    auto json = nlohmann::json::parse(ReadFile(path));
    if (!json.is_array()) {
        throw std::runtime_error(path.string() + ": expected a JSON array");
    }
    return json;
}

}  // namespace

// The initializers build on each other: settings reads options, and store needs db, options and
// settings, so the members must be constructed in that order.
ServerContext::ServerContext(ServerOptions opts)
    : options(std::move(opts)),
      settings(options.settingsFile.empty() ? DeploymentSettings{}
                                            : LoadDeploymentSettings(options.settingsFile)),
      db(options.database),
      store(db, options.economy, options.clock, settings.signingKeyOrders),
      ads(options.economy, options.adSigningKey) {
    ValidateEconomyRules(options.economy);
    if (!options.catalogueDir.empty()) {
        // Loading replaces the whole catalogue object, so it has to come before the daily dates
        // are set on it further down. Problems found in the catalogue are printed but do not stop
        // construction.
        catalogue = Catalogue::Load(options.catalogueDir);
        for (const auto& problem : catalogue.Problems()) {
            std::cerr << "[sandbox] catalogue: " << problem << '\n';
        }
    }
    if (!options.assetsDir.empty()) {
        // Unlike the lists below, game.json is required once an assets directory is given:
        // ReadFile throws when it cannot be opened.
        gameJson = ReadFile(options.assetsDir / "game.json");
        // Served as is, so it must at least be JSON.
        if (!nlohmann::json::accept(gameJson)) {
            throw std::runtime_error((options.assetsDir / "game.json").string() + " is not JSON");
        }
        nicknames = ReadJsonArray(options.assetsDir / "nicknames.json");
        // Daily pictures of the served catalogue: [{"resourceCode": ..., "whatDay": ...}].
        for (const auto& daily : ReadJsonArray(options.assetsDir / "daily.json")) {
            catalogue.SetDaily(daily.at("resourceCode").get<std::string>(),
                               daily.at("whatDay").get<std::string>());
        }
        notices = ReadJsonArray(options.assetsDir / "notices.json");
    } else {
        gameJson = R"({"state":"suc","ver":1})";
    }
    // TLS needs both files; with either path empty the server speaks plain HTTP and BaseUrl says
    // "http".
    tls = !options.tlsCertFile.empty() && !options.tlsKeyFile.empty();
}

std::string ServerContext::BaseUrl() const {
    return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port.load());
}

void ServerContext::Log(const std::string& line) const {
    if (options.logRequests) {
        std::cerr << "[sandbox] " << line << '\n';
    }
}

// Wraps a route handler so that the path's fault, if there is one, acts around it. The returned
// handler keeps a reference to the context, which must outlive the library server holding it.
httplib::Server::Handler Guarded(ServerContext& context, RouteHandler handler) {
    return [&context, handler = std::move(handler)](const httplib::Request& req,
                                                    httplib::Response& res) {
        // Taken once at the start, so a request uses up one of the fault's `times` whichever
        // branch it ends in.
        const auto fault = context.faults.Take(req.path);
        if (fault && fault->delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
        }
        // Called at the end of each branch, so the clock is read after the delay and the handler,
        // and the refusals carry a Date as well.
        const auto stampDate = [&] {
            if (!fault || !fault->omitDate) {
                res.set_header("Date", HttpDate(context.options.clock()));
            }
        };
        // The HTTP status wins over the envelope code: a fault with both httpStatus 500 and code
        // 7100 answers 500. Either way the handler does not run, so the request changes nothing.
        if (fault && fault->httpStatus > 0) {
            res.status = fault->httpStatus;
            res.set_content("sandbox fault", "text/plain");
            stampDate();
            return;
        }
        if (fault && fault->code != 0) {
            Answer(res, fault->code, fault->msg);
            stampDate();
            return;
        }
        try {
            handler(req, res);
        } catch (const std::exception& error) {
            // The error text goes to the log only; the client gets an envelope with code 5000,
            // which still passes through the Date stamp and the answer faults below.
            context.Log(req.path + " failed: " + error.what());
            Answer(res, SandboxCode::Internal, "服务器内部错误");
        }
        stampDate();
        if (!fault) {
            return;
        }
        // A non-JSON body takes precedence over truncation. The library derives Content-Length
        // from the body, so a 300-byte answer cut to 150 arrives as complete HTTP with broken
        // JSON.
        if (fault->nonJsonBody) {
            res.set_content("<html><body>502 Bad Gateway</body></html>", "text/html");
        } else if (fault->truncateBody) {
            res.body.resize(res.body.size() / 2);
        }
        if (fault->dropConnection) {
            // The announced length comes from the body as the faults above left it, or 64 when it
            // is empty, so the client always waits for bytes. The provider then returns false
            // without writing, which makes the library give up the connection after the headers.
            const std::size_t length = res.body.empty() ? 64 : res.body.size();
            const std::string type = res.get_header_value("Content-Type");
            res.body.clear();
            res.set_content_provider(
                length, type.empty() ? "application/json" : type,
                [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        }
    };
}

// Members are destroyed in reverse order, so the context goes last, after the server whose
// handlers refer to it.
struct Server::Impl {
    explicit Impl(ServerOptions options) : context(std::move(options)) {}

    ServerContext context;
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
};

Server::Server(ServerOptions options) : m_impl(std::make_unique<Impl>(std::move(options))) {}

// Stop joins the thread; destroying a std::thread that is still joinable would terminate the
// process.
Server::~Server() {
    Stop();
}

// Binds before starting the thread, so a port that cannot be had is reported to the caller as an
// exception. Port 0 picks a free one, and the return value is the port in use. Each failure resets
// http, which leaves Running() false and lets Start be tried again.
int Server::Start(int port) {
    auto& impl = *m_impl;
    if (impl.http) {
        throw std::runtime_error("sandbox server is running already");
    }
    auto& context = impl.context;
    if (context.tls) {
        impl.http = std::make_unique<GuardedServer<httplib::SSLServer>>(
            context.options.httpLimits, context.options.tlsCertFile.c_str(),
            context.options.tlsKeyFile.c_str());
        if (!impl.http->is_valid()) {
            impl.http.reset();
            throw std::runtime_error("sandbox TLS certificate or key cannot be used");
        }
    } else {
        impl.http = std::make_unique<GuardedServer<httplib::Server>>(context.options.httpLimits);
    }
    auto& http = *impl.http;
    http.new_task_queue = [&context] {
        return NewConnectionQueue(context.options.httpLimits, context.options.threads);
    };
    http.set_keep_alive_max_count(1000);
    // Stop() waits for idle kept-alive connections to time out; keep that wait short.
    http.set_keep_alive_timeout(2);
    // Headers and body go out in separate writes; without this each answer waits for an ACK.
    http.set_tcp_nodelay(true);
    // Backs up the Content-Length check below with the same limit inside the library.
    http.set_payload_max_length(kMaxBodyBytes);
    // Checked before any body is read. A chunked body has no length to check up front (the
    // library reads it whole), and many ranges of one file multiply the answer.
    http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        using Handled = httplib::Server::HandlerResponse;
        if (req.has_header("Transfer-Encoding")) {
            res.status = 411;  // Length Required
            return Handled::Handled;
        }
        if (req.has_header("Content-Length")) {
            const std::string length = req.get_header_value("Content-Length");
            std::size_t bytes = 0;
            // The whole value must be a number that fits: "12abc", "-1" and an overflowing value
            // get 413 like a too large one. 1048576 bytes still pass, 1048577 do not.
            const auto [end, error] =
                std::from_chars(length.data(), length.data() + length.size(), bytes);
            if (error != std::errc{} || end != length.data() + length.size() ||
                bytes > kMaxBodyBytes) {
                res.status = 413;
                return Handled::Handled;
            }
        }
        // A comma separates ranges: "bytes=0-9" goes on to its route, "bytes=0-9,20-29" is
        // refused.
        if (req.has_header("Range") &&
            req.get_header_value("Range").find(',') != std::string::npos) {
            res.status = 416;
            return Handled::Handled;
        }
        return Handled::Unhandled;
    });
    RegisterContentRoutes(http, context);
    RegisterPageRoutes(http);
    RegisterApiRoutes(http, context);
    RegisterEconomyRoutes(http, context);
    RegisterAdRoutes(http, context);
    RegisterServiceRoutes(http, context);
    if (context.options.adminEndpoint) {
        RegisterAdminRoutes(http, context);
    }
    // The library listens with a backlog of 5, so a burst of new clients would wait for SYN
    // retransmissions; keep the listening socket to enlarge the backlog after binding.
    int listener = -1;
    // This replaces the library's own socket options, so address reuse must be set here, or a
    // restart could fail while old connections linger in TIME_WAIT. The library calls it while
    // creating the listening socket, inside the bind calls below, so the captured local is still
    // alive.
    http.set_socket_options([&listener](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (listener < 0) {
            listener = sock;
        }
    });
    // Both ways end in one value: the port in use, or something not above 0 on failure. A busy
    // port 8080 gives -1.
    const int bound = port == 0 ? http.bind_to_any_port("127.0.0.1")
                                : (http.bind_to_port("127.0.0.1", port) ? port : -1);
    // A second listen on a listening socket only changes its backlog, which the kernel may still
    // cap.
    if (bound > 0 && listener >= 0) {
        ::listen(listener, kListenBacklog);
    }
    if (bound <= 0) {
        impl.http.reset();
        throw std::runtime_error("sandbox cannot bind 127.0.0.1:" + std::to_string(port));
    }
    // Set before the thread starts, so the first request already sees the right BaseUrl.
    context.port = bound;
    impl.thread = std::thread([&http] { http.listen_after_bind(); });
    // Waits until the library reports that it is running, so a Stop straight after Start reaches a
    // server that can be stopped.
    while (!http.is_running()) {
        std::this_thread::yield();
    }
    return bound;
}

int Server::Port() const {
    return m_impl->context.port;
}

// The order matters: stop() ends the listening loop, join waits for the thread, which uses the
// server by reference, and only then is the server freed. A second call does nothing. The context
// stays, so stored data and remaining faults carry over to the next Start.
void Server::Stop() {
    auto& impl = *m_impl;
    if (!impl.http) {
        return;
    }
    impl.http->stop();
    if (impl.thread.joinable()) {
        impl.thread.join();
    }
    impl.http.reset();
}

bool Server::Running() const {
    return m_impl->http != nullptr;
}

std::string Server::BaseUrl() const {
    return m_impl->context.BaseUrl();
}

DeploymentSettings Server::ClientSettings(DeploymentSettings base) const {
    const std::string url = BaseUrl();
    base.formalUrl = url;
    base.briselResUrl = url;
    base.defaultResUrl = url + ServicePaths::resRoot;
    base.resUrl = base.defaultResUrl + "/" + base.lang;
    base.MobDNAUrlHead = url + ServicePaths::rtaQuery;
    base.guideVideoUrl = url + ServicePaths::guideRoot;
    base.RealNameUrl = url + ServicePaths::realNameCheck;
    base.XieYiUrl = url + ServicePaths::termsPage;
    base.YinSiUrl = url + ServicePaths::privacyPage;
    // The client must join the signing key as this server does.
    base.signingKeyOrders = m_impl->context.settings.signingKeyOrders;
    return base;
}

// assetsDir is set without a check, so a wrong root shows up as an exception when the server is
// constructed. The other paths stay empty when their files are absent; without a settings file,
// for one, the default settings apply.
ServerOptions RepositoryOptions(const std::filesystem::path& repositoryRoot) {
    ServerOptions options;
    options.assetsDir = repositoryRoot / "assets" / "sandbox";
    if (std::filesystem::exists(repositoryRoot / "assets" / "catalogue" / "manifest.json")) {
        options.catalogueDir = repositoryRoot / "assets" / "catalogue";
    }
    if (std::filesystem::exists(repositoryRoot / "assets" / "guide")) {
        options.guideDir = repositoryRoot / "assets" / "guide";
    }
    if (std::filesystem::exists(repositoryRoot / "assets" / "settings.json")) {
        options.settingsFile = repositoryRoot / "assets" / "settings.json";
    }
    return options;
}

// The reference points into the context, so it stays valid across Stop and Start but not beyond
// the Server itself; the same holds for Data and Options.
FaultTable& Server::Faults() {
    return m_impl->context.faults;
}

Store& Server::Data() {
    return m_impl->context.store;
}

const ServerOptions& Server::Options() const {
    return m_impl->context.options;
}

}  // namespace sandbox
