#pragma once
// The shell's folder browser: a modal dialog that lets the user pick a folder, with a callback
// that hears when it opens and when the selection changes and may preselect a folder, enable or
// disable OK and show a status text by messages sent to the dialog.

#include "win/MessageQueue.h"
#include "win/ShellItemIds.h"
#include "win/WindowTypes.h"

using BFFCALLBACK = int (*)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

struct BROWSEINFO
{
    HWND hwndOwner = nullptr;
    PCIDLIST_ABSOLUTE pidlRoot = nullptr; // null: the whole file system
    LPSTR pszDisplayName = nullptr;       // receives the chosen folder's name (MAX_PATH)
    LPCSTR lpszTitle = nullptr;
    UINT ulFlags = 0;
    BFFCALLBACK lpfn = nullptr;
    LPARAM lParam = 0;
    int iImage = 0;
};
using LPBROWSEINFO = BROWSEINFO*;

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_STATUSTEXT = 0x0004;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;

// Callback notices.
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2; // lParam: the selected item-ID list
// Messages to the dialog.
constexpr UINT BFFM_SETSTATUSTEXT = WM_USER + 100; // lParam: text
constexpr UINT BFFM_ENABLEOK = WM_USER + 101;      // lParam: non-zero enables
constexpr UINT BFFM_SETSELECTION = WM_USER + 102;  // wParam TRUE: lParam is a path

// Runs the dialog; the chosen folder's item-ID list (freed by the caller with the task
// allocator), or null when the user cancelled.
PIDLIST_ABSOLUTE SHBrowseForFolder(LPBROWSEINFO lpbi);
