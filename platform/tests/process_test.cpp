/*
 * Exercises ks::runProcess by writing small shell scripts into a per-test temporary directory and
 * running each with an argument list and a timeout. Each test then checks either the returned
 * ProcessResult (both output streams, exit code, timedOut) or the ProcessException that is thrown.
 * Scripts that start background children write the child's pid to a file. pidFrom reads that pid
 * back, so a test can kill the child or use gone to check that it ended with the tool. The
 * descriptor test relies on the close-on-exec helpers to decide what a child may inherit.
 */
#include "ks_platform/descriptors.h"
#include "ks_platform/process.h"
#include "ks_platform/process_exception.h"
#include "ks_testing/temp_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{

// Fixture owning a TempDir; every script and pid file a test makes lives in it, so nothing carries
// over between tests.
class ProcessTest : public ::testing::Test
{
protected:
    // Writes body after a /bin/sh shebang, allows only the owner to read, write and run it, and
    // returns the absolute path, since runProcess refuses relative ones.
    std::string script(const std::string& name, const std::string& body)
    {
        const fs::path path = dir.path() / name;
        // The temporary ofstream is flushed and closed at the end of this statement, before the
        // permissions change and before any run.
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }

    // The process id a script wrote to a file.
    pid_t pidFrom(const std::string& name)
    {
        // Stays 0 if the file is missing or unreadable, which callers catch with ASSERT_GT(child,
        // 0).
        pid_t pid = 0;
        std::ifstream(dir.path() / name) >> pid;
        return pid;
    }

    // Ended: no such process, or a zombie that waits for whoever adopted it.
    static bool gone(pid_t pid)
    {
        // Polls up to 250 times with 20 ms pauses, about 5 seconds in all, before reporting the
        // process as still alive.
        for (int i = 0; i < 250; ++i) {
            std::string stat;
            std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/stat"), stat);
            // The state letter follows the last ')' because the command name in parentheses may
            // itself contain one; for "123 (sleep) Z 1 ..." the compare at close matches ") Z".
            const auto close = stat.rfind(')');
            // kill with signal 0 only tests existence, and a zombie still exists for it, hence the
            // separate state check; if the stat file could not be read, stat is empty and kill
            // alone decides.
            if (::kill(pid, 0) != 0 || (close != std::string::npos && stat.compare(close, 3, ") Z") == 0))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    ks::testing::TempDir dir;
};

} // namespace

TEST_F(ProcessTest, PassesArgumentsVerbatimAndSeparatesTheStreams)
{
    // Prints each argument in angle brackets on its own line, then writes to stderr and exits 3,
    // so each stream and the exit code carry a distinct marker.
    const std::string tool = script("echo-args", "printf '<%s>\\n' \"$@\"\necho oops >&2\nexit 3\n");
    // Spaces, a variable, a glob, quotes, a command separator and an empty argument; the empty one
    // must still arrive as "<>".
    const ks::ProcessResult result = ks::runProcess(tool, {"a b", "$HOME", "*", "'q'", ";ls", ""}, 5s);
    // No shell in between: nothing expanded, split or globbed.
    EXPECT_EQ(result.standardOutput, "<a b>\n<$HOME>\n<*>\n<'q'>\n<;ls>\n<>\n");
    EXPECT_EQ(result.standardError, "oops\n");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.timedOut);
}

