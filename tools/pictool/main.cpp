// pictool: the content author's tool for picture files.
#include <iostream>

#include "tools/pictool/PictoolCommands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return pictool::RunPictool(args, std::cout, std::cerr);
}
