/*
 * Grabs one video frame, writes it to disk if a path is given, scales it down and fires an event
 * with the result. Execute drives the steps: BeginSnapshot sets the state and makes the first
 * request, RequestFrame repeats until a frame arrives, the source aborts or the time runs out,
 * then EndSnapshot clears the state and NotifyResult reports success or failure alike. Frame and
 * Aborted are shared with the user-interface thread without a lock, because the worker waits
 * inside Synchronize while they are touched there. The thumbnail reaches subscribers as an integer
 * handle, looked up in a table shared by all snapshot threads.
 */
#include "windows/CSnapshotThread.h"

#include "com/Apartment.h"
#include "com/ClassObjects.h"
#include "com/ValueHolders.h"
#include "core/AppEvents.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "devices/CHestanWrapper.h"
#include "media/core/QELDurnak3.h"
#include "media/core/QELOstrel3.h"
#include "media/image/QELBrolig3.h"
#include "utils/VS3.h"
#include "vcl/TBitmap.h"
#include "win/Clock.h"
#include "windows/CVFPlayerWP.h"

#include <map>
#include <mutex>

namespace snapshot_thread
{
// The bitmaps of the events being delivered, by handle.
struct TPictureTable
{
    std::mutex Lock; // guarded by Lock: Pictures, Next
    std::map<std::int32_t, TBitmap*> Pictures;
    std::int32_t Next = 0;
};

TPictureTable& Pictures()
{
    // Built on the first call; the language makes that safe even when two threads call at once.
    static TPictureTable Table;
    return Table;
}

// Handles start at 1, which leaves 0 free to mean "no picture". After INT32_MAX the count begins
// again at 1, and the loop passes over handles still in the table: with Next at 6 and handle 7 in
// use, the result is 8.
std::int32_t AddPicture(TBitmap* Bitmap)
{
    TPictureTable& Table = Pictures();
    std::lock_guard Guard(Table.Lock);
    do
        Table.Next = Table.Next == INT32_MAX ? 1 : Table.Next + 1;
    while (Table.Pictures.count(Table.Next));
    Table.Pictures[Table.Next] = Bitmap;
    return Table.Next;
}

// Drops only the table entry; the bitmap still belongs to the thread's Thumbnail.
void RemovePicture(std::int32_t Handle)
{
    TPictureTable& Table = Pictures();
    std::lock_guard Guard(Table.Lock);
    Table.Pictures.erase(Handle);
}

TAppActions* Actions()
{
    return AppDataModule ? AppDataModule->Actions : nullptr;
}
} // namespace snapshot_thread

CSnapshotThread::CSnapshotThread(CHestanWrapper* AWrapper, const _tagCreateInfo& Info)
    : TThread(true), Wrapper(AWrapper), Player(nullptr), Path(Info.Path), Id(Info.Id), ThumbWidth(Info.ThumbWidth),
      ThumbHeight(Info.ThumbHeight), Timeout(Info.Timeout)
{
    // Set before Start, since the thread may run to its end at any moment after it, and the object
    // must not be used by the creator from then on.
    FreeOnTerminate = true;
    Start();
}

CSnapshotThread::CSnapshotThread(CHestanWrapper* AWrapper, const _tagCreateInfo& Info, CVFPlayerWP* APlayer)
    : TThread(true), Wrapper(AWrapper), Player(APlayer), Path(Info.Path), Id(Info.Id), ThumbWidth(Info.ThumbWidth),
      ThumbHeight(Info.ThumbHeight), Timeout(Info.Timeout)
{
    // The source is chosen once, here. If playback ends later, RequestFrame aborts the snapshot
    // rather than switching to the live picture.
    FromPlayer = snapshot_thread::Actions() && snapshot_thread::Actions()->HasState(stPlaying);
    FreeOnTerminate = true;
    Start();
}

CSnapshotThread::~CSnapshotThread() = default;

// The lock covers only the lookup. The pointer returned is borrowed and must not be kept beyond
// the event call.
TBitmap* CSnapshotThread::PictureOf(std::int32_t Handle)
{
    snapshot_thread::TPictureTable& Table = snapshot_thread::Pictures();
    std::lock_guard Guard(Table.Lock);
    auto Found = Table.Pictures.find(Handle);
    return Found == Table.Pictures.end() ? nullptr : Found->second;
}

