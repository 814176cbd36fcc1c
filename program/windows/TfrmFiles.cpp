/*
 * Shows the recorded programs in a skinned list and lets the user play, stop, edit, rename, locate
 * and delete them from buttons, a popup menu or keys. Showing the window starts a short timer
 * whose handler calls FillList; that builds one row per record and reads unknown durations through
 * a worker thread while it keeps pumping messages. Row i, Files[i] and the play index passed to
 * PlayFile all refer to the same record, so a deletion has to go through RemoveEntry to keep them
 * in step. The actions hold the enabled state shared by buttons and menu, and UpdateActions
 * recomputes it from the application states for playing, timeshift and recording. The key hook and
 * the event subscription are released on close or, failing that, in the destructor.
 */
#include "windows/TfrmFiles.h"

#include "core/AppConstants.h"
#include "core/AppEvents.h"
#include "core/CEventsManager.h"
#include "core/CRecordedFiles.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "core/QELRegistry.h"
#include "lang/TsiLang.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinListView.h"
#include "utils/CListViewExtension.h"
#include "utils/QELUTILSNames.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtilsDateTime.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TApplication.h"
#include "vcl/TCanvas.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TMenuItem.h"
#include "vcl/TMouse.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TSizeConstraints.h"
#include "vcl/TStrings.h"
#include "vcl/TTimer.h"
#include "win/Clock.h"
#include "win/Files.h"
#include "win/Input.h"
#include "win/Shell.h"
#include "win/WindowMessages.h"
#include "windows/CVFThread.h"
#include "windows/CaptionEditKeys.h"

#include <algorithm>

namespace files_form
{
// The window's language keys with their default texts.
struct TTextDefault
{
    const char* Key;
    const char* Text;
};
// The keys are looked up by Text(), so a key changed here has to change at its callers too.
const TTextDefault Texts[] = {
    {"lstNoRecordFiles", "No recorded programs."},
    {"sOpenProgress", "Read file parameters. Please wait "},
    {"cStop", "Stop"},
    {"cClose", "Close"},
    {"msgConfirmDelAll", "Are you sure you want to delete all files?"},
    {"msgConfirmDelFile", "Are you sure you want to delete this file?"},
    {"msgDelFileError", "Files not deleted. Access denied."},
    {"msgFileNameError", "A file name can not contain any of the following characters: '\\\\', '/', ':', '*', '?', "
                         "'\"', '<', '>', '|'"},
    {"msgNoEditProgramm", "QEL Dravel not found."},
};

// Message box types.
constexpr int MessageError = 1;
constexpr int MessageConfirmation = 3;
// The help topic of the window.
constexpr const char* HelpTopic = "::/QEL-Morvik/Working/playback.htm";
} // namespace files_form

