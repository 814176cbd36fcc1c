/*
 * Polls the tuner wrapper from a worker thread until the live stream's format can be read, then
 * copies it into the data module's record. Execute runs ClearFormat, then CheckOnce with a pause
 * of 1 ms between polls, then FillFormat, each through Synchronize, so the worker waits while a
 * step runs. FKnown and FFormatReady carry the outcome of a poll back to the loop.
 */
#include "windows/CReadFormatThread.h"

#include "com/Bstr.h"
#include "com/ComPtr.h"
#include "core/AppEvents.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "devices/CHestanWrapper.h"
#include "media/core/QELDurnak3.h"
#include "win/Clock.h"

#include <stdexcept>
#include <utility>

namespace
{
// How long the reading waits for the format, ms.
constexpr DWORD FormatWaitLimit = 10000;

// Throws on a failed HRESULT, so a bad read leaves FillFormat before its event is posted; fields
// already written keep their values.
void CheckRead(HRESULT Result)
{
    if (FAILED(Result))
        throw std::runtime_error("format read failed");
}

template <class TFormat>
String ReadCodecName(TFormat* Format)
{
    BSTR Name = nullptr;
    CheckRead(Format->get_CodecName(&Name));
    String Text = com::BstrToString(Name);
    // The BSTR belongs to the caller, so it is freed once its text is copied.
    SysFreeString(Name);
    return Text;
}
} // namespace

CReadFormatThread::CReadFormatThread(CHestanWrapper* Wrapper, TNotifyEvent OnEnded) : TThread(true), FWrapper(Wrapper)
{
    OnTerminate = std::move(OnEnded);
    Start();
}

CReadFormatThread::~CReadFormatThread()
{
    Terminate();
    // A thread that is still suspended would never finish, so only a started one is waited for.
    if (!Suspended())
        WaitFor();
}

void CReadFormatThread::Execute()
{
    NameThreadForDebugging("CReadFormatThread");
    if (!FWrapper)
        return;
    try
    {
        Synchronize(this, TThreadMethod(this, &CReadFormatThread::ClearFormat));
        const DWORD Start = GetTickCount();
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to
        // 0x00000100 it gives 512 ms.
        while (!Terminated() && GetTickCount() - Start < FormatWaitLimit)
        {
            Synchronize(this, TThreadMethod(this, &CReadFormatThread::CheckOnce));
            if (FFormatReady)
                break;
            Sleep(1);
        }
        // Known is enough here: if the wait runs out before the format is ready, the record is
        // still filled.
        if (FKnown && !Terminated())
            Synchronize(this, TThreadMethod(this, &CReadFormatThread::FillFormat));
    }
    catch (...)
    {
        // A failing read ends the reading without the event.
    }
}

void CReadFormatThread::ClearFormat()
{
    if (AppDataModule)
        AppDataModule->Format.Clear();
}

void CReadFormatThread::CheckOnce()
{
    FKnown = FWrapper->IsFormatKnown();
    if (FKnown)
        FFormatReady = FWrapper->QueryFormatReady() != 0;
    else
        FWrapper->CheckFormats();
}

void CReadFormatThread::FillFormat()
{
    if (!AppDataModule)
        return;
    __tagFormat& Format = AppDataModule->Format;
    Format.Clear();
    ComPtr<IUnknown> VideoObject;
    VideoObject.Attach(FWrapper->GetVideoFormat());
    ComPtr<IQELVideoFormat> Video;
    VideoObject.As(Video);
    // Without a video interface the flag is false and the video fields stay as Clear left them.
    Format.HasVideo = static_cast<bool>(Video);
    if (Video)
    {
        LONG Value = 0;
        Format.VideoCodec = ReadCodecName(Video.Get());
        CheckRead(Video->get_Bitrate(&Value));
        Format.VideoBitrate = Value;
        CheckRead(Video->get_AspectRatioX(&Value));
        Format.AspectX = Value;
        CheckRead(Video->get_AspectRatioY(&Value));
        Format.AspectY = Value;
        CheckRead(Video->get_Width(&Value));
        Format.Width = Value;
        CheckRead(Video->get_Height(&Value));
        Format.Height = Value;
        CheckRead(Video->get_FrameRate(&Format.FrameRate));
    }
    ComPtr<IUnknown> AudioObject;
    AudioObject.Attach(FWrapper->GetAudioFormat());
    ComPtr<IQELAudioFormat> Audio;
    AudioObject.As(Audio);
    Format.HasAudio = static_cast<bool>(Audio);
    if (Audio)
    {
        Format.AudioCodec = ReadCodecName(Audio.Get());
        LONG Value = 0;
        CheckRead(Audio->get_Bitrate(&Value));
        Format.AudioBitrate = Value;
        CheckRead(Audio->get_SampleRate(&Value));
        Format.SampleRate = Value;
        CheckRead(Audio->get_Channels(&Value));
        Format.Channels = Value;
    }
    // Posted last, when both halves of the record are filled.
    AppDataModule->EventsManager->PostEventDelayed(evFormatReady, 0, 0);
}
