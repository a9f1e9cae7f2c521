// colorgame-sandbox: the local backend on its own.
//   colorgame-sandbox --db FILE --port N [--assets DIR] [--catalogue DIR] [--settings FILE]
//                     [--economy FILE] [--threads N] [--rotate N] [--admin] [--log]
//                     [--tls-cert FILE --tls-key FILE] [--ad-key-file FILE]
//                     [--max-headers N] [--max-header-bytes N] [--head-timeout-ms N]
//                     [--body-timeout-ms N] [--max-connections N] [--max-connections-per-address N]
//                     [--token-lifetime SECONDS] [--token-grace SECONDS]
//   colorgame-sandbox --db FILE --check-ledger
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "apps/sandbox/Database.h"
#include "apps/sandbox/Server.h"
#include "apps/sandbox/Store.h"

namespace {

constexpr int kDefaultPort = 18480;

// Returns 2 so that main can pass it on as the exit status, distinct from the 1 used for runtime
// failures and ledger mismatches.
int Usage() {
    std::cerr << "usage: colorgame-sandbox --db FILE --port N [--assets DIR] [--catalogue DIR]\n"
                 "         [--settings FILE] [--economy FILE] [--threads N] [--rotate N]\n"
                 "         [--admin] [--log] [--tls-cert FILE --tls-key FILE]\n"
                 "         [--ad-key-file FILE] [--max-headers N] [--max-header-bytes N]\n"
                 "         [--head-timeout-ms N] [--body-timeout-ms N] [--max-connections N]\n"
                 "         [--max-connections-per-address N] [--token-lifetime SECONDS]\n"
                 "         [--token-grace SECONDS]\n"
                 "       colorgame-sandbox --db FILE --check-ledger\n";
    return 2;
}

// Accepts only text that is a number to its end: "80x" stops after two characters and is refused,
// although `value` has been set to 80 by then. Empty text and numbers too big for int make stoi
// throw, which also gives false.
bool ToInt(const std::string& text, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

// Prints totals and each user whose balance differs from the ledger, then returns 0 on a match and
// 1 otherwise, so a script can test the exit status.
int CheckLedger(const std::string& path) {
    sandbox::Database db(path);
    sandbox::EconomyRules rules;
    // Only the ledger is read, so the signing key's orders do not matter here.
    sandbox::Store store(db, rules, sandbox::SystemClock(), DeploymentSettings{}.signingKeyOrders);
    const auto mismatches = store.CheckLedger();
    {
        // Both totals are read under one lock, so the two printed sums belong together. The
        // COALESCE makes empty tables print 0.
        auto lock = db.Acquire();
        auto ledger = db.Prepare("SELECT COUNT(*), COALESCE(SUM(amount), 0) FROM ledger");
        auto users = db.Prepare("SELECT COUNT(*), COALESCE(SUM(balance), 0) FROM users");
        ledger.Step();
        users.Step();
        std::cout << "ledger rows " << ledger.Int(0) << ", ledger sum " << ledger.Int(1)
                  << " coins; users " << users.Int(0) << ", balances " << users.Int(1)
                  << " coins\n";
    }
    for (const auto& m : mismatches) {
        std::cout << "user " << m.userId << ": balance " << m.balance << " ledger " << m.ledgerSum
                  << '\n';
    }
    std::cout << (mismatches.empty() ? "ledger matches balances\n" : "ledger MISMATCH\n");
    return mismatches.empty() ? 0 : 1;
}

}  // namespace

// Reads the options, then either checks the ledger and ends or runs the server until SIGINT or
// SIGTERM. Options are applied in order, so a repeated one overrides the earlier value.
int main(int argc, char** argv) {
    const std::filesystem::path root = SANDBOX_SOURCE_ROOT;
    sandbox::ServerOptions options = sandbox::RepositoryOptions(root);
    // Clears any path set by RepositoryOptions, so the check after the loop forces the user to
    // name a database.
    options.database = "";
    options.threads = 64;
    // A reference, so the limits parsed below go straight into the options handed to the server.
    sandbox::HttpLimits& limits = options.httpLimits;
    int port = kDefaultPort;
    bool checkLedger = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Moves `i` on to the value as a side effect, so each branch must call it exactly once. A
        // second call would swallow the next option and could run past the end of argv.
        const auto value = [&]() { return std::string(argv[++i]); };
        if (arg == "--check-ledger") {
            checkLedger = true;
        } else if (arg == "--admin") {
            options.adminEndpoint = true;
        } else if (arg == "--log") {
            options.logRequests = true;
        } else if (!hasValue) {
            // Placed after the plain flags and before the options with values: a last argument
            // that still needs a value ends here, which is what lets the branches below call
            // value() without checking.
            return Usage();
        } else if (arg == "--db") {
            options.database = value();
        } else if (arg == "--port") {
            // Port 0 is allowed here, unlike the counts below, which start at 1.
            if (!ToInt(value(), port) || port < 0 || port > 65535)
                return Usage();
        } else if (arg == "--threads") {
            if (!ToInt(value(), options.threads) || options.threads < 1)
                return Usage();
        } else if (arg == "--rotate") {
            // Zero is accepted here; only negative numbers are refused.
            if (!ToInt(value(), options.tokenRotateEvery) || options.tokenRotateEvery < 0)
                return Usage();
        } else if (arg == "--max-headers") {
            if (!ToInt(value(), limits.maxHeaderCount) || limits.maxHeaderCount < 1)
                return Usage();
        } else if (arg == "--max-header-bytes") {
            // Parsed into an int first because the limit is a size_t. The lower bound of 256 also
            // keeps negative numbers from turning into huge sizes in the cast.
            int bytes = 0;
            if (!ToInt(value(), bytes) || bytes < 256)
                return Usage();
            limits.maxHeaderBytes = static_cast<std::size_t>(bytes);
        } else if (arg == "--head-timeout-ms" || arg == "--body-timeout-ms") {
            // The two timeouts share their parsing and range check; the option name then selects
            // which one is set. Zero is refused.
            int ms = 0;
            if (!ToInt(value(), ms) || ms < 1)
                return Usage();
            (arg == "--head-timeout-ms" ? limits.headTimeout : limits.bodyTimeout) =
                std::chrono::milliseconds(ms);
        } else if (arg == "--max-connections") {
            if (!ToInt(value(), limits.maxConnections) || limits.maxConnections < 1)
                return Usage();
        } else if (arg == "--max-connections-per-address") {
            if (!ToInt(value(), limits.maxConnectionsPerAddress) ||
                limits.maxConnectionsPerAddress < 1)
                return Usage();
        } else if (arg == "--token-lifetime" || arg == "--token-grace") {
            // Handled like the timeouts above, but in whole seconds.
            int seconds = 0;
            if (!ToInt(value(), seconds) || seconds < 1)
                return Usage();
            (arg == "--token-lifetime" ? options.tokenTimes.lifetime
                                       : options.tokenTimes.previousGrace) =
                std::chrono::seconds(seconds);
        } else if (arg == "--assets") {
            options.assetsDir = value();
        } else if (arg == "--catalogue") {
            options.catalogueDir = value();
        } else if (arg == "--settings") {
            options.settingsFile = value();
        } else if (arg == "--economy") {
            // Needs its own handler because option parsing runs before the try block further down.
            // A bad rules file ends the program with 1, not with the usage text.
            try {
                options.economy = sandbox::LoadEconomyRules(value());
            } catch (const std::exception& error) {
                std::cerr << error.what() << '\n';
                return 1;
            }
        } else if (arg == "--ad-key-file") {
            // The ad network's signing key, kept across restarts; without it one is drawn.
            std::ifstream file(value());
            // Only the first line is used. A key without a newline at the end is still accepted,
            // since reaching the end of the file after reading some text doesn't make `!file`
            // true.
            std::getline(file, options.adSigningKey);
            if (!file && options.adSigningKey.empty()) {
                std::cerr << "colorgame-sandbox: cannot read the ad key file\n";
                return 1;
            }
        } else if (arg == "--tls-cert") {
            options.tlsCertFile = value();
        } else if (arg == "--tls-key") {
            options.tlsKeyFile = value();
        } else {
            return Usage();
        }
    }
    // Applies to --check-ledger as well, which needs a database just as the server does.
    if (options.database.empty()) {
        return Usage();
    }
    try {
        if (checkLedger) {
            // Returns before any signal is blocked, so Ctrl-C still stops a long check.
            return CheckLedger(options.database);
        }
        // Wait for the stop signal in this thread; the server's threads must not take it.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        // This has to come before the server is built and started: new threads inherit the mask of
        // the thread that creates them, and sigwait needs the signals to be blocked. With a later
        // call, a signal could reach a server thread and end the process without Stop().
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);

        sandbox::Server server(options);
        const int bound = server.Start(port);
        std::cout << "sandbox listening on " << server.BaseUrl() << " (db " << options.database
                  << ")" << std::endl;
        (void)bound;
        int received = 0;
        // A stop signal that came in during startup has stayed pending and is picked up here at
        // once, so it isn't lost.
        sigwait(&signals, &received);
        server.Stop();
        std::cout << "sandbox stopped" << std::endl;
    } catch (const std::exception& error) {
        // Also catches exceptions from the ledger check, so both modes report them the same way
        // and exit with 1.
        std::cerr << "colorgame-sandbox: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
