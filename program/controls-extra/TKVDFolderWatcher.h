#pragma once
// The thumbnail browser's folder watcher: follows one file-system folder with directory-change
// requests and tells the browser's window of every entry added, written, removed or renamed, by
// a message sent (not posted) so that the name stays valid while the window handles it:
// WM_FOLDERITEMCHANGED for added, written and new names, WM_FOLDERITEMREMOVED for removed and
// old names, each 100 ms after the previous one. Lost changes (the system's queue overflowed)
// are reported as a change without a name (lParam 0), which asks for a full relisting.
//
// The thread frees itself when Execute returns. The main thread switches the watched folder and
// the window under FLock; the thread issues its request and reads its results under the same
// lock, so it never works on a closed handle, and sends the messages outside it.

#include "com/ShellFolder.h"
#include "vcl/TThread.h"
#include "win/WindowTypes.h"

#include <atomic>
#include <mutex>

class TKVDFolderWatcher : public TThread
{
public:
    // Runs at once, frees itself when it ends.
    explicit TKVDFolderWatcher(IShellFolder* Folder);

    // Watches the folder an absolute identifier names (null: none). A folder that cannot be
    // opened is not watched.
    void SetWatchedFolder(LPCITEMIDLIST Pidl);
    HWND TargetWindow() const;
    void SetTargetWindow(HWND Value);
    // Whether a folder is open for watching.
    bool Watching() const;
    // Tells the thread to stop and cuts its waits short.
    void Stop();

    // Watchers whose thread has not ended yet (tests wait for 0).
    static int Running() { return FRunning.load(); }

protected:
    void Execute() override;

private:
    ~TKVDFolderWatcher() override;
    void CloseDirectory();

    mutable std::mutex FLock;
    // guarded by FLock: FDirectory, FGeneration, FWindow
    HANDLE FDirectory = nullptr;
    unsigned FGeneration = 0;         // counts the switches of FDirectory
    std::atomic<bool> FFailed{false}; // a request could not be issued: nothing is watched any more
    HWND FWindow = nullptr;
    IShellFolder* FFolder;
    HANDLE FEvent = nullptr;
    // Set by Stop; the thread's pauses and waits end on it.
    HANDLE FStop = nullptr;
    static std::atomic<int> FRunning;
};
