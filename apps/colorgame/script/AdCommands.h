#pragma once
// The script's "ad" command, for a headless run with the scripted ad network:
//   ad complete [ECPM [SECONDS [click]]]  the next video is watched to the end
//   ad close SECONDS                      the next video is closed after SECONDS
//   ad fail [CODE]                        the next video fails to load
//   ad show [TYPE]                        the game asks for a rewarded video of kind TYPE
// ECPM "-" leaves the eCPM to the server's draw.

namespace platform {
class ScriptedAdNetwork;
}

namespace colorgame {

class ScriptRunner;

void AddAdCommands(ScriptRunner& script, platform::ScriptedAdNetwork& network);

}  // namespace colorgame
