#include <iostream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "files/data_paths.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return zantrel::headless::run(args, std::cout, std::cerr, zantrel::own_program_dir(argv[0]));
}
