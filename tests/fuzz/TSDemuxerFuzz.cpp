// Feeds arbitrary bytes to the demultiplexer: the first byte chooses how the input is cut into
// samples, the rest is the stream. Every table is then read back with indexes in and out of
// range, and one output routes a PID the input names.
#include <cstddef>
#include <cstdint>

#include "com/Apartment.h"
#include "media/ts/ITSDemuxerOutput.h"
#include "media/ts/TSDemuxer.h"

namespace
{
void ReadTables(CTSDemuxer& d)
{
    LONG count = 0, v = 0, a = 0, b = 0, c = 0;
    VARIANT_BOOL flag;
    BSTR text = nullptr;
    d.IsComplete(&flag);
    d.GetProgramCount(&count);
    // Runs from -1 to count inclusive, so one index below and one above the valid range are asked
    // for: a count of 2 gives -1, 0, 1 and 2. The inner loops do the same.
    for (LONG n = -1; n <= count; ++n)
    {
        // Starts at 0 for each index, so the previous program's number is not carried over into
        // the next look-ups.
        LONG id = 0;
        d.GetProgramNumber(n, &id);
        d.GetStreamCount(id, &v);
        for (LONG i = -1; i <= v; ++i)
        {
            d.GetStreamType(id, i, &a);
            if (SUCCEEDED(d.GetAudioStreamName(id, i, &text)))
                SysFreeString(text);
        }
        if (SUCCEEDED(d.GetServiceName(-1, id, &text)))
            SysFreeString(text);
        for (int kind = 0; kind < 2; ++kind)
        {
            if (kind == 0)
                d.GetPresentTableIds(id, &a, &b, &c);
            else
                d.GetScheduleTableIds(id, &a, &b, &c);
            d.GetEventCount(a, b, id, &v);
            // The cap of 64 keeps a table with many events from slowing each run; the index past
            // the end is reached only when v is below 64.
            for (LONG e = -1; e <= v && e < 64; ++e)
            {
                LONG y, mo, dd, h, mi, s;
                d.GetEventStart(a, b, id, e, &y, &mo, &dd, &h, &mi, &s, &flag);
                if (SUCCEEDED(d.GetEventTitle(a, b, id, e, &text)))
                    SysFreeString(text);
                if (SUCCEEDED(d.GetEventDescription(a, b, id, e, &text)))
                    SysFreeString(text);
            }
        }
    }
    d.GetChannelCount(&count);
    for (LONG n = -1; n <= count; ++n)
        if (SUCCEEDED(d.GetChannelName(n, &text)))
            SysFreeString(text);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    (void)initialised;
    if (size < 3)
        return 0;
    // Gives 1 to 766 bytes, never 0, so the feeding loop moves forward. Most sizes split the
    // 188-byte transport packets across calls, while a first byte of 125 gives 376, exactly two
    // packets.
    const std::size_t chunk = static_cast<std::size_t>(data[0]) * 3 + 1;
    // A PID has 13 bits, hence the mask: the bytes 0x41 and 0x00 give 0x100, and the highest
    // result is 0x1FFF.
    const int routedPid = ((data[1] & 0x1F) << 8) | data[2];
    data += 3;
    size -= 3;

    ComObject<CTSDemuxer>* demuxer = nullptr;
    ComObject<CTSDemuxer>::CreateInstance(&demuxer);
    demuxer->AddRef();
    IUnknown* unknown = nullptr;
    demuxer->CreateOutput(&unknown);
    ITSDemuxerOutput* output = nullptr;
    unknown->QueryInterface(IID_ITSDemuxerOutput, reinterpret_cast<void**>(&output));
    std::size_t routed = 0;
    output->AddPid(routedPid);
    // The sink holds a reference to routed, which therefore has to outlive the last SendBytes
    // call.
    output->SetPacketSink([&routed](const BYTE*, std::size_t n) { routed += n; });
    for (std::size_t at = 0; at < size; at += chunk)
        demuxer->SendBytes(data + at, std::min(chunk, size - at));
    ReadTables(*demuxer);
    output->Release();
    unknown->Release();
    demuxer->Release();
    return 0;
}
