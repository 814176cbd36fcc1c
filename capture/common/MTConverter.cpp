/*
 * Turns DirectShow media types into plain fields and uses them to set up a receiver, a source and
 * a file object for preview or capture, or to describe the format as text. SetMediaTypeVideo and
 * SetMediaTypeAudio fill the fields and come first; SetPreviewParams, SetCaptureParams and the two
 * text methods then read them. FFourCC and FStreamKind steer most choices: a code of zero with a
 * colour space means uncompressed video, and the stream kind tells whether sound travels inside
 * the video stream. FVideoValid and the stored audio header decide whether a format object can be
 * filled.
 */
#include "common/MTConverter.h"

#include "com/ClassObjects.h"
#include "com/ComPtr.h"
#include "dshow/graph/MediaGuids.h"
#include "media/ts/ITSDemuxerOutput.h"
#include "win/Invariant.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Declared early because FamilyOf calls it above its definition.
LONG Code(const char* text);

// The top bit of the colour space value, set beside the colour flag for RGB pictures stored
// bottom-up. Masking with 0x7FFFFFFF gives the plain flag back.
constexpr LONG BottomUp = static_cast<LONG>(0x80000000u);

// Capture families of SetCaptureParams.
enum Family
{
    FamilyNone,
    FamilyUncompressed,
    FamilyMjpeg,
    FamilyMpeg4,
    FamilyMpeg,
    FamilyDv,
};

// Sorts a code into the family that picks the file type and format handling in SetCaptureParams.
// Zero stands for uncompressed video; a code not listed gives FamilyNone, which makes
// SetCaptureParams return false.
Family FamilyOf(LONG fourcc)
{
    if (fourcc == 0)
        return FamilyUncompressed;
    if (fourcc == QelFourCC("MJPG"))
        return FamilyMjpeg;
    for (const char* code : {"DIVX", "DX50", "XVID", "MPG4", "MP4S", "H263"})
        if (fourcc == Code(code))
            return FamilyMpeg4;
    if (fourcc == QelFourCC("MPG1") || fourcc == QelFourCC("MPG2"))
        return FamilyMpeg;
    if (fourcc == QelFourCC("dvsd"))
        return FamilyDv;
    return FamilyNone;
}

// Names the flags that SubtypeColorSpace sets, and some more. The caller must remove the BottomUp
// bit first, or the value matches no case and comes out as "Auto".
const char* ColorSpaceText(LONG flag)
{
    switch (flag)
    {
    case 2:
        return "I420";
    case 4:
        return "YV12";
    case 8:
        return "YUY2";
    case 16:
        return "UYVY";
    case 32:
        return "YVYU";
    case 64:
        return "BGRA";
    case 512:
        return "BGR";
    case 1024:
        return "RGB555";
    case 2048:
        return "RGB565";
    case 0x8000:
        return "ARGB";
    default:
        return "Auto";
    }
}

// A number as whole part and hundredths, each truncated toward zero ("29.96" for 29.97).
std::string Hundredths(double value)
{
    const int whole = static_cast<int>(value);
    // 29.97 - 29 is slightly below 0.97 in binary, so times 100 the cast cuts it to 96.
    const int hundredths = static_cast<int>((value - whole) * 100);
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d", whole, hundredths);
    return text;
}

// Puts the separator only between pieces, so callers can leave out any piece without checking
// whether another came before it.
void Append(std::string& text, const std::string& piece)
{
    if (!text.empty())
        text += "; ";
    text += piece;
}

// Gives null when the object cannot be created, so callers test the result before they set
// anything on it.
template <class T>
ComPtr<T> CreateFormat(const CLSID& clsid)
{
    ComPtr<T> object;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&object))))
        return nullptr;
    return object;
}

// The four-character code of a text of four characters.
LONG Code(const char* text)
{
    // The first character lands in the lowest byte: "MJPG" gives 0x47504A4D. The casts to unsigned
    // char stop a character above 0x7F from spreading its sign into the higher bytes, and shifting
    // as DWORD keeps the top byte out of signed overflow.
    return static_cast<LONG>(static_cast<DWORD>(static_cast<unsigned char>(text[0])) |
                             static_cast<DWORD>(static_cast<unsigned char>(text[1])) << 8 |
                             static_cast<DWORD>(static_cast<unsigned char>(text[2])) << 16 |
                             static_cast<DWORD>(static_cast<unsigned char>(text[3])) << 24);
}

