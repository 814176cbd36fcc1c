// The wait for service information after a tuning, on the test clock: which rule ends it and when,
// for a locking multiplex, an empty frequency, a weak carrier (also right after a locking
// multiplex), a multiplex without service descriptions, the ATSC air whose channel table lists the
// programs in another order, and a stop asked for, or the end of the thread's message loop (the
// program closed), from a timer while the wait dispatches its messages. Each row runs in a process
// of its own, since the description of the air is chosen per process.
#include <gtest/gtest.h>

#include "DigitalRig.h"
#include "support/ChildProcess.h"
#include "win/Clock.h"
#include "win/MessageQueue.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace digital_test;

namespace
{
// What a child found: how the wait ended, how long it took on the test clock, the services.
struct WaitOutcome
{
    std::string Ending;
    ULONGLONG ElapsedMs = 0;
    LONG Count = -1;
    std::string Names;     // service names (ATSC: with their numbers), comma-separated
    HRESULT Nested = S_OK; // a StartScan and an ApplyDeviceSettings entered from the timer
    HRESULT NestedApply = S_OK;
};

// The calling thread's timer: asks the wait to stop and tries to start two more.
DigitalRig* TimerRig = nullptr;
WaitOutcome* TimerOutcome = nullptr;

void OnStopTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    LONG result = 0;
    TimerRig->Ts->StopScan(&result);
    TimerOutcome->Nested = TimerRig->Ts->StartScan(&result);
    TimerOutcome->NestedApply = TimerRig->Device->ApplyDeviceSettings();
}

// The calling thread's timer: the program closes, its message loop is asked to end.
void OnQuitTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    PostQuitMessage(0);
}

std::string LastEnding(const std::string& log)
{
    const std::size_t at = log.rfind("Scan stopped: ");
    if (at == std::string::npos)
        return "<none>";
    const std::size_t end = log.find("\r\n", at);
    return log.substr(at + 14, end - at - 14);
}

// args: standard, item, result file, "stop", "quit" or "-", the item tuned before or "-".
QEL_CHILD_MAIN(WaitOnce)
{
    WaitOutcome outcome;
    {
        DigitalRig rig;
        const LONG standard = std::stol(args.at(0));
        if (!rig.InitTuner(standard))
            return 3;
        if (args.at(4) != "-")
        {
            rig.SelectItem(standard, std::stol(args.at(4)));
            if (FAILED(rig.Apply()))
                return 4;
        }
        rig.SelectItem(standard, std::stol(args.at(1)));
        if (args.at(3) == "stop")
        {
            TimerRig = &rig;
            TimerOutcome = &outcome;
            SetTimer(nullptr, 0, 500, &OnStopTimer);
        }
        else if (args.at(3) == "quit")
            SetTimer(nullptr, 0, 500, &OnQuitTimer);
        const ULONGLONG begin = GetTickCount64();
        if (FAILED(rig.Apply()))
            return 4;
        outcome.ElapsedMs = GetTickCount64() - begin;
        outcome.Ending = LastEnding(rig.LogText());
        rig.Ts->get_channelsCount(&outcome.Count);
        for (LONG i = 0; i < outcome.Count; ++i)
        {
            rig.Ts->put_channelNum(i);
            BSTR name = nullptr;
            rig.Ts->get_channelName(&name);
            LONG number = 0;
            rig.Ts->get_channelServiceID(&number);
            outcome.Names += (i ? "," : "") + com::BstrToString(name) + "=" + std::to_string(number);
            SysFreeString(name);
        }
    }
    std::ofstream out(args.at(2));
    out << outcome.Ending << "\n"
        << outcome.ElapsedMs << "\n"
        << outcome.Count << "\n"
        << outcome.Names << "\n"
        << outcome.Nested << "\n"
        << outcome.NestedApply << "\n";
    return 0;
}

WaitOutcome ReadOutcome(const std::string& path)
{
    WaitOutcome outcome;
    std::ifstream in(path);
    std::getline(in, outcome.Ending);
    in >> outcome.ElapsedMs >> outcome.Count;
    in.ignore();
    std::getline(in, outcome.Names);
    long nested = 0, nestedApply = 0;
    in >> nested >> nestedApply;
    outcome.Nested = static_cast<HRESULT>(nested);
    outcome.NestedApply = static_cast<HRESULT>(nestedApply);
    return outcome;
}
} // namespace

