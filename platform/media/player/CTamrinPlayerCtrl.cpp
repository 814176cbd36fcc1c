/*
 * Puts a COM and window face on one FilePlayback at a time. OpenFile builds the playback, opens it
 * and only then stores it in FPlayback, where the getters, the transport calls and painting look
 * for it. New pictures are announced on the playback thread, which merely invalidates the output
 * window; the window's own thread then copies the picture and paints it. FLock guards the state
 * the threads share, so closing and seeking, which wait for the playback thread, must wait with
 * FLock released.
 */
#include "media/player/CTamrinPlayerCtrl.h"

#include "com/ObjectMap.h"
#include "gdi/DeviceContext.h"
#include "media/core/CQELVideoFormat.h"
#include "media/player/PicturePainting.h"
#include "win/Painting.h"
#include "win/WindowMessages.h"
#include "win/WindowPlacement.h"

QEL_OBJECT_ENTRY_AUTO(CLSID_CTamrinPlayerCtrl, CTamrinPlayerCtrl);

namespace
{
// The output format of the control's sound.
constexpr int SoundRate = 44100;
constexpr int SoundChannels = 2;
} // namespace

// The playback's callbacks point at this object, so its thread has to end while the members still
// exist. Left to the destructor, FEvents would go before FPlayback, since members are destroyed in
// reverse order of declaration, and an end of file could still fire into it.
void CTamrinPlayerCtrl::FinalRelease()
{
    CloseFile();
}

HRESULT CTamrinPlayerCtrl::GetTypeInfoCount(UINT* count)
{
    return com::Out(count, UINT{0});
}

HRESULT CTamrinPlayerCtrl::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

HRESULT CTamrinPlayerCtrl::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL; // hosts call the properties by their ids
}

