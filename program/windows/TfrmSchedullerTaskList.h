#pragma once
// The task list window ("SCHEDULLER"): the scheduler tasks of the current tuner with their status,
// channel, action, length and start, and the actions New, Modify, Rename, Delete, Clear, Start
// and Stop. Run modally by the control panel; the task list and the favourites' channel list are
// borrowed.

#include "vcl/ListViewTypes.h"
#include "vcl/TForm.h"
#include "win/MessageQueue.h"

#include <memory>

class CChannelList;
class CEventsBase;
class CListViewExtension;
class CTaskList;
class TAction;
class TActionList;
class TListItem;
class TTimer;
class TspDynamicSkinForm;
class TspSkinButton;
class TspSkinListView;
class TspSkinPopupMenu;
class TsiLang;

class TfrmSchedullerTaskList : public TForm
{
public:
    explicit TfrmSchedullerTaskList(TComponent* AOwner);
    ~TfrmSchedullerTaskList() override;

    // Binds the task list and the channel list and fills the list view: one row per task, the
    // first selected and focused.
    void SetTaskList(CTaskList* tasks, CChannelList* channels);
    // Rewrites the row of the task at the index from the task.
    void RefreshItem(int index);
    // Enables the actions for the state, the rows and the selected task.
    void UpdateTaskActions();

    // Action and list handlers.
    void actSchedullerAddTaskExecute(TObject* Sender);
    void actSchedullerModifyTaskExecute(TObject* Sender);
    void actSchedullerRenameTaskExecute(TObject* Sender);
    void actSchedullerDeleteTaskExecute(TObject* Sender);
    void actSchedullerDeleteAllExecute(TObject* Sender);
    void actSchedullerStartTaskExecute(TObject* Sender);
    void actSchedullerStopTaskExecute(TObject* Sender);
    void lvTasksEdited(TObject* Sender, TListItem* Item, String& S);
    void lvTasksSelectItem(TObject* Sender, TListItem* Item, bool Selected);
    // Draws a row itself: the background from 2 pixels in (the skin's selection colour for a
    // selected or focused row), every text 4 pixels into its column, cut with an ellipsis.
    void lvTasksCustomDrawItem(TObject* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw);
    // Event bus: the empty-list text and the actions follow the tuner.
    void OnTunerStarted();
    void OnTunerStopped();
    void OnTunerRestarted();

    // The texts of the window by key.
    String Text(const String& key) const;

    TspSkinListView* lvTasks;
    TActionList* alSchduler;
    TAction* actSchedullerStartTask;
    TAction* actSchedullerStopTask;
    TAction* actSchedullerAddTask;
    TAction* actSchedullerModifyTask;
    TAction* actSchedullerRenameTask;
    TAction* actSchedullerDeleteTask;
    TAction* actSchedullerDeleteAll;
    TspSkinButton* btnTaskStart;
    TspSkinButton* btnTaskStop;
    TspSkinButton* btnAddTask;
    TspSkinButton* btnEditTask;
    TspSkinButton* btnDeleteTask;
    TspSkinButton* btnRemoveAll;
    TspSkinPopupMenu* SchedulledPopupMenu;
    TspDynamicSkinForm* SkinForm;
    TsiLang* siLang;
    std::unique_ptr<CListViewExtension> Extension;

protected:
    void DoShow() override;
    void DoClose(TCloseAction& Action) override;

private:
    TAction* NewAction(const char* name, const char* caption, TShortCut shortCut, TNotifyEvent handler);
    TspSkinButton* NewButton(const char* name, TAction* action, int left);
    // The task of the selected (else focused) row; its index in index.
    struct __tagSchedullerTask* SelectedTask(int& index) const;
    TListItem* AddRow();
    bool TunerReady() const;
    // The status column's text of a task (reading the status may move it on, as every reader does).
    String StatusText(struct __tagSchedullerTask& task) const;
    // Rewrites the status column of every row whose task's status changed (StatusTimer).
    void RefreshStatuses(TObject* Sender);
    // Escape, Delete while editing a caption, F1.
    void MessageHook(MSG& Msg, bool& Handled);
    void ReleaseHooks();
    // The borrowed channel list with all its groups in view (the favourites window, whose list it
    // is, selects single groups as it reads its items); null when none is bound.
    CChannelList* AllChannels() const;

    CTaskList* FTasks = nullptr;
    CChannelList* FChannels = nullptr;
    CEventsBase* FSubscriber = nullptr;
    bool FHookPushed = false;
    // Runs while the window shows.
    TTimer* FStatusTimer = nullptr;
    static constexpr unsigned StatusRefreshMs = 1000;
};