// Builds every control in code. FLang has to exist before the first call of Text(), and the
// actions before the buttons and menu items that are bound to them. Both FRecorded and
// AppDataModule may be null: the window then has no records, or no skin, key hook and events.
TfrmFiles::TfrmFiles(TComponent* AOwner, CRecordedFiles* Recorded) : TForm(AOwner), FRecorded(Recorded)
{
    SetName("frmFiles");
    SetCaption("RECORDED FILES");
    // The skinned frame shows only its close button.
    SetBorderIcons(TBorderIcons{});
    SetPosition(poMainFormCenter);
    SetClientWidth(524);
    SetClientHeight(242);
    Constraints()->SetMinWidth(508);
    Constraints()->SetMinHeight(200);
    SkinForm = new TspDynamicSkinForm(this);
    SkinForm->SetName("SkinForm");
    SkinForm->SetSkinData(AppDataModule ? AppDataModule->FormSkinData : nullptr);

    FLang = new TsiLang(this, "frmFiles");
    for (const auto& Default : files_form::Texts)
        FLang->SetDefaultText(Default.Key, Default.Text);
    if (LanguageData)
        FLang->SetLangDispatcher(LanguageData->LangDispatcher());

    lvFiles = new TspSkinListView(this);
    lvFiles->SetName("lvFiles");
    lvFiles->SetParent(this);
    lvFiles->SetBounds(8, 8, 508, 190);
    lvFiles->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    lvFiles->SetViewStyle(vsReport);
    lvFiles->SetRowSelect(true);
    lvFiles->SetHideSelection(false);
    lvFiles->SetColumnClick(false);
    // Column 0 shows the item caption; columns 1 to 3 show sub-items 0 to 2, so this order has to
    // match the one in which FillList writes them.
    const std::pair<const char*, int> Columns[] = {{"Name", 120}, {"Length", 80}, {"Creation", 80}, {"Path", 215}};
    for (const auto& [Caption, Width] : Columns)
    {
        TListColumn* Column = lvFiles->Columns()->Add();
        Column->SetCaption(Caption);
        Column->SetWidth(Width);
    }
    lvFiles->OnEditing = Bind(this, &TfrmFiles::lvFilesEditing);
    lvFiles->OnEdited = Bind(this, &TfrmFiles::lvFilesEdited);
    lvFiles->OnSelectItem = Bind(this, &TfrmFiles::lvFilesSelectItem);
    lvFiles->OnDblClick = Bind(this, &TfrmFiles::lvFilesDblClick);
    lvFiles->OnCustomDrawItem = Bind(this, &TfrmFiles::lvFilesCustomDrawItem);
    if (AppDataModule)
        lvFiles->SetSkinData(AppDataModule->FormSkinData);

    FormFilesActionList = new TActionList(this);
    FormFilesActionList->SetName("FormFilesActionList");
    // The action comes in as a reference to the member pointer, so the call fills the member
    // itself. Those created disabled wait for the end of FillList, which enables them as the state
    // allows.
    auto MakeAction = [this](TAction*& Action, const char* Name, const char* Caption, const char* Hint,
                             void (TfrmFiles::*Execute)(TObject*), bool Enabled) {
        Action = new TAction(this);
        Action->SetName(Name);
        Action->SetActionList(FormFilesActionList);
        Action->SetCaption(Caption);
        Action->SetHint(Hint);
        Action->OnExecute = Bind(this, Execute);
        Action->SetEnabled(Enabled);
    };
    MakeAction(actPlay, "actPlay", "Play", "Play selected file", &TfrmFiles::actPlayExecute, false);
    MakeAction(actStopPlay, "actStopPlay", "Stop", "Stop play file", &TfrmFiles::actStopPlayExecute, false);
    MakeAction(actEdit, "actEdit", "Edit Video", "", &TfrmFiles::actEditExecute, true);
    MakeAction(actRename, "actRename", "Rename", "Rename selected file", &TfrmFiles::actRenameExecute, false);
    MakeAction(actFindTarget, "actFindTarget", "Find Target...", "Find selected file", &TfrmFiles::actFindTargetExecute,
               false);
    MakeAction(actDelete, "actDelete", "Delete", "Delete selected file(s)", &TfrmFiles::actDeleteExecute, false);
    MakeAction(actDeleteAll, "actDeleteAll", "Delete All", "Delete all files", &TfrmFiles::actDeleteAllExecute, true);

    int ButtonLeft = 8;
    // Only a visible button moves ButtonLeft on, by its width of 80 plus a gap of 6. Play, Stop
    // and Edit land at 8, 94 and 180; the hidden Rename and Find Target both sit at 266, where the
    // visible Delete goes as well, and Delete All follows at 352.
    auto MakeButton = [this, &ButtonLeft](TspSkinButton*& Button, const char* Name, TAction* Action, bool Visible) {
        Button = new TspSkinButton(this);
        Button->SetName(Name);
        Button->SetParent(this);
        Button->SetBounds(ButtonLeft, 206, 80, 25);
        Button->SetAnchors(TAnchors{akLeft, akBottom});
        Button->SetAction(Action);
        Button->SetVisible(Visible);
        if (Visible)
            ButtonLeft += 86;
    };
    MakeButton(btnPlay, "btnPlay", actPlay, true);
    MakeButton(btnStopPlay, "btnStopPlay", actStopPlay, true);
    MakeButton(spSkinButton1, "spSkinButton1", actEdit, true);
    MakeButton(btnRename, "btnRename", actRename, false);
    MakeButton(btnFindTarget, "btnFindTarget", actFindTarget, false);
    MakeButton(btnDelete, "btnDelete", actDelete, true);
    MakeButton(btnDeleteAll, "btnDeleteAll", actDeleteAll, true);

    PopupMenu = new TPopupMenu(this);
    PopupMenu->SetName("PopupMenu");
    // The items share the buttons' action objects, so one SetEnabled on an action covers both.
    // Rename and Find Target have hidden buttons and are reached by mouse through this menu.
    const std::pair<const char*, TAction*> MenuItems[] = {
        {"ppiPlayStart", actPlay},         {"ppiPlayStop", actStopPlay},   {"ppiEditVideo", actEdit},
        {"ppiFileRename", actRename},      {"ppiFileFind", actFindTarget}, {"ppiFileDelete", actDelete},
        {"ppiDeleteAllFile", actDeleteAll}};
    for (const auto& [Name, Action] : MenuItems)
    {
        auto* Item = new TMenuItem(PopupMenu);
        Item->SetName(Name);
        Item->SetAction(Action);
        PopupMenu->Items()->Add(Item);
    }
    lvFiles->SetPopupMenu(PopupMenu);

    // Stays off until DoShow, so that no file is read before the window is about to appear.
    StartTimer = new TTimer(this);
    StartTimer->SetName("StartTimer");
    StartTimer->SetEnabled(false);
    StartTimer->SetInterval(10);
    StartTimer->SetOnTimer(Bind(this, &TfrmFiles::OnStartTimer));

    ListExtension = std::make_unique<CListViewExtension>();
    ListExtension->Attach(lvFiles);
    ListExtension->SetEmptyTextTitled(true);
    ListExtension->SetEmptyText(Text("lstNoRecordFiles"));
    ListExtension->SetShowEmptyText(true);

    // Every question and error of the window goes through this member, so replacing it redirects
    // them all.
    MessageDlg = [](const String& Message, int Type, TMsgDlgButtons Buttons) {
        return ShowMessageDlg(Message, Type, Buttons);
    };
    FLang->RegisterFormTexts();
    if (AppDataModule && AppDataModule->Actions)
    {
        AppDataModule->Actions->PushMessageHook(Bind(this, &TfrmFiles::OnKeyMessage));
        // Records that one pop is owed. DoClose and the destructor both test and clear it, so the
        // hook is popped once even when both run.
        FHookPushed = true;
    }
}

