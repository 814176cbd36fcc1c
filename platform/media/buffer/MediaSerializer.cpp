/*
 * Turns a media object into a flat record, a fixed header followed by the payload bytes, and
 * builds an equivalent object from such a record. The time shift stores objects in the one form
 * and hands them to its reader in the other. What an object is gets decided by asking it for
 * interfaces, the specific ones before plain data, which they can all stand in for. The remaining
 * functions read an object's time, entry point and discontinuity without changing it, taking the
 * time from the object or from PES headers in its bytes, depending on its kind.
 */
#include "media/buffer/MediaSerializer.h"

#include "media/core/MediaObjects.h"
#include "media/core/QELOstrel3.h"
#include "mpeg/PesTimestamp.h"
#include "mpeg/SequenceHeader.h"

#include <cstring>
#include <limits>
#include <optional>

namespace media
{
namespace
{
// These numbers are written into the records, so a changed value makes records written before it
// read back as another kind or not at all.
enum Kind : std::int32_t
{
    KindData = 1,
    KindCompressed = 2,
    KindUncompressed = 3,
    KindAudio = 4,
};

// Naturally aligned: it is filled in place and copied whole into and out of a record.
struct RecordHeader
{
    std::int32_t Kind;
    double TimeStamp;
    double Duration;
    std::int32_t HasDuration;
    std::int32_t Discontinuity;
    // Uncompressed: 0 width, 1 height, 2 and 3 aspect ratio, 4 colour space, 5 interlaced, 6 to 8
    // strides. Compressed: 0 fourcc, 1 frame type. Audio: 0 channel mask. Slots a kind does not
    // use stay 0.
    std::int32_t Fields[12]; // kind-specific values
    std::uint32_t Size;
};

template <class Interface>
void ReadCommon(Interface* data, RecordHeader& header)
{
    VARIANT_BOOL flag = VARIANT_FALSE;
    data->get_TimeStamp(&header.TimeStamp);
    data->get_Duration(&header.Duration);
    data->get_IsDurationExist(&flag);
    header.HasDuration = flag ? 1 : 0;
    data->get_IsDiscontinuity(&flag);
    header.Discontinuity = flag ? 1 : 0;
}

void WriteCommon(IQELMediaData* data, const RecordHeader& header)
{
    // Getter and setter results are ignored here and in ReadCommon; the caller's zeroed header
    // supplies the value where a getter writes none.
    data->set_TimeStamp(header.TimeStamp);
    // A record without a duration sets none, instead of passing on a 0 that was never measured.
    if (header.HasDuration)
        data->set_Duration(header.Duration);
    data->set_IsDiscontinuity(header.Discontinuity ? VARIANT_TRUE : VARIANT_FALSE);
}

// Whether an object offers the interface.
template <class Interface>
bool Offers(IUnknown* object)
{
    ComPtr<Interface> as;
    return SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(&as)));
}

// The time stamp an object carries itself.
double OwnTimeStamp(IQELMediaData* data)
{
    double stamp = 0.0;
    data->get_TimeStamp(&stamp);
    return stamp;
}

// What find reads of the PES headers in an object's bytes (a 90 kHz time stamp), in ms.
std::optional<double> PesTimeMs(IQELMediaData* data,
                                std::optional<std::int64_t> (*find)(const std::uint8_t*, std::size_t))
{
    BYTE* buffer = nullptr;
    LONG size = 0;
    data->get_Buffer(&buffer);
    data->get_BufferSize(&size);
    // A negative size is searched as 0 bytes, as the cast would otherwise turn it into a huge
    // length.
    const std::optional<std::int64_t> pts = find(buffer, size > 0 ? static_cast<std::size_t>(size) : 0);
    // 90 ticks make a millisecond: a time stamp of 900000 becomes 10000 ms.
    return pts ? std::optional<double>(static_cast<double>(*pts) / 90.0) : std::nullopt;
}
} // namespace