DWORD ReadDword(const BYTE* at)
{
    DWORD value;
    // Copied byte by byte because the address inside a format block need not be aligned for a
    // DWORD.
    std::memcpy(&value, at, sizeof value);
    return value;
}
} // namespace

MTConverter::MTConverter()
{
    Reset();
}

// Goes further than the clearing at the start of SetMediaTypeVideo: it also restores the
// elementary stream kind and drops the stored sequence header.
void MTConverter::Reset()
{
    FFrameRate = 0.0;
    FColorSpace = FWidth = FHeight = FFourCC = FBitrate = FAspectX = FAspectY = FCodecType = 0;
    FStreamKind = MT_STREAM_ELEMENTARY;
    FVideoValid = FLowerCaseDivx = false;
    FSequenceHeaderLength = 0;
    FAudioHeader.clear();
    FSampleRate = FBits = FChannels = 0;
    FAudioValid = false;
}

void MTConverter::SetSequenceHeader(const BYTE* bytes, std::size_t length)
{
    // A null pointer stores nothing, and a longer header is cut to the size of the store.
    FSequenceHeaderLength = bytes ? std::min(length, SequenceHeaderStore) : 0;
    if (FSequenceHeaderLength)
        std::memcpy(FSequenceHeader, bytes, FSequenceHeaderLength);
}

// Marks orientation for the two RGB subtypes only: bottom-up RGB24 gives 0x80000200, while YUY2
// gives 8 either way. Zero means no listed colour space, which is also the result for compressed
// subtypes.
void MTConverter::SubtypeColorSpace(const GUID& subtype, bool bottomUp)
{
    if (subtype == MEDIASUBTYPE_I420)
        FColorSpace = 2;
    else if (subtype == MEDIASUBTYPE_YV12)
        FColorSpace = 4;
    else if (subtype == MEDIASUBTYPE_YUY2)
        FColorSpace = 8;
    else if (subtype == MEDIASUBTYPE_UYVY)
        FColorSpace = 16;
    else if (subtype == MEDIASUBTYPE_RGB32)
        FColorSpace = bottomUp ? (BottomUp | 64) : 64;
    else if (subtype == MEDIASUBTYPE_RGB24)
        FColorSpace = bottomUp ? (BottomUp | 512) : 512;
    else
        FColorSpace = 0;
}

// Leaves the code at zero for subtypes it does not list, uncompressed ones included;
// FinishVideoHeader combines that with the colour space to tell uncompressed from unknown.
void MTConverter::SubtypeFourCC(const GUID& subtype)
{
    if (subtype == MEDIASUBTYPE_MJPG)
    {
        FFourCC = QelFourCC("MJPG");
        FCodecType = QEL_CODEC_MJPEG;
    }
    else if (subtype == MEDIASUBTYPE_DIVX || subtype == MEDIASUBTYPE_divx)
    {
        FFourCC = QelFourCC("DIVX");
        FCodecType = QEL_CODEC_DIVX;
        // Both spellings share one code, so this flag keeps the difference for
        // GetVideoFormatString.
        FLowerCaseDivx = subtype == MEDIASUBTYPE_divx;
    }
    else if (subtype == MEDIASUBTYPE_DX50 || subtype == MEDIASUBTYPE_dx50)
    {
        FFourCC = QelFourCC("DX50");
        FCodecType = QEL_CODEC_DIVX;
    }
    else if (subtype == MEDIASUBTYPE_MPEG1Payload)
        FFourCC = QelFourCC("MPG1"); // the codec type stays as it was
    else
        FFourCC = 0;
}

