#pragma once
// pictool's commands run in-process over a temporary folder of their own: the inputs written
// there, the outputs read back, what the command printed kept.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/pictool/PictoolCommands.h"

namespace pictool {

class PictoolRunTest : public testing::Test {
protected:
    PictoolRunTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pictool-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no temporary folder";
        }
        dir = pattern;
    }
    ~PictoolRunTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    int Run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return RunPictool(args, out, err);
    }

    // The file's path.
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path dir;
    std::ostringstream out, err;
};

}  // namespace pictool