// Maps the dispatch ids onto the interface's own put_ and get_ methods, so both ways in share the
// same locking. A put is tested first; a call with neither property flag, such as a plain method
// call, ends in DISP_E_MEMBERNOTFOUND.
HRESULT CTamrinPlayerCtrl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                  UINT*)
{
    if (flags & DISPATCH_PROPERTYPUT)
    {
        if (!params || params->cArgs != 1)
            return DISP_E_BADPARAMCOUNT;
        VARIANT value;
        VariantInit(&value);
        HRESULT hr = S_OK;
        if (id == DISPID_TAMRINPLAYER_AUDIOVOLUME)
        {
            // The host may pass another type: the string "50" becomes the VT_I4 value 50 here. A
            // value that cannot be converted returns the conversion's error and leaves the volume
            // as it was.
            hr = VariantChangeType(&value, &params->rgvarg[0], 0, VT_I4);
            if (SUCCEEDED(hr))
                hr = put_AudioVolume(value.lVal);
        }
        else if (id == DISPID_TAMRINPLAYER_AUDIOMUTE)
        {
            hr = VariantChangeType(&value, &params->rgvarg[0], 0, VT_BOOL);
            if (SUCCEEDED(hr))
                hr = put_AudioMute(value.boolVal);
        }
        else
            hr = DISP_E_MEMBERNOTFOUND;
        VariantClear(&value);
        return hr;
    }
    if (!(flags & DISPATCH_PROPERTYGET))
        return DISP_E_MEMBERNOTFOUND;
    if (!result)
        return E_POINTER;
    // Releases what the caller's variant held, so it must come in initialised. An unknown id then
    // leaves it VT_EMPTY.
    VariantClear(result);
    switch (id)
    {
    case DISPID_TAMRINPLAYER_PLAYSTATE:
        result->vt = VT_I4;
        return get_PlayState(&result->lVal);
    case DISPID_TAMRINPLAYER_POSITION:
        result->vt = VT_R8;
        return get_Position(&result->dblVal);
    case DISPID_TAMRINPLAYER_DURATION:
        result->vt = VT_R8;
        return get_Duration(&result->dblVal);
    case DISPID_TAMRINPLAYER_VIDEOWIDTH:
        result->vt = VT_I4;
        return get_VideoWidth(&result->lVal);
    case DISPID_TAMRINPLAYER_VIDEOHEIGHT:
        result->vt = VT_I4;
        return get_VideoHeight(&result->lVal);
    case DISPID_TAMRINPLAYER_AUDIOVOLUME:
        result->vt = VT_I4;
        return get_AudioVolume(&result->lVal);
    case DISPID_TAMRINPLAYER_AUDIOMUTE:
        result->vt = VT_BOOL;
        return get_AudioMute(&result->boolVal);
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

// Without a file this reads 0, the same number as PlayState::Stopped.
HRESULT CTamrinPlayerCtrl::get_PlayState(LONG* state)
{
    std::lock_guard lock(FLock);
    return com::Out(state, FPlayback ? static_cast<LONG>(FPlayback->State()) : LONG{0});
}

HRESULT CTamrinPlayerCtrl::get_Position(double* ms)
{
    std::lock_guard lock(FLock);
    return com::Out(ms, FPlayback ? FPlayback->PositionMs() : 0.0);
}

// FilePlayback::DurationMs takes no lock of its own: the value is written during Open, before
// OpenFile stores the playback, and stays fixed while FPlayback holds it. The width and height
// below rest on the same order.
HRESULT CTamrinPlayerCtrl::get_Duration(double* ms)
{
    std::lock_guard lock(FLock);
    return com::Out(ms, FPlayback ? FPlayback->DurationMs() : 0.0);
}

HRESULT CTamrinPlayerCtrl::get_VideoWidth(LONG* width)
{
    std::lock_guard lock(FLock);
    return com::Out(width, FPlayback ? static_cast<LONG>(FPlayback->Width()) : LONG{0});
}

HRESULT CTamrinPlayerCtrl::get_VideoHeight(LONG* height)
{
    std::lock_guard lock(FLock);
    return com::Out(height, FPlayback ? static_cast<LONG>(FPlayback->Height()) : LONG{0});
}

HRESULT CTamrinPlayerCtrl::get_AudioVolume(LONG* volume)
{
    return FVolume.Get(volume, FLock);
}

HRESULT CTamrinPlayerCtrl::put_AudioVolume(LONG volume)
{
    // ApplyVolume locks FLock itself, and a std::mutex cannot be locked twice by one thread, so
    // Put has to call it after letting go of the lock.
    return FVolume.Put(volume, FLock, [this] { ApplyVolume(); });
}

HRESULT CTamrinPlayerCtrl::get_AudioMute(VARIANT_BOOL* mute)
{
    return FMute.Get(mute, FLock);
}

HRESULT CTamrinPlayerCtrl::put_AudioMute(VARIANT_BOOL mute)
{
    return FMute.Put(mute, FLock, [this] { ApplyVolume(); });
}

void CTamrinPlayerCtrl::ApplyVolume()
{
    std::lock_guard lock(FLock);
    if (FPlayback)
        FPlayback->SetVolume(FVolume, FMute);
}

HRESULT CTamrinPlayerCtrl::OpenFile(BSTR path, VARIANT_BOOL* ok)
{
    if (!ok)
        return E_POINTER;
    *ok = VARIANT_FALSE;
    // The old file goes first, so it stays closed even if the new one fails to open.
    CloseFile();
    auto playback = std::make_unique<media::FilePlayback>(
        SoundRate, SoundChannels,
        media::FilePlayback::Callbacks{[this] { PictureChanged(); }, [this] { FirePlayStop(); }});
    {
        // Handed over before Open, because the playback thread starts there and may already decode
        // sound on its way to the first picture.
        std::lock_guard lock(FLock);
        playback->SetVolume(FVolume, FMute);
    }
    // A file that cannot be opened is no error of the call: the answer is S_OK with ok left at
    // VARIANT_FALSE. Open runs without FLock, so getters on other threads need not wait for the
    // first picture; they see no file until FPlayback is set.
    if (!playback->Open(com::BstrToString(path)))
        return S_OK;
    std::lock_guard lock(FLock);
    FPlayback = std::move(playback);
    *ok = VARIANT_TRUE;
    return S_OK;
}

// S_FALSE with a null format means that no file is open; SUCCEEDED accepts it too, so callers must
// test the pointer. On S_OK the caller owns the reference that Detach gives up.
HRESULT CTamrinPlayerCtrl::GetFileVideoFormat(IUnknown** format)
{
    if (!format)
        return E_POINTER;
    *format = nullptr;
    std::lock_guard lock(FLock);
    if (!FPlayback)
        return S_FALSE;
    ComPtr<IQELVideoFormat> result;
    HRESULT hr = ComObject<CQELVideoFormat>::CreateInstance(IID_IQELVideoFormat, reinterpret_cast<void**>(&result));
    if (FAILED(hr))
        return hr;
    result->set_Width(FPlayback->Width());
    result->set_Height(FPlayback->Height());
    result->set_AspectRatioX(FPlayback->AspectX());
    result->set_AspectRatioY(FPlayback->AspectY());
    result->set_FrameRate(FPlayback->FrameRate());
    *format = result.Detach();
    return S_OK;
}

HRESULT CTamrinPlayerCtrl::CloseFile()
{
    std::unique_ptr<media::FilePlayback> playback;
    {
        std::lock_guard lock(FLock);
        // From here on other callers find no file, though the playback itself ends only after the
        // lock is released.
        playback = std::move(FPlayback);
        FHasSnapShot = false;
        FSnapShot = media::BgraPicture{};
    }
    playback.reset(); // joins its thread, whose callbacks take FLock
    return S_OK;
}

HRESULT CTamrinPlayerCtrl::Play()
{
    std::lock_guard lock(FLock);
    if (!FPlayback)
        return E_UNEXPECTED;
    FPlayback->Play();
    return S_OK;
}

HRESULT CTamrinPlayerCtrl::Pause()
{
    std::lock_guard lock(FLock);
    if (!FPlayback)
        return E_UNEXPECTED;
    FPlayback->Pause();
    return S_OK;
}

HRESULT CTamrinPlayerCtrl::Seek(double ms)
{
    media::FilePlayback* playback = nullptr;
    {
        std::lock_guard lock(FLock);
        playback = FPlayback.get();
    }
    // Waits for the picture without the lock: the playing thread reports it through the lock.
    // The caller's thread is the one that closes, so the playback stays.
    if (!playback)
        return E_UNEXPECTED;
    return playback->Seek(ms) ? S_OK : E_FAIL;
}

HRESULT CTamrinPlayerCtrl::SnapShot(LONG, IUnknown*)
{
    std::lock_guard lock(FLock);
    if (!FPlayback)
        return E_UNEXPECTED;
    // Keeps a copy of the picture shown now, replacing an earlier one. If there is none, the
    // cleared flag hides the old copy.
    FHasSnapShot = FPlayback->Picture(FSnapShot);
    return FHasSnapShot ? S_OK : E_FAIL;
}

HRESULT CTamrinPlayerCtrl::GetAdditionalParam(BSTR name, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    if (com::BstrToString(name) != "GetSnapShot")
        return E_INVALIDARG;
    std::lock_guard lock(FLock);
    media::BgraPicture shown;
    // A picture kept by SnapShot wins over the one on screen, even after playing has moved on,
    // until another SnapShot or CloseFile replaces or drops it.
    const media::BgraPicture* picture = &FSnapShot;
    if (!FHasSnapShot)
    {
        if (!FPlayback || !FPlayback->Picture(shown))
            return E_FAIL;
        picture = &shown;
    }
    ComPtr<IQELUncompressedVideoFrame> frame = media::PictureFrame(*picture);
    if (!frame)
        return E_OUTOFMEMORY;
    // The caller's variant is touched only once the frame exists, so the failures above leave it
    // unchanged. The frame's reference passes to the variant, and clearing that releases it.
    VariantClear(value);
    value->vt = VT_UNKNOWN;
    value->punkVal = frame.Detach();
    return S_OK;
}

HRESULT CTamrinPlayerCtrl::set_OutputWindow(HWND window)
{
    std::lock_guard lock(FLock);
    FWindow = window;
    return S_OK;
}

HRESULT CTamrinPlayerCtrl::OnPaint(HDC dc)
{
    std::lock_guard lock(FLock);
    RECT area{};
    // The client area of the output window is used when there is one; otherwise the clip box of
    // the device context decides, and 0 from GetClipBox means an error. S_FALSE below tells that
    // the area was painted without a picture.
    if (!dc || (!(FWindow && GetClientRect(FWindow, &area)) && GetClipBox(dc, &area) == 0))
        return E_INVALIDARG;
    media::BgraPicture picture;
    const bool has = FPlayback && FPlayback->Picture(picture);
    media::PaintPicture(dc, area, has ? &picture : nullptr);
    return has ? S_OK : S_FALSE;
}

// Runs on the playback thread. InvalidateRect only marks the window, so pictures that come faster
// than it repaints merge into one WM_PAINT, which shows the latest.
void CTamrinPlayerCtrl::PictureChanged()
{
    HWND window = nullptr;
    {
        std::lock_guard lock(FLock);
        window = FWindow;
    }
    if (window)
        InvalidateRect(window, nullptr, FALSE);
}

// Runs on the playback thread with neither FLock nor the playback's locks held, so a sink can read
// the properties from within the event; the state was set to Stopped before.
void CTamrinPlayerCtrl::FirePlayStop()
{
    FEvents.InvokeSinks(DISPID_TAMRINPLAYER_ONPLAYSTOP);
}

void CTamrinPlayerCtrl::FireMouse(DISPID id, LPARAM lParam)
{
    VARIANT args[2];
    VariantInit(&args[0]);
    args[0].vt = VT_I4;
    // The macros sign-extend the 16-bit halves of lParam: a low word of 0xFFFB gives -5, where
    // LOWORD would give 65531. Such positions occur left of or above the client area while the
    // mouse is captured.
    args[0].lVal = GET_X_LPARAM(lParam);
    VariantInit(&args[1]);
    args[1].vt = VT_I4;
    args[1].lVal = GET_Y_LPARAM(lParam);
    FEvents.InvokeSinks(id, args, 2);
}

// Returns true, with result set, for a message answered here. The mouse messages fire their event
// and still return false, so they count as unhandled.
bool CTamrinPlayerCtrl::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
    switch (message)
    {
    case WM_CREATE:
        set_OutputWindow(hwnd);
        return false;
    case WM_DESTROY:
    {
        std::lock_guard lock(FLock);
        // set_OutputWindow may have named another window meanwhile; that one must stay.
        if (FWindow == hwnd)
            FWindow = nullptr;
        return false;
    }
    case WM_ERASEBKGND:
        // Never erased: the picture, black around it, covers the client area.
        result = 1;
        return true;
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without the pair Windows would keep sending
        // WM_PAINT.
        if (HDC dc = BeginPaint(hwnd, &ps))
            OnPaint(dc);
        EndPaint(hwnd, &ps);
        result = 0;
        return true;
    }
    // Windows sends this in place of the second button-down, and only to window classes with
    // CS_DBLCLKS. The first click has already fired its own button-down event.
    case WM_LBUTTONDBLCLK:
        FireMouse(DISPID_TAMRINPLAYER_ONLBUTTONDBLCLK, lParam);
        return false;
    case WM_LBUTTONDOWN:
        FireMouse(DISPID_TAMRINPLAYER_ONLBUTTONDOWN, lParam);
        return false;
    case WM_RBUTTONDOWN:
        FireMouse(DISPID_TAMRINPLAYER_ONRBUTTONDOWN, lParam);
        return false;
    case WM_RBUTTONUP:
        FireMouse(DISPID_TAMRINPLAYER_ONRBUTTONUP, lParam);
        return false;
    default:
        return false;
    }
}
