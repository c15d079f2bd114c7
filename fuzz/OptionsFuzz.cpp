// The command line: the input is the argument list, NUL-separated. A parse either fails with
// a reason or gives options within their documented ranges.
#include "app/AppOptions.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(current);
    std::string error;
    const auto options = AppOptions::Parse(args, error);
    const bool sound = options ? options->fps >= 1 && options->fps <= 1000 : !error.empty();
    if (!sound) {
        std::cerr << "broken: " << (options ? "fps out of range" : "a failure without a reason")
                  << "\n";
        std::abort();
    }
    return 0;
}
