/*
 * Writes one recording at a time and reads the length of existing files. CreateFile only makes an
 * empty file and remembers its path; the first suitable WriteData builds the writer from the type,
 * formats and track count set by then, so later changes to them do not reach a running writer. A
 * failure is kept in FLastError and refuses further data until the next CreateFile. CloseFile
 * finishes the writer and clears the path. OpenFile works apart from this, sharing only the lock
 * and the stored size.
 */
#include "media/videofile/CTamrin3.h"

#include "com/ObjectMap.h"
#include "com/Property.h"
#include "media/core/QELDurnak3.h"
#include "media/core/QELOstrel3.h"
#include "media/videofile/MediaFileDuration.h"
#include "media/videofile/StreamRemuxer.h"
#include "media/videofile/UncompressedEncoder.h"
#include "mpeg/MpegNumbers.h"

#include <cerrno>
#include <filesystem>

QEL_OBJECT_ENTRY_AUTO(CLSID_CTamrin3, CTamrin3);

void CTamrin3::FinalRelease()
{
    // Finishes the recording when the last reference goes without a CloseFile before it.
    CloseFile();
}

HRESULT CTamrin3::ResultOfErrno(int error)
{
    switch (error)
    {
    // An errno of 0 gives S_OK, so a caller that knows something failed has to replace that result
    // itself, as WriteData does.
    case 0:
        return S_OK;
    case ENOSPC:
    case EDQUOT:
        return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    case EACCES:
    case EPERM:
    case EROFS:
        return E_ACCESSDENIED;
    case ENOENT:
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    default:
        return E_FAIL;
    }
}

HRESULT CTamrin3::CreateFile(BSTR fileName)
{
    const std::string path = com::BstrToString(fileName);
    std::lock_guard lock(FLock);
    if (path.empty())
        return E_INVALIDARG;
    // FWriter exists only after the first data, so this refuses a new file while one is being
    // written.
    if (FWriter)
        return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
    // The writer is made when the first data shows what the stream is; the file exists from now
    // (until a close that finds it still empty).
    FILE* probe = std::fopen(path.c_str(), "wb");
    if (!probe)
        return FLastError = ResultOfErrno(errno);
    std::fclose(probe);
    FPath = path;
    FFirstData = true;
    FLastError = S_OK;
    FClosedSize = 0;
    return S_OK;
}

std::unique_ptr<media::TamrinWriter> CTamrin3::MakeWriter(const std::string& path, bool transport, bool& started)
{
    // Runs with FLock held by WriteData and must not take it again, as std::mutex is not
    // recursive. MPEG and DV data is remuxed and ignores the format objects; only the encoded type
    // reads them.
    started = false;
    if (FType == QEL_TAMRIN_MPEG || FType == QEL_TAMRIN_DV)
    {
        auto remuxer = std::make_unique<media::StreamRemuxer>(path, transport);
        started = remuxer->Start();
        return remuxer;
    }
    media::EncoderSettings settings;
    ComPtr<IQELVideoFormat> video;
    if (FVideoFormat && SUCCEEDED(FVideoFormat->QueryInterface(IID_PPV_ARGS(&video))))
    {
        double rate = 0.0;
        LONG bitrate = 0, ax = 0, ay = 0;
        video->get_FrameRate(&rate);
        video->get_Bitrate(&bitrate);
        video->get_AspectRatioX(&ax);
        video->get_AspectRatioY(&ay);
        if (rate > 0)
            settings.FrameRate = rate;
        settings.VideoBitrate = bitrate;
        // Aspect values equal to the picture size mean square pixels: leave 4:3.
        if (ax > 0 && ay > 0 && ax <= 64 && ay <= 64)
        {
            settings.AspectX = ax;
            settings.AspectY = ay;
        }
    }
    ComPtr<IQELAudioFormat> audio;
    if (FAudioFormat && SUCCEEDED(FAudioFormat->QueryInterface(IID_PPV_ARGS(&audio))))
    {
        LONG bitrate = 0;
        audio->get_Bitrate(&bitrate);
        // In bits per second; a value outside the range, including the 0 of a format that sets
        // none, keeps the encoder's default.
        if (bitrate >= 32000 && bitrate <= 384000)
            settings.AudioBitrate = bitrate;
    }
    settings.WithAudio = FAudioTracks > 0;
    auto encoder = std::make_unique<media::UncompressedEncoder>(path, settings);
    started = encoder->Start();
    return encoder;
}