// Covers a window destroyed without having been closed; after DoClose the hook and subscriber
// parts find nothing left to do. The list handlers are cleared and the list extension is dropped
// while lvFiles still exists, so that the list cannot call into a half-destroyed form.
TfrmFiles::~TfrmFiles()
{
    StartTimer->SetEnabled(false);
    if (FHookPushed && AppDataModule && AppDataModule->Actions)
        AppDataModule->Actions->PopMessageHook();
    FHookPushed = false;
    if (FSubscriber && AppDataModule && AppDataModule->EventsManager)
        AppDataModule->EventsManager->Unsubscribe(FSubscriber);
    delete FSubscriber;
    FSubscriber = nullptr;
    lvFiles->OnEditing = nullptr;
    lvFiles->OnEdited = nullptr;
    lvFiles->OnSelectItem = nullptr;
    lvFiles->OnDblClick = nullptr;
    lvFiles->OnCustomDrawItem = nullptr;
    ListExtension.reset();
}

String TfrmFiles::Text(const char* Key) const
{
    return FLang->GetTextOrDefault(Key);
}

// ---- texts ----

String TfrmFiles::DurationText(double Ms)
{
    // Written as a negated test so that NaN, as well as zero and negative values, gives "--".
    if (!(Ms > 0))
        return "--";
    // TDateTime counts in days, and a day has 86400000 ms. 5400000 ms becomes 0.0625 and shows as
    // "01:30:00"; 90000 ms is under an hour and shows as "01:30".
    const TDateTime Time(Ms / 86400000.0);
    return FormatDateTime(Ms >= 3600000 ? "hh:nn:ss" : "nn:ss", Time);
}

// Reads the file's attributes only while CreationTime is 0 and keeps the result in the record, so
// later fills do not touch the disk for it. The size is stored on the same occasion. If the
// attributes cannot be read, the time stays 0, "--" is returned and the next call tries again.
String TfrmFiles::CreationText(__tagFileInfo* Record)
{
    if (!Record || (Record->Folder.empty() && Record->FileName.empty()))
        return String();
    if (Record->CreationTime == 0)
    {
        WIN32_FILE_ATTRIBUTE_DATA Data{};
        const String Path = Record->GetFullPath();
        TDateTime Created;
        if (GetFileAttributesEx(Path.c_str(), GetFileExInfoStandard, &Data) &&
            FileTimeToLocalDateTime(Data.ftCreationTime, Created))
        {
            Record->CreationTime = static_cast<double>(Created);
            Record->Size = (static_cast<std::uint64_t>(Data.nFileSizeHigh) << 32) | Data.nFileSizeLow;
        }
    }
    return Record->CreationTime != 0 ? TimeToStr(TDateTime(Record->CreationTime)) : String("--");
}

// Keeps a recording's extension whatever the user types. For "show.ts", "news" gives "news.ts",
// "news.ts" stays as it is, and "news.avi" gives "news.avi.ts". Empty input gives the old caption
// back.
String TfrmFiles::RenamedCaption(const String& OldCaption, const String& NewText)
{
    if (NewText.empty())
        return OldCaption;
    const String OldExt = ExtractFileExt(OldCaption);
    return ExtractFileExt(NewText) != OldExt ? NewText + OldExt : NewText;
}

// ---- showing, closing, filling ----

void TfrmFiles::DoShow()
{
    // The test on FSubscriber keeps a repeated show from subscribing twice.
    if (!FSubscriber && AppDataModule && AppDataModule->EventsManager)
    {
        FSubscriber = AppDataModule->EventsManager->Subscribe();
        FSubscriber->OnFilePlayer = Bind(this, &TfrmFiles::OnPlayEvent);
    }
    StartTimer->SetEnabled(true);
    TForm::DoShow();
}

