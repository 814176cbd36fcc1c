#pragma once
// Runs parts of a test in a second process: the test executable starts itself again with
// "--qel-child <name> <args...>", and the function registered under that name runs as the child's
// main. The child inherits the environment (so QEL_ROOT points it at the same test folder).

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support
{
using ChildMain = int (*)(const std::vector<std::string>& args);

struct ChildRegistration
{
    ChildRegistration(const char* name, ChildMain main);
};

// Runs the registered child main named in argv when this process was started as a child.
// Returns true and sets exitCode when it did.
bool RunChildIfRequested(int argc, char** argv, int& exitCode);

// Starts the named child; returns its process id (or -1).
pid_t SpawnChild(const std::string& name, const std::vector<std::string>& args = {});

// Waits for a child; its exit code, or 128 plus the signal that ended it.
int WaitChild(pid_t pid);

// Waits for a child until a limit that moves on by the time the machine held the child back
// meanwhile (WithheldDeadline, reading the child's threads): bound is what the child may take when
// it has the cores it asks for, and its threads' turns to wait for one are added as they come.
// One still running then is killed and -1 is returned, so that a test of a hang fails instead of
// hanging.
int WaitChildFor(pid_t pid, std::chrono::milliseconds bound);
int WaitChildFor(pid_t pid, int seconds);

// SpawnChild and WaitChild in one.
int RunChild(const std::string& name, const std::vector<std::string>& args = {});
} // namespace testing_support

// Defines a child main: QEL_CHILD_MAIN(Name) { ... return 0; } with `args` in scope.
#define QEL_CHILD_MAIN(name)                                                                                           \
    static int name##ChildMain(const std::vector<std::string>& args);                                                  \
    static const ::testing_support::ChildRegistration name##ChildRegistration(#name, &name##ChildMain);                \
    static int name##ChildMain([[maybe_unused]] const std::vector<std::string>& args)