HRESULT CTamrin3::WriteData(IUnknown* mediaObject)
{
    if (!mediaObject)
        return E_POINTER;
    std::lock_guard lock(FLock);
    if (FPath.empty())
        return E_UNEXPECTED;
    if (FAILED(FLastError))
        return FLastError;
    if (!FWriter)
    {
        // A transport stream starts with its sync byte; anything else is a program stream or pictures.
        ComPtr<IQELMediaData> data;
        // Not stored in FLastError: a later object that does offer the interface can still start
        // the file.
        if (FAILED(mediaObject->QueryInterface(IID_PPV_ARGS(&data))))
            return E_NOINTERFACE;
        // Sound cannot show which kind of stream this is, so outside the encoded type it is
        // dropped, with success, until other data has made the writer.
        ComPtr<IQELAudioData> audio;
        if (SUCCEEDED(mediaObject->QueryInterface(IID_PPV_ARGS(&audio))) && FType != QEL_TAMRIN_ENCODED)
            return S_OK;
        BYTE* buffer = nullptr;
        LONG size = 0;
        data->get_Buffer(&buffer);
        data->get_BufferSize(&size);
        // Decided once for the whole file. A missing buffer or one shorter than a packet counts as
        // not transport.
        const bool transport = buffer && size >= static_cast<LONG>(mpeg::TsPacketSize) && buffer[0] == mpeg::TsSyncByte;
        bool started = false;
        FWriter = MakeWriter(FPath, transport, started);
        if (!started)
        {
            FWriter.reset();
            return FLastError = ResultOfErrno(errno);
        }
    }
    if (!FWriter->Write(mediaObject))
    {
        FLastError = ResultOfErrno(FWriter->Error());
        // The writer may fail without an errno; E_FAIL keeps that from being reported as success.
        if (SUCCEEDED(FLastError))
            FLastError = E_FAIL;
        return FLastError;
    }
    return S_OK;
}

HRESULT CTamrin3::MarkDiscontinuity()
{
    std::lock_guard lock(FLock);
    // Before the first data there is nothing to be discontinuous with, so the call has no effect.
    if (FWriter)
        FWriter->MarkDiscontinuity();
    return S_OK;
}

HRESULT CTamrin3::CloseFile()
{
    // Taken out under the lock but closed without it, so that property calls need not wait while
    // the file is finished.
    std::unique_ptr<media::TamrinWriter> writer;
    {
        std::lock_guard lock(FLock);
        writer = std::move(FWriter);
    }
    if (writer)
    {
        writer->Close();
        std::lock_guard lock(FLock);
        // Read after Close, since finishing can still change the size.
        FClosedSize = writer->FileSize();
        // An earlier error stays, as it is the cause. CloseFile itself returns S_OK even then; the
        // failure is told by get_LastError.
        if (writer->Error() && SUCCEEDED(FLastError))
            FLastError = ResultOfErrno(writer->Error());
    }
    std::lock_guard lock(FLock);
    // A file that got nothing (closed before its first data, or before a whole picture came) is
    // no recording: it does not stay behind as an empty file.
    std::error_code error;
    // The regular-file test keeps a device or directory at that path from being removed, and the
    // error_code overloads report failures without throwing.
    if (!FPath.empty() && std::filesystem::is_regular_file(FPath, error) &&
        std::filesystem::file_size(FPath, error) == 0 && !error)
        std::filesystem::remove(FPath, error);
    FPath.clear();
    return S_OK;
}

