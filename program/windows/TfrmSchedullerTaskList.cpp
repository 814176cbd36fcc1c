/*
 * Shows the scheduler's tasks as a list and lets the user add, edit, rename, start, stop and
 * delete them. Row i stands for task i of the bound CTaskList: adding and deleting change both in
 * step, and RefreshItem and SelectedTask rely on the shared index. UpdateTaskActions enables the
 * actions from the selected task's status and the tuner state, and buttons and menu follow the
 * actions. A started task is handed to a CWaitTaskThread, so a timer rereads the statuses while
 * the window shows. Timer, event subscription and message hook end together in ReleaseHooks, on
 * close or destruction.
 */
#include "windows/TfrmSchedullerTaskList.h"

#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "core/TFormMessageDlg.h"
#include "devices/CChannelList.h"
#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinListView.h"
#include "skin/TspSkinPopupMenu.h"
#include "utils/CListViewExtension.h"
#include "utils/QELUTILSNames.h"
#include "utils/QELUTILSText.h"
#include "vcl/DateUtils.h"
#include "vcl/ShortCuts.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TCanvas.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TMenuItem.h"
#include "vcl/TSizeConstraints.h"
#include "vcl/TStrings.h"
#include "vcl/TTimer.h"
#include "win/Input.h"
#include "win/WindowMessages.h"
#include "windows/CTaskList.h"
#include "windows/CWaitTaskThread.h"
#include "windows/CaptionEditKeys.h"
#include "windows/TfrmSchedullerTask.h"
#include "windows/__tagSchedullerTask.h"

namespace scheduler_list
{
struct TText
{
    const char* Key;
    const char* Default;
};
// The constructor registers the whole table before anything asks for a text, since Text falls back
// on these defaults. In IDS_1 the %1 takes the name of the conflicting task when a start is
// refused.
const TText Texts[] = {
    {"cExpect", "Expect"},
    {"cSkipped", "Skipped"},
    {"cComplete", "Complete"},
    {"cExecuted", "Executed"},
    {"cAborted", "Aborted"},
    {"cUnknown", "Unknown"},
    {"cStartExpire", "Start Expired"},
    {"cRecord", "Record"},
    {"cViewing", "Viewing"},
    {"cNone", "<none>"},
    {"cTask", "Task"},
    {"IDS_1", "You can't select this task.\nParameters for this task conflict with parameters of the '%1' task."},
    {"msgInvalidName", "Invalid character in task name!"},
    {"msgStartTaskError1", "Task is alredy execute"},
    {"msgStartTaskError2", "Task is alredy runnig"},
    {"msgStartTaskError3", "Can't run skiped task. Modify task parameters and try again."},
    {"msgStartTaskError4", "Task is already complete."},
    {"sEmptyTasksList", "No scheduller tasks.\nClick [New task] for add new scheduller tasks."},
    {"sEmptyTasksList2", "No selected tuner.\nFor scheduller tasks view need choose device."},
    {"wrnTaskAction1", "For modify or add task need choose tuner."},
    {"wrnTaskAction2", "No favorites channels. For add task need favorites channel."},
    {"wrnTaskAction3", "No favorites channels. For edit task need favorites channel."},
    {"wrnTaskAction4", "Can't start task. Channel is not defined. Modify task and try again."},
    {"msgDeleteTask", "Delete selected task?"},
    {"msgDeleteAllTask", "Clear tasks list?"},
    {"wrnTaskModify", "Can't modify running task. Stop task and continue modify?"},
};
const char* const HelpTopic = "::/QEL-Morvik/Working/scheduler.htm";
// Message box types.
constexpr int Warning = 0;
constexpr int Error = 1;
constexpr int Information = 2;
constexpr int Confirmation = 3;
} // namespace scheduler_list

