#pragma once
// The video player core: reads a buffer's source side (IQELVideoSource), decodes what it reads and
// keeps the latest picture, which it paints into its output window and hands out as a snapshot.

#include "com/Bstr.h"
#include "com/Dispatch.h"
#include "com/Unknown.h"
#include "com/Variant.h"

struct IKessarCore : IUnknown
{
    // The window the pictures are shown in (the tuner control's window, from its WM_CREATE): each
    // new picture invalidates it, and its WM_PAINT calls OnPaint.
    virtual HRESULT STDMETHODCALLTYPE set_OutputWindow(HWND window) = 0;
    // Sound output: samples per second, channels, bits per sample, and the output mode (kept).
    virtual HRESULT STDMETHODCALLTYPE SetAudioFormat(LONG sampleRate, LONG channels, LONG bitsPerSample, LONG mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_VideoSource(IUnknown* source) = 0;
    // Starts or resumes playing; S_OK when it plays. The argument is reserved (0).
    virtual HRESULT STDMETHODCALLTYPE Play(LONG reserved) = 0;
    // Stops reading the source and keeps the picture shown. The argument is reserved (0).
    virtual HRESULT STDMETHODCALLTYPE Pause(LONG reserved) = 0;
    // Ends playing; the picture is dropped.
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    // 1 when there is a picture to show, else 0.
    virtual HRESULT STDMETHODCALLTYPE HasVideoFrame(LONG* has) = 0;
    // Paints the picture into the device context, scaled to the output window's client area (or,
    // without one, to the context's clip box) with its aspect kept, black around it.
    virtual HRESULT STDMETHODCALLTYPE OnPaint(HDC dc) = 0;
    // Asks for the picture to be painted again; the two arguments are reserved (0).
    virtual HRESULT STDMETHODCALLTYPE RefreshFrame(LONG reserved1, LONG reserved2) = 0;
    // Takes up a move of its source: paused, it reads on until it has shown the next picture (the
    // first of the new place) and stays paused; playing, it plays on from there as always.
    virtual HRESULT STDMETHODCALLTYPE ShowNextPicture() = 0;
    // Mute 0 or 1; volume 0..65535 (the program's volume scale), full volume at first.
    virtual HRESULT STDMETHODCALLTYPE get_AudioMute(LONG* mute) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AudioMute(LONG mute) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AudioVolume(LONG* volume) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AudioVolume(LONG volume) = 0;
    // Holds the player off its source (while the caller reads or moves the source) until unlocked.
    // Both calls come from the same thread.
    virtual HRESULT STDMETHODCALLTYPE LockVideoSource() = 0;
    virtual HRESULT STDMETHODCALLTYPE UnlockVideoSource() = 0;
    // Time stamp (ms) of the picture shown.
    virtual HRESULT STDMETHODCALLTYPE get_PlayTime(double* ms) = 0;
    // "GetSnapShot" (VT_UNKNOWN): the picture shown as a new 32-bit BGRA uncompressed frame.
    virtual HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR name, VARIANT* value) = 0;
    // The source being played (its IQELVideoSource, with a reference): its current video and
    // audio times and a new position are read and set through it. Null when there is none.
    virtual HRESULT STDMETHODCALLTYPE get_VideoSource(IUnknown** source) = 0;
};
QEL_DECLARE_IID(IKessarCore, "{3289A759-5C8B-439E-A678-9A7F57DBCBFA}");

inline constexpr CLSID CLSID_CKessarCore = com::MakeGuid("{2941B70B-A4C6-467D-95B2-C884A5876B1A}");