// Releases what ties the window to the application before the base class acts on the close. The
// subscriber is unsubscribed first and deleted after, so the events manager is not left with a
// dangling pointer.
void TfrmFiles::DoClose(TCloseAction& Action)
{
    if (FHookPushed && AppDataModule && AppDataModule->Actions)
        AppDataModule->Actions->PopMessageHook();
    FHookPushed = false;
    if (FSubscriber && AppDataModule && AppDataModule->EventsManager)
        AppDataModule->EventsManager->Unsubscribe(FSubscriber);
    delete FSubscriber;
    FSubscriber = nullptr;
    Files.clear(); // the records stay with the screen window
    TForm::DoClose(Action);
}

void TfrmFiles::OnStartTimer(TObject*)
{
    // Switched off before the fill because FillList pumps messages: a further tick would otherwise
    // start a second fill inside the first.
    StartTimer->SetEnabled(false);
    if (!Visible())
    {
        StartTimer->SetEnabled(true); // the fill waits for the window to show
        return;
    }
    FillList();
}

// Rebuilds the list row by row on the main thread, pumping messages so that the window repaints
// and Stop can be clicked. For that time the list is disabled and the Delete All button serves as
// Stop. A stopped fill leaves fewer rows than Files has entries, but the rows present still match
// by index.
void TfrmFiles::FillList()
{
    lvFiles->SetEnabled(false);
    // The action is detached first, so that the caption, enabled state and click handler set next
    // belong to the button alone and leave actDeleteAll unchanged.
    btnDeleteAll->SetAction(nullptr);
    btnDeleteAll->SetCaption(Text("cStop"));
    btnDeleteAll->SetEnabled(true);
    btnDeleteAll->OnClick = Bind(this, &TfrmFiles::StopClick);
    CancelFill = false;

    // Only borrowed pointers are kept here; the records belong to FRecorded.
    Files.clear();
    lvFiles->Items()->Clear(); // a new fill starts from an empty list
    if (FRecorded)
        for (const auto& Record : FRecorded->RecordedFiles)
            Files.push_back(Record.get());
    for (__tagFileInfo* Record : Files)
    {
        // Tested before a row is added, so the row being read when Stop is clicked is still
        // completed and stays in the list.
        if (CancelFill)
            break;
        TListItem* Item = lvFiles->Items()->Add();
        // The three sub-items have to exist before SetStrings can address them, and they stay
        // empty while the duration is read, leaving the row free for the progress text.
        for (int i = 0; i < 3; ++i)
            Item->SubItems()->Add(String());
        // Scrolls to the new row, because DrawProgress paints on the last one.
        Item->MakeVisible(false);
        const String Path = Record->GetFullPath();
        if (FileExists(Path))
        {
            // A duration of 0 means not known yet. The value read is kept in the record, so the
            // next fill can skip the slow part; a file that yields 0 is read again each time.
            if (Record->Duration() == 0)
                Record->SetDuration(ReadDuration(Path));
            Item->SubItems()->SetStrings(0, DurationText(Record->Duration()));
            Item->SubItems()->SetStrings(1, CreationText(Record));
            Item->SubItems()->SetStrings(2, Record->Folder);
        }
        else
            for (int i = 0; i < 3; ++i)
                Item->SubItems()->SetStrings(i, "--");
        Item->SetCaption(Record->FileName);
        if (Application)
            Application->ProcessMessages();
    }

    const int Count = lvFiles->Items()->Count();
    if (Count > 0)
    {
        // Selects the row that is playing or paused, otherwise the first. With index 7 playing and
        // the fill stopped after 3 rows, row 0 is taken.
        int Index = PlayingIndex();
        if (Index < 0 || Index >= Count)
            Index = 0;
        TListItem* Item = lvFiles->Items()->Item(Index);
        Item->SetSelected(true);
        Item->SetFocused(true);
        Item->MakeVisible(false);
    }

    lvFiles->SetEnabled(true);
    actPlay->SetEnabled(true);
    actFindTarget->SetEnabled(true);
    // Undoes the Stop role: the click handler goes first, then the action and its caption come
    // back. UpdateActions(1) below has the last word on Play, Stop, Rename and both deletes.
    btnDeleteAll->OnClick = nullptr;
    btnDeleteAll->SetAction(actDeleteAll);
    btnDeleteAll->SetCaption(actDeleteAll->Caption());
    UpdateActions(1);
}

void TfrmFiles::StopClick(TObject*)
{
    // Runs from inside the message pumping of a fill, so it only raises the flag. FillList tests
    // it before the next row, and ReadDuration hands it on to its thread.
    CancelFill = true;
}

