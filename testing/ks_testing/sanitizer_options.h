#pragma once

// Included by the test mains only: what the sanitizer runs (scripts/test --tsan, --asan) leave out.

// ThreadSanitizer: the races the sanitizer sees inside Qt's uninstrumented libraries: Qt's mutexes
// use futexes directly, so their hand-overs look unordered. Our own code orders everything it
// shares with instrumented std::mutex / std::atomic and is checked in full. "race_top" matches only
// the racing access itself: a plain "race:" pattern would also hide every race of our own code that
// runs under Qt's event dispatch (port listeners, slots, timers), since QtCore is then on the stack.
// QtGui hands large image work (conversions, smooth scaling) to Qt's own thread pool while a
// window paints; the buffers it allocates there and frees on a pool thread are its own, so the
// allocation calls made from QtGui are left out as well.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libQt6Gui.so.6\n"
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