// Stores the sequence header found in a format block. The two offsets come from the caller because
// the MPEG-1 and MPEG-2 layouts keep the length and the bytes in different places.
void MTConverter::CopySequenceHeader(const AM_MEDIA_TYPE& mt, std::size_t lengthAt, std::size_t bytesAt)
{
    FSequenceHeaderLength = 0;
    // The minimum size keeps the reads below inside the block: the header bytes start at offset 96
    // in the MPEG-1 layout and 132 in the MPEG-2 one. Without it, cbFormat - bytesAt could wrap
    // around to a huge value.
    if (!mt.pbFormat || mt.cbFormat < 136)
        return;
    // The length the block declares, cut to the store and to what the block holds.
    const std::size_t declared = ReadDword(mt.pbFormat + lengthAt);
    const std::size_t inBlock = mt.cbFormat - bytesAt;
    // For example, a 232-byte MPEG-2 block has 100 bytes from offset 132 on, so a declared length
    // of 200 is cut to 100 or less.
    FSequenceHeaderLength = std::min({declared, inBlock, SequenceHeaderStore});
    QEL_INVARIANT(bytesAt + FSequenceHeaderLength <= mt.cbFormat);
    std::memcpy(FSequenceHeader, mt.pbFormat + bytesAt, FSequenceHeaderLength);
}

// Common end of the two header readers. It sets size, rate and aspect before it judges the
// subtype, so these values remain even when it returns false; the FORMAT_MPEG2Video branch of
// SetMediaTypeVideo relies on that.
bool MTConverter::FinishVideoHeader(const AM_MEDIA_TYPE& mt, const BITMAPINFOHEADER& bmi, REFERENCE_TIME atpf,
                                    DWORD bitRate, LONG aspectX, LONG aspectY)
{
    SubtypeColorSpace(mt.subtype, bmi.biHeight > 0);
    SubtypeFourCC(mt.subtype);
    FWidth = bmi.biWidth;
    FHeight = bmi.biHeight;
    FAspectX = aspectX;
    FAspectY = aspectY;
    FBitrate = static_cast<LONG>(bitRate);
    // The time per frame is in units of 100 ns: 400000 gives 25 fps. Both callers have already
    // refused zero and negative values, so the division is defined.
    FFrameRate = 10000000.0 / static_cast<double>(atpf);
    if (FColorSpace == 0 && FFourCC == 0)
        return false;
    // With no code here the colour space is known to be set, so the video is uncompressed.
    if (FFourCC == 0)
        FCodecType = QEL_CODEC_UNCOMPRESSED;
    else if (FFourCC == QelFourCC("MPG1"))
        CopySequenceHeader(mt, offsetof(MPEG1VIDEOINFO, cbSequenceHeader), offsetof(MPEG1VIDEOINFO, bSequenceHeader));
    return true;
}

bool MTConverter::ReadVideoInfo(const AM_MEDIA_TYPE& mt)
{
    const auto* vih = dshow::FormatBlock<VIDEOINFOHEADER>(mt);
    if (!vih || vih->AvgTimePerFrame <= 0)
        return false;
    // VIDEOINFOHEADER has no aspect ratio, so the picture size stands in for it, such as 640:480.
    // GetVideoFormatString leaves such large pairs out.
    return FinishVideoHeader(mt, vih->bmiHeader, vih->AvgTimePerFrame, vih->dwBitRate, vih->bmiHeader.biWidth,
                             vih->bmiHeader.biHeight);
}

bool MTConverter::ReadVideoInfo2(const AM_MEDIA_TYPE& mt)
{
    const auto* vih = dshow::FormatBlock<VIDEOINFOHEADER2>(mt);
    if (!vih || vih->AvgTimePerFrame <= 0)
        return false;
    return FinishVideoHeader(mt, vih->bmiHeader, vih->AvgTimePerFrame, vih->dwBitRate,
                             static_cast<LONG>(vih->dwPictAspectRatioX), static_cast<LONG>(vih->dwPictAspectRatioY));
}

