// The tuner control's preview, time-shift and recording works: the current server's buffers
// connected to the player (directly or through the preview buffer's time-shift object) or to the
// file saver and the video file. Each runs with FLock held; StartPreview lets it go for the
// time-shift object's start-up sleeps.

#include "tuner/CHestan4.h"

#include "com/ClassObjects.h"
#include "com/ValueHolders.h"
#include "media/buffer/QELPelliq.h"
#include "media/core/QELDurnak3.h"
#include "media/ts/TSDemuxerInterfaces.h"
#include "media/videofile/QELTamrin3.h"
#include "tuner/OutputFormatChoice.h"
#include "win/Clock.h"
#include "win/Invariant.h"

#include <cstring>

namespace
{
// The texts used in more than one place are kept here. Each has a single %d for the error number,
// so a changed text must keep exactly that one.
constexpr const char* PreviewMediaTypeText = "\tError %d: Can't tune preview (MTConverter-MediaTypeVideo)!\r\n";
constexpr const char* ReceiverSourceText = "\tError %d: Can't get Pelliq interfaces (Receiver/Source)!\r\n";
constexpr const char* NotStartedText = "\tError %d: Tuner is not started!\r\n";

// Asks the device for one of its objects by number, then queries that object for the interface
// wanted. A null device, a failed call, a missing object and an unsupported interface all come
// back as null, so callers need to test the pointer only.
template <class I>
ComPtr<I> DeviceControl(IQELVantorDevice* device, ULONG id)
{
    ComPtr<IUnknown> object;
    if (!device || FAILED(device->GetControlInterface(id, &object)) || !object)
        return nullptr;
    ComPtr<I> typed;
    object.As(typed);
    return typed;
}

// Makes a COM object and gives null on failure. The HRESULT is dropped, because the callers report
// an error number of their own.
template <class I>
ComPtr<I> Create(REFCLSID clsid)
{
    ComPtr<I> object;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&object))))
        return nullptr;
    return object;
}

// A receiver counts as started only when the call succeeds and the answer is true as well. The
// answer begins as false, so a call that succeeds without writing it is taken as a failure.
bool Started(IQELVideoReceiver* receiver)
{
    VARIANT_BOOL ok = VARIANT_FALSE;
    return receiver && SUCCEEDED(receiver->Start(&ok)) && ok != VARIANT_FALSE;
}
} // namespace

// Preview and recording share the tuner's output format, so each start work passes the flag of the
// other one here. The device must not be null, which both callers check first, and the media type
// is read from the device only after this step.
void CHestan4::PrepareOutputFormat(IQELVantorDevice* device, LONG tunerType, bool otherRunning)
{
    if (otherRunning)
        return; // the format chosen by the running preview or recording stays in force
    if (tunerType == TUNER_TYPE_ATV)
        tuner::ChooseOutputFormat(device, FConverter);
    else
        device->put_deviceOutputNum(0);
}

// Must come before the receiver is started, as both start works do. With the switch at 0 the
// receiver keeps whatever limits it has.
void CHestan4::GiveBufferLimits(IQELVideoReceiver* receiver) const
{
    if (FBufferLimitSwitch == 0 || !receiver)
        return;
    receiver->put_maxBufferSize(MaxBufferSize);
    receiver->put_secondaryBufferSize(SecondaryBufferSize);
}

// Relies on the stream kind the converter holds, so SetMediaTypeVideo must have succeeded for the
// current output first. Both results are set to 0 at the top and stay so for a digital tuner, for
// another stream kind and for a device name not matched below.
void CHestan4::StreamIdentifiers(IQELVantorDevice* device, LONG tunerType, ULONG& videoId, ULONG& audioId) const
{
    videoId = 0;
    audioId = 0;
    if (tunerType != TUNER_TYPE_ATV || FConverter.StreamKind() != MT_STREAM_TRANSPORT)
        return;
    const std::string text = CTunerLink::DeviceName(device);
    // Only the beginning of the device name is compared, and upper and lower case count: a model
    // name after the maker's does not matter, but a name starting in lower case does not match.
    if (text.size() > 5 && text.compare(0, 6, "Behold") == 0)
    {
        videoId = 0x100;
        audioId = 0x102;
    }
    else if (text.size() >= 9 && text.compare(0, 9, "Hauppauge") == 0)
    {
        videoId = 0x1011;
        audioId = 0x1100;
    }
}

