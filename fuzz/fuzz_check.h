#pragma once

#include <cstdio>
#include <cstdlib>

// A property a fuzz target checks on every input. A broken one ends the process abnormally, which
// libFuzzer reports as a finding and the corpus replay as a failed test.
#define KS_FUZZ_CHECK(condition)                                                                                       \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
