// The task list window: rows, the actions' states, Start and Stop with the wait thread, Delete,
// Rename and the refusals.
#include "windows/CTaskList.h"
#include "windows/TfrmSchedullerTask.h"
#include "windows/TfrmSchedullerTaskList.h"

#include "SchedulerTestSupport.h"
#include "SchedulerWindowFixture.h"
#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/AppStates.h"
#include "core/CEventsManager.h"
#include "core/TMessageTextView.h"
#include "devices/_tagChannel.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinListView.h"
#include "utils/CListViewExtension.h"
#include "vcl/TAction.h"
#include "vcl/TForm.h"
#include "vcl/TInPlaceTextEdit.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TStrings.h"
#include "win/Activation.h"
#include "win/Input.h"
#include "win/Rects.h"
#include "win/WindowPlacement.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace scheduler_tests
{
// Pressed and let go, with Shift held for the keys that ask for it.
void Type(std::initializer_list<std::pair<UINT, bool>> keys)
{
    for (const auto& [key, shifted] : keys)
    {
        if (shifted)
            WinInput::InjectKey(VK_SHIFT, true);
        WinInput::InjectKey(key, true);
        WinInput::InjectKey(key, false);
        if (shifted)
            WinInput::InjectKey(VK_SHIFT, false);
        testing_support::PumpApplication();
    }
}

class TaskListFormTest : public SchedulerWindowTest
{
protected:
    // A task of channel uid (100 "Third" .. 103 "Second"), start offsetMs ahead.
    static __tagSchedullerTask* NewTask(const char* name, std::int32_t channel, std::uint8_t action, double offsetMs,
                                        std::uint32_t duration = 60000)
    {
        auto* task = new __tagSchedullerTask;
        task->name = name;
        task->channel = channel;
        task->action = action;
        task->duration = duration;
        task->SetStartTime(Now().Val + offsetMs * Ms);
        return task;
    }
    std::vector<String> Row(TfrmSchedullerTaskList& form, int index) const
    {
        TListItem* item = form.lvTasks->Items()->Item(index);
        std::vector<String> row{item->Caption()};
        for (int i = 0; i < 4; ++i)
            row.push_back(item->SubItems()->Strings(i));
        return row;
    }
    static void Select(TfrmSchedullerTaskList& form, int index)
    {
        form.lvTasks->ClearSelection();
        form.lvTasks->Items()->Item(index)->SetSelected(true);
        form.lvTasks->Items()->Item(index)->SetFocused(true);
        form.UpdateTaskActions();
    }
    // Runs a handler that may open message boxes; each box's text is kept and answered.
    template <class TRun>
    std::vector<String> Answering(TRun run, std::vector<int> answers)
    {
        std::vector<String> texts;
        std::vector<TModalStep> steps;
        for (int answer : answers)
            steps.push_back([&texts, answer](TCustomForm* top) {
                auto* box = dynamic_cast<TFormMessageDlg*>(top);
                ASSERT_NE(box, nullptr);
                texts.push_back(box->edMsg()->Text());
                box->SetModalResult(answer);
            });
        RunModal<TFormMessageDlg>([&] { return run(), 0; }, steps);
        return texts;
    }

    CTaskList Tasks;
};

TEST_F(TaskListFormTest, RowsAndActionsFollowTheTasks)
{
    Tasks.AddTask(NewTask("News", 102, taRecord, 3600000, 5400000));
    Tasks.AddTask(NewTask("Film", 555, taView, 7200000));
    Tasks.AddTask(NewTask("Gone", 100, taView, -60000));
    ASSERT_TRUE(Tasks.GetTask(1)->ArmTask());
    TfrmSchedullerTaskList form(nullptr);
    form.SetTaskList(&Tasks, &Channels);

    EXPECT_EQ(Row(form, 0), (std::vector<String>{"News", "Unknown", "First", "Record", "01:30:00"}));
    EXPECT_EQ(Row(form, 1), (std::vector<String>{"Film", "Expect", "Unknown", "Viewing", "--:--"}));
    EXPECT_EQ(Row(form, 2), (std::vector<String>{"Gone", "Skipped", "Third", "Viewing", "--:--"}));
    EXPECT_TRUE(form.lvTasks->Items()->Item(0)->Selected());

    struct Expect
    {
        bool start, stop, modify;
    } expected[] = {{true, false, true}, {false, true, false}, {false, false, true}};
    for (int i = 0; i < 3; ++i)
    {
        Select(form, i);
        EXPECT_EQ(form.actSchedullerStartTask->Enabled(), expected[i].start) << i;
        EXPECT_EQ(form.actSchedullerStopTask->Enabled(), expected[i].stop) << i;
        EXPECT_EQ(form.actSchedullerModifyTask->Enabled(), expected[i].modify) << i;
        EXPECT_TRUE(form.actSchedullerDeleteTask->Enabled());
    }
    EXPECT_TRUE(form.actSchedullerDeleteAll->Enabled());
    EXPECT_FALSE(form.actSchedullerAddTask->Enabled()) << "no tuner ready";
    Module->Actions->IncludeState(stTunerReady);
    form.UpdateTaskActions();
    EXPECT_TRUE(form.actSchedullerAddTask->Enabled());

    form.Show();
    testing_support::PumpApplication();
    EXPECT_TRUE(display::SaveWindowImage(form.Handle(), ScreenshotPath("scheduler-list.png")));
    form.Close();
}

// The window opens centred on the control panel that owns it, and whole on the screen when the
// panel stands at the screen's left edge: the first button, "Start Task", too.
TEST_F(TaskListFormTest, OpensWholeBesideAPanelAtTheScreensEdge)
{
    TForm Panel(nullptr);
    Panel.SetBounds(0, 480, 454, 90);
    auto* form = new TfrmSchedullerTaskList(&Panel);
    form->SetTaskList(&Tasks, &Channels);
    form->Show();
    testing_support::PumpApplication();
    RECT window{};
    GetWindowRect(form->Handle(), &window);
    // Centred on the panel up and down (where the screen leaves room), moved right onto it.
    const int Height = window.bottom - window.top;
    EXPECT_EQ(window.top, std::clamp(525 - Height / 2, 0, 768 - Height));
    EXPECT_EQ(window.left, 0);
    EXPECT_LE(window.bottom, 768);
    // The button lies wholly inside the part of the window that is on the screen.
    const RECT screen{0, 0, 1024, 768};
    RECT seen{};
    IntersectRect(&seen, &window, &screen);
    const TPoint start = form->btnTaskStart->ClientToScreen(TPoint(0, 0));
    const RECT button{start.x, start.y, start.x + form->btnTaskStart->Width(), start.y + form->btnTaskStart->Height()};
    RECT inside{};
    IntersectRect(&inside, &button, &seen);
    EXPECT_TRUE(EqualRect(&inside, &button) != FALSE)
        << "the button at " << start.x << "," << start.y << "; seen from " << seen.left << "," << seen.top;
}

// While the window shows, each row follows its task's status as time passes and the runner works:
// a new task whose start went by reads "Skipped" (and can no longer be started), an armed one
// "Executed" while it runs and "Complete" once it finished.
TEST_F(TaskListFormTest, RowsFollowTheStatusWhileTheWindowShows)
{
    TSchedulerClock clock;
    Tasks.AddTask(NewTask("Soon", 100, taView, 10000));
    Tasks.AddTask(NewTask("Armed", 101, taView, 20000));
    ASSERT_TRUE(Tasks.GetTask(1)->ArmTask());
    TfrmSchedullerTaskList form(nullptr);
    form.SetTaskList(&Tasks, &Channels);
    form.Show();
    testing_support::PumpApplication();
    EXPECT_EQ(Row(form, 0)[1], "Unknown");
    EXPECT_EQ(Row(form, 1)[1], "Expect");
    EXPECT_TRUE(form.actSchedullerStartTask->Enabled());

    const auto Pass = [&clock](unsigned ms) {
        clock.Clock.Advance(ms);
        testing_support::PumpApplication();
    };
    Pass(15000);
    EXPECT_EQ(Row(form, 0)[1], "Skipped");
    EXPECT_FALSE(form.actSchedullerStartTask->Enabled());
    Pass(5000);
    ASSERT_TRUE(Tasks.GetTask(1)->StartTask());
    Pass(1000);
    EXPECT_EQ(Row(form, 1)[1], "Executed");
    Tasks.FinishRunningTask(taView);
    Pass(1000);
    EXPECT_EQ(Row(form, 1)[1], "Complete");
    form.Close();
}

// The favourites window, whose channel list the scheduler borrows, selects single groups of it
// as it reads its items. New Task still offers the favourites of every group in their order; the
// one chosen is the task's channel whichever group is in view at OK, and its row names it.
TEST_F(TaskListFormTest, NewTaskOffersTheFavouritesOfEveryGroup)
{
    Channels.SelectGroup(2);
    _tagChannel* other = Channels.NewChannel();
    other->name = "Other";
    other->index = 3;
    other->uid = 200;
    Channels.SelectGroup(1);
    Module->Actions->IncludeState(stTunerReady);
    TfrmSchedullerTaskList form(nullptr);
    form.SetTaskList(&Tasks, &Channels);
    std::vector<String> entries;
    RunModal<TfrmSchedullerTask>([&] { return form.actSchedullerAddTaskExecute(nullptr), 0; }, {[&](TCustomForm* top) {
                                     auto* editor = dynamic_cast<TfrmSchedullerTask*>(top);
                                     ASSERT_NE(editor, nullptr);
                                     TStrings* items = editor->cmbChannels->Items();
                                     for (int i = 0; i < items->Count(); ++i)
                                         entries.push_back(items->Strings(i));
                                     editor->cmbChannelsDropDown(nullptr);
                                     editor->cmbChannels->SetItemIndex(items->IndexOf("Other"));
                                     editor->cmbChannelsCloseUp(nullptr);
                                     Channels.SelectGroup(1);
                                     editor->btnOKClick(nullptr);
                                 }});
    EXPECT_EQ(entries, (std::vector<String>{"First", "Second", "Third", "Other", "Unsorted", "select channel"}));
    ASSERT_EQ(Tasks.GetCount(), 1);
    EXPECT_EQ(Tasks.GetTask(0)->channel, 200);
    Channels.SelectGroup(1);
    form.RefreshItem(0);
    EXPECT_EQ(Row(form, 0)[2], "Other");
}

TEST_F(TaskListFormTest, StartStopAndConflicts)
{
    Tasks.AddTask(NewTask("Armed", 101, taRecord, 3600000, 600000));
    Tasks.AddTask(NewTask("Inside", 102, taRecord, 3600000 + 300000));
    Tasks.AddTask(NewTask("Later", 103, taView, 7200000));
    Tasks.AddTask(NewTask("Nowhere", 999, taView, 7200000));
    ASSERT_TRUE(Tasks.GetTask(0)->ArmTask());
    TfrmSchedullerTaskList form(nullptr);
    form.SetTaskList(&Tasks, &Channels);

    Select(form, 1);
    EXPECT_EQ(Answering([&] { form.actSchedullerStartTaskExecute(nullptr); }, {mrOk}),
              (std::vector<String>{"You can't select this task.\nParameters for this task conflict with parameters "
                                   "of the 'Armed' task."}));
    EXPECT_EQ(Tasks.GetTask(1)->GetStatus(), TaskStatus::tsNone);

    Select(form, 3);
    EXPECT_EQ(Answering([&] { form.actSchedullerStartTaskExecute(nullptr); }, {mrOk}),
              (std::vector<String>{"Can't start task. Channel is not defined. Modify task and try again."}));

    // Start arms the task with a wait thread; Stop disarms it and the thread ends.
    Select(form, 2);
    form.actSchedullerStartTaskExecute(nullptr);
    EXPECT_EQ(Tasks.GetTask(2)->GetStatus(), TaskStatus::tsExpect);
    EXPECT_EQ(Row(form, 2)[1], "Expect");
    EXPECT_FALSE(form.actSchedullerStartTask->Enabled());
    form.actSchedullerStopTaskExecute(nullptr);
    EXPECT_EQ(Tasks.GetTask(2)->GetStatus(), TaskStatus::tsNone);
    EXPECT_EQ(Row(form, 2)[1], "Unknown");

    // Delete answered No keeps the task; Yes frees it, and its armed wait thread with it.
    form.actSchedullerStartTaskExecute(nullptr);
    EXPECT_EQ(Answering([&] { form.actSchedullerDeleteTaskExecute(nullptr); }, {mrNo}),
              (std::vector<String>{"Delete selected task?"}));
    EXPECT_EQ(Tasks.GetCount(), 4);
    Answering([&] { form.actSchedullerDeleteTaskExecute(nullptr); }, {mrYes});
    EXPECT_EQ(Tasks.GetCount(), 3);
    EXPECT_EQ(form.lvTasks->Items()->Count(), 3);
    EXPECT_EQ(Row(form, 2)[0], "Nowhere");

    Answering([&] { form.actSchedullerDeleteAllExecute(nullptr); }, {mrYes});
    EXPECT_EQ(Tasks.GetCount(), 0);
    EXPECT_EQ(form.lvTasks->Items()->Count(), 0);
    EXPECT_FALSE(form.actSchedullerDeleteAll->Enabled());
}

TEST_F(TaskListFormTest, RenameAndRefusals)
{
    Tasks.AddTask(NewTask("News", 101, taView, 3600000));
    TfrmSchedullerTaskList form(nullptr);
    form.SetTaskList(&Tasks, &Channels);
    TListItem* item = form.lvTasks->Items()->Item(0);

    struct Case
    {
        const char* typed;
        const char* shown;
        bool warned;
    } cases[] = {{"", "News", false}, {"Late news", "Late news", false}, {"News/Sport", "Late news", true}};
    for (const Case& c : cases)
    {
        String text = c.typed;
        const auto warnings = Answering([&] { form.lvTasksEdited(form.lvTasks, item, text); },
                                        c.warned ? std::vector<int>{mrYes} : std::vector<int>{});
        EXPECT_EQ(text, c.shown) << c.typed;
        EXPECT_EQ(Tasks.GetTask(0)->name, c.shown) << c.typed;
        EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u) << c.typed;
        item->SetCaption(text);
    }

    // New without a tuner, and Modify of an armed task answered No.
    EXPECT_EQ(Answering([&] { form.actSchedullerAddTaskExecute(nullptr); }, {mrOk}),
              (std::vector<String>{"For modify or add task need choose tuner."}));
    EXPECT_EQ(Tasks.GetCount(), 1);
    ASSERT_TRUE(Tasks.GetTask(0)->ArmTask());
    EXPECT_EQ(Answering([&] { form.actSchedullerModifyTaskExecute(nullptr); }, {mrNo}),
              (std::vector<String>{"Can't modify running task. Stop task and continue modify?"}));
    EXPECT_EQ(Tasks.GetTask(0)->GetStatus(), TaskStatus::tsExpect);
}
TEST_F(TaskListFormTest, EmptyTextFollowsTheTunerAndEscapeClosesUnlessEditing)
{
    TfrmSchedullerTaskList form(nullptr);
    form.SetTaskList(&Tasks, &Channels);
    EXPECT_EQ(form.Extension->EmptyText(), "No selected tuner.\nFor scheduller tasks view need choose device.");
    form.Show();
    testing_support::PumpApplication();
    Module->Actions->IncludeState(stTunerReady);
    Module->EventsManager->FireEvent(evTunerStarted, 0, 0);
    EXPECT_EQ(form.Extension->EmptyText(), "No scheduller tasks.\nClick [New task] for add new scheduller tasks.");
    EXPECT_TRUE(form.actSchedullerAddTask->Enabled());
    Module->Actions->ExcludeState(stTunerReady, false);
    Module->EventsManager->FireEvent(evTunerStopped, 0, 0);
    EXPECT_EQ(form.Extension->EmptyText(), "No selected tuner.\nFor scheduller tasks view need choose device.");
    EXPECT_FALSE(form.actSchedullerAddTask->Enabled());

    // Escape while a caption is edited ends the edit and leaves the window open; otherwise it
    // closes the window.
    Tasks.AddTask(NewTask("News", 101, taView, 3600000));
    form.SetTaskList(&Tasks, &Channels);
    form.lvTasks->SetFocus();
    ASSERT_TRUE(form.lvTasks->Items()->Item(0)->EditCaption());
    Type({{VK_ESCAPE, false}});
    EXPECT_FALSE(form.lvTasks->IsEditing());
    EXPECT_TRUE(form.Visible());
    Type({{VK_ESCAPE, false}});
    EXPECT_FALSE(form.Visible());
}

