/*
 * Makes thumbnails one at a time on a low-priority thread. The queue methods keep bare item
 * pointers and publish the queue's length in an atomic count, which Execute polls. A pass takes
 * the head inside Synchronize, loads the file on its own thread, then goes back through
 * Synchronize to store the result, drop the head and repaint the owner.
 */
#include "controls-extra/TKVDThumbTread.h"

#include "controls-extra/TKVDTBItem.h"
#include "controls-extra/TKVDThumbnailBrowser.h"
#include "gdi/GdiPlusBitmap.h"
#include "utils/QELUTILSShell.h"
#include "win/KernelObject.h"
#include "win/Synch.h"

#include <algorithm>
#include <cctype>
#include <memory>

TKVDThumbTread::TKVDThumbTread(IShellFolder* Folder, int ThumbWidth, int ThumbHeight, TKVDThumbnailBrowser* Owner)
    : TThread(true), FOwner(Owner), FThumbWidth(ThumbWidth), FThumbHeight(ThumbHeight), FFolder(Folder)
{
    // Manual reset keeps the event signalled once Stop has set it, so later waits return at once
    // too.
    FStop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    SetPriority(tpLower);
    Start();
}

TKVDThumbTread::~TKVDThumbTread()
{
    // The order matters: Execute waits on FStop, so the handle may be closed only after the thread
    // has ended.
    Stop();
    WaitFor();
    CloseHandle(FStop);
}

void TKVDThumbTread::Stop()
{
    SetEvent(FStop);
    Terminate();
}

bool TKVDThumbTread::IsPictureFile(const String& Path)
{
    const std::size_t Dot = Path.rfind('.');
    // A dot followed by a slash belongs to a directory: "/pics.jpg/readme" has its last dot at 5
    // and a slash at 9, so it has no extension.
    if (Dot == String::npos || Path.find('/', Dot) != String::npos)
        return false;
    String Ext = Path.substr(Dot);
    // The character goes in as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(Ext.begin(), Ext.end(), Ext.begin(),
                   [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
    static const char* const Pictures[] = {".bmp", ".jpg", ".jpeg", ".gif",  ".ico", ".wmf", ".emf",
                                           ".j2k", ".png", ".tif",  ".tiff", ".pcx", ".tga", ".ras"};
    return std::any_of(std::begin(Pictures), std::end(Pictures), [&](const char* P) { return Ext == P; });
}

bool TKVDThumbTread::InQueue(const TKVDTBItem* Item) const
{
    return std::find(FQueue.begin(), FQueue.end(), Item) != FQueue.end();
}

void TKVDThumbTread::AddToQueue(TKVDTBItem* Item)
{
    if (!Item || Item->IsFolder || InQueue(Item))
        return;
    if (!IsPictureFile(QELUTILS::DisplayNameABS(FFolder, Item->PIDL, true)))
        return;
    FQueue.push_back(Item);
    Changed();
}

void TKVDThumbTread::RemoveFromQueue(TKVDTBItem* Item)
{
    const auto It = std::find(FQueue.begin(), FQueue.end(), Item);
    if (It != FQueue.end())
    {
        FQueue.erase(It);
        Changed();
    }
}

void TKVDThumbTread::ClearQueue()
{
    FQueue.clear();
    Changed();
}

void TKVDThumbTread::Execute()
{
    while (!Terminated())
    {
        if (FQueued.load() > 0)
        {
            String Path;
            bool HaveItem = false;
            // The path is worked out here because the item may be touched on the main thread only;
            // the load below needs just the copied string.
            Synchronize([this, &Path, &HaveItem] {
                FCurrent = FQueue.empty() ? nullptr : FQueue.front();
                FCurrentPath = FCurrent ? QELUTILS::DisplayNameABS(FFolder, FCurrent->PIDL, true) : String();
                Path = FCurrentPath;
                HaveItem = FCurrent != nullptr;
            });
            if (HaveItem)
            {
                // The file is read here, off the main thread, into a picture of this thread's own.
                std::unique_ptr<Gdiplus::Bitmap> Loaded(Gdiplus::Bitmap::FromFile(Path, FALSE));
                if (Loaded && Loaded->GetLastStatus() == Gdiplus::Ok && !Terminated())
                    Synchronize([this, &Loaded] {
                        // The queue can change during the load, so the result is stored only if
                        // the same item is still at the head.
                        if (FQueue.empty() || FQueue.front() != FCurrent)
                            return; // relisted or scrolled away meanwhile: the thumbnail is dropped
                        std::unique_ptr<Gdiplus::Image> Thumb(Loaded->GetThumbnailImage(
                            static_cast<UINT>(std::max(FThumbWidth, 1)), static_cast<UINT>(std::max(FThumbHeight, 1))));
                        // A picture whose data turns out damaged past its header keeps its icon.
                        if (!Thumb || Thumb->GetLastStatus() != Gdiplus::Ok)
                            return;
                        FCurrent->Thumbnail = std::move(Thumb);
                        FCurrent->ImageWidth = static_cast<int>(Loaded->GetWidth());
                        FCurrent->ImageHeight = static_cast<int>(Loaded->GetHeight());
                        // Makes the cell work out the picture's placement again for the new
                        // thumbnail.
                        FCurrent->ThumbRect.left = -1;
                    });
                Synchronize([this] {
                    // Runs after a failed load too, so a file that can't be read leaves the queue
                    // instead of being tried on each pass.
                    if (!FQueue.empty() && FQueue.front() == FCurrent)
                    {
                        FQueue.erase(FQueue.begin());
                        Changed();
                    }
                    FCurrent = nullptr;
                });
                Loaded.reset();
                Synchronize([this] {
                    if (FOwner)
                        FOwner->Invalidate();
                });
            }
        }
        WaitForSingleObject(FStop, 100);
    }
}
