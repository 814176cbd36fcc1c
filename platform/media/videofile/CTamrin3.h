#pragma once
// The video file object: set up by the converter (kind, tracks, formats), created with CreateFile,
// written by the file saver, finished with CloseFile (a file still empty then is removed). Also
// opens existing files to read their length.

#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/ConnectionPointContainerImpl.h"
#include "media/videofile/QELTamrin3.h"
#include "media/videofile/TamrinWriter.h"

#include <memory>
#include <mutex>
#include <string>

class CTamrin3 : public ComObjectRoot, public ITamrin3, public ConnectionPointContainerImpl
{
public:
    using Interfaces = InterfaceList<ITamrin3, InterfaceVia<IQELTamrinTemplate, ITamrin3>, IConnectionPointContainer>;

    CTamrin3() { AddConnectionPoint(FEvents); }

    void FinalRelease();

    HRESULT STDMETHODCALLTYPE CreateFile(BSTR fileName) override;
    HRESULT STDMETHODCALLTYPE CloseFile() override;
    HRESULT STDMETHODCALLTYPE WriteData(IUnknown* mediaObject) override;
    HRESULT STDMETHODCALLTYPE MarkDiscontinuity() override;
    HRESULT STDMETHODCALLTYPE get_LastError(LONG* error) override;
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR name, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE get_TamrinType(LONG* value) override;
    HRESULT STDMETHODCALLTYPE put_TamrinType(LONG value) override;
    HRESULT STDMETHODCALLTYPE put_videoTracksCount(LONG value) override;
    HRESULT STDMETHODCALLTYPE put_videoTrackNumber(LONG value) override;
    HRESULT STDMETHODCALLTYPE put_CompressedVideo(VARIANT_BOOL value) override;
    HRESULT STDMETHODCALLTYPE put_videoFormat(IUnknown* format) override;
    HRESULT STDMETHODCALLTYPE put_audioTracksCount(LONG value) override;
    HRESULT STDMETHODCALLTYPE put_audioTrackNumber(LONG value) override;
    HRESULT STDMETHODCALLTYPE put_CompressedAudio(VARIANT_BOOL value) override;
    HRESULT STDMETHODCALLTYPE put_audioFormat(IUnknown* format) override;
    HRESULT STDMETHODCALLTYPE OpenFile(BSTR fileName, VARIANT_BOOL* ok) override;
    HRESULT STDMETHODCALLTYPE get_videoDuration(double* ms) override;

    // The HRESULT of an errno: a full disk is ERROR_DISK_FULL.
    static HRESULT ResultOfErrno(int error);

private:
    // Tells the sinks; true when one of them cancels.
    bool FireProcessTamrin(LONG percent);
    std::unique_ptr<media::TamrinWriter> MakeWriter(const std::string& path, bool transport, bool& started);

    std::mutex FLock; // guarded by FLock: every field below but FEvents (the connection point locks itself)
    LONG FType = QEL_TAMRIN_MPEG;
    LONG FVideoTracks = 1;
    LONG FAudioTracks = 0;
    VARIANT_BOOL FCompressedVideo = VARIANT_TRUE;
    VARIANT_BOOL FCompressedAudio = VARIANT_FALSE;
    ComPtr<IUnknown> FVideoFormat, FAudioFormat;
    std::string FPath;
    std::unique_ptr<media::TamrinWriter> FWriter;
    bool FFirstData = true;
    HRESULT FLastError = S_OK;
    std::uint64_t FClosedSize = 0;
    double FDurationMs = 0.0;
    ConnectionPoint FEvents{this, IID_ITamrin3Events};
};
