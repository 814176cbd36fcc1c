// The thumbnail browser's thumbnail window (which items wait for a picture), the folder
// watcher's notices and the device notices.

#include "controls-extra/TKVDTBItem.h"
#include "controls-extra/TKVDThumbTread.h"
#include "controls-extra/TKVDThumbnailBrowser.h"
#include "utils/QELUTILSShell.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/SysUtilsStrings.h"
#include "win/DeviceNotification.h"

#include <algorithm>
#include <cstring>
#include <string>

// Keeps the thumbnail thread's queue to the visible items plus one page before and one after.
// Rebuild fills the queue afresh; otherwise only the difference to the stored window is applied,
// which requires that the indexes still mean the same items as last time.
void TKVDThumbnailBrowser::UpdateThumbnailWindow(bool Rebuild)
{
    if (!FViewer || !FThumbThread || ComponentState().Contains(csDesigning))
        return;
    TKVDListItem* FirstItem = FViewer->FirstVisibleItem();
    TKVDListItem* LastItem = FViewer->LastVisibleItem();
    if (!FirstItem || !LastItem)
        return;
    const int F = FirstItem->Index, L = LastItem->Index;
    const int N = L - F + 1;
    const int Count = FViewer->Count();
    // With items 30 to 39 visible, N is 10 and the window runs from 20 to 49, cut off at the ends
    // of the list.
    const int Lo = F < N ? 0 : F - N;
    const int Hi = L + N >= Count ? Count - 1 : L + N;
    // The stored window may reach past the end of a list that has since become shorter, hence the
    // check against Count on each step.
    auto Queue = [&](int From, int To) {
        for (int I = std::max(From, 0); I <= To && I < Count; ++I)
            FThumbThread->AddToQueue(ItemRecord(I));
    };
    auto Dequeue = [&](int From, int To) {
        for (int I = std::max(From, 0); I <= To && I < Count; ++I)
            FThumbThread->RemoveFromQueue(ItemRecord(I));
    };
    if (Rebuild)
    {
        FThumbThread->ClearQueue();
        Queue(Lo, Hi);
    }
    else
    {
        // Items that left the window leave the queue: [old first, lo) and (hi, old last]; those
        // that entered it join: [lo, old first) and (old last, hi]. Items that stay are not
        // queued again.
        const int OldFirst = FThumbWindowFirst, OldLast = FThumbWindowLast;
        // Moving from 20..49 to 25..54 removes 20..24 and adds 50..54. The min and max calls
        // matter when the windows do not overlap: going to 60..89 removes just 20..49 and adds
        // just 60..89, leaving the gap alone. An empty range has its end below its start and does
        // nothing.
        Dequeue(OldFirst, std::min(Lo - 1, OldLast));
        Dequeue(std::max(Hi + 1, OldFirst), OldLast);
        Queue(Lo, std::min(OldFirst - 1, Hi));
        Queue(std::max(OldLast + 1, Lo), Hi);
    }
    FThumbWindowFirst = Lo;
    FThumbWindowLast = Hi;
}

void TKVDThumbnailBrowser::WMFolderItemChanged(TMessage& Message)
{
    // Notices that arrive before the first paint of a listing are dropped, without raising
    // OnFolderWatcher.
    if (!FListingDrawn || !FViewer)
        return;
    if (Message.LParam == 0)
        RefreshFolder(false, false);
    else
    {
        // WParam points to the characters and LParam is their count, so no terminator is needed. A
        // count of 0 means no name was given, and the whole folder is refreshed.
        const String Name(reinterpret_cast<const char*>(Message.WParam), static_cast<std::size_t>(Message.LParam));
        bool Found = false;
        for (int I = 0; I < FViewer->Count(); ++I)
        {
            TKVDTBItem* Rec = ItemRecord(I);
            if (Rec && AnsiCompareStr(Rec->Name, Name) == 0)
            {
                Found = true;
                if (FThumbThread)
                {
                    // Removing the record first leaves it queued once, even if it was already
                    // waiting.
                    FThumbThread->RemoveFromQueue(Rec);
                    FThumbThread->AddToQueue(Rec);
                }
            }
        }
        if (!Found)
            RefreshFolder(false, true);
    }
    if (OnFolderWatcher)
        OnFolderWatcher(this);
}

void TKVDThumbnailBrowser::WMFolderItemRemoved(TMessage& Message)
{
    if (!FListingDrawn || !FViewer)
        return;
    if (Message.LParam == 0)
        RefreshFolder(false, false);
    else
    {
        const String Name(reinterpret_cast<const char*>(Message.WParam), static_cast<std::size_t>(Message.LParam));
        // Runs backwards because DeleteItem shifts the items behind it; going forwards would skip
        // one after each deletion.
        for (int I = FViewer->Count() - 1; I >= 0; --I)
        {
            TKVDTBItem* Rec = ItemRecord(I);
            if (!Rec || IsLevelUp(Rec))
                continue;
            bool Gone = AnsiCompareStr(Rec->Name, Name) == 0;
            if (!Gone)
            {
                // Items with other names are checked on disk too, so one notice also clears
                // entries that disappeared without their own.
                const String Path = ParsingName(Rec->PIDL);
                Gone = Rec->IsFolder ? !DirectoryExists(Path) : !FileExists(Path);
            }
            if (Gone)
                DeleteItem(I);
        }
    }
    Invalidate();
    if (OnFolderWatcher)
        OnFolderWatcher(this);
}

void TKVDThumbnailBrowser::WMDeviceChange(TMessage& Message)
{
    if (!FSetUpComplete)
        return;
    const bool AtDrives = FCurrentPIDL && SameIds(FCurrentPIDL, FDrivesPIDL);
    // When the folder shown went away with its device, the browser moves to the desktop. The
    // drives folder is excluded, because it is refreshed below instead.
    if (Message.WParam == DBT_DEVICEREMOVECOMPLETE && !DirectoryExists(FDirectory) && !AtDrives)
    {
        BrowseTo(FDesktopPIDL);
        return;
    }
    if ((Message.WParam == DBT_DEVICEARRIVAL || Message.WParam == DBT_DEVICEREMOVECOMPLETE) && AtDrives &&
        !SameIds(FCurrentPIDL, FDesktopPIDL))
        RefreshFolder(false, false);
}

void TKVDThumbnailBrowser::RegisterDeviceChanges()
{
    // At most one registration is held, and it needs an existing window handle to deliver to. If
    // registering fails, the field stays null and a later call tries again.
    if (FDeviceNotify || !HandleAllocated())
        return;
    // A 32-byte filter for device interfaces of any class.
    DEV_BROADCAST_DEVICEINTERFACE Filter[2]{};
    Filter[0].dbcc_size = 32;
    Filter[0].dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    FDeviceNotify = RegisterDeviceNotification(Handle(), Filter,
                                               DEVICE_NOTIFY_WINDOW_HANDLE | DEVICE_NOTIFY_ALL_INTERFACE_CLASSES);
}

void TKVDThumbnailBrowser::UnregisterDeviceChanges()
{
    if (FDeviceNotify)
        UnregisterDeviceNotification(FDeviceNotify);
    // Clearing the field lets RegisterDeviceChanges register again and makes a second call here do
    // nothing.
    FDeviceNotify = nullptr;
}