// Reads the video side of a media type. The branches are separate tests, not alternatives: a type
// can match one by its format block and another by its major type and subtype, and the later one
// then overwrites code, codec type and stream kind.
bool MTConverter::SetMediaTypeVideo(const AM_MEDIA_TYPE* mt)
{
    // Cleared before the null test, so a failed call does not leave the previous type's size or
    // code behind.
    FFrameRate = 0.0;
    FVideoValid = FLowerCaseDivx = false;
    FWidth = FHeight = FFourCC = FBitrate = FAspectX = FAspectY = FColorSpace = FCodecType = 0;
    if (!mt)
        return false;

    if (mt->formattype == FORMAT_DvInfo)
    {
        const auto* dv = dshow::FormatBlock<DVINFO>(*mt);
        const bool dvSubtype = mt->subtype == MEDIASUBTYPE_dvsd || mt->subtype == MEDIASUBTYPE_dvsl ||
                               mt->subtype == MEDIASUBTYPE_dvhd;
        // DV needs both a readable DVINFO block and one of the three subtypes.
        if (!dv || !dvSubtype)
            return false;
        // Only these two control values set a size and rate. With another value both stay zero,
        // and the type still counts as valid DV.
        if (dv->dwDVVAuxCtl == 0xFFFCC83F)
        {
            FWidth = 720;
            FHeight = 480;
            FFrameRate = 29.97;
        }
        else if (dv->dwDVVAuxCtl == 0xFFFDC83F)
        {
            FWidth = 720;
            FHeight = 576;
            FFrameRate = 25.0;
        }
        FFourCC = QelFourCC("dvsd");
        FCodecType = QEL_CODEC_DV;
        FStreamKind = MT_STREAM_DV;
        FVideoValid = true;
    }
    if (mt->formattype == FORMAT_MPEG2Video)
    {
        // The result is ignored on purpose of the order: the reader may not know the subtype and
        // return false, yet size, rate and aspect are kept. It must run before the next lines,
        // because it sets FFourCC from the subtype.
        ReadVideoInfo2(*mt);
        FFourCC = QelFourCC("MPG2");
        FCodecType = QEL_CODEC_MPEG2;
        FStreamKind = MT_STREAM_ELEMENTARY;
        CopySequenceHeader(*mt, offsetof(MPEG2VIDEOINFO, cbSequenceHeader), offsetof(MPEG2VIDEOINFO, dwSequenceHeader));
        FVideoValid = true;
    }
    // Reads no format block, so for a bare transport stream size and rate stay zero. If the
    // FORMAT_MPEG2Video branch ran before, its size and rate are kept and the stream kind becomes
    // transport.
    if (mt->majortype == MEDIATYPE_Stream &&
        (mt->subtype == MEDIASUBTYPE_MPEG2_TRANSPORT || mt->subtype == MEDIASUBTYPE_MPEG2_TRANSPORT_STRIDE ||
         mt->subtype == KSDATAFORMAT_SUBTYPE_BDA_MPEG2_TRANSPORT))
    {
        FFourCC = QelFourCC("MPG2");
        FCodecType = QEL_CODEC_MPEG2;
        FStreamKind = MT_STREAM_TRANSPORT;
        FVideoValid = true;
    }
    if ((mt->majortype == MEDIATYPE_Stream &&
         (mt->subtype == MEDIASUBTYPE_MPEG2_PROGRAM || mt->subtype == MEDIASUBTYPE_MPEG1System)) ||
        (mt->majortype == MEDIATYPE_Interleaved && mt->subtype == MEDIASUBTYPE_MPEG2_VIDEO))
    {
        FFourCC = QelFourCC("MPG2");
        FCodecType = QEL_CODEC_MPEG2;
        FStreamKind = MT_STREAM_PROGRAM;
        FVideoValid = true;
    }
    if (mt->formattype == FORMAT_MPEGVideo)
    {
        ReadVideoInfo(*mt);
        // Unlike the FORMAT_MPEG2Video branch, which sets its own code whatever the subtype, this
        // one needs a code or a colour space.
        if (FColorSpace == 0 && FFourCC == 0)
            return false;
        FStreamKind = MT_STREAM_ELEMENTARY;
        FVideoValid = true;
    }
    if (mt->formattype == FORMAT_VideoInfo)
    {
        if (!ReadVideoInfo(*mt))
            return false;
        FStreamKind = MT_STREAM_ELEMENTARY;
        FVideoValid = true;
    }
    if (mt->formattype == FORMAT_VideoInfo2)
    {
        if (!ReadVideoInfo2(*mt))
            return false;
        FStreamKind = MT_STREAM_ELEMENTARY;
        FVideoValid = true;
    }
    return FVideoValid;
}