// The file player control: plays a recorded file into its output window.
// Dispatch ids of its properties (the ids its hosts call by).
constexpr DISPID DISPID_TAMRINPLAYER_PLAYSTATE = 10;    // LONG: 0 stopped, 1 playing, 2 paused
constexpr DISPID DISPID_TAMRINPLAYER_POSITION = 170;    // double, ms from the file's start
constexpr DISPID DISPID_TAMRINPLAYER_DURATION = 180;    // double, ms
constexpr DISPID DISPID_TAMRINPLAYER_VIDEOWIDTH = 200;  // LONG
constexpr DISPID DISPID_TAMRINPLAYER_VIDEOHEIGHT = 201; // LONG
constexpr DISPID DISPID_TAMRINPLAYER_AUDIOVOLUME = 350; // LONG 0-100
constexpr DISPID DISPID_TAMRINPLAYER_AUDIOMUTE = 355;   // VARIANT_BOOL

struct ITamrinPlayerCtrl : IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE get_PlayState(LONG* state) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Position(double* ms) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Duration(double* ms) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_VideoWidth(LONG* width) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_VideoHeight(LONG* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AudioVolume(LONG* volume) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AudioVolume(LONG volume) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AudioMute(VARIANT_BOOL* mute) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AudioMute(VARIANT_BOOL mute) = 0;
    // Opens a file and rests paused on its first picture; ok false when it cannot be played.
    virtual HRESULT STDMETHODCALLTYPE OpenFile(BSTR path, VARIANT_BOOL* ok) = 0;
    // The open file's picture format as a new IQELVideoFormat; null without a file.
    virtual HRESULT STDMETHODCALLTYPE GetFileVideoFormat(IUnknown** format) = 0;
    virtual HRESULT STDMETHODCALLTYPE CloseFile() = 0;
    virtual HRESULT STDMETHODCALLTYPE Play() = 0;
    virtual HRESULT STDMETHODCALLTYPE Pause() = 0;
    // Moves to the picture at the position (ms, the unit of get_Position) and shows it.
    virtual HRESULT STDMETHODCALLTYPE Seek(double ms) = 0;
    // Takes the picture shown for "GetSnapShot"; both arguments are reserved (0, null).
    virtual HRESULT STDMETHODCALLTYPE SnapShot(LONG reserved, IUnknown* reservedObject) = 0;
    // "GetSnapShot" (VT_UNKNOWN): the picture taken by SnapShot (or, without one, the picture
    // shown) as a new 32-bit BGRA uncompressed frame.
    virtual HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR name, VARIANT* value) = 0;
    // The window the pictures are shown in: each new picture invalidates it, its WM_PAINT calls
    // OnPaint.
    virtual HRESULT STDMETHODCALLTYPE set_OutputWindow(HWND window) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnPaint(HDC dc) = 0;
};
QEL_DECLARE_IID(ITamrinPlayerCtrl, "{5D0C2E71-8A4B-4F3E-9B62-1C7E4A9D3F05}");

// Events of the file player control (its connection point): a dispatch interface, each event an
// Invoke(DISPATCH_METHOD) with the id below. The mouse events carry the pointer position in the
// control window's client coordinates as two VT_I4 arguments, PosX then PosY, and come on the
// thread that owns the control's window; OnPlayStop has no arguments and comes on the control's
// playing thread.
constexpr DISPID DISPID_TAMRINPLAYER_ONPLAYSTOP = 1;      // the file was played to its end
constexpr DISPID DISPID_TAMRINPLAYER_ONLBUTTONDBLCLK = 2; // PosX, PosY
constexpr DISPID DISPID_TAMRINPLAYER_ONLBUTTONDOWN = 3;   // PosX, PosY
constexpr DISPID DISPID_TAMRINPLAYER_ONRBUTTONDOWN = 4;   // PosX, PosY
constexpr DISPID DISPID_TAMRINPLAYER_ONRBUTTONUP = 5;     // PosX, PosY
inline constexpr IID IID_ITamrinPlayerCtrlEvents = com::MakeGuid("{A6F3B810-2D5C-4E97-8C14-7B0E9F2A6D33}");

inline constexpr CLSID CLSID_CTamrinPlayerCtrl = com::MakeGuid("{E48B2F6A-9C31-4D7E-A05B-3F8D1C6E2B94}");
