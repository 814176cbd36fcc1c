// The task record's status rules and the task list's conflict test, on the test clock.
#include "windows/CTaskList.h"
#include "windows/__tagSchedullerTask.h"

#include "SchedulerTestSupport.h"

#include <gtest/gtest.h>

namespace scheduler_tests
{
// A task starting offsetMs from now with the given stored status.
__tagSchedullerTask* MakeTask(double base, double offsetMs, TaskStatus status, std::uint8_t action = taRecord,
                              std::uint32_t duration = 60000, std::int32_t channel = 7)
{
    auto* task = new __tagSchedullerTask;
    // The start is written straight into the field because SetStartTime, given a different start,
    // resets the status to tsNone. The offset counts from base, the test clock's now, so a
    // negative one lies in the past.
    task->start = base + offsetMs * Ms;
    task->status = status;
    task->action = action;
    task->duration = duration;
    task->channel = channel;
    return task;
}

TEST(SchedullerTask, StatusReadFollowsTheClock)
{
    TSchedulerClock clock;
    struct Row
    {
        int stored;
        double offsetMs;
        // The rows sit on both sides of each limit. An armed task 2000 ms late stays 1, and at
        // 2001 ms it reads 2. A finished 3 moved 2000 ms ahead stays 3, and at 2001 ms it becomes
        // 0, while a stored 2 needs just 1 ms.
        int expected;
    } rows[] = {
        {0, -1, 2},    {0, 1000, 0},    {9, -1, 2},     {9, 1000, 9},  // new, or unknown value
        {1, -2000, 1}, {1, -2001, 2},   {1, 60000, 1},                 // armed: 2 s of grace
        {2, 1, 0},     {3, 2001, 0},    {5, 2001, 0},   {2, -1000, 2}, // finished, moved ahead
        {3, 2000, 3},  {5, 1990, 5},                                   // run within T before
        {3, -1000, 3}, {4, -600000, 4}, {4, 600000, 4},                // running stays
    };
    for (const Row& row : rows)
    {
        // The cast lets a row store 9, a value outside the named statuses.
        std::unique_ptr<__tagSchedullerTask> task(
            MakeTask(clock.Base, row.offsetMs, static_cast<TaskStatus>(row.stored)));
        EXPECT_EQ(static_cast<int>(task->GetStatus()), row.expected)
            << "stored " << row.stored << " start " << row.offsetMs << " ms from now";
        // This must come after GetStatus. Asked first, the row {1, -2001, 2} would still hold 1.
        EXPECT_EQ(static_cast<int>(task->StoredStatus()), row.expected) << "the read rewrites the status";
    }
}

// Each row builds a fresh task, runs one operation on it and compares the returned flag and the
// stored status. Arming takes a new task whose start is more than 2000 ms ahead: 2001 passes, 2000
// does not. Starting takes a new or armed task less than 2000 ms from its start on either side, so
// 1999 and -1999 pass and both 2000s fail. A refusal leaves the status as it was.
TEST(SchedullerTask, ArmStartAndFinish)
{
    TSchedulerClock clock;
    enum Op
    {
        Arm,
        Start,
        Finish
    };
    struct Row
    {
        Op op;
        int stored;
        double offsetMs; // start − now
        std::uint8_t action;
        bool result; // Arm and Start only
        // The duration is MakeTask's default of 60000 ms. A running recording finished within a
        // second of its planned end counts as complete: 59 s gives 3, 58 s gives 5. A view task
        // gives 3 even after 1 s. An armed task that never ran becomes 2 if its start has passed
        // and 0 if it is still ahead.
        int expected;
    } rows[] = {
        {Arm, 0, 600000, taView, true, 1},
        {Arm, 0, 2001, taView, true, 1},
        {Arm, 0, 2000, taView, false, 0},
        {Arm, 0, -5000, taView, false, 0},
        {Arm, 2, 600000, taView, false, 2},
        {Start, 1, 1999, taView, true, 4},
        {Start, 0, -1999, taView, true, 4},
        {Start, 1, 2000, taView, false, 1},
        {Start, 1, -2000, taView, false, 1},
        {Start, 3, 0, taView, false, 3},
        // A record task of 60 s started at 12:00:00, stopped at 12:00:50, :58, :59, 12:01:10.
        {Finish, 4, -50000, taRecord, false, 5},
        {Finish, 4, -58000, taRecord, false, 5},
        {Finish, 4, -59000, taRecord, false, 3},
        {Finish, 4, -70000, taRecord, false, 3},
        {Finish, 4, -1000, taView, false, 3},
        {Finish, 1, -1, taView, false, 2},
        {Finish, 1, 5000, taView, false, 0},
        {Finish, 2, 5000, taView, false, 2},
        {Finish, 0, -5000, taView, false, 0},
    };
    for (const Row& row : rows)
    {
        std::unique_ptr<__tagSchedullerTask> task(
            MakeTask(clock.Base, row.offsetMs, static_cast<TaskStatus>(row.stored), row.action));
        // FinishTask's outcome shows in the status alone, so its rows expect this initial false.
        bool result = false;
        switch (row.op)
        {
        case Arm:
            result = task->ArmTask();
            break;
        case Start:
            result = task->StartTask();
            break;
        case Finish:
            task->FinishTask();
            break;
        }
        EXPECT_EQ(result, row.result) << "op " << row.op << " stored " << row.stored << " at " << row.offsetMs;
        // GetStatus would spoil this check by applying the clock: a new task 5 s late must still
        // hold 0 after a refused arming, but that read would turn it into 2.
        EXPECT_EQ(static_cast<int>(task->StoredStatus()), row.expected)
            << "op " << row.op << " stored " << row.stored << " at " << row.offsetMs;
    }
}

TEST(SchedullerTask, MovingTheStartRenewsTheTask)
{
    TSchedulerClock clock;
    std::unique_ptr<__tagSchedullerTask> task(MakeTask(clock.Base, -60000, TaskStatus::tsSkipped));
    const double same = task->GetStartTime();
    task->SetStartTime(same);
    EXPECT_EQ(task->StoredStatus(), TaskStatus::tsSkipped) << "an equal start changes nothing";
    task->SetStartTime(clock.Base + 3600000 * Ms);
    EXPECT_EQ(task->StoredStatus(), TaskStatus::tsNone);
    EXPECT_EQ(task->GetStatus(), TaskStatus::tsNone);

    // 5400000 ms is 1:30:00 and 61000 ms is 0:01:01, which add up to 01:31:01.
    task->duration = 5400000 + 61000;
    EXPECT_EQ(task->GetDurationText(), "01:31:01");
}

// FindTaskConflict returns the index of the colliding task, -2 when the candidate is free and -1
// when the index cannot be checked. The 60 s task blocks starts from 999 ms before its own start
// to 999 ms after its end, so -1000 and 61000 are free. Armed and running tasks block; new and
// finished ones do not.
TEST(TaskList, ConflictEdges)
{
    TSchedulerClock clock;
    // An hour ahead keeps the candidate new; with a past start its status would read as 2.
    const double hour = 3600000;
    struct Row
    {
        double candidateMs; // candidate's start − the armed task's start
        int otherStatus;
        std::int32_t candidateChannel;
        int expected; // index 0 is the other task
    } rows[] = {
        {-1000, 1, 8, -2}, {-999, 1, 8, 0},  {0, 1, 8, 0},     {60999, 1, 8, 0}, {61000, 1, 8, -2},
        {-999, 4, 8, 0},   {-999, 0, 8, -2}, {-999, 3, 8, -2}, {0, 1, 7, -2}, // equal to the armed task: channel, action, start and duration
    };
    for (const Row& row : rows)
    {
        CTaskList list;
        // The order of adding fixes the indexes: the other task is 0 and the candidate, the one
        // asked about, is 1.
        list.AddTask(MakeTask(clock.Base, hour, static_cast<TaskStatus>(row.otherStatus)));
        list.AddTask(
            MakeTask(clock.Base, hour + row.candidateMs, TaskStatus::tsNone, taRecord, 60000, row.candidateChannel));
        EXPECT_EQ(list.FindTaskConflict(1), row.expected)
            << "candidate at " << row.candidateMs << " ms, other status " << row.otherStatus;
    }

    CTaskList list;
    list.AddTask(MakeTask(clock.Base, hour, TaskStatus::tsExpect));
    EXPECT_EQ(list.FindTaskConflict(0), -1) << "a task that is not new";
    EXPECT_EQ(list.FindTaskConflict(1), -1) << "an index outside the list";
    EXPECT_EQ(list.FindTaskConflict(-1), -1);
}

// A due event names a channel and an action: it stands for the armed task of both that starts
// first, whatever finished tasks of the same channel and action the list holds before it.
TEST(TaskList, FindsTheArmedTaskThatStartsFirst)
{
    TSchedulerClock clock;
    CTaskList list;
    list.AddTask(MakeTask(clock.Base, -60000, TaskStatus::tsComplete, taRecord, 20000, 5));
    list.AddTask(MakeTask(clock.Base, -60000, TaskStatus::tsSkipped, taRecord, 20000, 5));
    list.AddTask(MakeTask(clock.Base, 3600000, TaskStatus::tsExpect, taRecord, 20000, 5));
    // Indexes 3 and 4 each differ from the wanted task in one key, the action or the channel, so a
    // search that ignored either would stop at them.
    list.AddTask(MakeTask(clock.Base, 1900, TaskStatus::tsExpect, taView, 0, 5));
    list.AddTask(MakeTask(clock.Base, 1900, TaskStatus::tsExpect, taRecord, 20000, 6));
    list.AddTask(MakeTask(clock.Base, 1900, TaskStatus::tsExpect, taRecord, 20000, 5));
    list.AddTask(MakeTask(clock.Base, 1900, TaskStatus::tsExpect, taRecord, 20000, 5));
    // Index 2 also matches but starts an hour later. Indexes 5 and 6 start together, and the lower
    // index wins.
    EXPECT_EQ(list.FindTask(5, taRecord), 5);
    EXPECT_EQ(list.FindTask(5, taView), 3);
    EXPECT_EQ(list.FindTask(6, taRecord), 4);
    EXPECT_EQ(list.FindTask(7, taRecord), -1);
    // StartTask accepts these two because 1900 ms ahead is inside its 2000 ms window.
    list.GetTask(5)->StartTask();
    list.GetTask(6)->StartTask();
    EXPECT_EQ(list.FindTask(5, taRecord), 2) << "the running ones are not armed";
}

TEST(TaskList, FindAndFinish)
{
    TSchedulerClock clock;
    CTaskList list;
    list.AddTask(MakeTask(clock.Base, -1000, TaskStatus::tsComplete, taRecord, 60000, 5));
    list.AddTask(MakeTask(clock.Base, -1000, TaskStatus::tsExecuted, taRecord, 60000, 5));
    list.AddTask(MakeTask(clock.Base, -1000, TaskStatus::tsExecuted, taRecord, 60000, 6));
    EXPECT_EQ(list.FindTask(5, taRecord), -1) << "none of them is armed";
    // The call names an action but no channel, so list order decides: index 1 is finished and
    // index 2 runs on. Stopped 1 s into its 60 s, the recording counts as aborted.
    list.FinishRunningTask(taRecord);
    EXPECT_EQ(list.GetTask(1)->StoredStatus(), TaskStatus::tsAborted);
    EXPECT_EQ(list.GetTask(2)->StoredStatus(), TaskStatus::tsExecuted) << "only the first running one";
    // With three tasks, 3 is one past the last index. Deleting outside the list changes nothing.
    list.DeleteTask(3);
    list.DeleteTask(-1);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetTask(3), nullptr);
}
} // namespace scheduler_tests