void CSnapshotThread::Execute()
{
    NameThreadForDebugging("CSnapshotThread");
    Aborted = false;
    ComPtr<IUnknown> VideoFrame;
    // Without a wrapper no frame is taken, not even from a player; only the event with handle 0
    // follows.
    if (Wrapper)
    {
        Synchronize([this] { BeginSnapshot(); });
        const DWORD Start = GetTickCount();
        // The elapsed time is an unsigned difference, so a wrap of the tick count does no harm.
        // With a Timeout of 0 the body never runs, and the frame that BeginSnapshot may have
        // fetched is dropped below.
        while (!Aborted && GetTickCount() - Start < Timeout)
        {
            // Tested before the next request, so the frame from BeginSnapshot is used first. A
            // frame without the uncompressed interface leaves VideoFrame null and still ends the
            // loop; there is no second try.
            if (Frame)
            {
                Frame->QueryInterface(IID_IQELUncompressedVideoFrame, reinterpret_cast<void**>(&VideoFrame));
                Frame = nullptr;
                break;
            }
            Synchronize([this] { RequestFrame(false); });
            ::Sleep(1);
        }
        // Also reached after an abort or a timeout, so that stSnapshotTaking does not stay set.
        Synchronize([this] { EndSnapshot(); });
        // Releases a frame that the last request delivered just as the time ran out.
        Frame = nullptr;
        if (VideoFrame)
        {
            const HRESULT Init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            if (!Path.empty())
            {
                ComPtr<IBrolig3> Writer;
                CoCreateInstance(CLSID_Brolig3, nullptr, CLSCTX_ALL, IID_IBrolig3, reinterpret_cast<void**>(&Writer));
                VARIANT_BOOL Success = VARIANT_FALSE;
                if (Writer)
                {
                    com::OwnedBstr Name(Path);
                    if (FAILED(Writer->SaveImage2(VideoFrame.Get(), QEL_IMAGE_BMP, Name.Get(), &Success)))
                        Success = VARIANT_FALSE;
                }
                Writer = nullptr;
                // The thumbnail is made only after the file was written, so a nonzero handle in
                // evSnapshotSaved also tells that the save succeeded.
                if (Success)
                    ThumbnailMade = MakeThumbnail(VideoFrame.Get());
            }
            else
                ThumbnailMade = MakeThumbnail(VideoFrame.Get());
            // COM objects have to be released before CoUninitialize ends this thread's use of COM.
            // That call is made only if the initialisation succeeded, to keep the two balanced.
            VideoFrame = nullptr;
            if (SUCCEEDED(Init))
                CoUninitialize();
        }
    }
    Synchronize([this] { NotifyResult(); });
    // Freed only after NotifyResult has returned, when the table no longer points at the bitmap.
    Thumbnail.reset();
}

void CSnapshotThread::BeginSnapshot()
{
    if (TAppActions* Actions = snapshot_thread::Actions())
        Actions->IncludeState(stSnapshotTaking);
    RequestFrame(true);
}

void CSnapshotThread::RequestFrame(bool Refresh)
{
    // Playback is checked again on each request; once the player or stPlaying is gone, Aborted
    // ends the worker's loop before the timeout.
    if (FromPlayer)
    {
        TAppActions* Actions = snapshot_thread::Actions();
        if (!Aborted && Player && Actions && Actions->HasState(stPlaying))
            Frame = Player->GetSnapShot(Refresh);
        else
            Aborted = true;
    }
    else if (Wrapper)
        Frame.Attach(Wrapper->GetSnapShot(Refresh));
}

void CSnapshotThread::EndSnapshot()
{
    if (TAppActions* Actions = snapshot_thread::Actions())
        Actions->ExcludeState(stSnapshotTaking, true);
}

void CSnapshotThread::NotifyResult()
{
    const std::int32_t Handle = ThumbnailMade && Thumbnail ? snapshot_thread::AddPicture(Thumbnail.get()) : 0;
    // An exception from a subscriber is swallowed so that RemovePicture still runs; otherwise the
    // table would keep a pointer to a bitmap that is about to be freed.
    try
    {
        if (AppDataModule && AppDataModule->EventsManager)
            AppDataModule->EventsManager->FireEvent(Path.empty() ? evSurfingSnapshot : evSnapshotSaved, Id, Handle);
    }
    catch (...)
    {}
    if (Handle)
        snapshot_thread::RemovePicture(Handle);
}

ComPtr<IUnknown> CSnapshotThread::NewVideoFormat()
{
    ComPtr<IQELVideoFormat> Format;
    if (FAILED(CoCreateInstance(CLSID_CQELVideoFormat, nullptr, CLSCTX_ALL, IID_IQELVideoFormat,
                                reinterpret_cast<void**>(&Format))) ||
        !Format)
        return nullptr;
    return ComPtr<IUnknown>(Format.Get());
}