TEST(DigitalWait, EachRuleEndsTheWaitInItsTime)
{
    struct Row
    {
        const char* Name;
        const char* Variant; // nullptr: the description of the air in use
        LONG Standard;
        LONG Item;
        bool Stop;
        const char* Ending;
        ULONGLONG FromMs, ToMs;
        LONG Count;
        const char* Names; // nullptr: not compared
        LONG Before = -1;  // the item tuned first, -1 none
        bool Quit = false; // the thread's loop asked to end from a timer
    };
    const Row rows[] = {
        {"locking multiplex", nullptr, DTV_TYPE_DVBT, 0, false, "Channel info exist.", 2000, 3000, 4, nullptr},
        {"empty frequency", nullptr, DTV_TYPE_DVBT, 3, false, "No signal through 1 second.", 1000, 1100, 0, ""},
        {"weak carrier", nullptr, DTV_TYPE_DVBT, 1, false, "Not enough data through 3 seconds.", 3000, 3100, 0, ""},
        // The data of the multiplex tuned before does not count for the one tuned now.
        {"weak carrier after a locking multiplex", nullptr, DTV_TYPE_DVBT, 1, false,
         "Not enough data through 3 seconds.", 3000, 3100, 0, "", 0},
        // Services with the name "Unknown" only: the count is not 0, so the wait lasts 30 seconds.
        {"no service descriptions", "dvbt-without-sdt.xml", DTV_TYPE_DVBT, 0, false, "30 seconds timeout.", 30000,
         30100, 3, "Unknown=769,Unknown=770,Unknown=772"},
        // Names from the channel table's positions, numbers from the program table's.
        {"ATSC channel order", "atsc-channel-order.xml", DTV_TYPE_ATSC, 0, false, "Channel info exist.", 2000, 3000, 3,
         "WNYA-AU=1,WNYA-HD=2,WNYA-WX=3"},
        {"stop from a timer", nullptr, DTV_TYPE_DVBT, 1, true, "Stop requested.", 500, 600, 0, ""},
        // A close taken by a handler the wait dispatches: the wait that would last 30 seconds ends.
        {"the program ends", "dvbt-without-sdt.xml", DTV_TYPE_DVBT, 0, false, "The program closes.", 500, 600, -1,
         nullptr, -1, true},
    };
    struct Running
    {
        const Row* Of;
        std::string File;
        pid_t Pid;
    };
    testing_support::ScopedTestRoot root;
    std::vector<Running> running;
    for (const Row& row : rows)
    {
        std::string file = root.Path() + "/wait-" + std::to_string(running.size()) + ".txt";
        if (row.Variant)
            setenv("QEL_BROADCAST", (std::string(QEL_VARIANTS_DIR) + "/" + row.Variant).c_str(), 1);
        const pid_t pid = testing_support::SpawnChild("WaitOnce",
                                                      {std::to_string(row.Standard), std::to_string(row.Item), file,
                                                       row.Stop ? "stop" : (row.Quit ? "quit" : "-"),
                                                       row.Before < 0 ? "-" : std::to_string(row.Before)});
        unsetenv("QEL_BROADCAST");
        running.push_back({&row, file, pid});
    }
    for (const Running& r : running)
    {
        const Row& row = *r.Of;
        SCOPED_TRACE(row.Name);
        ASSERT_EQ(testing_support::WaitChild(r.Pid), 0);
        const WaitOutcome outcome = ReadOutcome(r.File);
        EXPECT_EQ(outcome.Ending, row.Ending);
        EXPECT_GE(outcome.ElapsedMs, row.FromMs);
        EXPECT_LE(outcome.ElapsedMs, row.ToMs);
        if (row.Count >= 0)
        {
            EXPECT_EQ(outcome.Count, row.Count);
        }
        if (row.Names)
        {
            EXPECT_EQ(outcome.Names, row.Names);
        }
        if (row.Stop)
        {
            EXPECT_EQ(outcome.Nested, HRESULT_FROM_WIN32(ERROR_BUSY));
            EXPECT_EQ(outcome.NestedApply, HRESULT_FROM_WIN32(ERROR_BUSY));
        }
    }
}