// Paints straight onto the last row's canvas without storing the text in the item, so a repaint of
// the row wipes it until the next call. Does nothing with no rows or before the list has its
// window handle.
void TfrmFiles::DrawProgress(const String& Line)
{
    const int Count = lvFiles->Items()->Count();
    if (Count == 0 || !lvFiles->HandleAllocated())
        return;
    const TRect R = lvFiles->Items()->Item(Count - 1)->DisplayRect(drBounds);
    TCanvas* Canvas = lvFiles->Canvas();
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->TextOut(R.left + 4, R.top, Line);
}

// Lets a worker thread examine the file while this one polls it, animates the progress line and
// pumps messages. A negative Thread.Duration means the work is still going on. The call returns
// only after the thread has ended.
double TfrmFiles::ReadDuration(const String& Path)
{
    CVFThread Thread;
    Thread.SetFileName(Path);
    int Shown = -1;
    String Dots = "...";
    const DWORD Start = GetTickCount();
    DWORD LastStep = Start, LastDot = Start, LastPoll = 0;
    auto Line = [&] {
        String Percent = Shown >= 0 ? " (" + std::to_string(Shown) + " %) " : String();
        return Text("sOpenProgress") + Percent + Dots;
    };
    while (Thread.Duration < 0)
    {
        const DWORD Now = GetTickCount();
        // The shown percentage climbs by at most one point per 25 ms towards the thread's
        // progress, so a jump from 0 to 40 takes about a second to show. Adding 25 instead of
        // storing Now keeps the remainder: after a pause of 110 ms four steps are made and 10 ms
        // carry over. The unsigned subtraction also survives the wrap of GetTickCount.
        while (Now - LastStep >= 25)
        {
            LastStep += 25;
            if (Shown < Thread.Progress)
                ++Shown;
        }
        while (Now - LastDot >= 250)
        {
            LastDot += 250;
            // The dots grow by one every 250 ms up to eight, then start again from two.
            Dots += ".";
            if (Dots.size() > 8)
                Dots = "..";
        }
        if (LastPoll == 0 || Now - LastPoll >= 20)
        {
            // 0 in LastPoll stands for "not polled yet", so a tick count of exactly 0 is stored as
            // 1.
            LastPoll = Now == 0 ? 1 : Now;
            // Passes a click on Stop to the thread. The loop still waits for a non-negative
            // Duration, so the thread has to set one after a cancel too.
            Thread.Cancel = CancelFill;
            DrawProgress(Line());
        }
        if (Application)
            Application->ProcessMessages();
        ::Sleep(1);
    }
    // Finishes the count only if a percentage was on display; a very quick read never showed one.
    // The sleep below leaves the last line visible for a moment.
    if (Shown >= 0)
        Shown = 100;
    DrawProgress(Line());
    if (Application)
        Application->ProcessMessages();
    ::Sleep(100);
    // The thread object lives on this stack frame, so it has to be ended and waited for before the
    // function returns.
    Thread.Terminate();
    Thread.WaitFor();
    return Thread.Duration;
}

// ---- actions ----

int TfrmFiles::PlayingIndex() const
{
    // A paused file counts as playing here. The result is -1 when nothing plays or the application
    // data is missing, and callers test for a negative value.
    if (!AppDataModule)
        return -1;
    const __tagPlayInfo& Info = AppDataModule->PlayInfo;
    return Info.HasState(__tagPlayInfo::Running) || Info.HasState(__tagPlayInfo::Paused) ? Info.GetIndex() : -1;
}

// True only for the row that holds the current play index, so other rows can still be played while
// one is running.
bool TfrmFiles::BusyOnItem(TListItem* Item, bool Busy) const
{
    return Item && Busy && AppDataModule && Item->Index() == AppDataModule->PlayInfo.GetIndex();
}

// Mode 1 takes the busy state from stPlaying, -1 forces it on, and any other value means idle.
// Rename and both deletes are off while busy. Play and Stop depend on the selected row: with row 3
// playing and selected, Stop is on and Play off; with row 5 selected it is the other way round.
// Timeshift or recording turns both off.
void TfrmFiles::UpdateActions(int Mode)
{
    const bool HasPlaying = AppDataModule && AppDataModule->Actions->HasState(stPlaying);
    const bool Busy = Mode == 1 ? HasPlaying : Mode == -1;
    const bool Live = AppDataModule &&
                      (AppDataModule->Actions->HasState(stTimeshift) || AppDataModule->Actions->HasState(stRecording));
    actRename->SetEnabled(!Busy);
    actDelete->SetEnabled(!Busy);
    actDeleteAll->SetEnabled(!Busy);
    actPlay->SetEnabled(!(BusyOnItem(lvFiles->Selected(), Busy) || Live));
    actStopPlay->SetEnabled(!actPlay->Enabled() && !Live);
    lvFiles->Invalidate();
}

