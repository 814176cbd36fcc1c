#include "controls-extra/TKVDFolderWatcher.h"

#include "controls-extra/TKVDThumbnailBrowser.h"
#include "utils/QELUTILSShell.h"
#include "win/DirectoryChanges.h"
#include "win/FileIo.h"
#include "win/KernelObject.h"
#include "win/Synch.h"
#include "win/WindowMessaging.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

std::atomic<int> TKVDFolderWatcher::FRunning{0};

namespace
{
constexpr DWORD kWatchBufferSize = 1024;
constexpr DWORD kWatchFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE;
} // namespace

TKVDFolderWatcher::TKVDFolderWatcher(IShellFolder* Folder) : TThread(true), FFolder(Folder)
{
    FEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    FStop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    FreeOnTerminate = true;
    ++FRunning;
    Start();
}

TKVDFolderWatcher::~TKVDFolderWatcher()
{
    CloseDirectory();
    if (FEvent)
        CloseHandle(FEvent);
    if (FStop)
        CloseHandle(FStop);
    --FRunning;
}

void TKVDFolderWatcher::Stop()
{
    // The event first: once Terminated is set the thread may end and free itself at any moment.
    SetEvent(FStop);
    Terminate();
}

void TKVDFolderWatcher::CloseDirectory()
{
    std::lock_guard Guard(FLock);
    if (FDirectory)
    {
        // Ends a request pending on it.
        CloseHandle(FDirectory);
        FDirectory = nullptr;
        ++FGeneration;
    }
}

void TKVDFolderWatcher::SetWatchedFolder(LPCITEMIDLIST Pidl)
{
    if (FFailed)
        return;
    String Path;
    if (Pidl)
    {
        // The name is asked of a copy: the shell helper cuts the list it is given for a moment.
        LPITEMIDLIST Copy = QELUTILS::CopyPIDL(Pidl);
        Path = QELUTILS::DisplayNameABS(FFolder, Copy, true);
        QELUTILS::DisposePIDL(Copy);
    }
    std::lock_guard Guard(FLock);
    if (FDirectory)
    {
        CloseHandle(FDirectory);
        FDirectory = nullptr;
    }
    ++FGeneration;
    if (!Pidl || Path.empty() || Path[0] != '/')
        return;
    HANDLE Handle = CreateFile(Path.c_str(), FILE_LIST_DIRECTORY,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (Handle != INVALID_HANDLE_VALUE)
        FDirectory = Handle;
}

HWND TKVDFolderWatcher::TargetWindow() const
{
    std::lock_guard Guard(FLock);
    return FWindow;
}

void TKVDFolderWatcher::SetTargetWindow(HWND Value)
{
    std::lock_guard Guard(FLock);
    FWindow = Value;
}

bool TKVDFolderWatcher::Watching() const
{
    std::lock_guard Guard(FLock);
    return FDirectory != nullptr;
}

void TKVDFolderWatcher::Execute()
{
    alignas(DWORD) BYTE Buffer[kWatchBufferSize];
    OVERLAPPED Request;
    while (!Terminated())
    {
        unsigned Generation = 0;
        bool Issued = false;
        {
            std::lock_guard Guard(FLock);
            if (FFailed && FDirectory)
            {
                CloseHandle(FDirectory);
                FDirectory = nullptr;
            }
            if (FDirectory)
            {
                std::memset(Buffer, 0, sizeof Buffer);
                Request = OVERLAPPED{};
                Request.hEvent = FEvent;
                Issued = ReadDirectoryChangesW(FDirectory, Buffer, sizeof Buffer, FALSE, kWatchFilter, nullptr,
                                               &Request, nullptr) != FALSE;
                // A request that cannot be issued ends the watching for good. The thread itself
                // stays until it is told to stop, as the browser still holds it.
                FFailed = !Issued;
                Generation = FGeneration;
            }
        }
        if (!Issued)
        {
            WaitForSingleObject(FStop, FFailed ? 1000 : 100);
            continue;
        }
        // Wait in slices, looking at Terminated between them; closing the handle ends the request.
        const HANDLE Waits[2] = {FEvent, FStop};
        while (!Terminated() && WaitForMultipleObjects(2, Waits, FALSE, 1000) == WAIT_TIMEOUT)
        {}
        if (Terminated())
            break;
        // The results are taken while the handle they came from is still the open one.
        std::vector<std::pair<DWORD, std::string>> Changes;
        bool Lost = false;
        HWND Window = nullptr;
        {
            std::lock_guard Guard(FLock);
            DWORD Bytes = 0;
            if (Generation != FGeneration || !GetOverlappedResult(FDirectory, &Request, &Bytes, FALSE))
                continue;
            Window = FWindow;
            Lost = Bytes == 0;
            for (DWORD Offset = 0; Bytes > 0;)
            {
                const auto* Info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(Buffer + Offset);
                if (Info->FileNameLength > 0)
                    Changes.emplace_back(Info->Action, std::string(Info->FileName, Info->FileNameLength));
                if (Info->NextEntryOffset == 0)
                    break;
                Offset += Info->NextEntryOffset;
                if (Offset >= Bytes)
                    break;
            }
        }
        // Lost changes: a notice without a name asks for the whole folder anew.
        if (Lost && Window && !Terminated())
            SendMessage(Window, WM_FOLDERITEMCHANGED, 0, 0);
        for (const auto& [Action, Name] : Changes)
        {
            WaitForSingleObject(FStop, 100);
            Window = TargetWindow();
            if (!Window || Terminated())
                break;
            const UINT Msg = Action == FILE_ACTION_REMOVED || Action == FILE_ACTION_RENAMED_OLD_NAME
                                 ? WM_FOLDERITEMREMOVED
                                 : WM_FOLDERITEMCHANGED;
            SendMessage(Window, Msg, reinterpret_cast<WPARAM>(Name.data()), static_cast<LPARAM>(Name.size()));
        }
    }
    // On leaving, the handle is closed while the request's buffer and record still exist.
    CloseDirectory();
}