// Order matters in a few places: the actions exist before the menu and buttons that are linked to
// them, the columns before RegisterFormTexts takes in their headers, and the list before the
// extension attaches to it. The event subscription and the timer start wait for DoShow.
TfrmSchedullerTaskList::TfrmSchedullerTaskList(TComponent* AOwner)
    : TForm(AOwner), Extension(std::make_unique<CListViewExtension>())
{
    TspSkinData* skin = AppDataModule ? AppDataModule->FormSkinData : nullptr;
    SetName("frmSchedullerTaskList");
    SetCaption("SCHEDULLER");
    SetPosition(poOwnerFormCenter);
    SetClientWidth(600);
    SetClientHeight(260);
    Constraints()->SetMinWidth(568);
    Constraints()->SetMinHeight(190);
    SkinForm = new TspDynamicSkinForm(this);
    SkinForm->SetName("SkinForm");
    SkinForm->SetSkinData(skin);

    siLang = new TsiLang(this, "frmSchedullerTaskList");
    for (const auto& text : scheduler_list::Texts)
        siLang->SetDefaultText(text.Key, text.Default);
    // Linked before the window reads its texts (the empty-list text below).
    if (LanguageData)
        siLang->SetLangDispatcher(LanguageData->LangDispatcher());

    alSchduler = new TActionList(this);
    alSchduler->SetName("alSchduler");
    actSchedullerStartTask = NewAction("actSchedullerStartTask", "Start Task", 0,
                                       TNotifyEvent(this, &TfrmSchedullerTaskList::actSchedullerStartTaskExecute));
    actSchedullerStartTask->SetHint("Start scheduller task");
    actSchedullerStopTask = NewAction("actSchedullerStopTask", "Stop Task", 0,
                                      TNotifyEvent(this, &TfrmSchedullerTaskList::actSchedullerStopTaskExecute));
    actSchedullerStopTask->SetHint("Stop scheduller task");
    actSchedullerAddTask = NewAction("actSchedullerAddTask", "New Task", ShortCut(VK_ADD, TShiftState{ssCtrl}),
                                     TNotifyEvent(this, &TfrmSchedullerTaskList::actSchedullerAddTaskExecute));
    actSchedullerModifyTask = NewAction("actSchedullerModifyTask", "Modify Task", ShortCut(VK_F2, TShiftState{ssCtrl}),
                                        TNotifyEvent(this, &TfrmSchedullerTaskList::actSchedullerModifyTaskExecute));
    actSchedullerRenameTask = NewAction("actSchedullerRenameTask", "Rename Task", ShortCut(VK_F2, TShiftState{}),
                                        TNotifyEvent(this, &TfrmSchedullerTaskList::actSchedullerRenameTaskExecute));
    actSchedullerDeleteTask = NewAction("actSchedullerDeleteTask", "Delete Task", 0,
                                        TNotifyEvent(this, &TfrmSchedullerTaskList::actSchedullerDeleteTaskExecute));
    actSchedullerDeleteAll = NewAction("actSchedullerDeleteAll", "Clear", 0,
                                       TNotifyEvent(this, &TfrmSchedullerTaskList::actSchedullerDeleteAllExecute));

    lvTasks = new TspSkinListView(this);
    lvTasks->SetName("lvTasks");
    lvTasks->SetSkinData(skin);
    lvTasks->SetParent(this);
    lvTasks->SetBounds(8, 8, 584, 206);
    lvTasks->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    lvTasks->SetViewStyle(vsReport);
    lvTasks->SetRowSelect(true);
    lvTasks->SetHideSelection(false);
    // The stored form has check boxes; the window turns them off.
    lvTasks->SetCheckboxes(false);
    // The first column shows the row's caption and the other five its sub-items 0 to 4, so a
    // column added here also needs a cell in AddRow and RefreshItem.
    struct TColumn
    {
        const char* Caption;
        int Width;
    } columns[] = {{"Name", 120}, {"Status", 80}, {"Channel", 80}, {"Action", 80}, {"Length", 80}, {"Start", 130}};
    for (const TColumn& column : columns)
    {
        TListColumn* added = lvTasks->Columns()->Add();
        added->SetCaption(column.Caption);
        added->SetWidth(column.Width);
    }
    lvTasks->OnEdited = TLVEditedEvent(this, &TfrmSchedullerTaskList::lvTasksEdited);
    lvTasks->OnSelectItem = TLVSelectItemEvent(this, &TfrmSchedullerTaskList::lvTasksSelectItem);
    lvTasks->OnCustomDrawItem = TLVCustomDrawItemEvent(this, &TfrmSchedullerTaskList::lvTasksCustomDrawItem);

    SchedulledPopupMenu = new TspSkinPopupMenu(this);
    SchedulledPopupMenu->SetName("SchedulledPopupMenu");
    SchedulledPopupMenu->SetSkinData(skin);
    for (TAction* action :
         {actSchedullerAddTask, actSchedullerModifyTask, actSchedullerRenameTask, actSchedullerStartTask,
          actSchedullerStopTask, actSchedullerDeleteTask, actSchedullerDeleteAll})
    {
        auto* item = new TMenuItem(this);
        item->SetAction(action);
        // Delete is a key of the menu item alone, set after SetAction so that the link to the
        // action, which has no shortcut, cannot replace it.
        if (action == actSchedullerDeleteTask)
            item->SetShortCut(ShortCut(VK_DELETE, TShiftState{}));
        SchedulledPopupMenu->Items()->Add(item);
    }
    lvTasks->SetPopupMenu(SchedulledPopupMenu);

    btnTaskStart = NewButton("btnTaskStart", actSchedullerStartTask, 8);
    btnTaskStop = NewButton("btnTaskStop", actSchedullerStopTask, 104);
    btnAddTask = NewButton("btnAddTask", actSchedullerAddTask, 200);
    btnEditTask = NewButton("btnEditTask", actSchedullerModifyTask, 296);
    btnDeleteTask = NewButton("btnDeleteTask", actSchedullerDeleteTask, 392);
    btnRemoveAll = NewButton("btnRemoveAll", actSchedullerDeleteAll, 488);
    // The form's own texts, its column headers among them.
    siLang->RegisterFormTexts();

    // Statuses change with time and with the task runner while the window shows: the status
    // column is read again each second.
    FStatusTimer = new TTimer(this);
    FStatusTimer->SetEnabled(false);
    FStatusTimer->SetInterval(StatusRefreshMs);
    FStatusTimer->SetOnTimer(TNotifyEvent(this, &TfrmSchedullerTaskList::RefreshStatuses));

    Extension->Attach(lvTasks);
    Extension->DelayedSelect = false;
    Extension->SetEmptyTextTitled(true);
    // The text for an empty list depends on the tuner; OnTunerStarted and OnTunerStopped switch it
    // later.
    Extension->SetEmptyText(Text(TunerReady() ? "sEmptyTasksList" : "sEmptyTasksList2"));
    Extension->SetShowEmptyText(true);

    if (AppDataModule && AppDataModule->Actions)
    {
        AppDataModule->Actions->PushMessageHook(TMessageEvent(this, &TfrmSchedullerTaskList::MessageHook));
        FHookPushed = true;
    }
    UpdateTaskActions();
}