void TfrmFiles::OnPlayEvent(int Kind, int)
{
    // Mode 0 treats the playback as over even if stPlaying is still set at the moment of the
    // event.
    if (Kind == ekPlayStopped)
        UpdateActions(0);
}

// Applies the Play and Stop rule of UpdateActions to the row being selected, taken from Item. The
// matching deselect notice is ignored, as it says nothing about the new row.
void TfrmFiles::lvFilesSelectItem(TObject*, TListItem* Item, bool Selected)
{
    if (!Selected || !AppDataModule)
        return;
    const bool Live = AppDataModule->Actions->HasState(stTimeshift) || AppDataModule->Actions->HasState(stRecording);
    actPlay->SetEnabled(!(BusyOnItem(Item, AppDataModule->Actions->HasState(stPlaying)) || Live));
    actStopPlay->SetEnabled(!actPlay->Enabled() && !Live);
}

// Draws the whole row itself: background, caption and sub-items. The playing row is set in bold,
// which is why a change of play state has to invalidate the list.
void TfrmFiles::lvFilesCustomDrawItem(TObject*, TListItem* Item, TCustomDrawState State, bool& DefaultDraw)
{
    DefaultDraw = false;
    TCanvas* Canvas = lvFiles->Canvas();
    const TRect Bounds = Item->DisplayRect(drBounds);
    const bool Chosen = State.Contains(cdsSelected) || State.Contains(cdsFocused);
    const TspSkinData* Skin = lvFiles->SkinData();
    const TColor Back = Chosen && Skin ? static_cast<TColor>(Skin->SkinColors().cBtnFace) : lvFiles->Color();
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Back);
    // The pen takes the background colour so that Rectangle leaves no visible frame.
    Canvas->Pen()->SetColor(Back);
    Canvas->Rectangle(Bounds.left + 2, Bounds.top, Bounds.right, Bounds.bottom);
    Canvas->Brush()->SetStyle(bsClear);

    TFontStyles Style = Canvas->Font()->Style();
    const bool Playing = AppDataModule && AppDataModule->Actions->HasState(stPlaying) &&
                         Item->Index() == AppDataModule->PlayInfo.GetIndex();
    // The style is set both ways because the canvas font carries over from one row to the next;
    // without the removal, rows after the playing one would turn bold too.
    if (Playing)
        Style << fsBold;
    else
        Style >> fsBold;
    Canvas->Font()->SetStyle(Style);
    const TTextFormat Format{tfSingleLine, tfVerticalCenter, tfEndEllipsis};
    int Left = Bounds.left;
    TRect Caption(Bounds.left + 4, Bounds.top, Bounds.left + lvFiles->Column(0)->Width(), Bounds.bottom);
    Canvas->TextRect(Caption, Item->Caption(), Format);
    Left += lvFiles->Column(0)->Width();
    for (int i = 1; i < lvFiles->Columns()->Count(); ++i)
    {
        TListColumn* Column = lvFiles->Column(i);
        const int Right = Left + Column->Width();
        if (i - 1 < Item->SubItems()->Count() && !Item->SubItems()->Strings(i - 1).empty())
        {
            const String Value = Item->SubItems()->Strings(i - 1);
            int Indent = 4;
            // Right-justified text is moved in by hand. In a column of 80 a text 50 wide starts at
            // 80 - 56 = 24; one 78 wide would give -4 and is held at 4, where the ellipsis
            // shortens it.
            if (Column->Alignment() == taRightJustify)
                Indent = std::max(4, Column->Width() - (Canvas->TextWidth(Value) + 6));
            TRect Cell(Left + Indent, Bounds.top, Right, Bounds.bottom);
            Canvas->TextRect(Cell, Value, Format);
        }
        Left = Right;
    }
}

// Selects the row under the pointer before playing. A double click beside the rows leaves the
// selection alone and plays the row already selected.
void TfrmFiles::lvFilesDblClick(TObject*)
{
    const TPoint P = lvFiles->ScreenToClient(Mouse ? Mouse->CursorPos() : TPoint(0, 0));
    if (TListItem* Item = lvFiles->GetItemAt(P.x, P.y))
    {
        Item->SetSelected(true);
        Item->SetFocused(true);
    }
    actPlayExecute(this);
}

