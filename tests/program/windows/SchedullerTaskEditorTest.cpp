// The task editor: channel entries and placeholder, accepting, and the task left alone unless
// the editor is accepted.
#include "windows/TfrmSchedullerTask.h"

#include "SchedulerTestSupport.h"
#include "SchedulerWindowFixture.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinDateEdit.h"
#include "skin/TspSkinEdit.h"
#include "skin/TspSkinMaskEdit.h"
#include "vcl/TStrings.h"

#include <cmath>

namespace scheduler_tests
{
using EditorTest = SchedulerWindowTest;

// The cast gives null when a message box is on top, and the failed check does not end the step.
// Use this only in a step where the editor itself is the top window.
TfrmSchedullerTask* Editor(TCustomForm* top)
{
    auto* editor = dynamic_cast<TfrmSchedullerTask*>(top);
    EXPECT_NE(editor, nullptr) << "the editor is on top";
    return editor;
}

// No modal loop runs here: the editor is built directly and its handlers are called by hand, so
// each state of the list can be checked between two events.
TEST_F(EditorTest, ChannelEntriesFollowTheirIndexWithAPlaceholderUntilOneIsChosen)
{
    TfrmSchedullerTask editor(nullptr);
    __tagSchedullerTask task;
    task.channel = 999; // not a favourite
    editor.SetTask(&task, &Channels, true);
    // The entries hold positions in the channel list, sorted by `index`, with -1 last. The
    // fixture's indexes 2, -1, 0, 1 therefore give position 2 (index 0), 3 (index 1), 0 (index 2)
    // and then 1 (unsorted).
    EXPECT_EQ(editor.EntryChannels(), (std::vector<int>{2, 3, 0, 1}));
    TStrings* items = editor.cmbChannels->Items();
    // Four favourites and the placeholder, which stands after them so that entry numbers still
    // match EntryChannels.
    ASSERT_EQ(items->Count(), 5);
    EXPECT_EQ(items->Strings(0), "First");
    EXPECT_EQ(items->Strings(3), "Unsorted");
    EXPECT_EQ(items->Strings(4), "select channel");
    EXPECT_EQ(editor.cmbChannels->ItemIndex(), 4);
    EXPECT_TRUE(editor.HasPlaceholder());

    // Dropping the list down removes the placeholder; closing it with nothing chosen brings it back.
    editor.cmbChannelsDropDown(nullptr);
    EXPECT_EQ(items->Count(), 4);
    editor.cmbChannelsCloseUp(nullptr);
    EXPECT_EQ(items->Count(), 5);
    EXPECT_EQ(editor.cmbChannels->ItemIndex(), 4);
    editor.cmbChannelsDropDown(nullptr);
    // With a real entry chosen before the list closes, the placeholder stays away and the count
    // remains 4.
    editor.cmbChannels->SetItemIndex(1);
    editor.cmbChannelsCloseUp(nullptr);
    EXPECT_EQ(items->Count(), 4);
    EXPECT_FALSE(editor.HasPlaceholder());

    // A task on a favourite selects its entry; the duration is editable only for recordings.
    task.channel = 100; // "Third"
    task.action = taView;
    editor.SetTask(&task, &Channels, false);
    // Uid 100 has `index` 2, so it is the third entry although it is the first channel in the
    // list.
    EXPECT_EQ(editor.cmbChannels->ItemIndex(), 2);
    EXPECT_FALSE(editor.HasPlaceholder());
    EXPECT_EQ(editor.btnOK->Caption(), "Modify");
    EXPECT_FALSE(editor.txtDuration->Enabled());
    // Entry 0 is recording and entry 1 viewing. The change handler, called next, is what updates
    // the duration box.
    editor.cmbTaskAction->SetItemIndex(0);
    editor.cmbTaskActionChange(nullptr);
    EXPECT_TRUE(editor.txtDuration->Enabled());
}

TEST_F(EditorTest, AcceptedValuesReachTheTask)
{
    __tagSchedullerTask task;
    task.name = "Old";
    task.channel = 101;
    task.action = taView;
    task.duration = 60000;
    // floor drops the time of day, 1 adds a day and 0.5 is noon. With a start tomorrow, the time
    // typed below is still ahead whatever the hour the test runs at.
    task.SetStartTime(std::floor(Now().Val) + 1 + 0.5); // tomorrow 12:00
    const bool accepted = RunModal<TfrmSchedullerTask>([&] { return EditSchedulerTask(&task, false, &Channels); },
                                                       {[&](TCustomForm* top) {
                                                           TfrmSchedullerTask* editor = Editor(top);
                                                           editor->txtTaskName->SetText("News");
                                                           editor->cmbChannels->SetItemIndex(0); // "First"
                                                           editor->cmbTaskAction->SetItemIndex(0);
                                                           editor->txtTaskStartTime->SetText("20:15:00");
                                                           editor->txtDuration->SetText("00:30:00");
                                                           editor->btnOKClick(nullptr);
                                                       }});
    ASSERT_TRUE(accepted);
    EXPECT_EQ(task.name, "News");
    // The task stores the channel's uid, not the entry number: entry 0 is "First", whose uid is
    // 102.
    EXPECT_EQ(task.channel, 102);
    EXPECT_EQ(task.action, taRecord);
    EXPECT_EQ(task.duration, 1800000u);
    // Only the time was typed, so the date must still be tomorrow: 20:15 is 72900 seconds, or
    // 72900000 ms, past that midnight.
    EXPECT_EQ(__tagSchedullerTask::MsBetween(task.GetStartTime(), std::floor(Now().Val) + 1),
              (20 * 3600 + 15 * 60) * 1000);
}

TEST_F(EditorTest, ExpiredStartAnsweredNoThenCancelLeavesTheTaskAlone)
{
    __tagSchedullerTask task;
    task.name = "Old";
    task.channel = 101;
    task.action = taView;
    task.SetStartTime(Now().Val + 3600000 * Ms);
    ASSERT_TRUE(task.ArmTask());
    const double start = task.GetStartTime();
    int boxes = 0;
    // The first step's OK click opens the message box, so the second step runs in the box's own
    // loop while that click has not yet returned. RunModal advances its step counter before
    // calling a step, which makes this nesting work. Answering No returns to the editor for the
    // third step.
    const bool accepted = RunModal<TfrmSchedullerTask>(
        [&] { return EditSchedulerTask(&task, false, &Channels); },
        {[&](TCustomForm* top) {
             TfrmSchedullerTask* editor = Editor(top);
             editor->txtTaskName->SetText("Changed");
             // A whole day back puts the start in the past at any time of day, which is what
             // brings up the question.
             editor->txtTaskStartDate->SetDate(TDateTime(std::floor(Now().Val) - 1)); // yesterday
             editor->btnOKClick(nullptr);
         },
         [&](TCustomForm* top) {
             boxes += dynamic_cast<TFormMessageDlg*>(top) != nullptr;
             top->SetModalResult(mrNo);
         },
         [&](TCustomForm* top) {
             TfrmSchedullerTask* editor = Editor(top);
             EXPECT_EQ(editor->Values().name, "Changed") << "the values stay written in the editor";
             editor->btnCancel->Click();
         }});
    EXPECT_FALSE(accepted);
    EXPECT_EQ(boxes, 1) << "\"msgTimeExpand\" asked";
    EXPECT_EQ(task.name, "Old");
    EXPECT_EQ(task.GetStartTime(), start);
    // The task was armed before the edit and must still be armed after the cancel.
    EXPECT_EQ(task.GetStatus(), TaskStatus::tsExpect);
}

TEST_F(EditorTest, OneEditorAtATimeAndNewTaskDefaults)
{
    __tagSchedullerTask* created = nullptr;
    // Starts as true so that the check for false at the end proves the nested call ran and was
    // refused.
    bool second = true;
    // RunModal stores what the callback returns, so the comma expression hands it a 0 after
    // `created` is set.
    RunModal<TfrmSchedullerTask>(
        [&] { return created = NewSchedulerTask("Task ", 2, &Channels, 103), 0; }, {[&](TCustomForm* top) {
            TfrmSchedullerTask* editor = Editor(top);
            __tagSchedullerTask other;
            second = EditSchedulerTask(&other, true, &Channels);
            EXPECT_EQ(NewSchedulerTask("Task ", 0, &Channels, 0), nullptr);
            // The name is the prefix followed by the given number plus one: "Task " and 2 give
            // "Task 3".
            EXPECT_EQ(editor->txtTaskName->Text(), "Task 3");
            EXPECT_EQ(editor->cmbChannels->Items()->Strings(editor->cmbChannels->ItemIndex()), "Second");
            EXPECT_EQ(editor->cmbTaskAction->ItemIndex(), 1);
            EXPECT_EQ(editor->btnOK->Caption(), "Add");
            EXPECT_TRUE(display::SaveWindowImage(editor->Handle(), ScreenshotPath("scheduler-task.png")));
            editor->btnOKClick(nullptr);
        }});
    EXPECT_FALSE(second) << "an editor is already open";
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->name, "Task 3");
    EXPECT_EQ(created->channel, 103);
    EXPECT_EQ(created->action, taView);
    EXPECT_EQ(created->duration, 60000u);
    // An accepted new task belongs to the caller, who must delete it.
    delete created;
}
// The handler gets the key by reference and sets it to 0 to drop it. It does not insert a digit it
// accepts, so in the first row the text stays as it was: '5' at position 3 would give 00:51:30,
// while '7' would give 00:71:30 and is dropped.
TEST_F(EditorTest, DurationKeys)
{
    TfrmSchedullerTask editor(nullptr);
    struct Row
    {
        int selStart, selLength;
        char key;
        char kept;        // the key after the handler (0: dropped)
        const char* text; // the text after the handler
    } rows[] = {
        {3, 1, '5', '5', "00:01:30"},  // 50 minutes still reads as a time
        {3, 1, '7', 0, "00:01:30"},    // 70 minutes does not
        {1, 0, '5', 0, "00:01:30"},    // nothing selected
        {4, 2, '1', 0, "00:01:30"},    // more than one character selected
        {4, 1, '\x7f', 0, "00:00:30"}, // Delete types a "0" at the caret
        {0, 0, '\b', 0, "00:01:30"},   // no blank to fill
        {0, 0, 'x', 0, "00:01:30"},
    };
    for (const Row& row : rows)
    {
        // The text is set afresh for each row because the Delete row changes it, and before the
        // selection, which refers to positions in it.
        editor.txtDuration->SetText("00:01:30");
        editor.txtDuration->SetSelStart(row.selStart);
        editor.txtDuration->SetSelLength(row.selLength);
        char key = row.key;
        editor.txtDurationKeyPress(editor.txtDuration, key);
        EXPECT_EQ(key, row.kept) << row.selStart << " " << static_cast<int>(row.key);
        EXPECT_EQ(editor.txtDuration->Text(), row.text) << row.selStart << " " << static_cast<int>(row.key);
    }
}
} // namespace scheduler_tests