// Keeps the whole format block as well as the three numbers, because FillAudio hands on the block,
// including what follows the WAVEFORMATEX fields. The old header is released first, so a type that
// is refused leaves no sound format.
bool MTConverter::SetMediaTypeAudio(const AM_MEDIA_TYPE* mt)
{
    FAudioValid = false;
    FSampleRate = FBits = FChannels = 0;
    FAudioHeader.clear();
    FAudioHeader.shrink_to_fit();
    if (!mt || mt->formattype != FORMAT_WaveFormatEx)
        return false;
    const auto* wfx = dshow::FormatBlock<WAVEFORMATEX>(*mt);
    if (!wfx)
        return false;
    try
    {
        FAudioHeader.assign(mt->pbFormat, mt->pbFormat + mt->cbFormat);
    }
    catch (const std::bad_alloc&)
    {
        // Running out of memory is reported as a failed read; the numbers and FAudioValid are
        // still cleared at this point.
        return false;
    }
    FSampleRate = static_cast<LONG>(wfx->nSamplesPerSec);
    FBits = wfx->wBitsPerSample;
    FChannels = wfx->nChannels;
    FAudioValid = true;
    return true;
}

// Needs a successful SetMediaTypeVideo first. The object may receive other values than the fields
// hold, so the fields remain the ones to test for the source's own format.
bool MTConverter::FillVideoFormat(IQELVideoFormat* format)
{
    if (!format || !FVideoValid)
        return false;
    format->set_InternalCodecType(FCodecType);
    format->set_Width(FWidth);
    format->set_Height(FHeight);
    format->set_FrameRate(FFrameRate);
    format->set_AspectRatioX(FAspectX);
    format->set_AspectRatioY(FAspectY);
    format->set_Bitrate(FBitrate);
    format->set_ColorSpace(FColorSpace == 16 ? 8 : FColorSpace); // UYVY goes on as YUY2
    // DIVX goes out as DX50, while FFourCC itself stays DIVX for the family choice and the text.
    format->set_fccHandler(FFourCC == QelFourCC("DIVX") ? QelFourCC("DX50") : FFourCC);
    return true;
}

// Tells a missing header from a refused one, because callers treat them differently: without a
// header they go on without source sound, but after a refusal they give up.
MTConverter::AudioFill MTConverter::FillAudio(IQELAudioFormat* format)
{
    if (!format || FAudioHeader.empty())
        return AudioFill::NoHeader;
    if (FAILED(format->SetFormatHeader(FAudioHeader.data(), static_cast<LONG>(FAudioHeader.size()))))
        return AudioFill::Refused;
    format->set_ChannelsMask(3);
    return AudioFill::Filled;
}

bool MTConverter::FillAudioFormat(IQELAudioFormat* format)
{
    // Here a missing header and a refused one both count as failure.
    return FillAudio(format) == AudioFill::Filled;
}

bool MTConverter::AttachFollower(IQELVideoReceiver* receiver, bool transportStream, ITSDemuxer* demuxer)
{
    // Having nothing to attach is success, so callers can end with this call for every kind of
    // stream.
    if (!transportStream || !demuxer)
        return true;
    ComPtr<IUnknown> output;
    ComPtr<ITSDemuxerOutput> follower;
    // Each step needs the object from the one before, and the output reaches the receiver only
    // after it was told to follow the first program.
    if (FAILED(demuxer->CreateOutput(&output)) || FAILED(output.As(follower)) || FAILED(follower->FollowFirstProgram()))
        return false;
    return SUCCEEDED(receiver->AttachDemuxOutput(output, VARIANT_FALSE));
}

