#pragma once
// The recorded-files window ("RECORDED FILES"): lists the recordings made since the program
// started with their length, time and folder, and plays, stops, renames, locates and deletes them
// or hands one to the separate video editing program. It shares the screen window's records: a
// length or time read here stays in the record, and a deleted file leaves the screen window's list
// too (through CRecordedFiles, so the current file stays on its record).

#include "core/TFormMessageDlg.h"
#include "vcl/Closure.h"
#include "vcl/ListViewTypes.h"
#include "vcl/TForm.h"

#include <memory>
#include <vector>

class CEventsBase;
class CListViewExtension;
class CRecordedFiles;
class TAction;
class TActionList;
class TListItem;
class TPopupMenu;
class TTimer;
class TsiLang;
class TspDynamicSkinForm;
class TspSkinButton;
class TspSkinListView;
struct __tagFileInfo;
struct MSG;

class TfrmFiles : public TForm
{
public:
    // The machine-wide key and value naming the video editing program.
    static constexpr const char* EditorKey = "Software\\NORVANE\\Dravel6\\";
    static constexpr const char* EditorValue = "PathToExe";

    // Recorded is the screen window's list (not owned; it outlives the window).
    TfrmFiles(TComponent* AOwner, CRecordedFiles* Recorded);
    ~TfrmFiles() override;

    // "nn:ss" below an hour, "hh:nn:ss" from one; "--" for 0 or less.
    static String DurationText(double Ms);
    // The record's creation time (read once and kept, with its size) in the locale's long time
    // format: when the recording began, not when it was last written; "--" when unknown, empty
    // without a path.
    static String CreationText(__tagFileInfo* Record);
    // The name a rename gives: empty keeps the old caption (returns it); a new text whose extension
    // differs (case-sensitively) from the old caption's gets the old extension appended.
    static String RenamedCaption(const String& OldCaption, const String& NewText);
    // The length of a file in ms, read by a CVFThread while the row shows the progress; 0 when it
    // cannot be read.
    double ReadDuration(const String& Path);

    // evFilePlayer: a stopped playback refreshes the actions.
    void OnPlayEvent(int Kind, int Param);
    // mode 1: busy while playing; -1: busy; 0: not busy.
    void UpdateActions(int Mode);
    // Fills the list (the start timer's work once the window shows).
    void FillList();

    void actPlayExecute(TObject* Sender);
    void actStopPlayExecute(TObject* Sender);
    void actEditExecute(TObject* Sender);
    void actRenameExecute(TObject* Sender);
    void actFindTargetExecute(TObject* Sender);
    void actDeleteExecute(TObject* Sender);
    void actDeleteAllExecute(TObject* Sender);
    void lvFilesEditing(TObject* Sender, TListItem* Item, bool& AllowEdit);
    void lvFilesEdited(TObject* Sender, TListItem* Item, String& S);
    void lvFilesSelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void lvFilesDblClick(TObject* Sender);
    // The list draws no item itself: background, bold caption of the playing file, the columns.
    void lvFilesCustomDrawItem(TObject* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw);

    // The message box the window asks through (ShowMessageDlg; tests answer in its place).
    TClosure<int(const String& Text, int Type, TMsgDlgButtons Buttons)> MessageDlg;

    TspDynamicSkinForm* SkinForm = nullptr;
    TspSkinListView* lvFiles = nullptr;
    TActionList* FormFilesActionList = nullptr;
    TAction* actPlay = nullptr;
    TAction* actStopPlay = nullptr;
    TAction* actEdit = nullptr;
    TAction* actRename = nullptr;
    TAction* actFindTarget = nullptr;
    TAction* actDelete = nullptr;
    TAction* actDeleteAll = nullptr;
    TspSkinButton* btnPlay = nullptr;
    TspSkinButton* btnStopPlay = nullptr;
    TspSkinButton* spSkinButton1 = nullptr;
    TspSkinButton* btnRename = nullptr;
    TspSkinButton* btnFindTarget = nullptr;
    TspSkinButton* btnDelete = nullptr;
    TspSkinButton* btnDeleteAll = nullptr;
    TPopupMenu* PopupMenu = nullptr;
    TTimer* StartTimer = nullptr;
    std::unique_ptr<CListViewExtension> ListExtension;
    // The window's copy of the screen window's record pointers; item i belongs to entry i.
    std::vector<__tagFileInfo*> Files;
    bool CancelFill = false;

protected:
    void DoShow() override;
    void DoClose(TCloseAction& Action) override;

private:
    void OnStartTimer(TObject* Sender);
    void OnKeyMessage(MSG& Msg, bool& Handled);
    void StopClick(TObject* Sender);
    void CloseClick(TObject* Sender);
    // Takes entry Index out of Files, of the screen window's list and of the list view.
    void RemoveEntry(int Index);
    // After the list became empty: every action off, Delete All becomes Close.
    void ListEmptied();
    String Text(const char* Key) const;
    // The play record's file index while a file runs or is paused, else -1.
    int PlayingIndex() const;
    bool BusyOnItem(TListItem* Item, bool Busy) const;
    // Draws the progress text of ReadDuration into the last row.
    void DrawProgress(const String& Line);

    CRecordedFiles* FRecorded;
    TsiLang* FLang = nullptr;
    CEventsBase* FSubscriber = nullptr;
    bool FHookPushed = false;
};
