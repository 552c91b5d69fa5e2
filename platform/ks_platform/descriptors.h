#pragma once

#include <mutex>
#include <shared_mutex>

namespace ks
{

// Pipes and sockets that no child process may inherit. The portable calls make a descriptor and
// mark it close-on-exec in two steps; a child started in between would keep it open (a pipe's
// reader then waits for an end that never comes), so making descriptors and starting children
// exclude each other.

// Like pipe(): 0 on success, -1 with errno set.
int openPipeCloseOnExec(int fds[2]);
// Like socket(): the descriptor, or -1 with errno set.
int openSocketCloseOnExec(int family, int type, int protocol);
// Held while a child process is started.
std::unique_lock<std::shared_mutex> lockForSpawn();

} // namespace ks