// Runs ReleaseHooks again for a window destroyed without closing, then cuts the list's events. A
// selection event would lead to UpdateTaskActions and so to Extension, which is gone by the time
// the base class frees the controls.
TfrmSchedullerTaskList::~TfrmSchedullerTaskList()
{
    ReleaseHooks();
    lvTasks->OnEdited = nullptr;
    lvTasks->OnSelectItem = nullptr;
    lvTasks->OnCustomDrawItem = nullptr;
    Extension.reset();
    siLang->SetLangDispatcher(nullptr);
}

TAction* TfrmSchedullerTaskList::NewAction(const char* name, const char* caption, TShortCut shortCut,
                                           TNotifyEvent handler)
{
    auto* action = new TAction(this);
    action->SetName(name);
    action->SetCaption(caption);
    action->SetShortCut(shortCut);
    action->SetActionList(alSchduler);
    action->OnExecute = handler;
    return action;
}

// The linked action supplies caption, click and enabled state, so UpdateTaskActions does not touch
// the buttons themselves.
TspSkinButton* TfrmSchedullerTaskList::NewButton(const char* name, TAction* action, int left)
{
    auto* button = new TspSkinButton(this);
    button->SetName(name);
    button->SetSkinData(AppDataModule ? AppDataModule->FormSkinData : nullptr);
    button->SetSkinDataName("resizebutton");
    button->SetParent(this);
    button->SetBounds(left, 224, 90, 26);
    button->SetAnchors(TAnchors{akLeft, akBottom});
    button->SetAction(action);
    return button;
}