// Appends the record to out without clearing it first; when it returns false, out is unchanged.
bool SerializeMediaObject(IUnknown* object, std::vector<std::uint8_t>& out, bool discontinuity)
{
    if (!object)
        return false;
    RecordHeader header{};
    ComPtr<IQELMediaData> data;
    ComPtr<IQELCompressedVideoFrame> compressed;
    ComPtr<IQELUncompressedVideoFrame> frame;
    ComPtr<IQELAudioData> audio;
    if (SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(&frame))))
    {
        header.Kind = KindUncompressed;
        // The getters fill LONGs, a different type from the header's int32 fields, so the values
        // go through this array.
        LONG v[9]{};
        frame->get_Width(&v[0]);
        frame->get_Height(&v[1]);
        frame->get_AspectRatioX(&v[2]);
        frame->get_AspectRatioY(&v[3]);
        frame->get_ColorSpace(&v[4]);
        VARIANT_BOOL interlaced = VARIANT_FALSE;
        frame->get_Interlaced(&interlaced);
        v[5] = interlaced ? 1 : 0;
        for (int i = 0; i < 3; ++i)
            frame->get_Stride(i, &v[6 + i]);
        for (int i = 0; i < 9; ++i)
            header.Fields[i] = v[i];
        data = frame;
    }
    else if (SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(&compressed))))
    {
        header.Kind = KindCompressed;
        LONG fourcc = 0, type = 0;
        compressed->get_fccHandler(&fourcc);
        compressed->get_FrameType(&type);
        header.Fields[0] = fourcc;
        header.Fields[1] = type;
        data = compressed;
    }
    else if (SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(&audio))))
    {
        header.Kind = KindAudio;
        LONG mask = 0;
        audio->get_ChannelsMask(&mask);
        header.Fields[0] = mask;
        data = audio;
    }
    else if (SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(&data))))
        header.Kind = KindData;
    else
        return false;
    ReadCommon(data.Get(), header);
    // The caller can add a break in the stream but cannot clear one the object already carries.
    header.Discontinuity = header.Discontinuity || discontinuity;
    BYTE* buffer = nullptr;
    LONG size = 0;
    data->get_Buffer(&buffer);
    data->get_BufferSize(&size);
    // Without a buffer the payload counts as empty, whatever size the object reports.
    header.Size = buffer ? static_cast<std::uint32_t>(size) : 0;
    const auto* h = reinterpret_cast<const std::uint8_t*>(&header);
    out.insert(out.end(), h, h + sizeof header);
    if (header.Size)
        out.insert(out.end(), buffer, buffer + header.Size);
    return true;
}

ComPtr<IUnknown> DeserializeMediaObject(const std::uint8_t* bytes, std::size_t size)
{
    RecordHeader header{};
    if (size < sizeof header)
        return nullptr;
    std::memcpy(&header, bytes, sizeof header);
    // Subtracting is sound because size was checked above, and it avoids a sum that could
    // overflow. With an 88-byte header, 100 bytes leave room for a payload of at most 12. Extra
    // bytes at the end are ignored.
    if (size - sizeof header < header.Size)
        return nullptr;
    const std::uint8_t* payload = bytes + sizeof header;
    ComPtr<IQELMediaData> data;
    switch (header.Kind)
    {
    case KindData:
        data = NewMediaData(payload, header.Size);
        break;
    case KindCompressed:
        // Only whether the type is 1, a key frame, is passed on. A null frame leaves data empty
        // and is caught after the switch.
        if (auto f = NewCompressedFrame(payload, header.Size, header.Fields[0], header.Fields[1] == 1))
            data = f;
        break;
    case KindAudio:
    {
        // An audio payload begins with its wave format, which supplies the rate, channels and bits
        // needed to create the object; the samples follow it.
        if (header.Size < sizeof(QELWaveFormat))
            return nullptr;
        QELWaveFormat wave{};
        std::memcpy(&wave, payload, sizeof wave);
        auto audio = NewAudioData(payload + sizeof wave, header.Size - sizeof wave,
                                  static_cast<int>(wave.nSamplesPerSec), wave.nChannels, wave.wBitsPerSample);
        if (!audio)
            return nullptr;
        BYTE* buffer = nullptr;
        audio->get_Buffer(&buffer);
        std::memcpy(buffer, payload, sizeof wave); // the header as it was, byte for byte
        audio->set_ChannelsMask(header.Fields[0]);
        data = audio;
        break;
    }
    case KindUncompressed:
    {
        // The colour space, slot 4, comes before the aspect ratio in this call, so the slots are
        // not in ascending order.
        auto frame = NewVideoFrame(header.Fields[0], header.Fields[1], header.Fields[4], header.Fields[2],
                                   header.Fields[3]);
        if (!frame)
            return nullptr;
        frame->set_Interlaced(header.Fields[5] ? VARIANT_TRUE : VARIANT_FALSE);
        for (int i = 0; i < 3; ++i)
            frame->set_Stride(i, header.Fields[6 + i]);
        // Allocated with the recorded size, which is what the copy below writes.
        if (FAILED(frame->AllocateBuffer(static_cast<LONG>(header.Size))))
            return nullptr;
        BYTE* buffer = nullptr;
        frame->get_Buffer(&buffer);
        if (header.Size)
            std::memcpy(buffer, payload, header.Size);
        data = frame;
        break;
    }
    default:
        return nullptr;
    }
    if (!data)
        return nullptr;
    WriteCommon(data.Get(), header);
    ComPtr<IUnknown> result;
    data->QueryInterface(IID_PPV_ARGS(&result));
    return result;
}

