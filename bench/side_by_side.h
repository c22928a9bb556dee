// What the benchmark programs that time two commands side by side share: the two command lines
// of `[OPTION...] A [ARG...] [--vs B [ARG...]]`, and the medians of their figures.
#pragma once

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

namespace zanto::bench {

struct Commands {
    std::vector<char*> a;
    std::vector<char*> b;  // empty without --vs
};

// Splits the command line: the program's own options come first, each handed to `option`,
// which says whether it was one (else it is the first word of A). False when A is missing or
// --vs is not followed by B.
inline bool SplitCommands(int argc, char** argv, const std::function<bool(std::string_view)>& option,
                          Commands& commands) {
    std::vector<char*>* into = &commands.a;
    bool versus = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (commands.a.empty() && option(arg)) continue;
        if (arg == "--vs" && !versus) {
            versus = true;
            into = &commands.b;
            continue;
        }
        into->push_back(argv[i]);
    }
    return !commands.a.empty() && (!versus || !commands.b.empty());
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace zanto::bench