String TfrmSchedullerTaskList::Text(const String& key) const
{
    return siLang->GetTextOrDefault(key);
}

bool TfrmSchedullerTaskList::TunerReady() const
{
    return AppDataModule && AppDataModule->Actions && AppDataModule->Actions->HasState(stTunerReady);
}

void TfrmSchedullerTaskList::DoShow()
{
    for (TspSkinButton* button : {btnTaskStart, btnTaskStop, btnAddTask, btnEditTask, btnDeleteTask, btnRemoveAll})
        button->SetSpacing(4);
    FStatusTimer->SetEnabled(true);
    // A window shown again keeps its subscription instead of adding a second one. The callbacks
    // hold this, so ReleaseHooks must unsubscribe before the window goes.
    if (!FSubscriber && AppDataModule && AppDataModule->EventsManager)
    {
        FSubscriber = AppDataModule->EventsManager->Subscribe();
        FSubscriber->OnTunerStarted = [this] { OnTunerStarted(); };
        FSubscriber->OnTunerStopped = [this] { OnTunerStopped(); };
        FSubscriber->OnTunerRestarted = [this] { OnTunerRestarted(); };
    }
    TForm::DoShow();
}

void TfrmSchedullerTaskList::DoClose(TCloseAction& Action)
{
    ReleaseHooks();
    TForm::DoClose(Action);
}

// Called from both DoClose and the destructor, so each part checks or resets its own state and a
// second call does nothing more.
void TfrmSchedullerTaskList::ReleaseHooks()
{
    FStatusTimer->SetEnabled(false);
    if (FSubscriber)
    {
        // Unsubscribed before the delete, so the manager is not left with a freed pointer. The
        // window owns the subscriber and deletes it even when the manager is already gone.
        if (AppDataModule && AppDataModule->EventsManager)
            AppDataModule->EventsManager->Unsubscribe(FSubscriber);
        delete FSubscriber;
        FSubscriber = nullptr;
    }
    if (FHookPushed && AppDataModule && AppDataModule->Actions)
        AppDataModule->Actions->PopMessageHook();
    FHookPushed = false;
}

// Creates the five cells up front, because RefreshItem and RefreshStatuses overwrite existing
// strings and do not add any.
TListItem* TfrmSchedullerTaskList::AddRow()
{
    TListItem* item = lvTasks->Items()->Add();
    for (int i = 0; i < 5; ++i)
        item->SubItems()->Add("");
    item->SetChecked(false);
    return item;
}

// Shows another task list. Both pointers may be null: without tasks the window stays empty, and
// without channels the channel cells read "Unknown". Rows are made in task order, which sets up
// the index that rows and tasks share.
void TfrmSchedullerTaskList::SetTaskList(CTaskList* tasks, CChannelList* channels)
{
    FTasks = tasks;
    FChannels = channels;
    lvTasks->Items()->BeginUpdate();
    lvTasks->Items()->Clear();
    for (int i = 0; FTasks && i < FTasks->GetCount(); ++i)
    {
        AddRow();
        RefreshItem(i);
    }
    lvTasks->Items()->EndUpdate();
    if (lvTasks->Items()->Count() > 0)
    {
        TListItem* first = lvTasks->Items()->Item(0);
        first->SetSelected(true);
        first->SetFocused(true);
    }
    UpdateTaskActions();
}

