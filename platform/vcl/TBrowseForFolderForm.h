#pragma once
// The folder browser's dialog: the title, the folder being looked at, a list of its
// sub-folders ("..", to go up, first), a status text, and OK and Cancel. A double click or Enter
// on a sub-folder opens it; the selected sub-folder, or the open folder when none is selected,
// is the selection. Every change of the selection enables OK and tells the callback; the
// callback's BFFM_* messages come back through Dispatch.

#include "vcl/ShellBrowseForFolder.h"
#include "vcl/TForm.h"

class TListView;
class TListItem;
class TDialogButton;
class TDialogText;

class TBrowseForFolderForm : public TForm
{
public:
    TBrowseForFolderForm(TComponent* AOwner, const BROWSEINFO& Info);

    // The selected folder (with its path), or empty.
    String SelectedPath() const;
    // Opens a folder and selects it.
    void OpenFolder(const String& Path);
    bool OkEnabled() const;
    const String& StatusText() const { return FStatusText; }
    TListView* FolderList() const { return FList; }
    TDialogButton* OkButton() const { return FOk; }

protected:
    void Dispatch(TMessage& Message) override;
    void DoShow() override;

private:
    void ListSelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void ListDblClick(TObject* Sender);
    void ListKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void OpenSelected();
    void SelectionChanged();
    void Layout();

    BROWSEINFO FInfo;
    String FFolder;
    String FStatusText;
    TListView* FList = nullptr;
    TDialogButton* FOk = nullptr;
    TDialogButton* FCancel = nullptr;
    TDialogText* FTitle = nullptr;
    TDialogText* FPath = nullptr;
    TDialogText* FStatus = nullptr;
    bool FInitialized = false;
};
