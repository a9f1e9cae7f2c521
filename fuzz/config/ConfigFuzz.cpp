// Fuzzes the remote configuration (game.json) as the game takes it: the lenient download
// reading, the channel entry, the comma lists the economy reads from its texts, and the saved
// copy, which must read back strictly (the game falls back on it when a download fails).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz/support/QuietWorld.h"
#include "game/net/configJson.h"

namespace {

void ReadLists(const configJson& config) {
    for (const std::string* list :
         {&config.IpuEcpmTimes, &config.minEcpmRange, &config.maxEcpmRange, &config.netEcpmRatio,
          &config.adTimes, &config.minEcpmRange_Adjust, &config.ecpmEventName,
          &config.averageEcpmMinRange, &config.adClickTimes, &config.warningValue,
          &config.rewardEcpmKBI_E6, &config.rewardEcpmKBI_E10, &config.rewardEcpmKBI_E2}) {
        configJson::FloatList(*list);
        configJson::IntList(*list);
        configJson::TextList(*list);
    }
    for (const GoldTollage& tollage : config.goldTollageList) {
        configJson::IntList(tollage.minRange);
        configJson::FloatList(tollage.tollageRatio);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::QuietWorld world;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    configJson config;
    try {
        config = configJson::Parse(text);
    } catch (const std::exception&) {
        return 0;  // the game keeps its saved copy
    }
    config.ApplyChannel(config.channelName);
    config.ApplyChannel("0");
    ReadLists(config);
    const std::string saved = config.ToString();
    try {
        configJson::ParseSaved(saved);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "saved game.json does not read back: %s\n%s\n", e.what(),
                     saved.c_str());
        std::abort();
    }
    return 0;
}