// Widens the list to all its groups before each use. If it were left on a single group, a task
// whose channel is in another would show as "Unknown" and could not be started.
CChannelList* TfrmSchedullerTaskList::AllChannels() const
{
    if (FChannels)
        FChannels->SelectAllGroups();
    return FChannels;
}

void TfrmSchedullerTaskList::RefreshItem(int index)
{
    __tagSchedullerTask* task = FTasks ? FTasks->GetTask(index) : nullptr;
    if (!task || index >= lvTasks->Items()->Count())
        return;
    TListItem* item = lvTasks->Items()->Item(index);
    item->SetCaption(task->name);
    TStrings* sub = item->SubItems();
    sub->SetStrings(0, StatusText(*task));
    // Stays when no channel has the task's uid. actSchedullerStartTaskExecute compares the cell
    // with this same text to refuse the start.
    String channelName = Text("cUnknown");
    CChannelList* channels = AllChannels();
    for (int i = 0; channels && i < channels->Count(); ++i)
        if (const _tagChannel* channel = channels->GetChannel(i); channel && channel->uid == task->channel)
        {
            channelName = channel->name;
            break;
        }
    sub->SetStrings(1, channelName);
    sub->SetStrings(2, Text(task->action == taRecord ? "cRecord" : task->action == taView ? "cViewing" : "cNone"));
    // The length counts for recordings alone; a viewing shows "--:--" whatever its stored
    // duration.
    sub->SetStrings(3, task->action == taRecord ? task->GetDurationText() : String("--:--"));
    sub->SetStrings(4, task->GetStartText());
}

String TfrmSchedullerTaskList::StatusText(__tagSchedullerTask& task) const
{
    switch (task.GetStatus())
    {
    case TaskStatus::tsExpect:
        return Text("cExpect");
    case TaskStatus::tsSkipped:
        return Text("cSkipped");
    case TaskStatus::tsComplete:
        return Text("cComplete");
    case TaskStatus::tsExecuted:
        return Text("cExecuted");
    case TaskStatus::tsAborted:
        return Text("cAborted");
    // Covers a task that was not started: it reads "Unknown" until its start time passes and
    // "Start Expired" from then on, so this text can change while the status does not.
    default:
        return Text(task.GetStartTime() < Now().Val ? "cStartExpire" : "cUnknown");
    }
}

void TfrmSchedullerTaskList::RefreshStatuses(TObject*)
{
    bool changed = false;
    // Stops at the shorter of the two lists, so neither a missing row nor a missing task is read.
    for (int i = 0; FTasks && i < FTasks->GetCount() && i < lvTasks->Items()->Count(); ++i)
    {
        TStrings* sub = lvTasks->Items()->Item(i)->SubItems();
        const String status = StatusText(*FTasks->GetTask(i));
        if (sub->Strings(0) == status)
            continue;
        sub->SetStrings(0, status);
        changed = true;
    }
    // Start, Stop and Modify depend on the selected task's status.
    if (changed)
        UpdateTaskActions();
}

// Null when nothing is selected or no list is bound. Callers test the pointer and not index, which
// is set as soon as a row is selected.
__tagSchedullerTask* TfrmSchedullerTaskList::SelectedTask(int& index) const
{
    index = -1;
    TListItem* item = Extension->GetSelectedItem();
    if (!item || !FTasks)
        return nullptr;
    index = item->Index();
    return FTasks->GetTask(index);
}

