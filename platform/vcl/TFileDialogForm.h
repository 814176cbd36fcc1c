#pragma once
// The window of the open and save dialogs: the folder shown, a list of its sub-folders ("..",
// to go up, first) and a list of its files that match the chosen filter, the file-name edit,
// the filter choice, and the open (save) and Cancel buttons. A click on a file puts its name in
// the edit; a double click on a file, Enter or the open button accepts the name; a double click
// or Enter on a folder opens it. A name that may not be taken (missing file or folder, or a file
// to replace that the user does not confirm) keeps the dialog open.

#include "vcl/TForm.h"

#include <vector>

class TOpenDialog;
class TListBox;
class TEdit;
class TComboBox;
class TDialogButton;
class TDialogText;

class TFileDialogForm : public TForm
{
public:
    TFileDialogForm(TComponent* AOwner, TOpenDialog* Dialog);

    // The accepted file with its path, and the filter pair chosen (from 1).
    const String& ChosenPath() const { return FChosen; }
    int ChosenFilterIndex() const;

    const String& Folder() const { return FFolder; }
    void OpenFolder(const String& Path);
    // Takes the name in the edit as the user's choice; false when the dialog stays open.
    bool Accept();

    TListBox* FolderList() const { return FFolders; }
    TListBox* FileList() const { return FFiles; }
    TEdit* NameEdit() const { return FName; }
    TComboBox* FilterBox() const { return FFilterBox; }

protected:
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    struct FilterPair
    {
        String Description;
        std::vector<String> Masks;
    };

    void FillFiles();
    bool Matches(const String& Name) const;
    void FolderDblClick(TObject* Sender);
    void FileClick(TObject* Sender);
    void FileDblClick(TObject* Sender);
    void FilterChange(TObject* Sender);
    void OkClick(TObject* Sender);
    void OpenSelectedFolder();

    TOpenDialog* FDialog;
    std::vector<FilterPair> FFilters;
    String FFolder;
    String FChosen;
    TDialogText* FPath = nullptr;
    TListBox* FFolders = nullptr;
    TListBox* FFiles = nullptr;
    TEdit* FName = nullptr;
    TComboBox* FFilterBox = nullptr;
    TDialogButton* FOk = nullptr;
    TDialogButton* FCancel = nullptr;
};
