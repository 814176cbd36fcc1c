#pragma once
// The thumbnail browser's worker that makes the thumbnails of picture files: it takes the head of
// a queue that the browser fills with the picture items around the visible cells, loads the file
// on its own thread and hands the thumbnail to the item on the main thread, one item per pass
// and a pause of 100 ms after each.
//
// The queue and the item records belong to the main thread: the browser edits the queue there,
// and this thread reads the head, stores the thumbnail and drops the head only inside
// Synchronize. Its one look from its own thread is whether the queue is empty (an atomic count).

#include "com/ShellFolder.h"
#include "vcl/TThread.h"

#include <atomic>
#include <vector>

class TKVDThumbnailBrowser;
struct TKVDTBItem;

class TKVDThumbTread : public TThread
{
public:
    // Runs at once; Folder names the items (full parsing paths), Owner is repainted per item.
    TKVDThumbTread(IShellFolder* Folder, int ThumbWidth, int ThumbHeight, TKVDThumbnailBrowser* Owner);
    ~TKVDThumbTread() override;

    // Tells the thread to stop and cuts its pause short.
    void Stop();

    // Appends a file item whose path has a picture extension, unless it is queued already.
    void AddToQueue(TKVDTBItem* Item);
    void RemoveFromQueue(TKVDTBItem* Item);
    void ClearQueue();
    bool InQueue(const TKVDTBItem* Item) const;
    int QueueCount() const { return static_cast<int>(FQueue.size()); }
    const std::vector<TKVDTBItem*>& Queue() const { return FQueue; }

    // Main thread only.
    void SetThumbSize(int Width, int Height)
    {
        FThumbWidth = Width;
        FThumbHeight = Height;
    }
    void SetOwner(TKVDThumbnailBrowser* Value) { FOwner = Value; }
    // Whether a file name ends in one of the picture extensions (compared in lower case).
    static bool IsPictureFile(const String& Path);

protected:
    void Execute() override;

private:
    void Changed() { FQueued.store(static_cast<int>(FQueue.size())); }

    // guarded by the main thread (touched there and inside Synchronize only): FQueue, FOwner,
    // FThumbWidth, FThumbHeight, FCurrent, FCurrentPath
    std::vector<TKVDTBItem*> FQueue;
    TKVDThumbnailBrowser* FOwner;
    int FThumbWidth;
    int FThumbHeight;
    TKVDTBItem* FCurrent = nullptr;
    String FCurrentPath;
    IShellFolder* FFolder;
    std::atomic<int> FQueued{0};
    // Set by Stop: ends the pause between passes at once, whatever the clock does.
    HANDLE FStop = nullptr;
};
