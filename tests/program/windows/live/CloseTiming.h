#pragma once
// The time a program in a process of its own (a test's child) takes to end after a close asked at a
// moment the child writes down: the steady clock's ticks, which both processes share, in a file.

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace screen_test
{
struct TCloseTiming
{
    bool Asked = false;                   // the moment was written
    bool Ended = false;                   // the child ended within the bound
    int Status = 0;                       // waitpid's status, once ended
    std::chrono::milliseconds Took{0};    // from the moment to the end (to the kill when it did not end)
    std::chrono::milliseconds Allowed{0}; // the bound and the time withheld from the child since the moment
    bool Guarded = false;                 // killed at the outer guard while the time withheld still allowed it more
};

// What a close may take on the wall clock, however much the machine withheld: a child kept from its
// cores nearly all of the time (a close that spins or waits for ever beside heavy load) gains
// nearly as much allowance as time passes, and would otherwise be ended only by the test runner's
// time limit, with nothing said.
constexpr std::chrono::milliseconds CloseOuterGuard{90000};

// Waits until the child has ended, for StepsBound of the time it has (and of the time the machine
// withheld from it meanwhile) to reach the moment, then for Bound from the moment and the time
// withheld from it since, but never for longer than Guard from the moment. A child still running
// then is killed. The moment is read from MomentFile, which the caller removes before the child
// starts.
TCloseTiming WaitForClose(pid_t Child, const std::string& MomentFile, std::chrono::milliseconds Bound,
                          std::chrono::milliseconds StepsBound, std::chrono::milliseconds Guard = CloseOuterGuard);

// The failure's words for a close that did not end in time: how long after the moment (named
// After) it was still running, what the bound and the time withheld allowed, and whether the
// outer guard ended the wait first.
std::string CloseOverrun(const TCloseTiming& Timing, const std::string& After);

// Starts the child process Name with Args and a moment file (Moment, in the test's temporary folder)
// as its last argument, and expects it to ask its close (named After in the failure's words) and to
// end within 10 s of it, beyond the time the machine withheld from it, with the verdict 0.
void ExpectChildEndsWithinSecondsOfItsClose(const std::string& Name, std::vector<std::string> Args,
                                            const std::string& Moment, const std::string& After = "the close");

// Writes the moment for WaitForClose: now on the steady clock.
void WriteCloseMoment(const std::string& MomentFile);

// Runs the program's loop until it ends, the close's question answered Yes as soon as it shows.
void RunAnsweringTheCloseYes();

// A child's verdict once its program has ended: 0 when no problem was found and each of Saved
// exists, else 1. The problems given and the files missing are told on standard output.
int CloseVerdict(std::vector<std::string> Problems, const std::vector<std::string>& Saved);
} // namespace screen_test