// Checks and settings come first, then the parts are started from the source towards the picture:
// device, receiver, time shift, player. Failures before the device starts only report an error.
// FPreviewOn is set at the very end, so a start that fails never shows as a running preview.
void CHestan4::WorkStartPreview(WorkLock& lock)
{
    FLog.WriteLog("\tStarting preview...\r\n");
    if (!FTunerStarted)
    {
        WorkError(TUNER_ERROR_NOT_STARTED, NotStartedText);
        return;
    }
    // A start asked for while a preview runs (the stop before it was not asked for, or was dropped
    // while the control was busy) begins from a stopped one: the playing player would keep its
    // source while the pipeline made here feeds another, and a time shift started under a live
    // picture takes every sample from it, so that the picture stands for good.
    if (FPreviewOn)
        WorkStopPreview();
    // The requested mode is taken over only after the old preview has been stopped, because
    // WorkStopPreview reads the applied mode to know whether a time shift has to be stopped. From
    // here on a new request no longer changes this preview.
    FAppliedPreviewMode = FRequestedPreviewMode.load();
    const bool shiftMode = FAppliedPreviewMode.load() == TUNER_PREVIEW_TIMESHIFT;
    const LONG tunerType = FTunerList.CurrentType();
    // Without a link there is no device, and the work ends with the same error as for an unusable
    // media type.
    ComPtr<IQELVantorDevice> device = FTunerLink ? FTunerLink->CurrentDevice() : nullptr;
    if (!device)
    {
        WorkError(TUNER_ERROR_PREVIEW_PARAMS, PreviewMediaTypeText);
        return;
    }
    // While a recording runs its output format must not change under it, so the preview takes the
    // format as it is.
    PrepareOutputFormat(device.Get(), tunerType, FRecordOn);
    if (!FConverter.SetMediaTypeVideo(tuner::OutputMediaType(device.Get())))
    {
        WorkError(TUNER_ERROR_PREVIEW_PARAMS, PreviewMediaTypeText);
        return;
    }
    // Valid only after the media type was accepted above. The kind decides about the format
    // objects, the time shift's stream type and the demuxer.
    const LONG kind = FConverter.StreamKind();

    // Elementary video and DV: the formats of the time-shift object's encoder.
    ComPtr<IQELVideoFormat> encoderVideo; // E
    ComPtr<IQELVideoFormat> playerVideo;  // B
    ComPtr<IQELAudioFormat> audio;        // C
    // This block runs in either preview mode, so a failure in it ends a plain preview too. For
    // other stream kinds the three format pointers stay null and are not used later.
    if (kind == MT_STREAM_ELEMENTARY || kind == MT_STREAM_DV)
    {
        // Serves only to carry values: the converter fills it, and size, aspect ratio and frame
        // rate are copied from it to the two formats that are used.
        ComPtr<IQELVideoFormat> filled = Create<IQELVideoFormat>(CLSID_CQELVideoFormat); // A
        playerVideo = Create<IQELVideoFormat>(CLSID_CQELVideoFormat);
        if (!filled || !playerVideo)
            return WorkError(TUNER_ERROR_PREVIEW_PARAMS,
                             "\tError %d: Can't tune preview (can't create CQELVideoFormat)!\r\n");
        audio = Create<IQELAudioFormat>(CLSID_CQELAudioFormat);
        if (!audio)
            return WorkError(TUNER_ERROR_PREVIEW_PARAMS,
                             "\tError %d: Can't tune preview (can't create CQELAudioFormat)!\r\n");
        // The encoder's format is not created directly but taken from this object's available
        // formats. A failed creation, an empty answer and a wrong interface all leave encoderVideo
        // null, so the one test below covers them. The object itself is let go once the format is
        // held.
        ComPtr<IMPEGFile3> mpegFile = Create<IMPEGFile3>(CLSID_CMPEGFile3);
        ComPtr<IUnknown> available;
        if (mpegFile)
            mpegFile->GetAvailableVideoFormat(1, &available);
        mpegFile = nullptr;
        if (available)
            available.As(encoderVideo);
        if (!encoderVideo)
            return WorkError(TUNER_ERROR_PREVIEW_PARAMS,
                             "\tError %d: Can't tune preview (can't create CMPEGFile3)!\r\n");
        FConverter.FillVideoFormat(filled.Get());
        LONG width = 0, height = 0, aspectX = 0, aspectY = 0;
        double frameRate = 0.0;
        filled->get_Width(&width);
        filled->get_Height(&height);
        filled->get_AspectRatioX(&aspectX);
        filled->get_AspectRatioY(&aspectY);
        filled->get_FrameRate(&frameRate);
        // Only these five values are overwritten, so the encoder format keeps everything else it
        // came with.
        for (IQELVideoFormat* target : {encoderVideo.Get(), playerVideo.Get()})
        {
            target->set_Width(width);
            target->set_Height(height);
            target->set_AspectRatioX(aspectX);
            target->set_AspectRatioY(aspectY);
            target->set_FrameRate(frameRate);
        }
        playerVideo->set_InternalCodecType(21);
        FConverter.FillAudioFormat(audio.Get());
        // Starting from 0 makes a device that gives no answer fail the test below, which lets only
        // 1 and 2 through.
        ULONG audioType = 0;
        device->get_deviceOutputAudioType(&audioType);
        if (audioType != 1 && audioType != 2)
            return WorkError(TUNER_ERROR_PREVIEW_PARAMS, "\tError %d: Can't tune preview (MTConverter-AudioType)!\r\n");
        if (!FConverter.SetMediaTypeAudio(tuner::OutputAudioMediaType(device.Get())))
            return WorkError(TUNER_ERROR_PREVIEW_PARAMS,
                             "\tError %d: Can't tune preview (MTConverter-MediaTypeAudio)!\r\n");
    }

    // All three are dropped before new ones are asked for, so a start that fails from here on
    // leaves no buffer of an earlier tuner behind. In plain mode the time-shift source stays null.
    FPreviewReceiver = nullptr;
    FPreviewSource = nullptr;
    FTimeShiftSource = nullptr;
    FPreviewReceiver = DeviceControl<IQELVideoReceiver>(device.Get(), DEVICE_CONTROL_PREVIEW_RECEIVER);
    FPreviewSource = DeviceControl<IQELVideoSource>(device.Get(), DEVICE_CONTROL_PREVIEW_SOURCE);
    if (!FPreviewReceiver || !FPreviewSource)
        return WorkError(TUNER_ERROR_BUFFER_INTERFACES, ReceiverSourceText);

    ComPtr<IUVideoTimeShift> timeShift;
    if (shiftMode)
    {
        timeShift = DeviceControl<IUVideoTimeShift>(device.Get(), DEVICE_CONTROL_TIMESHIFT);
        if (!timeShift)
            return WorkError(TUNER_ERROR_BUFFER_INTERFACES, "\tError %d: Can't get Pelliq interface (TimeShift)!\r\n");
        // The stream type and the formats are given before the time shift is started further down.
        timeShift->set_StreamType(kind);
        if (kind == MT_STREAM_ELEMENTARY || kind == MT_STREAM_DV)
        {
            timeShift->set_EncoderVideoFormat(encoderVideo.Get());
            timeShift->set_EncoderAudioFormat(audio.Get());
            timeShift->set_videoFormat(playerVideo.Get());
            timeShift->set_audioFormat(audio.Get());
        }
        // The time-shift object is itself the source the player reads from, so it must also offer
        // the source interface.
        timeShift.As(FTimeShiftSource);
        if (!FTimeShiftSource)
            return WorkError(TUNER_ERROR_BUFFER_INTERFACES,
                             "\tError %d: Can't get Pelliq interface (Source for TimeShift)!\r\n");
        FTimeShiftSource->set_CompressedVideo(VARIANT_FALSE);
    }
    encoderVideo = nullptr;
    playerVideo = nullptr;
    audio = nullptr;
    // The receiver is filled by the device in both modes; the mode decides only what the player
    // reads. The local references keep receiver and source alive through the sleeps, whatever
    // happens to the members while the lock is free.
    ComPtr<IQELVideoSource> playerSource = shiftMode ? FTimeShiftSource : FPreviewSource;
    ComPtr<IQELVideoReceiver> receiver = FPreviewReceiver;

    GiveBufferLimits(receiver.Get());
    ULONG videoId = 0;
    ULONG audioId = 0;
    StreamIdentifiers(device.Get(), tunerType, videoId, audioId);
    // Only an analog tuner with a transport stream gets the demuxer, and it may be missing even
    // then; in all other cases the converter is given null.
    const bool analogTransport = tunerType == TUNER_TYPE_ATV && kind == MT_STREAM_TRANSPORT;
    ComPtr<ITSDemuxer> demuxer;
    if (analogTransport && FTSDemuxer)
        FTSDemuxer.As(demuxer);
    if (!FConverter.SetPreviewParams(receiver.Get(), playerSource.Get(), videoId, audioId, analogTransport,
                                     demuxer.Get()))
        return WorkError(TUNER_ERROR_PREVIEW_PARAMS, "\tError %d: Can't tune preview (MTConverter-PreviewParams)!\r\n");
    FPlayer->SetAudioFormat(44100, 2, 16, 3);
    FPlayer->set_VideoSource(playerSource.Get());

    // Nothing has been started before this call, so a server error needs no undoing. The result is
    // checked together with the device's own error state, as a call may succeed and still leave an
    // error there.
    const HRESULT hr = device->StartPreview();
    LONG number = 0;
    std::string text;
    if (ServerFailed(device.Get(), hr, number, text))
        return ServerErrorFired(number, text, "\tError %d: Can't start preview mode on tuner!\r\n");
    // The device already runs by now, so it is stopped again when the receiver does not start.
    if (!Started(receiver.Get()))
    {
        device->StopPreview();
        return WorkError(TUNER_ERROR_RECEIVER_START, "\tError %d: Can't start VideoReceiver!\r\n");
    }

    // A removal may stop the tuner while the lock is let go for the sleeps below: the preview
    // then ends here, undone, and the host hears that the tuner is no longer started.
    auto stoppedMeanwhile = [&] {
        // Has to be asked after every Relock, since the flag may have changed during the sleep.
        // FPreviewOn is still false at that time, so a WorkStopPreview run meanwhile returns at
        // once and the undoing has to be done here.
        if (FTunerStarted)
            return false;
        if (timeShift)
        {
            timeShift->SetPauseForPlayer();
            timeShift->Stop();
        }
        FPlayer->Stop();
        receiver->Stop();
        WorkError(TUNER_ERROR_NOT_STARTED, NotStartedText);
        return true;
    };
    if (shiftMode)
    {
        VARIANT_BOOL ok = VARIANT_FALSE;
        if (FAILED(timeShift->Start(&ok)) || ok == VARIANT_FALSE)
        {
            receiver->Stop();
            device->StopPreview();
            return WorkError(TUNER_ERROR_TIMESHIFT_START, "\tError %d: Can't start TimeShift!\r\n");
        }
        FLog.WriteLog("\tTimeShift started.\r\n");
        // Painting and device changes can take the lock during this second. What was checked
        // before the sleep may no longer hold after it.
        lock.Unlock();
        Sleep(1000);
        lock.Relock();
        if (stoppedMeanwhile())
            return;
        // The time shift is switched to play one second after its start, and the player follows
        // 500 ms later, so a time-shift preview takes at least 1500 ms to appear.
        timeShift->SetPlayForPlayer();
        timeShift = nullptr;
        lock.Unlock();
        Sleep(500);
        lock.Relock();
        if (stoppedMeanwhile())
            return;
    }
    // Only S_OK counts here; another success code such as S_FALSE is treated as a failure.
    if (FPlayer->Play(0) != S_OK)
    {
        receiver->Stop();
        device->StopPreview();
        return WorkError(TUNER_ERROR_PLAYER_START, "\tError %d: Can't start Kessar!\r\n");
    }
    // The preview runs on a started tuner, whose source the player reads.
    QEL_INVARIANT(FTunerStarted && FPreviewSource);
    // Set last, once every part runs, because this flag is what lets WorkStopPreview do its work.
    FPreviewOn = true;
    FLog.WriteLog("\tPreview started.\r\n");
}