// Also called directly by the double click and the space key, hence its own test of the enabled
// state. While paused it resumes the current file, whichever row is selected; otherwise it plays
// the selected row.
void TfrmFiles::actPlayExecute(TObject*)
{
    if (!actPlay->Enabled())
        return;
    // Off while the call runs, so that a second key press or click does not start the file again;
    // UpdateActions(1) at the end sets the proper state.
    actPlay->SetEnabled(false);
    TListItem* Item = ListExtension->GetSelectedItem();
    if (Item && AppDataModule)
    {
        TAppActions* Actions = AppDataModule->Actions;
        TAppWindows* Windows = AppDataModule->WindowTargets;
        if (Actions->HasState(stPaused))
        {
            if (Windows)
                Windows->ResumeFilePlayback(-1);
            Actions->ExcludeState(stPaused, true);
        }
        else
        {
            if (Windows)
                Windows->PlayFile(Item->Index(), 1);
            // stPlaying has to be set by the time UpdateActions(1) and the redraw below look at
            // it, even if PlayFile did not set it.
            if (!Actions->HasState(stPlaying))
                Actions->IncludeState(stPlaying);
        }
    }
    lvFiles->Invalidate();
    UpdateActions(1);
}

void TfrmFiles::actStopPlayExecute(TObject*)
{
    if (!actStopPlay->Enabled())
        return;
    actStopPlay->SetEnabled(false);
    if (AppDataModule)
        AppDataModule->Actions->actStopExecute(this);
    lvFiles->Invalidate();
    UpdateActions(1);
}

// Starts the external editor whose path is in the registry. If the value is empty or the program
// is no longer on disk, the user is offered its web page instead.
void TfrmFiles::actEditExecute(TObject*)
{
    TListItem* Item = lvFiles->Selected();
    if (!Item || Item->Index() >= static_cast<int>(Files.size()))
        return;
    const String Path = Files[static_cast<size_t>(Item->Index())]->GetFullPath();
    const String Editor = QELRegistry(HKEY_LOCAL_MACHINE, EditorKey).ReadString(EditorValue, String());
    if (!Editor.empty() && FileExists(Editor))
    {
        // The recorded file goes to the editor as one argument, never through a command line.
        Launcher::Start({Editor, Path}, String());
        return;
    }
    if (MessageDlg(Text("msgNoEditProgramm"), files_form::MessageConfirmation, TMsgDlgButtons{mbYes, mbNo}) == mrYes &&
        AppDataModule)
        AppDataModule->OpenURL(AppConstants::EditorWebPage);
}

// Only opens the caption editor. Whether it may open is decided in lvFilesEditing, and the file
// itself is renamed in lvFilesEdited.
void TfrmFiles::actRenameExecute(TObject*)
{
    if (!actRename->Enabled() || lvFiles->IsEditing())
        return;
    if (TListItem* Item = lvFiles->Selected())
        Item->EditCaption();
}

void TfrmFiles::lvFilesEditing(TObject*, TListItem*, bool& AllowEdit)
{
    // Covers edits begun on the list itself, without actRename: a file that is playing or paused
    // is not renamed.
    AllowEdit = PlayingIndex() < 0;
}

// S carries the typed text in and the caption to show out, so each path that gives up puts the old
// caption back. The extension is restored before the name is checked and compared.
void TfrmFiles::lvFilesEdited(TObject*, TListItem* Item, String& S)
{
    const String OldCaption = Item->Caption();
    if (S.empty())
    {
        S = OldCaption;
        return;
    }
    const String NewName = RenamedCaption(OldCaption, S);
    const int Index = Item->Index();
    if (Index < 0 || Index >= static_cast<int>(Files.size()))
    {
        S = OldCaption;
        return;
    }
    __tagFileInfo* Record = Files[static_cast<size_t>(Index)];
    if (!QELUTILS::CheckFileName(NewName))
    {
        MessageDlg(Text("msgFileNameError"), files_form::MessageError, TMsgDlgButtons{mbOK});
        S = OldCaption;
        return;
    }
    // Typing "show" for "show.ts" ends here: with the extension back the name has not changed, and
    // there is nothing to move.
    if (NewName == Record->FileName)
    {
        S = NewName;
        return;
    }
    // The record and the row take the new name only when the file really moved; an existing file
    // of that name is never replaced.
    const String From = Record->GetFullPath();
    const String To = IncludeTrailingPathDelimiter(Record->Folder) + NewName;
    if (MoveFileEx(From.c_str(), To.c_str(), 0))
    {
        Record->FileName = NewName;
        S = NewName;
    }
    else
        S = OldCaption;
}

void TfrmFiles::actFindTargetExecute(TObject*)
{
    TListItem* Item = ListExtension->GetSelectedItem();
    if (!Item || Item->Index() >= static_cast<int>(Files.size()))
        return;
    // The folder holding the file, handed to the user's file manager as one argument.
    Launcher::Open(Files[static_cast<size_t>(Item->Index())]->Folder);
}

