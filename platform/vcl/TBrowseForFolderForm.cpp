/*
 * Walks the directory tree with std::filesystem and answers the shell's folder browsing messages.
 * OpenFolder sets FFolder and refills the list; SelectedPath joins FFolder with the selected row,
 * and SelectionChanged passes that path to the OK button and to the callback in FInfo. List events
 * lead to SelectionChanged or OpenSelected, while messages sent to the window arrive in Dispatch.
 * FInitialized stays false until the first DoShow, which keeps the callback silent while the
 * constructor opens the starting folder.
 */
#include "vcl/TBrowseForFolderForm.h"

#include "vcl/SysUtilsFiles.h"
#include "vcl/TDialogButton.h"
#include "vcl/TDialogText.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TListView.h"
#include "win/Input.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace
{
// Names starting with a dot are left out of the list, so no real folder can carry this caption and
// comparing captions is enough to recognise the way up.
const char* const UpName = "..";

String WithoutTrailingSlash(String Path)
{
    // The length check keeps the root: "/usr/lib//" becomes "/usr/lib", while "/" stays as it is.
    while (Path.size() > 1 && Path.back() == '/')
        Path.pop_back();
    return Path;
}
} // namespace

TBrowseForFolderForm::TBrowseForFolderForm(TComponent* AOwner, const BROWSEINFO& Info) : TForm(AOwner), FInfo(Info)
{
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poScreenCenter);
    SetCaption("Browse for Folder");
    SetColor(clBtnFace);
    SetClientWidth(340);
    SetClientHeight(380);

    FTitle = new TDialogText(this);
    FTitle->SetParent(this);
    FTitle->SetCaption(Info.lpszTitle ? Info.lpszTitle : "");
    FPath = new TDialogText(this);
    FPath->SetParent(this);
    FList = new TListView(this);
    FList->SetParent(this);
    FList->SetViewStyle(vsReport);
    FList->SetShowColumnHeaders(false);
    FList->SetReadOnly(true);
    FList->SetRowSelect(true);
    FList->SetHideSelection(false);
    FList->Columns()->Add()->SetWidth(300);
    FList->OnSelectItem = TLVSelectItemEvent(this, &TBrowseForFolderForm::ListSelectItem);
    FList->OnDblClick = TNotifyEvent(this, &TBrowseForFolderForm::ListDblClick);
    FList->OnKeyDown = TKeyEvent(this, &TBrowseForFolderForm::ListKeyDown);
    FStatus = new TDialogText(this);
    FStatus->SetParent(this);
    FStatus->SetVisible((Info.ulFlags & BIF_STATUSTEXT) != 0);
    FOk = new TDialogButton(this);
    FOk->SetParent(this);
    FOk->SetCaption("OK");
    FOk->SetModalResult(mrOk);
    FCancel = new TDialogButton(this);
    FCancel->SetParent(this);
    FCancel->SetCaption("Cancel");
    FCancel->SetModalResult(mrCancel);
    Layout();

    char Current[4096] = {};
    const String Start = ::getcwd(Current, sizeof Current) ? String(Current) : String("/");
    OpenFolder(Start);
}

void TBrowseForFolderForm::Layout()
{
    const int W = ClientWidth();
    const int H = ClientHeight();
    FTitle->SetBounds(8, 8, W - 16, 18);
    FPath->SetBounds(8, 30, W - 16, 18);
    // With a client area of 340 by 380 the list is 324 by 258 and ends at 310, above the status
    // text at 318 and the buttons at 347.
    FList->SetBounds(8, 52, W - 16, H - 52 - 70);
    FStatus->SetBounds(8, H - 62, W - 16, 18);
    FOk->SetBounds(W - 8 - 75 - 8 - 75, H - 8 - 25, 75, 25);
    FCancel->SetBounds(W - 8 - 75, H - 8 - 25, 75, 25);
}

void TBrowseForFolderForm::OpenFolder(const String& Path)
{
    std::error_code Error;
    const std::filesystem::path Folder = std::filesystem::weakly_canonical(Path.empty() ? "/" : Path, Error);
    // Leaving before FFolder changes keeps the folder and list already shown when the path cannot
    // be opened.
    if (Error || !std::filesystem::is_directory(Folder, Error))
        return;
    // The canonical path has its links resolved, so going up leads to the parent of the real
    // folder, not of the link.
    FFolder = Folder.string();
    FPath->SetCaption(FFolder);
    std::vector<String> Names;
    for (std::filesystem::directory_iterator
             It(Folder, std::filesystem::directory_options::skip_permission_denied, Error),
         End;
         !Error && It != End; It.increment(Error))
        if (It->is_directory(Error) && It->path().filename().string()[0] != '.')
            Names.push_back(It->path().filename().string());
    std::sort(Names.begin(), Names.end());
    // With the handler detached, clearing and refilling cannot run SelectionChanged on a
    // half-built list; the single call at the end reports the result.
    FList->OnSelectItem = nullptr;
    FList->Items()->BeginUpdate();
    FList->Items()->Clear();
    if (FFolder != "/")
        FList->Items()->Add()->SetCaption(UpName);
    for (const String& Name : Names)
        FList->Items()->Add()->SetCaption(Name);
    FList->Items()->EndUpdate();
    FList->OnSelectItem = TLVSelectItemEvent(this, &TBrowseForFolderForm::ListSelectItem);
    SelectionChanged();
}