// Sets up the receiver and source for showing the video; the two ULONG arguments are not used.
// Both format objects are made and filled before a format is put on the receiver.
bool MTConverter::SetPreviewParams(IQELVideoReceiver* receiver, IQELVideoSource* source, ULONG, ULONG,
                                   bool transportStream, ITSDemuxer* demuxer)
{
    if (!receiver || !source)
        return false;
    ComPtr<IQELVideoFormat> video = CreateFormat<IQELVideoFormat>(CLSID_CQELVideoFormat);
    ComPtr<IQELAudioFormat> audio = CreateFormat<IQELAudioFormat>(CLSID_CQELAudioFormat);
    if (!video || !audio)
        return false;
    receiver->put_streamType(FStreamKind);
    const bool videoFilled = FillVideoFormat(video);
    const AudioFill audioFill = FillAudio(audio);
    // A missing audio header is no failure: the receiver then gets a null audio format below.
    if (!videoFilled || audioFill == AudioFill::Refused)
        return false;
    receiver->put_videoFormat(video);
    if (audioFill == AudioFill::Filled)
    {
        receiver->put_audioFormat(audio);
        receiver->put_programStreamInput(VARIANT_FALSE);
    }
    else
        receiver->put_audioFormat(nullptr);
    source->set_CompressedVideo(VARIANT_FALSE);
    if (FFourCC == 0)
        receiver->put_compressedInput(VARIANT_FALSE);
    else
    {
        for (const char* code : {"DX50", "MPG1", "MPG2", "MPG4", "XVID", "MP4S", "DIVX", "dvsd"})
            if (FFourCC == Code(code))
            {
                receiver->put_compressedInput(VARIANT_TRUE);
                // Takes back the video format put above: for these codes the receiver is left with
                // compressed input and no format. H263 and MJPG, tested next, keep theirs.
                receiver->put_videoFormat(nullptr);
            }
        if (FFourCC == QelFourCC("H263") || FFourCC == QelFourCC("MJPG"))
            receiver->put_compressedInput(VARIANT_TRUE);
    }
    return AttachFollower(receiver, transportStream, demuxer);
}

// Sets up the file, receiver and source for recording. DV is finished here with a format that
// carries just code and codec type; the other families go through CaptureWithFormats, and the
// demultiplexer output is attached only if that succeeded.
bool MTConverter::SetCaptureParams(ITamrin3* file, IQELVideoReceiver* receiver, IQELVideoSource* source, ULONG, ULONG,
                                   bool transportStream, ITSDemuxer* demuxer)
{
    if (!file || !receiver || !source)
        return false;
    receiver->put_streamType(FStreamKind);
    const Family family = FamilyOf(FFourCC);
    // No file setting has been made yet when an unknown code ends the call.
    if (family == FamilyNone)
        return false;
    if (family == FamilyDv)
    {
        ComPtr<IQELVideoFormat> video = CreateFormat<IQELVideoFormat>(CLSID_CQELVideoFormat);
        if (!video)
            return false;
        receiver->put_streamType(FStreamKind);
        video->set_fccHandler(QelFourCC("dvsd"));
        video->set_InternalCodecType(QEL_CODEC_DV);
        file->put_TamrinType(6);
        file->put_videoTracksCount(1);
        file->put_videoTrackNumber(0);
        file->put_CompressedVideo(VARIANT_TRUE);
        file->put_videoFormat(video);
        receiver->put_compressedInput(VARIANT_TRUE);
        source->set_CompressedVideo(VARIANT_TRUE);
        return true;
    }
    return CaptureWithFormats(file, receiver, source, family) && AttachFollower(receiver, transportStream, demuxer);
}