// With tsNone, Start and Modify are on; with tsExpect, Stop is on and Modify off; with tsExecuted
// both Start and Stop are off while Modify stays on and asks first. Add depends on the tuner alone
// and Clear on the row count. Without a selection the five others are off.
void TfrmSchedullerTaskList::UpdateTaskActions()
{
    int index = -1;
    __tagSchedullerTask* task = SelectedTask(index);
    actSchedullerAddTask->SetEnabled(TunerReady());
    actSchedullerDeleteAll->SetEnabled(lvTasks->Items()->Count() > 0);
    const bool selected = task != nullptr;
    const TaskStatus status = task ? task->GetStatus() : TaskStatus::tsNone;
    actSchedullerStartTask->SetEnabled(selected && status == TaskStatus::tsNone);
    actSchedullerStopTask->SetEnabled(selected && status == TaskStatus::tsExpect);
    // Reads the Stop action, so it has to come after the line that sets it.
    actSchedullerModifyTask->SetEnabled(selected && !actSchedullerStopTask->Enabled());
    actSchedullerRenameTask->SetEnabled(selected);
    actSchedullerDeleteTask->SetEnabled(selected);
}

void TfrmSchedullerTaskList::lvTasksSelectItem(TObject*, TListItem*, bool)
{
    UpdateTaskActions();
}

void TfrmSchedullerTaskList::lvTasksCustomDrawItem(TObject*, TListItem* Item, TCustomDrawState, bool& DefaultDraw)
{
    DefaultDraw = false;
    TCanvas* canvas = lvTasks->Canvas();
    const TRect row = Item->DisplayRect(drBounds);
    const bool marked = Item->Selected() || Item->Focused();
    TspSkinData* skin = lvTasks->SkinData();
    const bool skinned = skin && !skin->Empty();
    TColor back = lvTasks->Color();
    TColor fore = lvTasks->Font()->Color();
    if (marked)
    {
        back = skinned ? static_cast<TColor>(skin->SkinColors().cHighLight) : clHighlight;
        fore = skinned ? static_cast<TColor>(skin->SkinColors().cHighLightText) : clHighlightText;
    }
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(back);
    canvas->FillRect(TRect(row.left + 2, row.top, row.right, row.bottom));
    canvas->Font()->Assign(lvTasks->Font());
    canvas->Font()->SetColor(fore);
    canvas->Brush()->SetStyle(bsClear);

    int left = row.left;
    for (int column = 0; column < lvTasks->Columns()->Count(); ++column)
    {
        // left moves on by each width, so with widths 120 and 80 the second cell runs from
        // row.left + 124 to row.left + 200. Column n reads sub-item n - 1, and a missing one gives
        // an empty text.
        TListColumn* header = lvTasks->Column(column);
        const int width = header->Width();
        const String text = column == 0                              ? Item->Caption()
                            : column - 1 < Item->SubItems()->Count() ? Item->SubItems()->Strings(column - 1)
                                                                     : String();
        TTextFormat format{tfSingleLine, tfVerticalCenter, tfEndEllipsis, tfNoPrefix};
        TRect cell(left + 4, row.top, left + width, row.bottom);
        if (column > 0 && header->Alignment() == taRightJustify)
        {
            cell.right = left + width - 6;
            format << tfRight;
        }
        // A column dragged to 4 pixels or less has no room after the inset and draws no text; a
        // right-aligned one needs more than 10.
        if (cell.right > cell.left)
            canvas->TextRect(cell, text, format);
        left += width;
    }
}

void TfrmSchedullerTaskList::actSchedullerAddTaskExecute(TObject*)
{
    if (!TunerReady())
    {
        ShowMessageDlg(Text("wrnTaskAction1"), scheduler_list::Error, {mbOK});
        return;
    }
    if (CChannelList* channels = AllChannels(); !channels || channels->Count() == 0)
    {
        ShowMessageDlg(Text("wrnTaskAction2"), scheduler_list::Error, {mbOK});
        return;
    }
    // Without a current channel the uid is 0; if no channel has it, the editor opens on its
    // placeholder.
    const _tagChannel* current = AppDataModule ? AppDataModule->GetCurrentChannel() : nullptr;
    __tagSchedullerTask* task = NewSchedulerTask(Text("cTask") + " ", FTasks ? FTasks->GetCount() : 0, FChannels,
                                                 current ? current->uid : 0);
    // Null means that no task was made, as after a cancel. Without a task list nothing would take
    // over the new task, so it is freed here; deleting null does nothing.
    if (!task || !FTasks)
    {
        delete task;
        return;
    }
    // The task goes in before its row: RefreshItem below looks it up by the new row's index, which
    // relies on AddTask appending.
    FTasks->AddTask(task);
    TListItem* item = AddRow();
    lvTasks->ClearSelection();
    item->SetSelected(true);
    item->SetFocused(true);
    item->SetChecked(false);
    item->MakeVisible(false);
    RefreshItem(item->Index());
    UpdateTaskActions();
}

