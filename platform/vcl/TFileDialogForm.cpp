/*
 * Builds the dialog window, walks the file system to fill its two lists and turns the typed name
 * into a chosen path. The constructor lays out the controls, parses the filter and opens a start
 * folder; after that, clicks and keys lead to OpenFolder, FillFiles or Accept. FFolder ties them
 * together: OpenFolder sets it and refills both lists, and relative names are resolved against it.
 * Accept alone stores FChosen and ends the dialog with mrOk, so FChosen stays empty when the user
 * cancels.
 */
#include "vcl/TFileDialogForm.h"

#include "vcl/SysUtilsFiles.h"
#include "vcl/SysUtilsStrings.h"
#include "vcl/TComboBox.h"
#include "vcl/TDialogButton.h"
#include "vcl/TDialogMessageForm.h"
#include "vcl/TDialogText.h"
#include "vcl/TEdit.h"
#include "vcl/TListBox.h"
#include "vcl/TOpenDialog.h"
#include "vcl/TStrings.h"
#include "win/Input.h"

#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
const char* const UpName = "..";

// Empty parts are kept and there is at least one part: "a||b" gives "a", "" and "b", and empty
// text gives a single empty string.
std::vector<String> Split(const String& Text, char Separator)
{
    std::vector<String> Parts;
    size_t Start = 0;
    while (true)
    {
        const size_t End = Text.find(Separator, Start);
        Parts.push_back(Text.substr(Start, End == String::npos ? String::npos : End - Start));
        if (End == String::npos)
            return Parts;
        Start = End + 1;
    }
}

// The error_code overload makes a failed lookup (no such path, no permission) come out as false
// instead of an exception.
bool IsDirectory(const String& Path)
{
    std::error_code Error;
    return fs::is_directory(Path, Error);
}

bool Exists(const String& Path)
{
    std::error_code Error;
    return fs::exists(Path, Error);
}
} // namespace

TFileDialogForm::TFileDialogForm(TComponent* AOwner, TOpenDialog* Dialog) : TForm(AOwner), FDialog(Dialog)
{
    const bool Save = Dialog->IsSaveDialog();
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poScreenCenter);
    SetCaption(!Dialog->Title().empty() ? Dialog->Title() : Save ? String("Save As") : String("Open"));
    SetColor(clBtnFace);
    SetKeyPreview(true);
    SetClientWidth(460);
    SetClientHeight(318);

    FPath = new TDialogText(this);
    FPath->SetParent(this);
    FPath->SetBounds(8, 8, 444, 18);
    FFolders = new TListBox(this);
    FFolders->SetParent(this);
    FFolders->SetBounds(8, 30, 150, 210);
    FFolders->OnDblClick = TNotifyEvent(this, &TFileDialogForm::FolderDblClick);
    FFiles = new TListBox(this);
    FFiles->SetParent(this);
    FFiles->SetBounds(166, 30, 286, 210);
    FFiles->OnClick = TNotifyEvent(this, &TFileDialogForm::FileClick);
    FFiles->OnDblClick = TNotifyEvent(this, &TFileDialogForm::FileDblClick);
    auto* NameLabel = new TDialogText(this);
    NameLabel->SetParent(this);
    NameLabel->SetCaption("File name:");
    NameLabel->SetBounds(8, 252, 80, 18);
    FName = new TEdit(this);
    FName->SetParent(this);
    FName->SetBounds(90, 249, 270, 23);
    auto* TypeLabel = new TDialogText(this);
    TypeLabel->SetParent(this);
    TypeLabel->SetCaption(Save ? "Save as type:" : "Files of type:");
    TypeLabel->SetBounds(8, 284, 80, 18);
    FFilterBox = new TComboBox(this);
    FFilterBox->SetParent(this);
    FFilterBox->SetStyle(csDropDownList);
    FFilterBox->SetBounds(90, 281, 270, 23);
    FOk = new TDialogButton(this);
    FOk->SetParent(this);
    FOk->SetCaption(Save ? "Save" : "Open");
    FOk->SetBounds(372, 248, 80, 25);
    FOk->OnClick = TNotifyEvent(this, &TFileDialogForm::OkClick);
    FCancel = new TDialogButton(this);
    FCancel->SetParent(this);
    FCancel->SetCaption("Cancel");
    FCancel->SetModalResult(mrCancel);
    FCancel->SetBounds(372, 280, 80, 25);

    // The filter is a run of description and mask-list pairs: "Text|*.txt;*.log|All|*.*" gives
    // pairs at I = 0 and I = 2. A last description without masks is dropped, and an empty filter,
    // which splits into one part, gives no pairs.
    const std::vector<String> Parts = Split(Dialog->Filter(), '|');
    for (size_t I = 0; I + 1 < Parts.size(); I += 2)
    {
        FilterPair Pair{Parts[I], {}};
        // fnmatch wants a real dot for "*.*", so a name such as "Makefile" would be hidden; "*"
        // lets every name through.
        for (const String& Mask : Split(Parts[I + 1], ';'))
            if (!Mask.empty())
                Pair.Masks.push_back(Mask == "*.*" ? String("*") : Mask);
        FFilters.push_back(Pair);
        FFilterBox->Items()->Add(Parts[I]);
    }
    // FilterIndex counts from 1 and the combo box from 0. With three pairs, 0 is raised to 1 and
    // selects item 0, and 9 is lowered to 3 and selects item 2.
    if (!FFilters.empty())
        FFilterBox->SetItemIndex(std::clamp(Dialog->FilterIndex(), 1, static_cast<int>(FFilters.size())) - 1);
    // Assigned after the first selection, so that selection cannot reach FillFiles while FFolder
    // is still empty.
    FFilterBox->OnChange = TNotifyEvent(this, &TFileDialogForm::FilterChange);

    // The start folder is the first that exists of InitialDir and the folder of FileName, then the
    // working directory, then the root.
    String Start = Dialog->InitialDir();
    if (Start.empty() || !IsDirectory(Start))
        Start = ExtractFileDir(Dialog->FileName());
    if (Start.empty() || !IsDirectory(Start))
    {
        char Current[4096] = {};
        Start = ::getcwd(Current, sizeof Current) ? String(Current) : String("/");
    }
    // Needs the filters and the combo selection in place, because it also fills the file list
    // through Matches.
    OpenFolder(Start);
    FName->SetText(ExtractFileName(Dialog->FileName()));
    SetActiveControl(FName);
}

