#pragma once
// Application-wide settings and constants: the deployment values come from the current World's
// DeploymentSettings, the rest are fixed.

#include <string>

#include "game/framework/config/DeploymentSettings.h"

struct GlobalConfig {
    // Deployment settings (see assets/settings.json).
    static const std::string& PackageName() { return DeploymentSettings::Current().PackageName; }
    static const std::string& RealNameAppKey() {
        return DeploymentSettings::Current().RealNameAppKey;
    }
    static const std::string& RealNameUrl() { return DeploymentSettings::Current().RealNameUrl; }
    static const std::string& MobDNAAppKey() { return DeploymentSettings::Current().MobDNAAppKey; }
    static const std::string& projectId() { return DeploymentSettings::Current().projectId; }
    static const std::string& YinSiUrl() { return DeploymentSettings::Current().YinSiUrl; }
    static const std::string& XieYiUrl() { return DeploymentSettings::Current().XieYiUrl; }

    // Version sent with every request.
    static inline const std::string Versions = "1.0.0";

    static constexpr float AudioEffectVolume = 0.7f;
    static constexpr float AudioBgmVolume = 0.6f;

    // Portrait reference resolution, the same as GlobalStaticVariable's.
    static constexpr int StandardH = 2560;
    static constexpr int StandardW = 1440;

    static constexpr int GuideNum = 10;
    static constexpr int HasNotReceivedTime = 30;
};

// The UI reference resolution used by the screen adaptation.
struct GlobalStaticVariable {
    static constexpr int StandardH = 2560;
    static constexpr int StandardW = 1440;
};
