// The wait thread on the test clock: due 2 s before the start, and never reading a freed task.
#include "windows/CTaskList.h"
#include "windows/CWaitTaskThread.h"
#include "windows/__tagSchedullerTask.h"

#include "SchedulerTestSupport.h"
#include "core/AppEvents.h"
#include "core/CEventsManager.h"

#include <gtest/gtest.h>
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
    void StartThread(__tagSchedullerTask* task)
    {
        auto* thread = new CWaitTaskThread(&bus);
        thread->OnTerminate = [this](TObject*) { ended = true; };
        thread->SetTask(task);
    }
    // Moves the clock 10 ms at a time until the thread has ended (at most a second of test time).
    bool AdvanceUntilEnded()
    {
        for (int i = 0; i < 100 && !ended; ++i)
        {
            clock.Clock.Advance(10);
            PumpUntil([this] { return ended; }, std::chrono::milliseconds(20));
        }
        return ended;
    }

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
    StartThread(task);
    EXPECT_EQ(task->StoredStatus(), TaskStatus::tsExpect);

    clock.Clock.Advance(597990); // 12:09:57.990
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    clock.Clock.Advance(9); // the bus's delay, had anything been posted
    PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_TRUE(heard.empty()) << "due only from 12:09:58";

    for (int i = 0; i < 10 && heard.empty(); ++i)
    {
        clock.Clock.Advance(1 + (i > 0 ? 9 : 0)); // 12:09:58.000, then 10 ms steps
        PumpUntil([this] { return !heard.empty(); }, std::chrono::milliseconds(30));
    }
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].action, taRecord);
    EXPECT_EQ(heard[0].channel, 4242);
    EXPECT_LE(__tagSchedullerTask::MsBetween(task->GetStartTime(), heard[0].at), 2000);
    EXPECT_GE(__tagSchedullerTask::MsBetween(task->GetStartTime(), heard[0].at), 1900);
    EXPECT_TRUE(PumpUntil([this] { return ended; }));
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
        EXPECT_TRUE(PumpUntil([this] { return ended; })) << row.what;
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
        StartThread(task);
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
        EXPECT_TRUE(AdvanceUntilEnded()) << way;
    }
    clock.Clock.Advance(70000); // past every start
    PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    clock.Clock.Advance(10);
    PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_TRUE(heard.empty());
}
} // namespace scheduler_tests
