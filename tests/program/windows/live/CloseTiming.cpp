/*
 * Times, from the parent test process, how long a child process takes to end after a close was
 * asked of it, and gives the child its side of that exchange. The two meet in a file: the child
 * writes the close's moment there as steady clock ticks, and the parent polls for it while
 * watching for the child's exit. Until the moment appears one deadline runs for the steps before
 * the close; from then on the bound, widened by the time withheld from the child, applies.
 */
#include "CloseTiming.h"

#include "support/ChildProcess.h"
#include "support/WithheldDeadline.h"
#include "support/WithheldTime.h"

#include "core/TFormMessageDlg.h"
#include "vcl/TApplication.h"
#include "vcl/TScreen.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/wait.h>
#include <thread>

namespace screen_test
{
namespace
{
using Clock = std::chrono::steady_clock;

// False while the file is missing or holds no number yet, so the caller simply polls again. The
// ticks compare across processes because the steady clock counts from one origin for the whole
// machine.
bool ReadMoment(const std::string& MomentFile, Clock::time_point& Moment)
{
    long long Ticks = 0;
    if (!(std::ifstream(MomentFile) >> Ticks))
        return false;
    Moment = Clock::time_point{Clock::duration(Ticks)};
    return true;
}
} // namespace

TCloseTiming WaitForClose(pid_t Child, const std::string& MomentFile, std::chrono::milliseconds Bound,
                          std::chrono::milliseconds StepsBound, std::chrono::milliseconds Guard)
{
    TCloseTiming Timing;
    testing_support::WithheldDeadline Steps(StepsBound, Child);
    // The time withheld from the child counts from the moment on, once it is known.
    testing_support::WithheldTime Withheld(Child);
    Clock::time_point Moment;
    for (;;)
    {
        // Polled before the moment is read: a child that writes its moment and exits between two
        // polls still counts as asked.
        const pid_t Ended = waitpid(Child, &Timing.Status, WNOHANG);
        const Clock::time_point Now = Clock::now();
        if (!Timing.Asked && ReadMoment(MomentFile, Moment))
        {
            Timing.Asked = true;
            Withheld.Restart();
        }
        if (Timing.Asked)
        {
            Withheld.Sample();
            Timing.Took = std::chrono::duration_cast<std::chrono::milliseconds>(Now - Moment);
            Timing.Allowed = Withheld.Allow(Bound);
        }
        if (Ended == Child)
        {
            // An exit before any moment was written is no answer to a close, so Ended stays false.
            Timing.Ended = Timing.Asked;
            return Timing;
        }
        // Guarded marks only a wait cut short within its allowance: with a guard of 1 s and 60 s
        // allowed, 1020 ms sets it.
        if (Timing.Asked && Timing.Took > Guard && Timing.Took <= Timing.Allowed)
        {
            Timing.Guarded = true;
            break;
        }
        if (Ended < 0 || (Timing.Asked ? Timing.Took > Timing.Allowed : Steps.Passed()))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The blocking wait reaps the killed child and leaves the signal in Status.
    kill(Child, SIGKILL);
    waitpid(Child, &Timing.Status, 0);
    return Timing;
}

std::string CloseOverrun(const TCloseTiming& Timing, const std::string& After)
{
    std::string Text = "still running " + std::to_string(Timing.Took.count()) + " ms after " + After + " (allowed " +
                       std::to_string(Timing.Allowed.count()) + " ms with the time withheld";
    if (Timing.Guarded)
        Text += "; the outer guard ended the wait";
    return Text + ")";
}

void ExpectChildEndsWithinSecondsOfItsClose(const std::string& Name, std::vector<std::string> Args,
                                            const std::string& Moment, const std::string& After)
{
    const std::string MomentFile = ::testing::TempDir() + "/" + Moment;
    // A moment left by an earlier run would start the timing at once.
    std::filesystem::remove(MomentFile);
    Args.push_back(MomentFile);
    const pid_t Child = testing_support::SpawnChild(Name, Args);
    ASSERT_GT(Child, 0);
    const TCloseTiming Timing = WaitForClose(Child, MomentFile, std::chrono::seconds(10), std::chrono::minutes(5));
    ASSERT_TRUE(Timing.Asked) << "no moment of " << After << " was written";
    EXPECT_TRUE(Timing.Ended) << CloseOverrun(Timing, After);
    EXPECT_TRUE(WIFEXITED(Timing.Status) && WEXITSTATUS(Timing.Status) == 0) << Timing.Status;
}

void WriteCloseMoment(const std::string& MomentFile)
{
    std::ofstream(MomentFile) << Clock::now().time_since_epoch().count();
}

void RunAnsweringTheCloseYes()
{
    Application->OnIdle = [](TObject*, bool& Done) {
        // Keeps the idle handler running, so a box that appears later is answered too.
        Done = false;
        for (int I = Screen->FormCount() - 1; I >= 0; --I)
            if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
                Box->SetModalResult(mrYes);
    };
    Application->Run();
    Application->OnIdle = nullptr;
}

int CloseVerdict(std::vector<std::string> Problems, const std::vector<std::string>& Saved)
{
    for (const std::string& File : Saved)
        if (!std::filesystem::exists(File))
            Problems.push_back(File + " was not saved");
    for (const std::string& Problem : Problems)
        std::cout << Problem << "\n";
    std::cout << std::flush;
    return Problems.empty() ? 0 : 1;
}
} // namespace screen_test