HRESULT CTamrin3::get_LastError(LONG* error)
{
    if (!error)
        return E_POINTER;
    std::lock_guard lock(FLock);
    // Picks up an error the writer has met but no WriteData has returned yet. Once stored, it also
    // makes WriteData refuse more data.
    if (SUCCEEDED(FLastError) && FWriter && FWriter->Error())
        FLastError = ResultOfErrno(FWriter->Error());
    *error = FLastError;
    return S_OK;
}

HRESULT CTamrin3::GetAdditionalParam(BSTR name, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    if (com::BstrToString(name) != "FileSize")
        return E_INVALIDARG;
    std::lock_guard lock(FLock);
    // VariantClear frees what the variant held, so the caller must pass an initialised one.
    VariantClear(value);
    value->vt = VT_UI8;
    // Without a writer this is the size of the last file closed or opened, whichever came later.
    value->ullVal = FWriter ? FWriter->FileSize() : FClosedSize;
    return S_OK;
}

HRESULT CTamrin3::get_TamrinType(LONG* value)
{
    std::lock_guard lock(FLock);
    return com::Out(value, FType);
}

HRESULT CTamrin3::put_TamrinType(LONG value)
{
    if (value != QEL_TAMRIN_ENCODED && value != QEL_TAMRIN_MPEG && value != QEL_TAMRIN_DV)
        return E_INVALIDARG;
    std::lock_guard lock(FLock);
    FType = value;
    return S_OK;
}

HRESULT CTamrin3::put_videoTracksCount(LONG value)
{
    std::lock_guard lock(FLock);
    FVideoTracks = value;
    return S_OK;
}

HRESULT CTamrin3::put_videoTrackNumber(LONG)
{
    return S_OK; // one video track
}

HRESULT CTamrin3::put_CompressedVideo(VARIANT_BOOL value)
{
    std::lock_guard lock(FLock);
    FCompressedVideo = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CTamrin3::put_videoFormat(IUnknown* format)
{
    std::lock_guard lock(FLock);
    FVideoFormat = format;
    return S_OK;
}

HRESULT CTamrin3::put_audioTracksCount(LONG value)
{
    std::lock_guard lock(FLock);
    FAudioTracks = value;
    return S_OK;
}

HRESULT CTamrin3::put_audioTrackNumber(LONG)
{
    return S_OK; // one audio track
}

HRESULT CTamrin3::put_CompressedAudio(VARIANT_BOOL value)
{
    std::lock_guard lock(FLock);
    FCompressedAudio = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CTamrin3::put_audioFormat(IUnknown* format)
{
    std::lock_guard lock(FLock);
    FAudioFormat = format;
    return S_OK;
}

bool CTamrin3::FireProcessTamrin(LONG percent)
{
    bool cancelled = false;
    // Called without FLock, so a sink may call back into this object. Each sink is told even after
    // one has cancelled.
    for (const ComPtr<ITamrin3Events>& sink : FEvents.GetSinksAs<ITamrin3Events>())
    {
        VARIANT_BOOL cancel = VARIANT_FALSE;
        sink->OnProcessTamrin(0, percent, &cancel);
        cancelled = cancelled || cancel != VARIANT_FALSE;
    }
    return cancelled;
}

HRESULT CTamrin3::OpenFile(BSTR fileName, VARIANT_BOOL* ok)
{
    if (!ok)
        return E_POINTER;
    *ok = VARIANT_FALSE;
    const std::string path = com::BstrToString(fileName);
    double duration = 0.0;
    // An unreadable file and a cancelled read both end with S_OK and ok false, and the earlier
    // duration and size remain.
    if (!media::ReadMediaDuration(
            path, [this](int percent) { return FireProcessTamrin(percent); }, duration))
        return S_OK;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // Locked only now, because the progress events above run sinks that may need the lock.
    std::lock_guard lock(FLock);
    FDurationMs = duration;
    FClosedSize = error ? 0 : size;
    *ok = VARIANT_TRUE;
    return S_OK;
}

HRESULT CTamrin3::get_videoDuration(double* ms)
{
    std::lock_guard lock(FLock);
    // The length in milliseconds from the last successful OpenFile, 0 before one; writing a
    // recording does not change it.
    return com::Out(ms, FDurationMs);
}
