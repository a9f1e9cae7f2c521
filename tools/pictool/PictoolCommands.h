#pragma once
// The commands of pictool, callable from tests: each returns the process exit code and writes
// its output and messages to the given streams.

#include <ostream>
#include <string>
#include <vector>

namespace pictool {

int RunPictool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pictool