// An uncompressed frame can be shown by itself, so it is always an entry point; audio never is.
bool IsEntryPoint(IUnknown* object)
{
    ComPtr<IQELUncompressedVideoFrame> frame;
    ComPtr<IQELCompressedVideoFrame> compressed;
    ComPtr<IQELAudioData> audio;
    ComPtr<IQELMediaData> data;
    if (!object)
        return false;
    if (SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(&frame))))
        return true;
    if (SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(&audio))) || FAILED(object->QueryInterface(IID_PPV_ARGS(&data))))
        return false;
    // A key frame, or stream bytes (of plain data or a compressed frame) that hold a sequence
    // header.
    LONG type = 0;
    // Plain data keeps type 0 and goes on to the search for a sequence header, as does a
    // compressed frame that is not marked as a key frame.
    if (SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(&compressed))))
        compressed->get_FrameType(&type);
    if (type == 1)
        return true;
    BYTE* buffer = nullptr;
    LONG size = 0;
    data->get_Buffer(&buffer);
    data->get_BufferSize(&size);
    return buffer && size > 0 && mpeg::FindSequenceHeader(buffer, static_cast<std::size_t>(size)) != nullptr;
}
std::optional<double> LastPictureStartMs(IUnknown* object)
{
    ComPtr<IQELMediaData> data;
    if (!object || FAILED(object->QueryInterface(IID_PPV_ARGS(&data))) || Offers<IQELAudioData>(object))
        return std::nullopt;
    // Compressed frames answer with their own stamp here, while StreamTimeMs looks for a PES time
    // stamp in their bytes.
    if (Offers<IQELUncompressedVideoFrame>(object) || Offers<IQELCompressedVideoFrame>(object))
        return OwnTimeStamp(data.Get());
    return PesTimeMs(data.Get(), mpeg::FindLastVideoPesPts);
}

double StreamTimeMs(IUnknown* object)
{
    ComPtr<IQELMediaData> data;
    if (!object || FAILED(object->QueryInterface(IID_PPV_ARGS(&data))))
        return std::numeric_limits<double>::quiet_NaN();
    if (Offers<IQELUncompressedVideoFrame>(object) || Offers<IQELAudioData>(object))
        return OwnTimeStamp(data.Get());
    // NaN, not 0, stands for no time, since 0 is a valid stamp; callers must test with isnan, as
    // NaN compares unequal even to itself.
    return PesTimeMs(data.Get(), mpeg::FindPesPts).value_or(std::numeric_limits<double>::quiet_NaN());
}

bool IsDiscontinuity(IUnknown* object)
{
    ComPtr<IQELMediaData> data;
    VARIANT_BOOL flag = VARIANT_FALSE;
    // A null object, one without the data interface or a failed getter counts as no discontinuity.
    return object && SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(&data))) &&
           SUCCEEDED(data->get_IsDiscontinuity(&flag)) && flag != VARIANT_FALSE;
}
} // namespace media
