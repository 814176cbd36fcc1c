#pragma once
// The video file: a recording written as a real MPEG file, and the file-reading side the file
// player and the recorded-files window use.

#include "com/Bstr.h"
#include "com/Unknown.h"
#include "com/Variant.h"

// Container kinds (TamrinType).
constexpr LONG QEL_TAMRIN_ENCODED = 1; // uncompressed input, encoded by the file
constexpr LONG QEL_TAMRIN_MPEG = 2;    // MPEG program or transport stream input, remuxed
constexpr LONG QEL_TAMRIN_DV = 6;

// What the file saver and the tuner control call on a video file.
struct IQELTamrinTemplate : IUnknown
{
    // Creates the file for writing; fails (and raises through the result check) when it cannot.
    virtual HRESULT STDMETHODCALLTYPE CreateFile(BSTR fileName) = 0;
    // Ends writing or reading; the written file is complete and playable afterwards.
    virtual HRESULT STDMETHODCALLTYPE CloseFile() = 0;
    // One media-core object of the recording. Fails once writing failed (see get_LastError).
    virtual HRESULT STDMETHODCALLTYPE WriteData(IUnknown* mediaObject) = 0;
    // Starts a new run after a pause: the file continues without a gap in its times.
    virtual HRESULT STDMETHODCALLTYPE MarkDiscontinuity() = 0;
    // 0, or the HRESULT of the failure that ended the writing.
    virtual HRESULT STDMETHODCALLTYPE get_LastError(LONG* error) = 0;
    // "FileSize" (VT_UI8): bytes written so far, or the size of the open file.
    virtual HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR name, VARIANT* value) = 0;
};
QEL_DECLARE_IID(IQELTamrinTemplate, "{7B1E5F30-6C2A-4D8B-9E47-2A5C0D3F8B16}");

struct ITamrin3 : IQELTamrinTemplate
{
    virtual HRESULT STDMETHODCALLTYPE get_TamrinType(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TamrinType(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_videoTracksCount(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_videoTrackNumber(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_CompressedVideo(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_videoFormat(IUnknown* format) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_audioTracksCount(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_audioTrackNumber(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_CompressedAudio(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_audioFormat(IUnknown* format) = 0;
    // Opens an existing file for reading and reads its length, firing OnProcessTamrin on the way;
    // ok false when it is no media file or a sink cancelled.
    virtual HRESULT STDMETHODCALLTYPE OpenFile(BSTR fileName, VARIANT_BOOL* ok) = 0;
    // Length of the open file in milliseconds.
    virtual HRESULT STDMETHODCALLTYPE get_videoDuration(double* ms) = 0;
};
QEL_DECLARE_IID(ITamrin3, "{C3A0D6E2-4B19-47F5-8D2E-91B6F07A5C48}");

// Events of the video file (its connection point).
struct ITamrin3Events : IUnknown
{
    // Progress of a long operation (reading a file's length in OpenFile): id 0, percent 0..100;
    // a sink that sets cancel to true ends the operation, which then fails.
    virtual HRESULT STDMETHODCALLTYPE OnProcessTamrin(LONG id, LONG percent, VARIANT_BOOL* cancel) = 0;
};
QEL_DECLARE_IID(ITamrin3Events, "{2C936798-A217-4F2F-B836-9F31493F675E}");

// The MPEG file object: its available formats.
struct IMPEGFile3 : IUnknown
{
    // Index 0 MPEG-1 (352 x 288), 1 MPEG-2 (720 x 576): a new IQELVideoFormat.
    virtual HRESULT STDMETHODCALLTYPE GetAvailableVideoFormat(LONG index, IUnknown** format) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AvailableVideoFormatCount(LONG* count) = 0;
};
QEL_DECLARE_IID(IMPEGFile3, "{063D4BAF-CE18-4C17-8894-93C2A26E821B}");

inline constexpr CLSID CLSID_CTamrin3 = com::MakeGuid("{9F2B6C14-3E7D-4A51-B8C0-5D4E2A7F1C93}");
inline constexpr CLSID CLSID_CMPEGFile3 = com::MakeGuid("{BC6CE2B8-630F-4B5C-8E7C-2F61B77C21C6}");