TEST_F(ProcessTest, ChildrenInheritNoPipeOrSocketOfTheProgram)
{
    int pipe[2];
    // Both pipe ends and the socket are opened close-on-exec; their numbers are passed to the
    // child, which reports which ones exist under /dev/fd.
    ASSERT_EQ(ks::openPipeCloseOnExec(pipe), 0);
    const int socket = ks::openSocketCloseOnExec(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    const std::string tool
        = script("open-fds", "for fd in \"$@\"; do [ -e /dev/fd/$fd ] && echo \"$fd\"; done\nexit 0\n");
    const ks::ProcessResult result
        = ks::runProcess(tool, {"1", std::to_string(pipe[0]), std::to_string(pipe[1]), std::to_string(socket)}, 5s);
    // Descriptor 1 is passed as a control: it is open in the child, so if it were missing the
    // script itself would be at fault, not the inheritance.
    EXPECT_EQ(result.standardOutput, "1\n") << "only the standard streams reach the child";
    ::close(pipe[0]);
    ::close(pipe[1]);
    ::close(socket);
}

TEST_F(ProcessTest, ReadsLargeOutputOnBothStreams)
{
    // Alternates writes to both streams, 2000 lines each, so both pipes carry output for the whole
    // run and neither may be left unread.
    const std::string tool = script("big",
                                    "i=0\nwhile [ $i -lt 2000 ]; do echo \"line $i of the output\"; "
                                    "echo \"err $i\" >&2; i=$((i+1)); done\n");
    const ks::ProcessResult result = ks::runProcess(tool, {}, 10s);
    EXPECT_EQ(std::count(result.standardOutput.begin(), result.standardOutput.end(), '\n'), 2000);
    EXPECT_EQ(std::count(result.standardError.begin(), result.standardError.end(), '\n'), 2000);
    EXPECT_EQ(result.exitCode, 0);
}

TEST_F(ProcessTest, KillsAProcessThatOutrunsItsTime)
{
    // Prints a line, starts a background sleep, records its pid, then sleeps in the foreground far
    // beyond the 300 ms limit.
    const std::string tool
        = script("slow", "echo partial\nsleep 30 &\necho $! > " + (dir.path() / "pid").string() + "\nsleep 30\n");
    const auto start = std::chrono::steady_clock::now();
    const ks::ProcessResult result = ks::runProcess(tool, {}, 300ms);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(result.timedOut);
    // Output written before the kill is still returned.
    EXPECT_EQ(result.standardOutput, "partial\n");
    // The kill must come near the 300 ms limit, not after the 30 s sleep; 5 s leaves room for a
    // slow machine.
    EXPECT_LT(elapsed, 5s);
    // What the tool started went with it.
    const pid_t child = pidFrom("pid");
    ASSERT_GT(child, 0);
    // The background sleep must have ended too, so the timeout reaches the tool's own children as
    // well as the tool.
    EXPECT_TRUE(gone(child));
}

TEST_F(ProcessTest, DoesNotWaitForADescendantHoldingTheOutputOpen)
{
    // The tool ends at once but leaves a child behind that keeps the pipe.
    const std::string tool
        = script("leaves-child", "echo done\nsleep 30 &\necho $! > " + (dir.path() / "pid").string() + "\nexit 0\n");
    const auto start = std::chrono::steady_clock::now();
    const ks::ProcessResult result = ks::runProcess(tool, {}, 10s);
    // runProcess must return once the tool exits, not wait for end of file on its output.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, "done\n");
    const pid_t child = pidFrom("pid");
    ASSERT_GT(child, 0);
    ::kill(child, SIGKILL);
}

TEST_F(ProcessTest, ReportsASignalAsANegativeExitCode)
{
    // The script sends SIGTERM to itself; signal 15 must come back as -15.
    const std::string tool = script("killed", "kill -TERM $$\nsleep 5\n");
    EXPECT_EQ(ks::runProcess(tool, {}, 5s).exitCode, -15);
}

TEST_F(ProcessTest, FailsWhenTheProgramCannotBeStarted)
{
    const fs::path plain = dir.path() / "plain";
    std::ofstream(plain) << "#!/bin/sh\necho hi\n";
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path noShebang = dir.path() / "no-shebang";
    std::ofstream(noShebang) << "echo hi\n";
    fs::permissions(noShebang, fs::perms::owner_all);

    // Missing file, script without execute permission, file without a shebang, a bare name with no
    // path, and an empty string: each must throw.
    for (const std::string& program :
         {(dir.path() / "missing").string(), plain.string(), noShebang.string(), std::string("sh"), std::string()}) {
        EXPECT_THROW(ks::runProcess(program, {}, 5s), ks::ProcessException) << program;
    }
    try {
        ks::runProcess("relative/tool", {}, 1s);
        // Reached only if runProcess did not throw.
        FAIL();
    } catch (const ks::ProcessException& e) {
        EXPECT_EQ(e.toString(), "ProcessException: Cannot run \"relative/tool\": not an absolute path.");
    }
}
