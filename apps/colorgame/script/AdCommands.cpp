/*
 * Registers a single script command, "ad", whose first word selects the action. The words
 * complete, close and fail each fill in a ScriptedAd that the shared Queue call at the end hands
 * over, while show asks the network directly and returns before it. The handler holds the network
 * by reference, so the network must outlive the command's use.
 */
#include "apps/colorgame/script/AdCommands.h"

#include <cstdio>
#include <exception>
#include <string>

#include "apps/colorgame/script/ScriptRunner.h"
#include "platform/headless/ScriptedAdNetwork.h"

namespace colorgame {

void AddAdCommands(ScriptRunner& script, platform::ScriptedAdNetwork& network) {
    script.Add("ad", [&network](std::istringstream& words) {
        std::string what;
        words >> what;
        platform::ScriptedAd ad;
        if (what == "complete") {
            std::string ecpm;
            std::string seconds;
            std::string click;
            words >> ecpm >> seconds >> click;
            // The dash holds the place of an eCPM so that later words can follow: "ad complete - 5
            // click" gives an empty eCPM, 5 seconds and a click.
            ad.ecpm = ecpm == "-" ? "" : ecpm;
            ad.clicked = click == "click";
            if (!seconds.empty()) {
                try {
                    // std::stod throws when the word does not start with a number or is out of
                    // range; catching it turns that into a failed command.
                    ad.seconds = std::stod(seconds);
                } catch (const std::exception&) {
                    std::fprintf(stderr, "colorgame: ad complete: bad SECONDS '%s'\n",
                                 seconds.c_str());
                    return false;
                }
            }
        } else if (what == "close") {
            ad.outcome = platform::ScriptedAd::Outcome::CloseEarly;
            if (!(words >> ad.seconds)) {
                std::fprintf(stderr, "colorgame: ad close needs SECONDS\n");
                return false;
            }
        } else if (what == "fail") {
            ad.outcome = platform::ScriptedAd::Outcome::FailToLoad;
            words >> ad.failCode;
        } else if (what == "show") {
            int type = 1;
            // A missing word leaves type at 1.
            words >> type;
            network.ShowRewarded(type);
            return true;
        } else {
            std::fprintf(stderr, "colorgame: ad complete|close|fail|show, not '%s'\n",
                         what.c_str());
            return false;
        }
        network.Queue(std::move(ad));
        return true;
    });
}

}  // namespace colorgame
