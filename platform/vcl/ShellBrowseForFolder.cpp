/*
 * Runs the folder dialog modally and turns the selected path into an item-ID list. The display
 * name is written just on success, after the path has been parsed.
 */
#include "vcl/ShellBrowseForFolder.h"

#include "vcl/TBrowseForFolderForm.h"
#include "vcl/TWinControl.h"

#include <cstring>
#include <filesystem>
#include <memory>

PIDLIST_ABSOLUTE SHBrowseForFolder(LPBROWSEINFO lpbi)
{
    if (!lpbi)
        return nullptr;
    auto Form = std::make_unique<TBrowseForFolderForm>(nullptr, *lpbi);
    if (Form->ShowModal() != mrOk || !Form->OkEnabled())
        return nullptr;
    const String Path = Form->SelectedPath();
    PIDLIST_ABSOLUTE Pidl = nullptr;
    if (SHParseDisplayName(Path.c_str(), nullptr, &Pidl, 0, nullptr) != 0)
        return nullptr;
    if (lpbi->pszDisplayName)
    {
        const String Name = std::filesystem::path(Path).filename().string();
        // strncpy writes no terminator when the name fills the space, so the last byte is set by
        // hand.
        std::strncpy(lpbi->pszDisplayName, Name.c_str(), MAX_PATH - 1);
        lpbi->pszDisplayName[MAX_PATH - 1] = '\0';
    }
    return Pidl;
}