// Stops from the picture back to the source, player first and device last, so that no part reads
// from one already stopped. Does nothing when no preview runs, and the results of the stop calls
// are not looked at. With the device gone, the player and the held receiver are still stopped.
void CHestan4::WorkStopPreview()
{
    if (!FPreviewOn)
        return;
    ComPtr<IQELVantorDevice> device = FTunerLink ? FTunerLink->CurrentDevice() : nullptr;
    FPlayer->Stop();
    // The applied mode counts, not the requested one, which may already belong to the next start.
    // The time-shift object is not kept in a member, so it is asked from the device again.
    if (FAppliedPreviewMode.load() == TUNER_PREVIEW_TIMESHIFT)
        if (ComPtr<IUVideoTimeShift> timeShift = DeviceControl<IUVideoTimeShift>(device.Get(),
                                                                                 DEVICE_CONTROL_TIMESHIFT))
        {
            timeShift->SetPauseForPlayer();
            timeShift->Stop();
            FLog.WriteLog("\tTimeShift stopped.\r\n");
        }
    if (FPreviewReceiver)
        FPreviewReceiver->Stop();
    if (device)
        device->StopPreview();
    FPreviewOn = false;
    FLog.WriteLog("\tPreview stopped.\r\n");
}

// Only the player is paused: device, receiver and time shift go on, and FPreviewOn stays true.
void CHestan4::WorkPausePreview()
{
    FPlayer->Pause(0);
    FLog.WriteLog("\tPreview paused.\r\n");
}