String TBrowseForFolderForm::SelectedPath() const
{
    TListItem* Item = FList->Selected();
    if (!Item || Item->Caption() == UpName)
        return FFolder;
    return WithoutTrailingSlash(FFolder) + "/" + Item->Caption();
}

bool TBrowseForFolderForm::OkEnabled() const
{
    return FOk->Enabled();
}

void TBrowseForFolderForm::SelectionChanged()
{
    const String Path = SelectedPath();
    // The browser enables OK for a folder of the file system before the callback has its say.
    FOk->SetEnabled(DirectoryExists(Path));
    // The constructor also gets here, but BFFM_INITIALIZED has to be the first message the
    // callback receives.
    if (!FInitialized || !FInfo.lpfn)
        return;
    PIDLIST_ABSOLUTE Pidl = nullptr;
    // A path that cannot be turned into an item list is reported as a null pointer, so the
    // callback must accept one.
    if (SHParseDisplayName(Path.c_str(), nullptr, &Pidl, 0, nullptr) != 0)
        Pidl = nullptr;
    FInfo.lpfn(Handle(), BFFM_SELCHANGED, reinterpret_cast<LPARAM>(Pidl), FInfo.lParam);
    // The item list is freed with the shell's allocator as soon as the callback returns, so a
    // callback that wants it later has to copy it.
    if (Pidl)
    {
        LPMALLOC Malloc = nullptr;
        if (SHGetMalloc(&Malloc) == 0 && Malloc)
        {
            Malloc->Free(Pidl);
            Malloc->Release();
        }
    }
}

void TBrowseForFolderForm::ListSelectItem(TObject* /*Sender*/, TListItem* /*Item*/, bool /*Selected*/)
{
    SelectionChanged();
}

void TBrowseForFolderForm::OpenSelected()
{
    TListItem* Item = FList->Selected();
    if (!Item)
        return;
    if (Item->Caption() == UpName)
        OpenFolder(std::filesystem::path(WithoutTrailingSlash(FFolder)).parent_path().string());
    else
        OpenFolder(SelectedPath());
}

void TBrowseForFolderForm::ListDblClick(TObject* /*Sender*/)
{
    OpenSelected();
}

void TBrowseForFolderForm::ListKeyDown(TObject* /*Sender*/, WORD& Key, TShiftState /*Shift*/)
{
    // With a row selected Enter opens that folder; with none selected it accepts the open one,
    // provided OK is enabled. Zeroing Key marks the key as handled.
    if (Key == VK_RETURN && FList->Selected())
    {
        Key = 0;
        OpenSelected();
    }
    else if (Key == VK_RETURN && FOk->Enabled())
    {
        Key = 0;
        SetModalResult(mrOk);
    }
    else if (Key == VK_ESCAPE)
    {
        Key = 0;
        SetModalResult(mrCancel);
    }
}

void TBrowseForFolderForm::DoShow()
{
    TForm::DoShow();
    if (FInitialized)
        return;
    // Set before the callback runs, so that a selection it makes from inside BFFM_INITIALIZED is
    // already reported back; a second show does not initialise again.
    FInitialized = true;
    FList->SetFocus();
    if (FInfo.lpfn)
        FInfo.lpfn(Handle(), BFFM_INITIALIZED, 0, FInfo.lParam);
}

void TBrowseForFolderForm::Dispatch(TMessage& Message)
{
    switch (Message.Msg)
    {
    case BFFM_SETSELECTION:
        if (Message.WParam && Message.LParam)
        {
            // The folder opens with its parent shown and the folder selected in it.
            const String Path = WithoutTrailingSlash(reinterpret_cast<const char*>(Message.LParam));
            const std::filesystem::path Parent = std::filesystem::path(Path).parent_path();
            // "/usr/lib/" has lost its slash by now and splits into "/usr" and "lib". The root and
            // a bare relative name have no parent to show, so they are opened themselves.
            if (Path == "/" || Parent.empty())
                OpenFolder(Path);
            else
            {
                OpenFolder(Parent.string());
                const String Name = std::filesystem::path(Path).filename().string();
                for (int i = 0; i < FList->Items()->Count(); ++i)
                    if (FList->Items()->Item(i)->Caption() == Name)
                    {
                        FList->Items()->Item(i)->SetSelected(true);
                        FList->Items()->Item(i)->SetFocused(true);
                        FList->Items()->Item(i)->MakeVisible(false);
                    }
            }
        }
        Message.Result = 0;
        return;
    case BFFM_ENABLEOK:
        // Overrides the state SelectionChanged gave the button, until the selection changes again.
        FOk->SetEnabled(Message.LParam != 0);
        Message.Result = 0;
        return;
    case BFFM_SETSTATUSTEXT:
        FStatusText = Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "";
        FStatus->SetCaption(FStatusText);
        Message.Result = 0;
        return;
    default:
        TForm::Dispatch(Message);
        return;
    }
}
