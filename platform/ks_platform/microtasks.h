#pragma once

#include <cstddef>
#include <functional>

namespace ks
{

// The calling thread's microtask queue: work that runs after the current piece of work and
// before the next event. On the user-interface thread KSApplication drains it after every
// outermost event dispatch; other threads drain their own queue.
class Microtasks
{
public:
    // Appends a task to the calling thread's queue.
    static void post(std::function<void()> task);

    // Runs the calling thread's tasks in order until the queue is empty, including tasks posted
    // meanwhile. A task that throws goes to reportUncaught and the rest still run. A drain called
    // from inside a task returns at once; the outer drain carries on.
    static void drain();

    static std::size_t pending();
};

} // namespace ks
