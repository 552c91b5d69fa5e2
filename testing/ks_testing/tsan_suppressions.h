#pragma once

// Included by the test mains only. Under ThreadSanitizer (scripts/test --tsan) it silences the
// races the sanitizer sees inside Qt's uninstrumented libraries: Qt's mutexes use futexes
// directly, so their hand-overs look unordered. Our own code orders everything it shares with
// instrumented std::mutex / std::atomic and is checked in full.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt6Core.so.6\n"
           "race:libQt6Core.so.6\n";
}
#endif