// Without filter pairs there is nothing to choose, so the dialog's own index is handed back
// unchanged.
int TFileDialogForm::ChosenFilterIndex() const
{
    return FFilters.empty() ? FDialog->FilterIndex() : FFilterBox->ItemIndex() + 1;
}

void TFileDialogForm::OpenFolder(const String& Path)
{
    std::error_code Error;
    // Resolving links and ".." here makes FFolder absolute, which OpenSelectedFolder relies on
    // when it takes the parent path. On failure the method returns before touching anything, so
    // the folder shown stays.
    const fs::path Folder = fs::weakly_canonical(Path.empty() ? "/" : Path, Error);
    if (Error || !fs::is_directory(Folder, Error))
        return;
    FFolder = Folder.string();
    FPath->SetCaption(FFolder);
    std::vector<String> Names;
    // A folder that may not be read counts as empty, and any other error ends the loop with the
    // names found so far. Names starting with a dot are left out.
    for (fs::directory_iterator It(Folder, fs::directory_options::skip_permission_denied, Error), End;
         !Error && It != End; It.increment(Error))
        if (It->is_directory(Error) && It->path().filename().string()[0] != '.')
            Names.push_back(It->path().filename().string());
    std::sort(Names.begin(), Names.end());
    FFolders->Items()->BeginUpdate();
    FFolders->Items()->Clear();
    // The root has no parent to go up to.
    if (FFolder != "/")
        FFolders->Items()->Add(UpName);
    for (const String& Name : Names)
        FFolders->Items()->Add(Name);
    FFolders->Items()->EndUpdate();
    FillFiles();
}

// With no valid filter selected every name matches, while a pair whose mask list was empty matches
// nothing. Case is ignored: "*.TXT" takes "notes.txt".
bool TFileDialogForm::Matches(const String& Name) const
{
    const int Index = FFilterBox->ItemIndex();
    if (Index < 0 || Index >= static_cast<int>(FFilters.size()))
        return true;
    for (const String& Mask : FFilters[Index].Masks)
        if (::fnmatch(Mask.c_str(), Name.c_str(), FNM_CASEFOLD) == 0)
            return true;
    return false;
}

// Reads FFolder afresh each time, so it serves both a change of folder and a change of filter.
// Folders and names starting with a dot are left out.
void TFileDialogForm::FillFiles()
{
    std::error_code Error;
    std::vector<String> Names;
    for (fs::directory_iterator It(FFolder, fs::directory_options::skip_permission_denied, Error), End;
         !Error && It != End; It.increment(Error))
    {
        const String Name = It->path().filename().string();
        if (!It->is_directory(Error) && Name[0] != '.' && Matches(Name))
            Names.push_back(Name);
    }
    std::sort(Names.begin(), Names.end());
    FFiles->Items()->BeginUpdate();
    FFiles->Items()->Clear();
    for (const String& Name : Names)
        FFiles->Items()->Add(Name);
    FFiles->Items()->EndUpdate();
}