void TfrmSchedullerTaskList::actSchedullerModifyTaskExecute(TObject*)
{
    int index = -1;
    __tagSchedullerTask* task = SelectedTask(index);
    if (!task)
        return;
    if (CChannelList* channels = AllChannels(); !channels || channels->Count() == 0)
    {
        ShowMessageDlg(Text("wrnTaskAction3"), scheduler_list::Error, {mbOK});
        return;
    }
    const TaskStatus status = task->GetStatus();
    // The action is off for tsExpect, so normally it is a task being executed that gets here. It
    // is finished before the editor opens, and cancelling the editor does not start it again.
    if (status == TaskStatus::tsExpect || status == TaskStatus::tsExecuted)
    {
        if (ShowMessageDlg(Text("wrnTaskModify"), scheduler_list::Error, {mbYes, mbNo}) != mrYes)
            return;
        task->FinishTask();
    }
    // EditSchedulerTask writes to the task only when accepted; after a cancel the status cell
    // catches up with the next timer tick.
    if (EditSchedulerTask(task, false, FChannels))
        RefreshItem(index);
    UpdateTaskActions();
}

void TfrmSchedullerTaskList::actSchedullerRenameTaskExecute(TObject*)
{
    if (TListItem* item = Extension->GetSelectedItem())
        item->EditCaption();
}

// S is both the typed text and the caption the row will show, so each refusal puts an old name
// back: an empty text keeps the row's caption, and one that CheckFileName rejects restores
// task->name after a message.
void TfrmSchedullerTaskList::lvTasksEdited(TObject*, TListItem* Item, String& S)
{
    __tagSchedullerTask* task = FTasks && Item ? FTasks->GetTask(Item->Index()) : nullptr;
    if (!task)
        return;
    if (S.empty())
        S = Item->Caption();
    else if (QELUTILS::CheckFileName(S))
        task->name = S;
    else
    {
        ShowMessageDlg(Text("msgInvalidName"), scheduler_list::Warning, {mbYes, mbNo});
        S = task->name;
    }
}

void TfrmSchedullerTaskList::actSchedullerDeleteTaskExecute(TObject*)
{
    // While a caption is edited, the Delete key belongs to the text and must not remove the task.
    if (lvTasks->IsEditing())
        return;
    int index = -1;
    __tagSchedullerTask* task = SelectedTask(index);
    if (!task)
        return;
    if (ShowMessageDlg(Text("msgDeleteTask"), scheduler_list::Confirmation, {mbYes, mbNo}) != mrYes)
        return;
    task->FinishTask();
    // Freeing the task also stops its wait thread.
    FTasks->DeleteTask(index);
    // The same index goes from both lists, so the later rows keep matching their tasks.
    lvTasks->Items()->Delete(index);
    UpdateTaskActions();
}

void TfrmSchedullerTaskList::actSchedullerDeleteAllExecute(TObject*)
{
    if (lvTasks->Items()->Count() == 0 || !FTasks)
        return;
    if (ShowMessageDlg(Text("msgDeleteAllTask"), scheduler_list::Confirmation, {mbYes, mbNo}) != mrYes)
        return;
    FTasks->FinishFirstTask();
    FTasks->ClearTasks();
    lvTasks->Items()->Clear();
    UpdateTaskActions();
}

