/*
 * Keeps one task queue per thread; post appends, and drain runs tasks in order until none are
 * left. A draining flag makes a nested drain a no-op.
 */
#include "ks_platform/microtasks.h"

#include "ks_platform/uncaught.h"

#include <deque>

namespace ks
{
namespace
{

struct Queue
{
    std::deque<std::function<void()>> tasks;
    bool draining = false;
};

Queue& queue()
{
    thread_local Queue instance;
    return instance;
}

} // namespace

void Microtasks::post(std::function<void()> task)
{
    queue().tasks.push_back(std::move(task));
}

void Microtasks::drain()
{
    Queue& q = queue();
    if (q.draining)
        return;
    q.draining = true;
    while (!q.tasks.empty()) {
        // The task is taken off the queue before it runs, so tasks it posts join the queue's end.
        auto task = std::move(q.tasks.front());
        q.tasks.pop_front();
        try {
            task();
        } catch (...) {
            reportUncaught(std::current_exception());
        }
    }
    q.draining = false;
}

std::size_t Microtasks::pending()
{
    return queue().tasks.size();
}

} // namespace ks
