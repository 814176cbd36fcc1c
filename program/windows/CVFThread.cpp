/*
 * Reads one file's length on a worker thread and publishes it through atomics. SetFileName stores
 * the path and starts the thread, Execute calls ReadLength and sets Duration, and the thread then
 * idles until Terminate. While the library works, ProgressSink carries its percentage out and the
 * Cancel answer back in.
 */
#include "windows/CVFThread.h"

#include "com/Apartment.h"
#include "com/ClassObjects.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/ConnectionPoints.h"
#include "com/ValueHolders.h"
#include "media/videofile/QELTamrin3.h"
#include "vcl/SysUtilsFiles.h"
#include "win/Clock.h"

namespace vf_thread
{
// The video file's progress listener: keeps the percentage on the thread and answers its Cancel.
class ProgressSink : public ComObjectRoot, public ITamrin3Events
{
public:
    using Interfaces = InterfaceList<ITamrin3Events>;

    void Bind(CVFThread* Thread) { FThread = Thread; }

    // Does nothing once the sink is unbound, so a late report cannot touch the thread object.
    HRESULT STDMETHODCALLTYPE OnProcessTamrin(LONG, LONG Percent, VARIANT_BOOL* Cancel) override
    {
        if (FThread)
        {
            FThread->Progress = Percent;
            if (Cancel)
                *Cancel = FThread->Cancel ? VARIANT_TRUE : VARIANT_FALSE;
        }
        return S_OK;
    }

private:
    CVFThread* FThread = nullptr;
};
} // namespace vf_thread

CVFThread::CVFThread() : TThread(true) {}

CVFThread::~CVFThread()
{
    // A thread that was never started is still suspended and has nothing to wait for. Otherwise
    // the wait lasts until a running ReadLength returns; Terminate alone does not cancel the
    // reading, Cancel does.
    if (!Suspended())
    {
        Terminate();
        WaitFor();
    }
}

void CVFThread::SetFileName(const String& Path)
{
    // Stored before Start, so the worker reads a path that no longer changes.
    FFileName = FileExists(Path) ? Path : String();
    Start();
}

void CVFThread::Execute()
{
    NameThreadForDebugging("ThreadReadDuration");
    double Result = -1;
    if (!FFileName.empty())
    {
        try
        {
            Result = ReadLength();
        }
        catch (...)
        {
            Result = -1;
        }
    }
    // A failure's -1 becomes 0, because a polling window takes -1 as not known yet.
    Duration = Result >= 0 ? Result : 0;
    while (!Terminated())
        ::Sleep(0);
}

double CVFThread::ReadLength()
{
    // The video file object is made on this thread, in its own apartment.
    const HRESULT Init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    double Length = -1;
    {
        // This block closes before CoUninitialize, so the COM pointers in it are released while
        // COM is still up.
        ComPtr<ITamrin3> File;
        CoCreateInstance(CLSID_CTamrin3, nullptr, CLSCTX_INPROC_SERVER, IID_ITamrin3, reinterpret_cast<void**>(&File));
        ComObject<vf_thread::ProgressSink>* Sink = nullptr;
        ComObject<vf_thread::ProgressSink>::CreateInstance(&Sink);
        // Holds a reference of its own, so the sink is still there for the last Bind after
        // Unadvise.
        ComPtr<IUnknown> KeepSink(Sink ? Sink->GetUnknown() : nullptr);
        ComPtr<IConnectionPointContainer> Container;
        ComPtr<IConnectionPoint> Point;
        DWORD Cookie = 0;
        if (File && Sink)
        {
            Sink->Bind(this);
            // Without a connection only progress and cancelling are lost; the length is read all
            // the same.
            if (SUCCEEDED(File->QueryInterface(IID_PPV_ARGS(&Container))) && Container &&
                SUCCEEDED(Container->FindConnectionPoint(IID_ITamrin3Events, &Point)) && Point)
                Point->Advise(Sink->GetUnknown(), &Cookie);
            com::OwnedBstr Name(FFileName);
            VARIANT_BOOL Opened = VARIANT_FALSE;
            if (SUCCEEDED(File->OpenFile(Name.Get(), &Opened)) && Opened)
            {
                double Ms = -1;
                if (SUCCEEDED(File->get_videoDuration(&Ms)))
                    Length = Ms;
                File->CloseFile();
            }
            if (Point && Cookie)
                Point->Unadvise(Cookie);
            Sink->Bind(nullptr);
        }
    }
    // S_FALSE counts as success and needs its CoUninitialize too; a failed initialisation must not
    // be balanced.
    if (SUCCEEDED(Init))
        CoUninitialize();
    return Length;
}