// Uses the same call that starts the player at the end of WorkStartPreview, with the source set
// there.
void CHestan4::WorkResumePreview()
{
    FPlayer->Play(0);
    FLog.WriteLog("\tPreview resumed.\r\n");
}

// Settings come first, then the file is created, and then device, receiver and file saver are
// started in that order. No step sleeps, so FLock is held throughout. From the creation of the
// file on, every failure must close it again.
void CHestan4::WorkStartRecord()
{
    constexpr const char* mediaTypeText = "\tError %d: Can't tune record (MTConverter-MediaTypeVideo)!\r\n";
    FLog.WriteLog("\tStarting record...\r\n");
    if (!FTunerStarted)
        return WorkError(TUNER_ERROR_NOT_STARTED, NotStartedText);
    const LONG tunerType = FTunerList.CurrentType();
    ComPtr<IQELVantorDevice> device = FTunerLink ? FTunerLink->CurrentDevice() : nullptr;
    if (!device)
        return WorkError(TUNER_ERROR_RECORD_MEDIA_TYPE, mediaTypeText);
    // A running preview has already fixed the output format, so it is kept. The media type is
    // still read again below, since the recording needs the stream kind as well.
    PrepareOutputFormat(device.Get(), tunerType, FPreviewOn);
    if (!FConverter.SetMediaTypeVideo(tuner::OutputMediaType(device.Get())))
        return WorkError(TUNER_ERROR_RECORD_MEDIA_TYPE, mediaTypeText);
    const LONG kind = FConverter.StreamKind();

    // Dropped first for the same reason as in the preview: a failed start must not keep buffers of
    // an earlier tuner.
    FCaptureReceiver = nullptr;
    FCaptureSource = nullptr;
    FCaptureReceiver = DeviceControl<IQELVideoReceiver>(device.Get(), DEVICE_CONTROL_CAPTURE_RECEIVER);
    FCaptureSource = DeviceControl<IQELVideoSource>(device.Get(), DEVICE_CONTROL_CAPTURE_SOURCE);
    if (!FCaptureReceiver || !FCaptureSource)
        return WorkError(TUNER_ERROR_BUFFER_INTERFACES, ReceiverSourceText);
    ComPtr<IQELVideoReceiver> receiver = FCaptureReceiver;
    GiveBufferLimits(receiver.Get());

    ULONG videoId = 0;
    ULONG audioId = 0;
    StreamIdentifiers(device.Get(), tunerType, videoId, audioId);
    const bool analogTransport = tunerType == TUNER_TYPE_ATV && kind == MT_STREAM_TRANSPORT;
    ComPtr<ITSDemuxer> demuxer;
    if (analogTransport && FTSDemuxer)
        FTSDemuxer.As(demuxer);
    // The converter is given the video file too, and before the file is created, so its settings
    // are in place when CreateFile runs.
    if (!FConverter.SetCaptureParams(FVideoFile.Get(), receiver.Get(), FCaptureSource.Get(), videoId, audioId,
                                     analogTransport, demuxer.Get()))
        return WorkError(TUNER_ERROR_RECORD_PARAMS, "\tError %d: Can't tune record (MTConverter-CaptureParams)!\r\n");

    // The file name is read at this moment, so a name set later counts from the next recording on.
    // The temporary string lives until the call has returned.
    const HRESULT created = FVideoFile->CreateFile(com::OwnedBstr(FRecordFileName).Get());
    if (FAILED(created))
        return WorkError(TUNER_ERROR_CREATE_VIDEO_FILE, "\tError %d: Can't create tamrin!\r\n");
    FFileSaver->set_TamrinTemplate(FVideoFile.Get());
    FFileSaver->set_VideoSource(FCaptureSource.Get());

    const HRESULT hr = device->StartCapture();
    LONG number = 0;
    std::string text;
    // The log line is written here with the device's number, before the file is closed, and the
    // event is raised after that; the null text keeps the line from being logged twice.
    if (ServerFailed(device.Get(), hr, number, text))
    {
        FLog.WriteLog("\tError %d: Can't start capture mode on tuner!\r\n", static_cast<int>(number));
        FVideoFile->CloseFile();
        return ServerErrorFired(number, text, nullptr);
    }
    if (!Started(receiver.Get()))
    {
        device->StopCapture();
        WorkError(TUNER_ERROR_RECEIVER_START, "\tError %d: Can't start VideoReceiver!\r\n");
        FVideoFile->CloseFile();
        return;
    }
    VARIANT_BOOL writing = VARIANT_FALSE;
    // The file saver comes last, when data can already flow. Its failure undoes everything before
    // it: receiver, device, then the file.
    if (FAILED(FFileSaver->StartWriting(&writing)) || writing == VARIANT_FALSE)
    {
        receiver->Stop();
        device->StopCapture();
        WorkError(TUNER_ERROR_START_WRITING, "\tError %d: Can't start writing (FileSaver)!\r\n");
        FVideoFile->CloseFile();
        return;
    }
    QEL_INVARIANT(FTunerStarted && FCaptureReceiver && FCaptureSource);
    // Until this is set, WorkStopRecord does nothing, which is why each failure above cleans up
    // for itself.
    FRecordOn = true;
    FLog.WriteLog("\tRecord started.\r\n");
}

// Does nothing unless a recording runs, and clears the flag even when a stop call fails.
void CHestan4::WorkStopRecord()
{
    if (!FRecordOn)
        return;
    ComPtr<IQELVantorDevice> device = FTunerLink ? FTunerLink->CurrentDevice() : nullptr;
    // Writing must end before the file is closed, or the saver would still write into a closed
    // file. Receiver and device come after that, as the file no longer needs them.
    FFileSaver->StopWriting();
    FVideoFile->CloseFile();
    if (FCaptureReceiver)
        FCaptureReceiver->Stop();
    if (device)
        device->StopCapture();
    FRecordOn = false;
    FLog.WriteLog("\tRecord stopped.\r\n");
}

// Only the writing pauses: the file stays open, device and receiver go on, and FRecordOn stays
// true.
void CHestan4::WorkPauseRecord()
{
    FFileSaver->PauseWriting();
    FLog.WriteLog("\tRecord paused.\r\n");
}

// Writing goes on in the same file, as the pause neither closed it nor changed the saver's source.
void CHestan4::WorkResumeRecord()
{
    FFileSaver->ResumeWriting();
    FLog.WriteLog("\tRecord resumed.\r\n");
}
