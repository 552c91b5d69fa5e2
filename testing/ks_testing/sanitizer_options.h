#pragma once

// Included by the test mains only: what the sanitizer runs (scripts/test --tsan, --asan) leave out.

// ThreadSanitizer: the races the sanitizer sees inside Qt's uninstrumented libraries: Qt's mutexes
// use futexes directly, so their hand-overs look unordered. Our own code orders everything it
// shares with instrumented std::mutex / std::atomic and is checked in full. "race_top" matches only
// the racing access itself: a plain "race:" pattern would also hide every race of our own code that
// runs under Qt's event dispatch (port listeners, slots, timers), since QtCore is then on the stack.
// QtGui hands large image work (conversions, smooth scaling) to Qt's own thread pool while a
// window paints; the buffers it allocates there and frees on a pool thread are its own, so the
// allocation calls made from QtGui are left out as well. Each Qt thread makes its own GLib main
// context when it starts and drops it when it ends; GLib's allocations for them, freed on another
// thread after GLib's own (uninstrumented) locks, are left out as Qt's are.
// The tests that start the program as a child (QProcess) fork while the test process runs threads;
// the child only sets up its descriptors and execs, so the fork is allowed.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options()
{
    return "die_after_fork=0";
}

extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libQt6Gui.so.6\n"
           "called_from_lib:libglib-2.0.so.0\n"
           "race_top:libQt6Core.so.6\n";
}
#endif

// LeakSanitizer: only what Qt and the libraries under it lose or keep by themselves.
// QScroller::grabGesture registers a new gesture recognizer with Qt's gesture manager, which owns
// it from then on; when the scroller's target goes away before any event made a gesture of it, the
// manager drops the recognizer from its lists without deleting it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:QScroller::grabGesture\n";
}
#endif
