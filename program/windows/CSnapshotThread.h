#pragma once
// A short-lived worker that takes one snapshot: it asks the user-interface thread for the current
// frame of the live preview (through the tuner wrapper) or, while a recorded file plays, of the
// file player panel, saves it as a bitmap file, shrinks it to a thumbnail and announces the result
// on the event bus (evSnapshotSaved; evSurfingSnapshot when no file path was given).
//
// Every touch of the state set, the wrapper, the player and the event bus runs on the
// user-interface thread through Synchronize (the worker waits for each step); saving, scaling and
// the conversion to a bitmap run on the worker, inside its own COM initialisation. The thread
// frees itself when it ends. The event's second argument is a picture handle: PictureOf turns it
// into the bitmap during the event call (the bitmap is freed right after; a subscriber copies it).

#include "com/ComPtr.h"
#include "vcl/TThread.h"

#include <cstdint>
#include <memory>

class CHestanWrapper;
class CVFPlayerWP;
class TBitmap;

class CSnapshotThread : public TThread
{
public:
    struct _tagCreateInfo
    {
        std::int32_t ThumbWidth = 140;
        std::int32_t ThumbHeight = 120;
        std::int32_t Id = -1;
        std::uint32_t Timeout = 5000;
        // Full path of the bitmap to write; empty makes only a thumbnail.
        String Path;
    };

    // The live picture. Starts at once; the caller keeps no reference.
    CSnapshotThread(CHestanWrapper* Wrapper, const _tagCreateInfo& Info);
    // The file player's picture when a file plays now (stPlaying), else the live one.
    CSnapshotThread(CHestanWrapper* Wrapper, const _tagCreateInfo& Info, CVFPlayerWP* Player);
    ~CSnapshotThread() override;

    // The bitmap behind an event's picture handle while the event is delivered; null otherwise.
    static TBitmap* PictureOf(std::int32_t Handle);

    // The format object the thumbnail is scaled with: a new format holding the copied values, so
    // that the live format object is never changed. Null without a source.
    static ComPtr<IUnknown> CopyVideoFormat(IUnknown* Source);
    // A new format object with every value 0 (colour space 0 keeps a frame's); null when none can
    // be made.
    static ComPtr<IUnknown> NewVideoFormat();

protected:
    void Execute() override;

private:
    void BeginSnapshot();
    void RequestFrame(bool Refresh);
    void EndSnapshot();
    void NotifyResult();
    bool MakeThumbnail(IUnknown* Frame);

    CHestanWrapper* Wrapper;
    CVFPlayerWP* Player;
    bool FromPlayer = false;
    bool Aborted = false;
    // The frame last handed over by the user-interface thread, owned until converted.
    ComPtr<IUnknown> Frame;
    String Path;
    std::int32_t Id;
    std::int32_t ThumbWidth;
    std::int32_t ThumbHeight;
    std::uint32_t Timeout;
    std::unique_ptr<TBitmap> Thumbnail;
    bool ThumbnailMade = false;
};