// Fills the formats for every family but DV. The family arrives as an int holding a Family value.
// Formats are filled and checked before the first file setting, so a refused format leaves the
// file object as it was.
bool MTConverter::CaptureWithFormats(ITamrin3* file, IQELVideoReceiver* receiver, IQELVideoSource* source, int family)
{
    // Receiver and file get separate objects because the file's may change below, in codec,
    // bitrate or sound format, while the receiver's must go on describing the source.
    ComPtr<IQELVideoFormat> receiverVideo = CreateFormat<IQELVideoFormat>(CLSID_CQELVideoFormat);
    ComPtr<IQELVideoFormat> fileVideo = CreateFormat<IQELVideoFormat>(CLSID_CQELVideoFormat);
    ComPtr<IQELAudioFormat> receiverAudio = CreateFormat<IQELAudioFormat>(CLSID_CQELAudioFormat);
    ComPtr<IQELAudioFormat> fileAudio = CreateFormat<IQELAudioFormat>(CLSID_CQELAudioFormat);
    if (!receiverVideo || !fileVideo || !receiverAudio || !fileAudio)
        return false;
    receiver->put_streamType(FStreamKind);

    bool audioFilled = false;
    if (family == FamilyMpeg)
    {
        const AudioFill fill = FillAudio(receiverAudio);
        if (fill == AudioFill::Refused)
            return false;
        audioFilled = fill == AudioFill::Filled;
        if (!audioFilled && (FStreamKind == MT_STREAM_PROGRAM || FStreamKind == MT_STREAM_TRANSPORT))
        {
            // The stream carries its own sound: the file gets an MPEG sound track of these values.
            if (FAILED(fileAudio->set_Channels(2)) || FAILED(fileAudio->set_SampleRate(44100)) ||
                FAILED(fileAudio->set_SampleSize(16)) || FAILED(fileAudio->set_ChannelsMask(3)))
                return false;
            audioFilled = true;
        }
        if (!FillVideoFormat(receiverVideo))
            return false;
        // The result needs no test: the same fields have just filled the receiver's format.
        FillVideoFormat(fileVideo);
        // Without a stored header this returns NoHeader before it touches the object, so the
        // values set above for stream sound survive.
        if (FillAudio(fileAudio) == AudioFill::Refused)
            return false;
        file->put_TamrinType(2);
        file->put_videoTracksCount(1);
        file->put_videoTrackNumber(0);
        file->put_CompressedVideo(VARIANT_TRUE);
    }
    else
    {
        if (!FillVideoFormat(receiverVideo))
            return false;
        FillVideoFormat(fileVideo);
        const AudioFill fill = FillAudio(receiverAudio);
        if (fill == AudioFill::Refused || FillAudio(fileAudio) == AudioFill::Refused)
            return false;
        audioFilled = fill == AudioFill::Filled;
        if (family == FamilyUncompressed)
        {
            // The file gets MJPEG: 12 bits per pixel compressed 5:1.
            fileVideo->set_fccHandler(QelFourCC("MJPG"));
            fileVideo->set_InternalCodecType(QEL_CODEC_MJPEG);
            // For 720x576 at 25 fps: 414720 pixels * 25 * 1.5 bytes / 5 * 8 = 24883200 bits per
            // second. It replaces the source's bitrate that FillVideoFormat set, so it must come
            // after that call.
            fileVideo->set_Bitrate(static_cast<LONG>(static_cast<double>(FWidth) * FHeight * FFrameRate * 1.5 / 5 * 8));
        }
        file->put_TamrinType(1);
        file->put_videoTracksCount(1);
        file->put_videoTrackNumber(0);
        // Describes the incoming video, not the file's format: uncompressed input gives
        // VARIANT_FALSE although the file's format is MJPEG.
        file->put_CompressedVideo(family == FamilyUncompressed ? VARIANT_FALSE : VARIANT_TRUE);
    }
    file->put_videoFormat(fileVideo);

    // The file's sound track.
    if (audioFilled)
    {
        if (family == FamilyMpeg4 || family == FamilyMpeg)
        {
            // Replaces the tag and bitrate for the two MPEG families, after FillAudio has copied
            // the source header. With MJPEG and uncompressed video the file keeps the source's
            // sound format.
            fileAudio->set_FormatTag(QEL_WAVE_FORMAT_MPEG);
            fileAudio->set_Bitrate(128000);
        }
        file->put_audioTracksCount(1);
        file->put_audioTrackNumber(0);
        file->put_CompressedAudio(VARIANT_FALSE);
        file->put_audioFormat(fileAudio);
    }
    else
        file->put_audioTracksCount(0);

    // The receiver.
    receiver->put_compressedInput(family == FamilyUncompressed ? VARIANT_FALSE : VARIANT_TRUE);
    // The same split as in SetPreviewParams: uncompressed, MJPEG and H263 input keep a video
    // format, the other codes get null.
    const bool receiverKeepsVideo = family == FamilyUncompressed || family == FamilyMjpeg ||
                                    (family == FamilyMpeg4 && FFourCC == QelFourCC("H263"));
    receiver->put_videoFormat(receiverKeepsVideo ? static_cast<IUnknown*>(receiverVideo.Get()) : nullptr);
    // Sound inside a program or transport stream is not described to the receiver on its own, so
    // it gets a null audio format even though the file has a sound track.
    const bool streamSound = family == FamilyMpeg &&
                             (FStreamKind == MT_STREAM_PROGRAM || FStreamKind == MT_STREAM_TRANSPORT);
    if (audioFilled && !streamSound)
    {
        receiver->put_programStreamInput(VARIANT_FALSE);
        receiver->put_audioFormat(receiverAudio);
    }
    else
        receiver->put_audioFormat(nullptr);
    source->set_CompressedVideo(family == FamilyUncompressed ? VARIANT_FALSE : VARIANT_TRUE);
    return true;
}

