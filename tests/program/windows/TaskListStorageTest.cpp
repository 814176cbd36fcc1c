// The task list in "settings.xml": only this tuner's `scheduller` element changes.
#include "windows/CTaskList.h"
#include "windows/__tagSchedullerTask.h"

#include "SchedulerTestSupport.h"
#include "support/ScopedTestRoot.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace scheduler_tests
{
// Drives CTaskList against a real settings file in a folder made for each test and checks both
// directions: text put in by Write is loaded into tasks, and tasks saved by the list are read back
// as text or through a second list. A list is told its device name and type with SetDevice before
// it loads or saves, because those two pick the device element it works on. The stepped clock is
// shared by the tasks and the expectations, so starts are given relative to its base and time
// passes only when a test advances it.
class TaskListFileTest : public ::testing::Test
{
protected:
    TSchedulerClock clock;
    testing_support::ScopedTestRoot root;
    // Built from root, so it has to stay declared after it: members are initialised in declaration
    // order.
    const String path = root.Path() + "/settings.xml";

    // Binary mode keeps the bytes as given, which the byte-for-byte comparison of a refused save
    // relies on. The temporary stream closes at the end of the statement, so the text is on disk
    // before the next load.
    void Write(const String& text) const { std::ofstream(path, std::ios::binary) << text; }
    String Read() const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The start is in the clock's own scale: clock.Base + 60000 * Ms is one minute after the base.
    // The status is not set here, so a test that needs an armed task calls ArmTask on it. Each
    // caller hands the new task straight to AddTask and does not delete it.
    static __tagSchedullerTask* Task(const String& name, std::int32_t channel, std::uint8_t action,
                                     std::uint32_t duration, double start)
    {
        auto* task = new __tagSchedullerTask;
        task->name = name;
        task->channel = channel;
        task->action = action;
        task->duration = duration;
        task->start = start;
        return task;
    }
};

TEST_F(TaskListFileTest, SavingKeepsTheOtherDevicesAndReadsBack)
{
    // Both devices have a scheduller element, so a save that took the first one found would
    // destroy the task "theirs". The channels and serfmode elements stand for settings the task
    // list has no part in.
    Write("<?xml version=\"1.0\"?>\n<settings>"
          "<device name=\"Other\" type=\"770\"><scheduller><task name=\"theirs\" channel=\"3\"/></scheduller>"
          "<channels><group uid=\"1\"><channel num=\"1\"/></group></channels></device>"
          "<device name=\"Tuner\" type=\"2\"><serfmode>2</serfmode><scheduller><task name=\"old\"/></scheduller>"
          "</device></settings>");
    CTaskList list;
    list.SetDevice("Tuner", 2);
    // The channel numbers are chosen to need a full signed 32-bit value: 65537 does not fit in 16
    // bits, and -5 is negative.
    list.AddTask(Task("News", 65537, taRecord, 60000, clock.Base + 300000 * Ms));
    list.AddTask(Task("Film", -5, taView, 0, clock.Base + 7200000 * Ms));
    // Only the first task is armed, so the statuses read back (tsExpect, then tsNone) show that
    // each task's own status was stored.
    ASSERT_TRUE(list.GetTask(0)->ArmTask());
    ASSERT_TRUE(list.SaveTaskList(path));

    const String text = Read();
    EXPECT_NE(text.find("theirs"), String::npos);
    EXPECT_NE(text.find("<channel num=\"1\""), String::npos);
    EXPECT_NE(text.find("<serfmode>2</serfmode>"), String::npos);
    EXPECT_EQ(text.find("\"old\""), String::npos) << "this device's tasks are replaced";

    CTaskList again;
    again.SetDevice("Tuner", 2);
    ASSERT_TRUE(again.LoadTaskList(path));
    ASSERT_EQ(again.GetCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const __tagSchedullerTask* saved = list.GetTask(i);
        __tagSchedullerTask* read = again.GetTask(i);
        EXPECT_EQ(read->name, saved->name);
        EXPECT_EQ(read->channel, saved->channel);
        EXPECT_EQ(read->action, saved->action);
        EXPECT_EQ(read->duration, saved->duration);
        // The start passes through text in the file, so it is compared as a distance in
        // milliseconds and not as two equal doubles.
        EXPECT_EQ(__tagSchedullerTask::MsBetween(read->GetStartTime(), saved->GetStartTime()), 0);
        EXPECT_TRUE(read->IsEqual(*saved));
    }
    EXPECT_EQ(again.GetTask(0)->GetStatus(), TaskStatus::tsExpect);
    EXPECT_EQ(again.GetTask(1)->GetStatus(), TaskStatus::tsNone);

    // Saving an empty list leaves an empty element and the rest of the file.
    again.ClearTasks();
    ASSERT_TRUE(again.SaveTaskList(path));
    EXPECT_NE(Read().find("theirs"), String::npos);
    CTaskList empty;
    empty.SetDevice("Tuner", 2);
    // False here means that no task was found, not that the file is damaged.
    EXPECT_FALSE(empty.LoadTaskList(path));
    EXPECT_EQ(empty.GetCount(), 0);
}

// The task a lost tuner disarmed is written armed while it reads new; once its start has passed it
// reads Skipped and is written so. The other new task stays new.
TEST_F(TaskListFileTest, TheTaskKeptArmedIsWrittenArmedWhileItsStartIsAhead)
{
    for (const double Ahead : {300000.0, -300000.0})
    {
        SCOPED_TRACE(Ahead);
        CTaskList list;
        list.SetDevice("Tuner", 2);
        list.AddTask(Task("Kept", 1, taRecord, 60000, clock.Base + Ahead * Ms));
        list.AddTask(Task("New", 2, taView, 0, clock.Base + 600000 * Ms));
        // Neither task was armed. The second argument alone makes the first one differ: with its
        // start five minutes ahead it is stored as tsExpect, five minutes back as tsSkipped.
        ASSERT_TRUE(list.SaveTaskList(path, list.GetTask(0)));
        CTaskList again;
        again.SetDevice("Tuner", 2);
        ASSERT_TRUE(again.LoadTaskList(path));
        ASSERT_EQ(again.GetCount(), 2);
        EXPECT_EQ(again.GetTask(0)->StoredStatus(), Ahead > 0 ? TaskStatus::tsExpect : TaskStatus::tsSkipped);
        EXPECT_EQ(again.GetTask(1)->StoredStatus(), TaskStatus::tsNone);
    }
}

TEST_F(TaskListFileTest, MissingAndUnreadableAttributesTakeTheResetValues)
{
    // Each entry fails in its own way: no start, nothing readable, a recording without a usable
    // length, and a start that is a number but not a finite one. The last is a view task that
    // lacks only the duration, and it stays armed.
    Write("<settings><device name=\"Tuner\" type=\"2\"><scheduller>"
          "<task name=\"no start\" channel=\"12\" action=\"1\" duration=\"30000\" status=\"0\"/>"
          "<anything channel=\"abc\" action=\"999\" duration=\"-4\" stime=\"soon\"/>"
          "<task name=\"armed\" channel=\"3\" action=\"1\" duration=\"x\" status=\"1\" stime=\"50000\"/>"
          "<task name=\"infinite\" channel=\"3\" action=\"2\" status=\"1\" stime=\"inf\"/>"
          "<task name=\"sound\" channel=\"3\" action=\"2\" status=\"1\" stime=\"50000\"/>"
          "</scheduller></device></settings>");
    CTaskList list;
    list.SetDevice("Tuner", 2);
    ASSERT_TRUE(list.LoadTaskList(path));
    ASSERT_EQ(list.GetCount(), 5) << "every child is a task, whatever its name";
    // A task whose start, or a recording's length, cannot be read is left unarmed, however stored;
    // a view task needs no length.
    const bool Unreadable[] = {true, true, true, true, false};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(list.GetTask(i)->Unreadable(), Unreadable[i]) << i;
        EXPECT_EQ(list.GetTask(i)->StoredStatus(), Unreadable[i] ? TaskStatus::tsNone : TaskStatus::tsExpect) << i;
    }

    __tagSchedullerTask* noStart = list.GetTask(0);
    EXPECT_EQ(noStart->channel, 12);
    EXPECT_EQ(__tagSchedullerTask::MsBetween(noStart->GetStartTime(), clock.Base), 0) << "the time of loading";
    EXPECT_EQ(noStart->GetStatus(), TaskStatus::tsNone);
    // The fallback start equals the current time, which does not yet count as passed; a single
    // millisecond more does.
    clock.Clock.Advance(1);
    EXPECT_EQ(noStart->GetStatus(), TaskStatus::tsSkipped) << "once that time has passed";

    // Values out of range are reset, not cut to size: 999 in eight bits would give 231 and -4 as
    // unsigned 4294967292, but both must read 0.
    const __tagSchedullerTask* broken = list.GetTask(1);
    EXPECT_EQ(broken->name, "");
    EXPECT_EQ(broken->channel, 0);
    EXPECT_EQ(broken->action, 0);
    EXPECT_EQ(broken->duration, 0u);
}

