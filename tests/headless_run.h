// Runs the headless program in-process and keeps what it printed.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"

namespace zantrel::test {

struct HeadlessResult {
    int status;
    std::string out, err;
};

inline HeadlessResult run_headless(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = headless::run(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace zantrel::test