// Joins the known parts and leaves out those that are zero. MJPEG of 640x480 at 25 fps, read from
// a VIDEOINFOHEADER without a bitrate, gives "MJPEG; 640x480; 25.0 fps."
void MTConverter::GetVideoFormatString(std::string* text) const
{
    if (!text)
        return;
    if (!FVideoValid)
    {
        *text = "Format is unsupported.";
        return;
    }
    std::string out;
    const LONG f = FFourCC;
    if (f == QelFourCC("MJPG"))
        Append(out, "MJPEG");
    else if (f == QelFourCC("DIVX"))
        Append(out, FLowerCaseDivx ? "divx" : "DIVX");
    else if (f == QelFourCC("DX50"))
        Append(out, "DIVX5");
    else if (f == QelFourCC("MPG1"))
        Append(out, "MPEG1");
    else if (f == QelFourCC("MPG2"))
        Append(out, FStreamKind == MT_STREAM_PROGRAM     ? "MPEG2 PS"
                    : FStreamKind == MT_STREAM_TRANSPORT ? "MPEG2 TS"
                                                         : "MPEG2");
    else if (f == QelFourCC("dvsd"))
        Append(out, "DV");
    else if (f == QelFourCC("XVID"))
        Append(out, "XVID");
    else if (f == QelFourCC("MPG4"))
        Append(out, "MPEG4");
    else if (f == QelFourCC("MP4S"))
        Append(out, "MP4S");
    else if (f == QelFourCC("H263"))
        Append(out, "H.263");
    if (FColorSpace != 0)
    {
        // The mask removes the BottomUp bit so that the flag matches a case; bottom-up RGB24
        // becomes "BGR, V-Flipped".
        std::string cs = ColorSpaceText(FColorSpace & 0x7FFFFFFF);
        if (FColorSpace & BottomUp)
            cs += ", V-Flipped";
        Append(out, cs);
    }
    char number[64];
    if (FWidth != 0 && FHeight != 0)
    {
        std::snprintf(number, sizeof number, "%dx%d", static_cast<int>(FWidth), static_cast<int>(FHeight));
        Append(out, number);
    }
    else
        Append(out, "Device default");
    // Pairs with both numbers above 60 are left out, which drops a picture size standing in for a
    // ratio: 16:9 is shown, 640:480 is not.
    if (FAspectX != 0 && FAspectY != 0 && !(FAspectX > 60 && FAspectY > 60))
    {
        std::snprintf(number, sizeof number, "%d:%d", static_cast<int>(FAspectX), static_cast<int>(FAspectY));
        Append(out, number);
    }
    if (FFrameRate != 0.0)
        Append(out, Hundredths(FFrameRate) + " fps");
    // Bits per second become millions: 6000000 gives "6.0 Mbps".
    if (FBitrate != 0)
        Append(out, Hundredths(FBitrate / 1000000.0) + " Mbps");
    *text = out + ".";
}

// Describes the sound, for example "48000 Hz; 16 bit; 2 channels.", leaving out numbers that are
// zero. Without a valid audio type it falls back on the video fields: a program or transport
// stream can carry its own sound, so the stream's name is given instead.
void MTConverter::GetAudioFormatString(std::string* text) const
{
    if (!text)
        return;
    if (FAudioValid)
    {
        std::string out;
        char piece[48];
        if (FSampleRate)
        {
            std::snprintf(piece, sizeof piece, "%d Hz", static_cast<int>(FSampleRate));
            Append(out, piece);
        }
        if (FBits)
        {
            std::snprintf(piece, sizeof piece, "%d bit", static_cast<int>(FBits));
            Append(out, piece);
        }
        if (FChannels)
        {
            std::snprintf(piece, sizeof piece, "%d channel%s", static_cast<int>(FChannels), FChannels == 1 ? "" : "s");
            Append(out, piece);
        }
        *text = out + ".";
    }
    else if (FFourCC == QelFourCC("MPG2") && FStreamKind == MT_STREAM_PROGRAM)
        *text = "MPEG2 PS";
    else if (FFourCC == QelFourCC("MPG2") && FStreamKind == MT_STREAM_TRANSPORT)
        *text = "MPEG2 TS";
    else
        *text = "Format is unsupported.";
}
