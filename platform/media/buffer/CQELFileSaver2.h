#pragma once
// The file saver: a thread that reads its source and writes what it gets into the video file.
// While paused it goes on reading and drops what it reads, so the file resumes with the present.
// A failed write (a full disk) ends the writing: the file is closed so that what was written
// stays playable, and get_LastError reports the failure.

#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/buffer/QELPelliq.h"
#include "media/videofile/QELTamrin3.h"

#include <atomic>
#include <mutex>
#include <thread>

class CQELFileSaver2 : public ComObjectRoot, public IQELFileSaver2
{
public:
    using Interfaces = InterfaceList<IQELFileSaver2>;

    void FinalRelease();

    HRESULT STDMETHODCALLTYPE set_TamrinTemplate(IUnknown* videoFile) override;
    HRESULT STDMETHODCALLTYPE set_VideoSource(IUnknown* source) override;
    HRESULT STDMETHODCALLTYPE StartWriting(VARIANT_BOOL* success) override;
    HRESULT STDMETHODCALLTYPE PauseWriting() override;
    HRESULT STDMETHODCALLTYPE ResumeWriting() override;
    HRESULT STDMETHODCALLTYPE StopWriting() override;
    HRESULT STDMETHODCALLTYPE get_LastError(LONG* error) override;

private:
    void Run(ComPtr<IQELVideoSource> source, ComPtr<IQELTamrinTemplate> file);

    // guarded by FLock: FFile, FSource, FThread (the flags are atomic: the writing thread reads
    // them without the lock). Nothing else is locked while it is held.
    std::mutex FLock;
    ComPtr<IQELTamrinTemplate> FFile;
    ComPtr<IQELVideoSource> FSource;
    std::thread FThread;
    std::atomic<bool> FRunning{false};
    std::atomic<bool> FPaused{false};
    std::atomic<bool> FResumed{false};
    std::atomic<LONG> FLastError{0};
};
