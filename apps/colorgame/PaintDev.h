#pragma once
// The authoring entry: `colorgame --paint FILE.jvg --base DI.png` opens one picture for painting
// in the window with a bare palette, without a server; with `--headless --script "..."` the
// same scene runs in the headless host and a script taps, selects and takes screenshots.

namespace paintdev {

// Returns an exit code, or -1 when the arguments do not ask for --paint.
int RunFromCommandLine(int argc, char** argv);

}  // namespace paintdev
