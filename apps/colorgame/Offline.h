#pragma once
// `colorgame --offline`: the game screen without the server. The catalogue is built from the
// sample catalogue's files and the main panel opens directly; `--headless --script ...` runs
// it on the headless host (screenshots), otherwise it runs in the desktop window.

namespace offline {

// The exit code, or -1 when the command line does not ask for the offline game.
int RunFromCommandLine(int argc, char** argv);

}  // namespace offline
