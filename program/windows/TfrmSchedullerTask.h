#pragma once
// The task editor ("SCHEDULLER TASK"): name, favourite channel, action, start time and date and
// the recording length of one scheduler task, run modally by EditSchedulerTask. The values are
// written into the editor's own copy; the task itself changes only when the editor is accepted.

#include "vcl/TForm.h"
#include "win/MessageQueue.h"
#include "windows/__tagSchedullerTask.h"

#include <memory>
#include <vector>

class CChannelList;
class TspDynamicSkinForm;
class TspSkinButton;
class TspSkinComboBox;
class TspSkinDateEdit;
class TspSkinEdit;
class TspSkinMaskEdit;
class TspSkinStdLabel;
class TsiLang;

class TfrmSchedullerTask : public TForm
{
public:
    explicit TfrmSchedullerTask(TComponent* AOwner);
    ~TfrmSchedullerTask() override;

    // Binds the task and the channel list (both borrowed; either may be null) and fills the
    // controls from them: the channel entries in the order of the channels' `index`, the task's
    // channel selected, else the "select channel" placeholder.
    void SetTask(__tagSchedullerTask* task, CChannelList* channels, bool isNew);
    // The values OK wrote (name, channel, action, start, duration).
    const __tagSchedullerTask& Values() const { return *FValues; }
    // The channel-list position of each channel entry, in entry order.
    const std::vector<int>& EntryChannels() const { return FEntryChannels; }
    bool HasPlaceholder() const { return FPlaceholder; }

    // The form's handlers.
    void btnOKClick(TObject* Sender);
    void cmbChannelsDropDown(TObject* Sender);
    void cmbChannelsCloseUp(TObject* Sender);
    void cmbTaskActionChange(TObject* Sender);
    void txtDurationKeyPress(TObject* Sender, char& Key);

    TspSkinEdit* txtTaskName;
    TspSkinComboBox* cmbChannels;
    TspSkinComboBox* cmbTaskAction;
    TspSkinMaskEdit* txtTaskStartTime;
    TspSkinDateEdit* txtTaskStartDate;
    TspSkinMaskEdit* txtDuration;
    TspSkinButton* btnOK;
    TspSkinButton* btnCancel;
    TspDynamicSkinForm* SkinForm;
    TsiLang* siLang;

protected:
    void DoClose(TCloseAction& Action) override;

private:
    TspSkinStdLabel* NewLabel(const char* Name, const char* Caption, int Top);
    void AddPlaceholder();
    void RemovePlaceholder();
    // The channel of an entry; null for the placeholder or without a list.
    const struct _tagChannel* EntryChannel(int Entry) const;
    // The bound channel list with all its groups in view (positions count over every group); the
    // favourites window, whose list it is, selects single groups as it reads its items.
    CChannelList* AllChannels() const;
    // Escape closes the editor unless the channel list is dropped down; F1 opens the help.
    void MessageHook(MSG& Msg, bool& Handled);

    std::unique_ptr<__tagSchedullerTask> FValues;
    CChannelList* FChannels = nullptr;
    std::vector<int> FEntryChannels;
    bool FPlaceholder = false;
    bool FDroppedDown = false;
    bool FHookPushed = false;
};

// Runs the editor for the task; true when the user accepted (the task then holds the new values).
// Only one editor runs at a time: while one is open this returns false at once.
bool EditSchedulerTask(__tagSchedullerTask* task, bool isNew, CChannelList* channels);
// A new task (name prefix + (count + 1), view, start in 10 minutes, 60 s, the current favourite's
// channel) through the editor; null when the user cancelled or an editor is open.
__tagSchedullerTask* NewSchedulerTask(const String& prefix, int count, CChannelList* channels,
                                      std::int32_t currentChannel);
