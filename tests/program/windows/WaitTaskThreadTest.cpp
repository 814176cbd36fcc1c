// The wait thread on the test clock: due 2 s before the start, and never reading a freed task.
#include "windows/CTaskList.h"
#include "windows/CWaitTaskThread.h"
#include "windows/__tagSchedullerTask.h"

#include "SchedulerTestSupport.h"
#include "core/AppEvents.h"
#include "core/CEventsManager.h"
#include "win/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace scheduler_tests
{
class WaitTaskThreadTest : public ::testing::Test
{
protected:
    struct THeard
    {
        std::int32_t action;
        std::int32_t channel;
        double at;
    };

    void SetUp() override
    {
        record = bus.Subscribe();
        record->OnTaskDue = [this](std::int32_t a, std::int32_t b) { heard.push_back({a, b, Now().Val}); };
    }
    void TearDown() override
    {
        bus.Unsubscribe(record);
        delete record;
    }

    // A wait thread for the task whose end this test hears of.
    CWaitTaskThread* StartThread(__tagSchedullerTask* task)
    {
        auto* thread = new CWaitTaskThread(&bus);
        thread->OnTerminate = [this](TObject*) { ended = true; };
        thread->SetTask(task);
        return thread;
    }
    // The id of a started thread that cannot end yet (its task is armed and far off); 0 when it
    // never ran.
    static DWORD IdOf(CWaitTaskThread* thread)
    {
        DWORD id = 0;
        PumpUntil([&] { return (id = thread->ThreadID()) != 0; }, Patience);
        return id;
    }
    // Moves the clock on by ms, never past the deadline the wait thread sleeps to: each step waits
    // until the thread sleeps again (or has ended), so that the thread checks the clock at every
    // time it would on an idle machine, however long it waits for a core. False when the thread
    // neither slept nor ended within the patience.
    bool AdvanceWithThread(DWORD thread, ULONGLONG ms)
    {
        const ULONGLONG target = GetTickCount64() + ms;
        while (GetTickCount64() < target)
        {
            ULONGLONG deadline = 0;
            if (!PumpUntil(
                    [&] {
                        deadline = WinKernel::SleepDeadline(thread);
                        return ended || deadline > GetTickCount64();
                    },
                    Patience))
                return false;
            clock.Clock.Advance((ended ? target : std::min(target, deadline)) - GetTickCount64());
        }
        return true;
    }
    // Moves the clock on until the thread has ended (at most a second of test time).
    bool AdvanceUntilEnded(DWORD thread)
    {
        for (int i = 0; i < 100 && !ended; ++i)
            if (!AdvanceWithThread(thread, 10))
                return false;
        return PumpUntil([this] { return ended; }, Patience);
    }

    // How long, in real time, the test waits for what the threads do at their own pace: only a
    // bound for a thread that never gets there.
    static constexpr std::chrono::milliseconds Patience{60000};

    TSchedulerClock clock;
    CEventsManager bus;
    CEventsBase* record = nullptr;
    std::vector<THeard> heard;
    bool ended = false;
};

TEST_F(WaitTaskThreadTest, PostsTheTaskDueTwoSecondsBeforeItsStart)
{
    CTaskList list;
    auto* task = new __tagSchedullerTask;
    task->action = taRecord;
    task->channel = 4242;
    task->duration = 60000;
    task->SetStartTime(clock.Base + 600000 * Ms); // 12:00:00 → 12:10:00
    list.AddTask(task);
    const DWORD thread = IdOf(StartThread(task));
    ASSERT_NE(thread, 0u);
    EXPECT_EQ(task->StoredStatus(), TaskStatus::tsExpect);

    clock.Clock.Advance(597980); // 12:09:57.980
    // 12:09:57.999: the thread looked at 12:09:57.990 and sleeps until 12:09:58.
    ASSERT_TRUE(AdvanceWithThread(thread, 19));
    PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_FALSE(ended) << "due only from 12:09:58";
    EXPECT_TRUE(heard.empty());

    ASSERT_TRUE(AdvanceWithThread(thread, 1)); // 12:09:58.000
    ASSERT_TRUE(PumpUntil([this] { return ended; }, Patience)) << "due at 12:09:58";
    // The bus hands the event on after its delay.
    clock.Clock.Advance(CEventsManager::PostDelay);
    ASSERT_TRUE(PumpUntil([this] { return !heard.empty(); }, Patience));
    PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].action, taRecord);
    EXPECT_EQ(heard[0].channel, 4242);
    EXPECT_LE(__tagSchedullerTask::MsBetween(task->GetStartTime(), heard[0].at), 2000);
    EXPECT_GE(__tagSchedullerTask::MsBetween(task->GetStartTime(), heard[0].at), 1900);
    EXPECT_EQ(task->GetStatus(), TaskStatus::tsExpect) << "the runner starts it, not the thread";
}

TEST_F(WaitTaskThreadTest, EndsWithoutPostingWhenNothingIsToWaitFor)
{
    struct Row
    {
        const char* what;
        double startMs;
        TaskStatus status;
    } rows[] = {
        {"start within 2 s", 1500, TaskStatus::tsNone},
        {"start passed", -1000, TaskStatus::tsNone},
        {"already armed", 600000, TaskStatus::tsExpect},
    };
    for (const Row& row : rows)
    {
        ended = false;
        __tagSchedullerTask task;
        task.SetStartTime(clock.Base + row.startMs * Ms);
        task.status = row.status;
        const TaskStatus before = task.GetStatus();
        StartThread(&task);
        EXPECT_TRUE(PumpUntil([this] { return ended; }, Patience)) << row.what;
        EXPECT_EQ(task.GetStatus(), before) << row.what;
    }
    clock.Clock.Advance(20);
    PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_TRUE(heard.empty());
}

TEST_F(WaitTaskThreadTest, FreeingOrStoppingTheTaskEndsItsThread)
{
    const char* ways[] = {"delete", "clear", "reload", "stop"};
    for (const char* way : ways)
    {
        ended = false;
        CTaskList list;
        list.SetDevice("Tuner", 2);
        auto* task = new __tagSchedullerTask;
        task->action = taView;
        task->channel = 9;
        task->SetStartTime(Now().Val + 60000 * Ms);
        list.AddTask(task);
        const DWORD thread = IdOf(StartThread(task));
        ASSERT_NE(thread, 0u) << way;
        ASSERT_EQ(task->StoredStatus(), TaskStatus::tsExpect) << way;
        clock.Clock.Advance(10);

        const String way_ = way;
        if (way_ == "delete")
            list.DeleteTask(0);
        else if (way_ == "clear")
            list.ClearTasks();
        else if (way_ == "reload")
            list.LoadTaskList("/nonexistent/settings.xml");
        else
        {
            task->FinishTask();
            EXPECT_EQ(task->GetStatus(), TaskStatus::tsNone);
        }
        EXPECT_TRUE(AdvanceUntilEnded(thread)) << way;
    }
    clock.Clock.Advance(70000); // past every start
    PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    clock.Clock.Advance(10);
    PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_TRUE(heard.empty());
}
} // namespace scheduler_tests
