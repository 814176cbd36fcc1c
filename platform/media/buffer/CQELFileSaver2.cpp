/*
 * Copies samples from a video source to a file on a thread of its own, until it is stopped or an
 * error ends it. The two setters choose the ends and are refused during a run; StartWriting passes
 * both to Run. The other calls steer that loop only through flags, and FLastError tells how a run
 * failed.
 */
#include "media/buffer/CQELFileSaver2.h"

#include "com/ObjectMap.h"
#include "com/Property.h"

QEL_OBJECT_ENTRY_AUTO(CLSID_CQELFileSaver2, CQELFileSaver2);

void CQELFileSaver2::FinalRelease()
{
    StopWriting();
}

HRESULT CQELFileSaver2::set_TamrinTemplate(IUnknown* videoFile)
{
    ComPtr<IQELTamrinTemplate> file;
    // Null skips the query and clears the file, after which StartWriting reports no success.
    if (videoFile && FAILED(videoFile->QueryInterface(IID_PPV_ARGS(&file))))
        return E_NOINTERFACE;
    std::lock_guard lock(FLock);
    if (FRunning)
        return E_UNEXPECTED;
    FFile = file;
    return S_OK;
}

HRESULT CQELFileSaver2::set_VideoSource(IUnknown* source)
{
    ComPtr<IQELVideoSource> videoSource;
    if (source && FAILED(source->QueryInterface(IID_PPV_ARGS(&videoSource))))
        return E_NOINTERFACE;
    std::lock_guard lock(FLock);
    if (FRunning)
        return E_UNEXPECTED;
    FSource = videoSource;
    return S_OK;
}

HRESULT CQELFileSaver2::StartWriting(VARIANT_BOOL* success)
{
    if (!success)
        return E_POINTER;
    *success = VARIANT_FALSE;
    std::lock_guard lock(FLock);
    if (FRunning || !FFile || !FSource)
        return S_OK;
    // Assigning to a std::thread that is still joinable would terminate the program.
    if (FThread.joinable())
        FThread.join(); // a run that ended by itself
    FLastError = 0;
    FPaused = false;
    FResumed = false;
    FRunning = true;
    FThread = std::thread([this, source = FSource, file = FFile] { Run(source, file); });
    *success = VARIANT_TRUE;
    return S_OK;
}

HRESULT CQELFileSaver2::PauseWriting()
{
    FPaused = true;
    return S_OK;
}

HRESULT CQELFileSaver2::ResumeWriting()
{
    // Resuming without a pause marks no discontinuity.
    if (FPaused.exchange(false))
        FResumed = true;
    return S_OK;
}

HRESULT CQELFileSaver2::StopWriting()
{
    std::thread thread;
    {
        std::lock_guard lock(FLock);
        FRunning = false;
        // Moved out so that the join, which waits for Run's current read and write, does not hold
        // FLock.
        thread = std::move(FThread);
    }
    if (thread.joinable())
        thread.join();
    return S_OK;
}

HRESULT CQELFileSaver2::get_LastError(LONG* error)
{
    return com::Out(error, FLastError);
}

void CQELFileSaver2::Run(ComPtr<IQELVideoSource> source, ComPtr<IQELTamrinTemplate> file)
{
    while (FRunning)
    {
        // A file that failed on its own (its writer thread) ends the writing too.
        LONG fileError = 0;
        file->get_LastError(&fileError);
        if (fileError != 0)
        {
            file->CloseFile();
            FLastError = fileError;
            FRunning = false;
            return;
        }
        ComPtr<IUnknown> data;
        // The short wait lets the loop look at FRunning and the file's error even when no samples
        // come.
        if (source->ReadData(20, &data) != S_OK || !data)
            continue;
        // Reading goes on during a pause and the samples are dropped, so the source does not fill
        // up.
        if (FPaused)
            continue;
        // Reached only with a sample in hand, so the mark comes right before the first one written
        // after the pause.
        if (FResumed.exchange(false))
            file->MarkDiscontinuity();
        const HRESULT hr = file->WriteData(data);
        if (FAILED(hr))
        {
            // Keep what was written: finish and close the file, then report.
            file->CloseFile();
            FLastError = hr;
            FRunning = false;
            return;
        }
    }
}