// F2 and the keys typed into the edit box go through the window's key hook as the user types
// them: a blank stays in the name; F2 and Del while the name is edited are the edit box's (they
// neither rename anew nor delete the task); Esc ends the edit without renaming.
TEST_F(TaskListFormTest, TypedNameKeepsItsBlanksAndEscCancelsTheEdit)
{
    Tasks.AddTask(NewTask("News", 101, taView, 3600000));
    TfrmSchedullerTaskList form(nullptr);
    form.SetTaskList(&Tasks, &Channels);
    form.Show();
    testing_support::PumpApplication();
    SetForegroundWindow(form.Handle());
    form.lvTasks->SetFocus();
    Select(form, 0);
    testing_support::PumpApplication();

    Type({{VK_F2, false}});
    ASSERT_TRUE(form.lvTasks->IsEditing());
    Type({{'A', true}, {VK_SPACE, false}, {'B', true}, {VK_RETURN, false}});
    EXPECT_FALSE(form.lvTasks->IsEditing());
    EXPECT_EQ(form.lvTasks->Items()->Item(0)->Caption(), "A B");
    EXPECT_EQ(Tasks.GetTask(0)->name, "A B");

    Type({{VK_F2, false}, {'X', false}, {VK_F2, false}, {VK_HOME, false}, {VK_DELETE, false}});
    ASSERT_TRUE(form.lvTasks->IsEditing());
    EXPECT_EQ(form.lvTasks->EditControl()->EditText(), "");
    Type({{VK_ESCAPE, false}});
    EXPECT_FALSE(form.lvTasks->IsEditing());
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.lvTasks->Items()->Item(0)->Caption(), "A B");
    EXPECT_EQ(Tasks.GetTask(0)->name, "A B");
    EXPECT_EQ(Tasks.GetCount(), 1);
    form.Close();
}
} // namespace scheduler_tests
