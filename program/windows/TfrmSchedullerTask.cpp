/*
 * Runs a modal editor for one scheduler task and changes the task only when the user accepts.
 * EditSchedulerTask creates the form, SetTask copies the task into FValues and the controls, and
 * btnOKClick reads the controls back into FValues, from which the task is assigned after mrOk.
 * FEntryChannels ties each channel entry of the combo box to a position in the borrowed channel
 * list, while FPlaceholder marks an extra last entry that stands for no choice yet. OpenEditor
 * limits the program to one editor at a time, and the pushed message hook must be popped once, on
 * close or destruction.
 */
#include "windows/TfrmSchedullerTask.h"

#include "core/AppActions.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "core/TFormMessageDlg.h"
#include "devices/CChannelList.h"
#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinDateEdit.h"
#include "skin/TspSkinEdit.h"
#include "skin/TspSkinMaskEdit.h"
#include "skin/TspSkinStdLabel.h"
#include "utils/TextPlacement.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtilsDateTime.h"
#include "vcl/TApplication.h"
#include "vcl/TStrings.h"
#include "win/Input.h"
#include "win/WindowMessages.h"

#include <cmath>
#include <cstdio>

namespace scheduler_editor
{
const char* const RecordingText = "Program recording";
const char* const ViewingText = "Viewing reminder";
const char* const HelpTopic = "::/QEL-Morvik/Working/scheduler.htm";
constexpr double MsPerDay = 86400000.0;

// "hh:nn:ss" of a millisecond count.
String TimeText(std::int64_t ms)
{
    // The remainder below a second is dropped, and hours are not wrapped at 24: 90000 gives
    // "00:01:30" and 90000000 gives "25:00:00".
    const std::int64_t seconds = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

// True when the text reads as a time: two-digit hours, minutes below 60, seconds below 60.
bool ReadsAsTime(const String& text)
{
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return false;
    for (int i : {0, 1, 3, 4, 6, 7})
        if (text[i] < '0' || text[i] > '9')
            return false;
    // The tens digits are enough to test, as the units may be 0 to 9: "00:59:30" passes and
    // "00:60:30" fails. The hours may go up to 99, as the text is a length and not a time of day.
    return (text[3] - '0') < 6 && (text[6] - '0') < 6;
}

// The only editor that may be open.
TfrmSchedullerTask* OpenEditor = nullptr;
} // namespace scheduler_editor

TfrmSchedullerTask::TfrmSchedullerTask(TComponent* AOwner)
    : TForm(AOwner), FValues(std::make_unique<__tagSchedullerTask>())
{
    TspSkinData* skin = AppDataModule ? AppDataModule->FormSkinData : nullptr;
    SetName("frmSchedullerTask");
    SetCaption("SCHEDULLER TASK");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientWidth(330);
    SetClientHeight(218);
    SkinForm = new TspDynamicSkinForm(this);
    SkinForm->SetName("SkinForm");
    SkinForm->SetSizeable(false);
    SkinForm->SetSkinData(skin);

    siLang = new TsiLang(this, "frmSchedullerTask");
    siLang->SetDefaultText("btnModify", "Modify");
    siLang->SetDefaultText("msgSelectChannel", "Please select channel");
    siLang->SetDefaultText("cSelectChannel", "select channel");
    siLang->SetDefaultText("msgTimeExpand", "Start date or time is expired. Continue away?");
    auto place = [&](auto* control, const char* name, int top, int width) {
        control->SetName(name);
        control->SetSkinData(skin);
        control->SetParent(this);
        control->SetBounds(96, top, width, 22);
        return control;
    };
    NewLabel("lblName", "Name", 12);
    txtTaskName = place(new TspSkinEdit(this), "txtTaskName", 10, 222);
    NewLabel("lblChannel", "Channel", 40);
    cmbChannels = place(new TspSkinComboBox(this), "cmbChannels", 38, 222);
    cmbChannels->SetStyle(csDropDownList);
    NewLabel("lblAction", "Action", 68);
    cmbTaskAction = place(new TspSkinComboBox(this), "cmbTaskAction", 66, 222);
    cmbTaskAction->SetStyle(csDropDownList);
    // Entry 0 is recording and entry 1 viewing. SetTask, btnOKClick and cmbTaskActionChange go by
    // these positions, so a translated text does no harm but a changed order would.
    cmbTaskAction->Items()->Add(scheduler_editor::RecordingText);
    cmbTaskAction->Items()->Add(scheduler_editor::ViewingText);
    NewLabel("lblTime", "Time", 96);
    txtTaskStartTime = place(new TspSkinMaskEdit(this), "txtTaskStartTime", 94, 90);
    txtTaskStartTime->SetEditMask("!90:00:00;1; ");
    NewLabel("lblDate", "Date", 124);
    txtTaskStartDate = place(new TspSkinDateEdit(this), "txtTaskStartDate", 122, 120);
    NewLabel("lblDuration", "Duration", 152);
    txtDuration = place(new TspSkinMaskEdit(this), "txtDuration", 150, 90);
    // The middle field of the mask, 1, keeps the colons in Text(), where ReadsAsTime and the key
    // handler expect them; the last one makes '_' the blank that Backspace fills with zeros.
    txtDuration->SetEditMask("!90:00:00;1;_");

    btnOK = new TspSkinButton(this);
    btnOK->SetName("btnOK");
    btnOK->SetSkinData(skin);
    btnOK->SetSkinDataName("resizebutton");
    btnOK->SetParent(this);
    btnOK->SetBounds(150, 184, 80, 25);
    btnOK->SetCaption("Add");
    btnCancel = new TspSkinButton(this);
    btnCancel->SetName("btnCancel");
    btnCancel->SetSkinData(skin);
    btnCancel->SetSkinDataName("resizebutton");
    btnCancel->SetParent(this);
    btnCancel->SetBounds(238, 184, 80, 25);
    btnCancel->SetCaption("Cancel");

    // The form's own texts, the action entries among them, before the channels fill their list.
    siLang->RegisterFormTexts();
    if (LanguageData)
        siLang->SetLangDispatcher(LanguageData->LangDispatcher());

    btnOK->OnClick = TNotifyEvent(this, &TfrmSchedullerTask::btnOKClick);
    btnCancel->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
    cmbTaskAction->OnChange = TNotifyEvent(this, &TfrmSchedullerTask::cmbTaskActionChange);
    txtDuration->OnKeyPress = TKeyPressEvent(this, &TfrmSchedullerTask::txtDurationKeyPress);
    if (AppDataModule && AppDataModule->Actions)
    {
        // The data module follows both lists' drop-down state; the channel list also keeps its
        // placeholder, so its handlers call the module's after their own work.
        AppDataModule->Actions->HookComboBox(cmbTaskAction);
        AppDataModule->Actions->HookComboBox(cmbChannels);
        AppDataModule->Actions->PushMessageHook(TMessageEvent(this, &TfrmSchedullerTask::MessageHook));
        FHookPushed = true;
    }
    // Read after HookComboBox, so that these copies hold the handlers the module installed and the
    // wrappers below call them instead of replacing them.
    const TNotifyEvent moduleDropDown = cmbChannels->OnDropDown;
    const TNotifyEvent moduleCloseUp = cmbChannels->OnCloseUp;
    cmbChannels->OnDropDown = [this, moduleDropDown](TObject* sender) {
        cmbChannelsDropDown(sender);
        if (moduleDropDown)
            moduleDropDown(sender);
    };
    cmbChannels->OnCloseUp = [this, moduleCloseUp](TObject* sender) {
        cmbChannelsCloseUp(sender);
        if (moduleCloseUp)
            moduleCloseUp(sender);
    };

    // Defaults: a viewing reminder in ten minutes, 90 seconds long.
    const double now = Now().Val;
    const double inTenMinutes = now + 600000 / scheduler_editor::MsPerDay;
    cmbTaskAction->SetItemIndex(1);
    txtTaskStartTime->SetText(FormatDateTime("hh:nn:ss", TDateTime(inTenMinutes)));
    txtTaskStartDate->SetDate(TDateTime(std::floor(now)));
    txtDuration->SetText(scheduler_editor::TimeText(90000));
    // Called by hand so that the duration field is disabled to match the index set in code,
    // without counting on an OnChange event.
    cmbTaskActionChange(nullptr);
}

// Takes back the hook if the form was never closed, frees the one-editor slot, and clears the
// handlers so that these events do not reach this object while the base class tears down the
// controls.
TfrmSchedullerTask::~TfrmSchedullerTask()
{
    if (FHookPushed && AppDataModule && AppDataModule->Actions)
        AppDataModule->Actions->PopMessageHook();
    if (scheduler_editor::OpenEditor == this)
        scheduler_editor::OpenEditor = nullptr;
    siLang->SetLangDispatcher(nullptr);
    cmbChannels->OnDropDown = nullptr;
    cmbChannels->OnCloseUp = nullptr;
    cmbTaskAction->OnChange = nullptr;
}

TspSkinStdLabel* TfrmSchedullerTask::NewLabel(const char* Name, const char* Caption, int Top)
{
    auto* label = new TspSkinStdLabel(this);
    label->SetName(Name);
    label->SetSkinData(AppDataModule ? AppDataModule->FormSkinData : nullptr);
    label->SetParent(this);
    label->SetBounds(12, Top, 80, 18);
    label->SetCaption(Caption);
    return label;
}

void TfrmSchedullerTask::DoClose(TCloseAction& Action)
{
    if (FHookPushed && AppDataModule && AppDataModule->Actions)
        AppDataModule->Actions->PopMessageHook();
    FHookPushed = false;
    // The list is borrowed, so it is dropped with the window. FValues stays, as EditSchedulerTask
    // reads it after ShowModal has returned.
    FChannels = nullptr;
    TForm::DoClose(Action);
}

CChannelList* TfrmSchedullerTask::AllChannels() const
{
    if (FChannels)
        FChannels->SelectAllGroups();
    return FChannels;
}

const _tagChannel* TfrmSchedullerTask::EntryChannel(int Entry) const
{
    // With three channels the entries are 0 to 2 and the placeholder is entry 3, which this range
    // test turns into null.
    if (!FChannels || Entry < 0 || Entry >= static_cast<int>(FEntryChannels.size()))
        return nullptr;
    return AllChannels()->GetChannel(FEntryChannels[Entry]);
}

void TfrmSchedullerTask::SetTask(__tagSchedullerTask* task, CChannelList* boundChannels, bool isNew)
{
    FChannels = boundChannels;
    CChannelList* channels = AllChannels();
    cmbChannels->Items()->Clear();
    FEntryChannels.clear();
    FPlaceholder = false;
    if (!isNew)
        btnOK->SetCaption(siLang->GetTextOrDefault("btnModify"));
    if (task)
    {
        FValues->AssignValues(*task);
        txtTaskName->SetText(task->name);
        cmbTaskAction->SetItemIndex(task->action == taRecord ? 0 : 1);
        const double start = task->GetStartTime();
        txtTaskStartTime->SetText(FormatDateTime("hh:nn:ss", TDateTime(start)));
        txtTaskStartDate->SetDate(TDateTime(std::floor(start)));
        txtDuration->SetText(scheduler_editor::TimeText(task->duration));
        cmbTaskActionChange(nullptr);
    }
    // Entries in the order of the channels' `index`; a negative index goes to the end.
    std::vector<String> names;
    // An insertion sort that keeps equal indexes in list order. Channels at positions 0 to 3 with
    // indexes 2, -1, 0, 2 give the entries 2, 0, 3, 1: the last one passes the equal 2 and stops
    // before the negative index.
    for (int position = 0; channels && position < channels->Count(); ++position)
    {
        const _tagChannel* channel = channels->GetChannel(position);
        size_t at = FEntryChannels.size();
        if (channel->index >= 0)
            for (size_t e = 0; e < FEntryChannels.size(); ++e)
            {
                const _tagChannel* other = channels->GetChannel(FEntryChannels[e]);
                if (other->index > channel->index || other->index < 0)
                {
                    at = e;
                    break;
                }
            }
        // Both vectors get the same insertion point, so entry e of the combo box stays the channel
        // at FEntryChannels[e].
        FEntryChannels.insert(FEntryChannels.begin() + static_cast<long>(at), position);
        names.insert(names.begin() + static_cast<long>(at), channel->name);
    }
    for (const String& name : names)
        cmbChannels->Items()->Add(name);
    int selected = -1;
    // Picks the first entry with the task's uid. Without channels FEntryChannels is empty, which
    // ends the loop before the null list is used.
    for (size_t e = 0; task && e < FEntryChannels.size() && selected < 0; ++e)
        if (channels->GetChannel(FEntryChannels[e])->uid == task->channel)
            selected = static_cast<int>(e);
    if (selected >= 0)
        cmbChannels->SetItemIndex(selected);
    else
    {
        AddPlaceholder();
        FPlaceholder = true;
    }
}

void TfrmSchedullerTask::AddPlaceholder()
{
    cmbChannels->Items()->Add(siLang->GetTextOrDefault("cSelectChannel"));
    cmbChannels->SetItemIndex(cmbChannels->Items()->Count() - 1);
}

void TfrmSchedullerTask::RemovePlaceholder()
{
    TStrings* items = cmbChannels->Items();
    // The placeholder shows itself as one item more than there are channels. Clearing the index
    // lets cmbChannelsCloseUp see whether a channel was picked.
    if (items->Count() > static_cast<int>(FEntryChannels.size()))
    {
        items->Delete(items->Count() - 1);
        cmbChannels->SetItemIndex(-1);
    }
}

void TfrmSchedullerTask::cmbChannelsDropDown(TObject*)
{
    FDroppedDown = true;
    // FPlaceholder stays true while the list is open; it tells cmbChannelsCloseUp to put the entry
    // back if nothing was chosen.
    if (FPlaceholder)
        RemovePlaceholder();
}

void TfrmSchedullerTask::cmbChannelsCloseUp(TObject*)
{
    FDroppedDown = false;
    if (cmbChannels->ItemIndex() < 0 && FPlaceholder)
        AddPlaceholder();
    else
        FPlaceholder = false;
}

void TfrmSchedullerTask::cmbTaskActionChange(TObject*)
{
    txtDuration->SetEnabled(cmbTaskAction->ItemIndex() == 0);
}

void TfrmSchedullerTask::txtDurationKeyPress(TObject*, char& Key)
{
    String text = txtDuration->Text();
    const int caret = txtDuration->SelStart();
    if (Key == '\x7f') // Delete: a "0" at the caret, the selection kept
    {
        const int length = txtDuration->SelLength();
        if (caret >= 0 && caret < static_cast<int>(text.size()) && text[caret] != ':')
        {
            text[caret] = '0';
            txtDuration->SetText(text);
            txtDuration->SetSelStart(caret);
            txtDuration->SetSelLength(length);
        }
        Key = 0;
        return;
    }
    if (Key >= '0' && Key <= '9')
    {
        // A digit overwrites exactly one selected character; with no selection or a longer one it
        // is refused, so typing does not change the text's length.
        if (txtDuration->SelLength() != 1 || caret < 0 || caret >= static_cast<int>(text.size()))
        {
            Key = 0;
            return;
        }
        // The digit is tried on a copy first. In "00:01:30" with the caret at 3, '5' gives
        // "00:51:30" and passes on to the control, while '6' gives "00:61:30" and is swallowed.
        String changed = text;
        changed[caret] = Key;
        if (!scheduler_editor::ReadsAsTime(changed))
            Key = 0;
        return;
    }
    if (Key == '\b' || Key == '.')
    {
        bool filled = false;
        // Neither key erases anything: blanks from the caret to the end become zeros, as in
        // "00:_1:3_" with the caret at 3, which turns into "00:01:30".
        for (size_t i = caret < 0 ? 0 : static_cast<size_t>(caret); i < text.size(); ++i)
            if (text[i] == ' ' || text[i] == '_')
            {
                text[i] = '0';
                filled = true;
            }
        if (filled)
        {
            txtDuration->SetText(text);
            txtDuration->SetSelStart(caret);
        }
        Key = 0;
        return;
    }
    Key = 0;
}

void TfrmSchedullerTask::btnOKClick(TObject*)
{
    const int entry = cmbChannels->ItemIndex();
    // No entry is selected, not even the placeholder, so there is no channel to save and the
    // editor ends as cancelled.
    if (entry < 0)
    {
        SetModalResult(mrCancel);
        return;
    }
    if (FPlaceholder)
    {
        ShowMessageDlg(siLang->GetTextOrDefault("msgSelectChannel"), 0, {mbOK});
        if (cmbChannels->CanFocus())
            cmbChannels->SetFocus();
        return;
    }
    FValues->name = txtTaskName->Text();
    FValues->action = cmbTaskAction->ItemIndex() == 0 ? taRecord : taView;
    // The date gives whole days and the time a fraction of one: 06:00:00 is 21600000 ms, which
    // adds 0.25.
    const double start = std::floor(txtTaskStartDate->Date().Val) +
                         TimeTextToMs(txtTaskStartTime->Text()) / scheduler_editor::MsPerDay;
    FValues->SetStartTime(start);
    // The longest text ReadsAsTime allows, "99:59:59", is 359999000 ms and fits 32 bits. The value
    // is saved for a viewing too, whose field is merely disabled.
    FValues->duration = static_cast<std::uint32_t>(TimeTextToMs(txtDuration->Text()));
    if (const _tagChannel* channel = EntryChannel(entry))
        FValues->channel = channel->uid;
    // Asked only when the start has already passed; any answer but Yes keeps the editor open so
    // the time can be corrected.
    if (start < Now().Val && ShowMessageDlg(siLang->GetTextOrDefault("msgTimeExpand"), 3, {mbYes, mbNo}) != mrYes)
        return;
    SetModalResult(mrOk);
}

void TfrmSchedullerTask::MessageHook(MSG& Msg, bool& Handled)
{
    // While a message box is up its keys are left alone, so Escape there does not also cancel the
    // editor.
    if (Msg.message != WM_KEYDOWN || MessageDlgActive)
        return;
    if (Msg.wParam == VK_ESCAPE && !FDroppedDown && !cmbChannels->DroppedDown())
    {
        SetModalResult(mrCancel);
        Handled = true;
    }
    else if (Msg.wParam == VK_F1 && GetKeyState(VK_CONTROL) >= 0)
    {
        if (AppDataModule)
            AppDataModule->ShowHelp(scheduler_editor::HelpTopic);
        Handled = true;
    }
}

bool EditSchedulerTask(__tagSchedullerTask* task, bool isNew, CChannelList* channels)
{
    if (!task || scheduler_editor::OpenEditor)
        return false;
    // Created without an owner, so the unique_ptr frees it on return and its destructor clears
    // OpenEditor for the next editor.
    auto editor = std::make_unique<TfrmSchedullerTask>(nullptr);
    scheduler_editor::OpenEditor = editor.get();
    editor->SetTask(task, channels, isNew);
    const bool accepted = editor->ShowModal() == mrOk;
    // Only an accepted editor writes into the task: values written before a "No" to the expired
    // start stay in the editor's copy.
    if (accepted)
        task->AssignValues(editor->Values());
    return accepted;
}

__tagSchedullerTask* NewSchedulerTask(const String& prefix, int count, CChannelList* channels,
                                      std::int32_t currentChannel)
{
    if (scheduler_editor::OpenEditor)
        return nullptr;
    auto task = std::make_unique<__tagSchedullerTask>();
    // The number follows the count and not the names in use: a prefix of "Task " and a count of 2
    // give "Task 3".
    task->name = prefix + std::to_string(count + 1);
    task->action = taView;
    task->SetStartTime(Now().Val + 600000 / scheduler_editor::MsPerDay);
    task->duration = 60000;
    task->channel = currentChannel;
    // On cancel the unique_ptr frees the task; on success release hands ownership to the caller.
    if (!EditSchedulerTask(task.get(), true, channels))
        return nullptr;
    return task.release();
}