// Takes one record out of Files, the recorded list and the view together. Index has to be valid
// for Files and the rows alike. The recorded list is searched by pointer, so its position there
// need not equal the row.
void TfrmFiles::RemoveEntry(int Index)
{
    __tagFileInfo* Record = Files[static_cast<size_t>(Index)];
    Files.erase(Files.begin() + Index);
    if (FRecorded)
    {
        for (int i = 0; i < FRecorded->Count(); ++i)
            if (FRecorded->Item(i) == Record)
            {
                // The play index is adjusted with the position about to be removed, so that it
                // keeps pointing at the same recording once the later entries move up.
                if (AppDataModule)
                    AppDataModule->PlayInfo.Index = CRecordedFiles::IndexAfterDelete(AppDataModule->PlayInfo.Index, i);
                FRecorded->Delete(i);
                break;
            }
    }
    lvFiles->Items()->Delete(Index);
}

// With nothing left to act on, every action is switched off and the Delete All button becomes
// Close. It is detached from its action before being enabled, since that action has just been
// disabled.
void TfrmFiles::ListEmptied()
{
    for (TAction* Action : {actPlay, actStopPlay, actEdit, actRename, actFindTarget, actDelete, actDeleteAll})
        Action->SetEnabled(false);
    btnDeleteAll->SetAction(nullptr);
    btnDeleteAll->SetEnabled(true);
    btnDeleteAll->SetCaption(Text("cClose"));
    btnDeleteAll->OnClick = Bind(this, &TfrmFiles::CloseClick);
}

void TfrmFiles::CloseClick(TObject*)
{
    Close();
}

// Asks before deleting a file that exists; a row whose file is already gone is removed without a
// question. If the deletion fails, the row and its record stay.
void TfrmFiles::actDeleteExecute(TObject*)
{
    TListItem* Item = lvFiles->Selected();
    if (!actDelete->Enabled() || !Item)
        return;
    const int Index = Item->Index();
    if (Index >= static_cast<int>(Files.size()))
        return;
    const String Path = Files[static_cast<size_t>(Index)]->GetFullPath();
    bool Remove = false;
    if (FileExists(Path))
    {
        if (MessageDlg(Text("msgConfirmDelFile"), files_form::MessageConfirmation, TMsgDlgButtons{mbYes, mbNo}) ==
            mrYes)
        {
            Remove = DeleteFile(Path);
            if (!Remove)
                MessageDlg(Text("msgDelFileError"), files_form::MessageError, TMsgDlgButtons{mbOK});
        }
    }
    else
        Remove = true;
    if (Remove)
        RemoveEntry(Index);
    if (lvFiles->Items()->Count() == 0)
        ListEmptied();
}

void TfrmFiles::actDeleteAllExecute(TObject*)
{
    if (!actDeleteAll->Enabled() || lvFiles->Items()->Count() == 0)
        return;
    if (MessageDlg(Text("msgConfirmDelAll"), files_form::MessageConfirmation, TMsgDlgButtons{mbYes, mbNo}) != mrYes)
        return;
    // Goes from the last row to the first, since RemoveEntry moves later rows up: going forwards,
    // deleting row 0 would turn row 1 into row 0 and it would be skipped. Files that cannot be
    // deleted keep their rows and are reported once, after the loop.
    for (int i = lvFiles->Items()->Count() - 1; i >= 0; --i)
    {
        if (i >= static_cast<int>(Files.size()))
            continue;
        const String Path = Files[static_cast<size_t>(i)]->GetFullPath();
        if (!FileExists(Path) || DeleteFile(Path))
            RemoveEntry(i);
    }
    if (lvFiles->Items()->Count() > 0)
        MessageDlg(Text("msgDelFileError"), files_form::MessageError, TMsgDlgButtons{mbOK});
    else
        ListEmptied();
}

// ---- keys ----

void TfrmFiles::OnKeyMessage(MSG& Msg, bool& Handled)
{
    // The hook is set on the application's messages, so keys meant for an open message box come
    // through here too; without this test Escape or Space would act on the window behind it.
    if (Msg.message != WM_KEYDOWN || MessageDlgActive)
        return;
    // The caption editor comes before the shortcuts, so that Space, Delete and Escape can serve
    // the text being edited instead of playing, deleting or closing.
    if (KeyToCaptionEdit(lvFiles, Msg, Handled))
        return;
    switch (Msg.wParam)
    {
    case VK_ESCAPE:
        Close();
        break;
    case VK_SPACE:
        actPlayExecute(this);
        break;
    case VK_F1:
        // With Ctrl held no help is opened, but the key still counts as handled.
        if (!(GetKeyState(VK_CONTROL) & 0x8000) && AppDataModule)
            AppDataModule->ShowHelp(files_form::HelpTopic);
        break;
    case VK_F2:
        actRenameExecute(this);
        break;
    case VK_DELETE:
        actDeleteExecute(this);
        break;
    // Other keys leave Handled untouched, so they go on to their normal target, such as the arrow
    // keys to the list.
    default:
        return;
    }
    Handled = true;
}