// A start that cannot be read is shown as no start and saved as it was stored (not at all when it
// was missing), not as the time it was loaded: read again, the task is still one without a start.
// A start set since is saved as any other.
TEST_F(TaskListFileTest, AStartThatCannotBeReadIsShownAsNoneAndSavedAsItWas)
{
    Write("<settings><device name=\"Tuner\" type=\"2\"><scheduller>"
          "<task name=\"letters\" channel=\"3\" action=\"2\" status=\"1\" stime=\"abc\"/>"
          "<task name=\"infinite\" channel=\"3\" action=\"1\" duration=\"60000\" status=\"1\" stime=\"inf\"/>"
          "<task name=\"missing\" channel=\"3\" action=\"2\" status=\"1\"/>"
          "<task name=\"edited\" channel=\"3\" action=\"2\" status=\"1\" stime=\"\"/>"
          "<task name=\"no length\" channel=\"3\" action=\"1\" duration=\"x\" status=\"1\" stime=\"50000\"/>"
          "</scheduller></device></settings>");
    const double edited = clock.Base + 7200000 * Ms;
    {
        CTaskList list;
        list.SetDevice("Tuner", 2);
        ASSERT_TRUE(list.LoadTaskList(path));
        ASSERT_EQ(list.GetCount(), 5);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_TRUE(list.GetTask(i)->StartUnread()) << i;
            EXPECT_EQ(list.GetTask(i)->GetStartText(), "") << i;
        }
        EXPECT_FALSE(list.GetTask(4)->StartUnread()) << "only its length cannot be read";
        EXPECT_NE(list.GetTask(4)->GetStartText(), "");
        // Setting a start replaces the unreadable one, so this entry alone among the first four is
        // saved with a new stime.
        list.GetTask(3)->SetStartTime(edited);
        EXPECT_FALSE(list.GetTask(3)->StartUnread());
        // A minute passes between load and save, so the time of loading is already past when the
        // list is written; the stored text must still come out unchanged.
        clock.Clock.Advance(60000);
        ASSERT_TRUE(list.SaveTaskList(path));
    }
    const String text = Read();
    EXPECT_NE(text.find("stime=\"abc\""), String::npos) << text;
    EXPECT_NE(text.find("stime=\"inf\""), String::npos) << text;
    const size_t missing = text.find("name=\"missing\"");
    ASSERT_NE(missing, String::npos) << text;
    // Only the piece from the name to the end of that tag is searched, since other tasks in the
    // file do have an stime.
    EXPECT_EQ(text.substr(missing, text.find('>', missing) - missing).find("stime"), String::npos) << text;

    CTaskList again;
    again.SetDevice("Tuner", 2);
    ASSERT_TRUE(again.LoadTaskList(path));
    ASSERT_EQ(again.GetCount(), 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(again.GetTask(i)->StartUnread()) << i;
    EXPECT_FALSE(again.GetTask(3)->StartUnread());
    EXPECT_EQ(__tagSchedullerTask::MsBetween(again.GetTask(3)->GetStartTime(), edited), 0);
}

