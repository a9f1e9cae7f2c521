#pragma once
// Values that differ between deployments: service addresses, application keys, the package
// identifier, the local scrambler values and the signing key's piece orders. One JSON file
// (assets/settings.json) supplies them; the compiled-in defaults talk to the local sandbox backend
// on loopback.

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// Bad settings file or value. The message names the file and the key, never a secret value.
class DeploymentSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DeploymentSettings {
    // Android application identifier, sent with every request.
    std::string PackageName = "com.example.colorgame";
    // App key of the identity-check service: 32 lower-case hexadecimal characters.
    std::string RealNameAppKey = "3f9a7c21e4b85d06a1c2e3f4b5d6a7c8";
    // Identity-check service; its path is "/anti/identity/check".
    std::string RealNameUrl = "http://127.0.0.1:18480/anti/identity/check";
    // "appkey" of the RTA query: 18 letters and digits.
    std::string MobDNAAppKey = "sandboxRtaKey00001";
    // Project identifier of the coloring resource service: 19 decimal digits, kept as text.
    std::string projectId = "1000000000000000001";
    std::string YinSiUrl = "http://127.0.0.1:18480/page/privacy.html";
    std::string XieYiUrl = "http://127.0.0.1:18480/page/terms.html";

    // Base address of the game API server (paths starting with "/" are appended).
    std::string formalUrl = "http://127.0.0.1:18480";
    // Base address of the coloring resource service.
    std::string briselResUrl = "http://127.0.0.1:18480";
    // Content delivery network base; its path ends in "/tuse/res".
    std::string defaultResUrl = "http://127.0.0.1:18480/tuse/res";
    // Content delivery network folder: defaultResUrl + "/" + lang unless the file names it.
    std::string resUrl = "http://127.0.0.1:18480/tuse/res/zh";
    // Base address of the guide's video clips ("softboot/clip1.mp4" ... are below it).
    std::string guideVideoUrl = "http://127.0.0.1:18480/guide";
    // RTA query service; its path is "/rta/query".
    std::string MobDNAUrlHead = "http://127.0.0.1:18480/rta/query";
    std::string lang = "zh";
    // PEM bundle of the authorities trusted for HTTPS (a test CA for a TLS sandbox); empty uses
    // the system's store.
    std::string caFile;
    std::string ResForder = "android";
    int allowMinVerGameJson = 1;

    // Save-file scrambler constants and the save-store key. Files written with other values
    // cannot be read back, so these stay fixed for a deployment.
    std::uint8_t scrambleX1 = 0x5A;
    std::uint8_t scrambleX2 = 0xC3;
    std::uint8_t saveStoreKey = 0x27;

    // The orders in which the login answer's signing key pieces 0, 1, 3, 4, 5 and 6 are joined
    // for the selectors "a", "b" and "c" (keys "signingKeyOrderA" to "signingKeyOrderC"). The
    // server fixes them; client and server must hold the same values.
    std::array<std::array<int, 6>, 3> signingKeyOrders{{
        {0, 1, 3, 4, 5, 6},
        {6, 5, 4, 3, 1, 0},
        {3, 0, 5, 1, 6, 4},
    }};

    // The current World's settings (the compiled-in defaults until something installs others).
    static DeploymentSettings& Current();

    // One line for logs with every key and scrambler value masked.
    std::string RedactedSummary() const;
};

// Reads a settings file: a JSON object; unknown keys are ignored, missing keys keep the
// defaults; a wrong type, a bad value or an unreadable file throws DeploymentSettingsError.
DeploymentSettings LoadDeploymentSettings(const std::filesystem::path& path);

// The same for JSON text; sourceName appears in error messages.
DeploymentSettings ParseDeploymentSettings(std::string_view text, std::string_view sourceName);

// Throws DeploymentSettingsError when a value does not have its required form.
void ValidateDeploymentSettings(const DeploymentSettings& settings, std::string_view sourceName);

// Where the game reads its settings: $COLORGAME_SETTINGS if set, else <assetsDir>/settings.json.
std::filesystem::path DeploymentSettingsPath(const std::filesystem::path& assetsDir);

// Loads the game's settings file into the current World's settings and returns them. A file
// named by the environment must exist; a missing default file gives the compiled-in defaults.
DeploymentSettings& InstallDeploymentSettings(const std::filesystem::path& assetsDir);
