/*
 * Builds the options both server-reading templates pass on; skipped members are logged through
 * Tools::Debug, at information level.
 */
#include "game/framework/utils/ServerRecord.h"

#include "game/framework/utils/Tools.h"

RecordReadOptions ServerReading() {
    RecordReadOptions options;
    options.lenient = true;
    options.onSkipped = [](const std::string& problem) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "record member ignored: " + problem);
    };
    return options;
}