// The checks run in a fixed order, and each one that fails returns without setting a modal result,
// which keeps the dialog open.
bool TFileDialogForm::Accept()
{
    String Name = Trim(FName->Text());
    if (Name.empty())
        return false;
    // A leading slash makes the name absolute; otherwise it is joined to the folder shown. In
    // "/home/a", "../b.txt" becomes "/home/b.txt".
    fs::path Target = Name[0] == '/' ? fs::path(Name) : fs::path(FFolder) / Name;
    Target = Target.lexically_normal();
    String Path = Target.string();
    // Tested before the default extension is added: otherwise typing the folder "docs" would look
    // for "docs.txt" instead of opening it.
    if (IsDirectory(Path))
    {
        OpenFolder(Path);
        FName->SetText(String());
        return false;
    }
    // DefaultExt may come with or without its dot: "txt" and ".txt" both turn "/a/note" into
    // "/a/note.txt". "/a/note.md" is left alone.
    if (Target.extension().empty() && !FDialog->DefaultExt().empty())
    {
        const String Ext = FDialog->DefaultExt();
        Path += Ext[0] == '.' ? Ext : "." + Ext;
    }
    const TOpenOptions Options = FDialog->Options();
    const String Folder = ExtractFileDir(Path);
    if ((Options.Contains(ofPathMustExist) || Options.Contains(ofFileMustExist)) && !IsDirectory(Folder))
    {
        TDialogMessageForm::Ask(Caption(), Path + "\nPath does not exist.\nCheck the path and try again.", false);
        return false;
    }
    // Looks for the name with its extension, since that is the path the caller will get.
    const bool Found = Exists(Path);
    if (Options.Contains(ofFileMustExist) && !Found)
    {
        TDialogMessageForm::Ask(Caption(), Path + "\nFile not found.\nCheck the file name and try again.", false);
        return false;
    }
    // The question comes last in the condition, so the user is asked only when a save would really
    // replace something.
    if (FDialog->IsSaveDialog() && Options.Contains(ofOverwritePrompt) && Found &&
        TDialogMessageForm::Ask(Caption(), Path + " already exists.\nDo you want to replace it?", true) != mrYes)
        return false;
    FChosen = Path;
    SetModalResult(mrOk);
    return true;
}

void TFileDialogForm::OkClick(TObject* /*Sender*/)
{
    Accept();
}

// OpenFolder clears the list the name comes from, so the name is copied out first. The ".." entry
// becomes the parent path: "/home/a" leads to "/home".
void TFileDialogForm::OpenSelectedFolder()
{
    const int Index = FFolders->ItemIndex();
    if (Index < 0)
        return;
    const String Name = FFolders->Items()->Strings(Index);
    OpenFolder(Name == UpName ? fs::path(FFolder).parent_path().string() : (fs::path(FFolder) / Name).string());
}

void TFileDialogForm::FolderDblClick(TObject* /*Sender*/)
{
    OpenSelectedFolder();
}

void TFileDialogForm::FileClick(TObject* /*Sender*/)
{
    const int Index = FFiles->ItemIndex();
    if (Index >= 0)
        FName->SetText(FFiles->Items()->Strings(Index));
}

// The clicked row is copied into the edit first, because Accept reads the edit and not the list.
void TFileDialogForm::FileDblClick(TObject* Sender)
{
    FileClick(Sender);
    if (FFiles->ItemIndex() >= 0)
        Accept();
}

void TFileDialogForm::FilterChange(TObject* /*Sender*/)
{
    FillFiles();
}

// While the filter list is dropped down, Esc and Enter go on to the form's handler, so they do not
// end the dialog. Otherwise Enter depends on the focus: it opens the selected folder, cancels on
// the Cancel button, and accepts the name anywhere else.
void TFileDialogForm::KeyDown(WORD& Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE && !FFilterBox->DroppedDown())
    {
        Key = 0;
        SetModalResult(mrCancel);
        return;
    }
    if (Key == VK_RETURN && !FFilterBox->DroppedDown())
    {
        Key = 0;
        if (ActiveControl() == FFolders)
            OpenSelectedFolder();
        else if (ActiveControl() != FCancel)
            Accept();
        else
            SetModalResult(mrCancel);
        return;
    }
    TForm::KeyDown(Key, Shift);
}