void TfrmSchedullerTaskList::actSchedullerStartTaskExecute(TObject*)
{
    // Refreshes the state first, since the status may have changed after the last update, and then
    // lets the Start action's rule decide.
    UpdateTaskActions();
    if (!actSchedullerStartTask->Enabled())
        return;
    int index = -1;
    __tagSchedullerTask* task = SelectedTask(index);
    if (!task)
        return;
    TListItem* item = lvTasks->Items()->Item(index);
    if (item->SubItems()->Strings(1) == Text("cUnknown"))
    {
        ShowMessageDlg(Text("wrnTaskAction4"), scheduler_list::Warning, {mbOK});
        return;
    }
    // Start is enabled for tsNone alone, so the messages here show only when the status changed
    // after that test.
    switch (task->GetStatus())
    {
    case TaskStatus::tsExpect:
        ShowMessageDlg(Text("msgStartTaskError2"), scheduler_list::Information, {mbOK});
        return;
    case TaskStatus::tsSkipped:
    case TaskStatus::tsAborted:
        ShowMessageDlg(Text("msgStartTaskError3"), scheduler_list::Error, {mbOK});
        return;
    case TaskStatus::tsComplete:
        ShowMessageDlg(Text("msgStartTaskError4"), scheduler_list::Information, {mbOK});
        return;
    case TaskStatus::tsExecuted:
        ShowMessageDlg(Text("msgStartTaskError1"), scheduler_list::Information, {mbOK});
        return;
    default:
        break;
    }
    // A result of -2 clears the task to start, and 0 or more is the index of the task it collides
    // with. Any other negative result starts nothing and shows no message.
    const int conflict = FTasks->FindTaskConflict(index);
    if (conflict == -2)
    {
        // The thread pointer is not kept: deleting the task later also stops its thread. The
        // events manager is passed as null when there is no data module.
        auto* thread = new CWaitTaskThread(AppDataModule ? AppDataModule->EventsManager.get() : nullptr);
        thread->SetTask(task);
        RefreshItem(index);
    }
    else if (conflict >= 0)
        ShowMessageDlg(QELUTILS::FormatString(Text("IDS_1"), FTasks->GetTask(conflict)->name, "", ""),
                       scheduler_list::Error, {mbOK});
    UpdateTaskActions();
}

// Stop works on a waiting task, tsExpect. One that is already executing is ended through Modify or
// Delete instead.
void TfrmSchedullerTaskList::actSchedullerStopTaskExecute(TObject*)
{
    UpdateTaskActions();
    if (!actSchedullerStopTask->Enabled())
        return;
    int index = -1;
    if (__tagSchedullerTask* task = SelectedTask(index))
    {
        task->FinishTask();
        RefreshItem(index);
    }
    UpdateTaskActions();
}

void TfrmSchedullerTaskList::OnTunerStarted()
{
    Extension->SetEmptyText(Text("sEmptyTasksList"));
    UpdateTaskActions();
}

// Tasks stay in the list when the tuner stops; what changes is the empty-list text and, through
// TunerReady, the Add action.
void TfrmSchedullerTaskList::OnTunerStopped()
{
    Extension->SetEmptyText(Text("sEmptyTasksList2"));
    UpdateTaskActions();
}

void TfrmSchedullerTaskList::OnTunerRestarted()
{
    OnTunerStarted();
}

void TfrmSchedullerTaskList::MessageHook(MSG& Msg, bool& Handled)
{
    if (Msg.message != WM_KEYDOWN || MessageDlgActive)
        return;
    // The caption edit gets the first look at a key; what it takes goes no further, so an Escape
    // it claims does not close the window.
    if (KeyToCaptionEdit(lvTasks, Msg, Handled))
        return;
    if (Msg.wParam == VK_ESCAPE)
    {
        Close();
        Handled = true;
    }
    else if (Msg.wParam == VK_F1 && GetKeyState(VK_CONTROL) >= 0)
    {
        if (AppDataModule)
            AppDataModule->ShowHelp(scheduler_list::HelpTopic);
        Handled = true;
    }
}