ComPtr<IUnknown> CSnapshotThread::CopyVideoFormat(IUnknown* Source)
{
    ComPtr<IQELVideoFormat> From;
    if (!Source || FAILED(Source->QueryInterface(IID_IQELVideoFormat, reinterpret_cast<void**>(&From))) || !From)
        return nullptr;
    ComPtr<IQELVideoFormat> Copy;
    if (ComPtr<IUnknown> Made = NewVideoFormat())
        Made->QueryInterface(IID_IQELVideoFormat, reinterpret_cast<void**>(&Copy));
    if (!Copy)
        return nullptr;
    // Both variables are reused by the reads below. Each setter runs only if its own read
    // succeeded, so a failed read leaves the new format's value instead of passing on the previous
    // property's.
    LONG Value = 0;
    double Rate = 0;
    if (SUCCEEDED(From->get_Width(&Value)))
        Copy->set_Width(Value);
    if (SUCCEEDED(From->get_Height(&Value)))
        Copy->set_Height(Value);
    if (SUCCEEDED(From->get_AspectRatioX(&Value)))
        Copy->set_AspectRatioX(Value);
    if (SUCCEEDED(From->get_AspectRatioY(&Value)))
        Copy->set_AspectRatioY(Value);
    if (SUCCEEDED(From->get_FrameRate(&Rate)))
        Copy->set_FrameRate(Rate);
    if (SUCCEEDED(From->get_ColorSpace(&Value)))
        Copy->set_ColorSpace(Value);
    if (SUCCEEDED(From->get_InternalCodecType(&Value)))
        Copy->set_InternalCodecType(Value);
    if (SUCCEEDED(From->get_Bitrate(&Value)))
        Copy->set_Bitrate(Value);
    if (SUCCEEDED(From->get_fccHandler(&Value)))
        Copy->set_fccHandler(Value);
    return ComPtr<IUnknown>(Copy.Get());
}

// Leaves the result in Thumbnail and returns false when a step yields no picture. It must run on
// the worker, inside the COM initialisation made by Execute, as it creates COM objects itself.
bool CSnapshotThread::MakeThumbnail(IUnknown* Source)
{
    ComPtr<IUnknown> VideoFrame;
    if (!Source ||
        FAILED(Source->QueryInterface(IID_IQELUncompressedVideoFrame, reinterpret_cast<void**>(&VideoFrame))) ||
        !VideoFrame)
        return false;
    // The live format is read on the user-interface thread, like every other wrapper call, and
    // the thumbnail is scaled with a copy of it.
    ComPtr<IUnknown> LiveFormat;
    Synchronize([this, &LiveFormat] {
        if (Wrapper)
            LiveFormat.Attach(Wrapper->GetVideoFormat());
    });
    // Until the stream's format is read (the first seconds after a tuner start or a channel
    // change, while pictures already show) there is no live format: the thumbnail is scaled with a
    // new format then, whose colour space 0 keeps the frame's, as the live stream's format does.
    ComPtr<IUnknown> Format = LiveFormat ? CopyVideoFormat(LiveFormat.Get()) : NewVideoFormat();
    LiveFormat = nullptr;
    ComPtr<IUnknown> Small;
    if (Format)
    {
        ComPtr<IQELVideoFormat> Settings;
        Format->QueryInterface(IID_IQELVideoFormat, reinterpret_cast<void**>(&Settings));
        // Replaces the copied size and aspect ratio with the thumbnail's, by default 140 by 120
        // for both; the colour space, frame rate and other values stay as they were copied.
        Settings->set_AspectRatioX(ThumbWidth);
        Settings->set_AspectRatioY(ThumbHeight);
        Settings->set_Width(ThumbWidth);
        Settings->set_Height(ThumbHeight);
        ComPtr<IQELVideoFrameTransform> Transform;
        CoCreateInstance(CLSID_CQELVideoFrameTransform, nullptr, CLSCTX_ALL, IID_IQELVideoFrameTransform,
                         reinterpret_cast<void**>(&Transform));
        // If the transform cannot be made, rejects the format or gives no frame, Small stays null
        // and the thumbnail fails.
        if (Transform && SUCCEEDED(Transform->SetVideoFormat(Format.Get())))
            Transform->TransformFrame(VideoFrame.Get(), &Small);
    }
    if (!Small)
        return false;
    return VS3::VideoDataToBitmap(Small.Get(), Thumbnail);
}