TEST_F(TaskListFileTest, ArmedTaskWhoseTimePassedWhileClosedReadsSkipped)
{
    {
        CTaskList list;
        list.SetDevice("Tuner", 2);
        list.AddTask(Task("soon", 1, taRecord, 60000, clock.Base + 60000 * Ms));
        list.AddTask(Task("later", 1, taView, 0, clock.Base + 7200000 * Ms));
        ASSERT_TRUE(list.GetTask(0)->ArmTask());
        ASSERT_TRUE(list.GetTask(1)->ArmTask());
        ASSERT_TRUE(list.SaveTaskList(path));
    }
    // The first start was at 60000 ms, so it is now 3 s past, while the second is still almost two
    // hours ahead.
    clock.Clock.Advance(63000); // closed past the first start + 2 s
    CTaskList list;
    list.SetDevice("Tuner", 2);
    ASSERT_TRUE(list.LoadTaskList(path));
    EXPECT_EQ(list.GetTask(0)->GetStatus(), TaskStatus::tsSkipped);
    EXPECT_EQ(list.GetTask(1)->GetStatus(), TaskStatus::tsExpect);
}

TEST_F(TaskListFileTest, FilesWithoutTheTunersTasks)
{
    CTaskList list;
    list.SetDevice("Tuner", 2);
    // Gives the failed load something to clear: the tasks go, but the device stays set, so the
    // same list serves the loads below.
    list.AddTask(Task("kept until a load", 1, taView, 0, clock.Base));
    EXPECT_FALSE(list.LoadTaskList(path)) << "no file";
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.DeviceName(), "Tuner");

    // The first file has the right name with type 3 instead of 2, so both must match; the second
    // has the right device without a scheduller element. Both are well formed, hence no error
    // text.
    const char* files[] = {
        "<settings><device name=\"Tuner\" type=\"3\"><scheduller><task/></scheduller></device></settings>",
        "<settings><device name=\"Tuner\" type=\"2\"><channels/></device></settings>",
    };
    for (const char* file : files)
    {
        Write(file);
        EXPECT_FALSE(list.LoadTaskList(path)) << file;
        EXPECT_EQ(list.GetCount(), 0) << file;
        EXPECT_EQ(list.LastError(), "") << "nothing wrong with " << file;
    }

    // A damaged file, or one of another kind, is reported and never written over.
    for (const String unusable : {"<settings><device name=\"Tuner\"",
                                  "<Settings><device name=\"Tuner\" type=\"2\"><scheduller><task/></scheduller>"
                                  "</device></Settings>"})
    {
        // The first text breaks off inside a tag. The second is well formed, but XML names are
        // case-sensitive, so its root Settings is not settings.
        Write(unusable);
        EXPECT_FALSE(list.LoadTaskList(path)) << unusable;
        EXPECT_NE(list.LastError().find(path), String::npos) << list.LastError();
        // The save is tried with a task waiting to be written, and the file must still keep its
        // exact bytes.
        list.AddTask(Task("new", 1, taView, 0, clock.Base));
        EXPECT_FALSE(list.SaveTaskList(path)) << unusable;
        EXPECT_NE(list.LastError().find(path), String::npos) << list.LastError();
        EXPECT_EQ(Read(), unusable);
    }
}
} // namespace scheduler_tests
