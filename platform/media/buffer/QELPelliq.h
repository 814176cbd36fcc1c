#pragma once
// The async media buffers. A capture server pushes samples into a buffer's receiver side; the
// player, the file saver or the buffer's time-shift object read them from a source side.

#include "com/Bstr.h"
#include "com/Unknown.h"
#include "com/Variant.h"

// Stream kinds of a receiver (streamType).
constexpr LONG QEL_STREAM_ELEMENTARY = 0;
constexpr LONG QEL_STREAM_PROGRAM = 1;
constexpr LONG QEL_STREAM_TRANSPORT = 2;
constexpr LONG QEL_STREAM_DV = 3;

struct IQELVideoReceiver : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_streamType(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_streamType(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_compressedInput(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_compressedInput(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_programStreamInput(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_programStreamInput(VARIANT_BOOL value) = 0;
    // The format found in the stream once formatReady is true, else the one put.
    virtual HRESULT STDMETHODCALLTYPE get_videoFormat(IUnknown** format) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_videoFormat(IUnknown* format) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_audioFormat(IUnknown** format) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_audioFormat(IUnknown* format) = 0;
    // Byte limits of the queue: beyond maxBufferSize the oldest samples are dropped until at most
    // secondaryBufferSize bytes remain.
    virtual HRESULT STDMETHODCALLTYPE get_maxBufferSize(ULONG* bytes) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_maxBufferSize(ULONG bytes) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_secondaryBufferSize(ULONG* bytes) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_secondaryBufferSize(ULONG bytes) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_formatReady(VARIANT_BOOL* ready) = 0;
    // One media-core object; never blocks on the readers.
    virtual HRESULT STDMETHODCALLTYPE SendData(IUnknown* mediaObject) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clear() = 0;
    virtual HRESULT STDMETHODCALLTYPE Start(VARIANT_BOOL* success) = 0;
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    // "GetUVideoTimeShift" (VT_UNKNOWN: the time-shift object), "DroppedCount" (VT_UI8),
    // "QueuedBytes" (VT_UI8), "BitRate" (VT_I4: bits per second the buffer took since the first
    // sample after its last Start or Clear; 0 for the first second).
    virtual HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR name, VARIANT* value) = 0;
    // Takes the packets of a demultiplexer output (ITSDemuxerOutput) as a transport stream, in
    // place of the output it took before (a buffer is fed by one output at a time).
    virtual HRESULT STDMETHODCALLTYPE AttachDemuxOutput(IUnknown* output, VARIANT_BOOL audioOnly) = 0;
};
QEL_DECLARE_IID(IQELVideoReceiver, "{BA13DE88-836E-48F3-8F4F-6CA1FADD53AE}");

struct IQELVideoSource : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_CompressedVideo(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_CompressedVideo(VARIANT_BOOL value) = 0;
    // Time stamps (ms) of the last video and audio data handed to the reader.
    virtual HRESULT STDMETHODCALLTYPE get_videoCurrentTime(double* ms) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_audioCurrentTime(double* ms) = 0;
    // Moves the read position to a time stamp (time-shift sources); S_FALSE where it cannot move.
    virtual HRESULT STDMETHODCALLTYPE Seek(double ms) = 0;
    // What the reader gets: the stream kind and the formats of the receiver.
    virtual HRESULT STDMETHODCALLTYPE get_streamType(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_videoFormat(IUnknown** format) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_audioFormat(IUnknown** format) = 0;
    // The next media object, waiting up to timeoutMs; S_FALSE and null when none came.
    virtual HRESULT STDMETHODCALLTYPE ReadData(DWORD timeoutMs, IUnknown** mediaObject) = 0;
    // Increases whenever what the reader gets stops following on from what it had (Clear, Seek,
    // a sample marked as a discontinuity): a reader restarts its decoding when it changes, with
    // the object read when it changed.
    virtual HRESULT STDMETHODCALLTYPE get_Generation(LONG* value) = 0;
};
QEL_DECLARE_IID(IQELVideoSource, "{B6330EEB-F440-4A97-93E4-65E9D09B7BE3}");

// The source side of a live buffer, for a reader that shows the present (the player): samples
// queued longer than maxAgeMs are dropped, up to the newest point where playing can start again
// (a picture group's start, a whole picture), so that a reader that fell behind (a slow start, a
// stall, a pause) is live again. A reader that must have everything (the file saver) never calls
// it.
struct IQELLiveSource : IUnknown
{
    // S_OK when samples were dropped, S_FALSE when none were old enough or no later point was
    // there to go on from.
    virtual HRESULT STDMETHODCALLTYPE SkipToPresent(ULONG maxAgeMs) = 0;
};
QEL_DECLARE_IID(IQELLiveSource, "{23DCA595-5C41-4609-A140-8526E43A6841}");

// A source that hands its data out at the pace it was recorded (the time shift), for the reader
// that plays it: told when the reader pauses and when it plays again, so that after a pause it
// plays on from where it stood, while a reader that only fell behind (a slow moment) catches up.
// A seek while the reader is paused sends it to the picture at the place sought: it is handed at
// once what that picture needs, from the start of its picture group up to the record that ends
// it, and the reader's time is the place sought until it plays on.
struct IQELPacedSource : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE ReaderPaused(VARIANT_BOOL paused) = 0;
    // The stream time (ms) of the picture a seek of the paused reader went to, which the reader
    // shows rather than any picture before it; S_FALSE (and 0) when the reader was moved
    // otherwise since, or not at all.
    virtual HRESULT STDMETHODCALLTYPE get_SoughtPicture(double* streamMs) = 0;
};
QEL_DECLARE_IID(IQELPacedSource, "{810B9E65-587D-4179-B7E7-4737A3342B92}");

struct IUVideoTimeShift : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE set_StreamType(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_EncoderVideoFormat(IUnknown* format) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_EncoderAudioFormat(IUnknown* format) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_videoFormat(IUnknown* format) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_audioFormat(IUnknown* format) = 0;
    // The folder of the "*.mem" buffer files.
    virtual HRESULT STDMETHODCALLTYPE set_DumpDirectory(BSTR folder) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DumpDirectory(BSTR* folder) = 0;
    // Length of the time-shift window in milliseconds.
    virtual HRESULT STDMETHODCALLTYPE set_DumpMaxTime(ULONG ms) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DumpMaxTime(ULONG* ms) = 0;
    virtual HRESULT STDMETHODCALLTYPE Start(VARIANT_BOOL* success) = 0;
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    // The reader side plays on from where it stood / holds its position while recording goes on.
    virtual HRESULT STDMETHODCALLTYPE SetPlayForPlayer() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPauseForPlayer() = 0;
    // Time stamps (ms since Start) of the oldest and the newest data in the buffer.
    virtual HRESULT STDMETHODCALLTYPE get_BeginTimeStamp(double* ms) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_EndTimeStamp(double* ms) = 0;
    // "BufferSize" (VT_UI8): bytes in the buffer files.
    virtual HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR name, VARIANT* value) = 0;
};
QEL_DECLARE_IID(IUVideoTimeShift, "{998B4CA8-6C7C-4635-B78F-BFB0B3D3E992}");

struct IQELFileSaver2 : IUnknown
{
    // The open video file (IQELTamrinTemplate).
    virtual HRESULT STDMETHODCALLTYPE set_TamrinTemplate(IUnknown* videoFile) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_VideoSource(IUnknown* source) = 0;
    virtual HRESULT STDMETHODCALLTYPE StartWriting(VARIANT_BOOL* success) = 0;
    virtual HRESULT STDMETHODCALLTYPE PauseWriting() = 0;
    virtual HRESULT STDMETHODCALLTYPE ResumeWriting() = 0;
    virtual HRESULT STDMETHODCALLTYPE StopWriting() = 0;
    // 0 while all is well; the HRESULT of the failure that ended the writing otherwise.
    virtual HRESULT STDMETHODCALLTYPE get_LastError(LONG* error) = 0;
};
QEL_DECLARE_IID(IQELFileSaver2, "{60672C22-A06B-47AE-9AF7-4EC477A9A73D}");

inline constexpr CLSID CLSID_CPelliq = com::MakeGuid("{4C840376-E723-4615-85C4-5EF0FB49D5C9}");
inline constexpr CLSID CLSID_CQELFileSaver2 = com::MakeGuid("{2A4CD67D-A0B8-417B-825F-AF3F5D0913D2}");
