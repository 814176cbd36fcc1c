/*
 * Picks the output format a capture device should deliver and leaves the device set to it. The
 * formats are probed one after another by selecting each on the device and reading its media type
 * through the converter. A program stream wins over a transport stream, and that over the largest
 * landscape elementary format. Since probing moves the device's selection, the choice has to be
 * selected again at the end.
 */
#include "tuner/OutputFormatChoice.h"

#include "com/ClassObjects.h"
#include "com/ComPtr.h"
#include "media/core/QELDurnak3.h"

namespace tuner
{
namespace
{
constexpr LONG NoKind = -1;

// The stream kind of format i, read through the converter (NoKind when it cannot read it).
LONG KindOf(IQELVantorDevice* device, MTConverter& converter, ULONG i)
{
    // The media type is read for the format selected now, so the selection must come first, and it
    // stays on i afterwards.
    device->put_deviceOutputNum(i);
    return converter.SetMediaTypeVideo(OutputMediaType(device)) ? converter.StreamKind() : NoKind;
}

// Bit 31 would make the LONG negative and sort it before all others; without it 0x80000005
// compares as 5.
LONG WithoutBit31(LONG colorSpace)
{
    return colorSpace & 0x7FFFFFFF;
}
} // namespace

const AM_MEDIA_TYPE* OutputMediaType(IQELVantorDevice* device)
{
    IUnknown* record = nullptr;
    if (!device || FAILED(device->get_deviceOutputMediaType(&record)))
        return nullptr;
    // The out parameter is typed IUnknown but carries the address of an AM_MEDIA_TYPE, so it must
    // never be used or released as an interface.
    return reinterpret_cast<const AM_MEDIA_TYPE*>(record);
}

const AM_MEDIA_TYPE* OutputAudioMediaType(IQELVantorDevice* device)
{
    IUnknown* record = nullptr;
    if (!device || FAILED(device->get_deviceOutputAudioMediaType(&record)))
        return nullptr;
    return reinterpret_cast<const AM_MEDIA_TYPE*>(record);
}

ULONG ChooseOutputFormat(IQELVantorDevice* device, MTConverter& converter)
{
    ULONG count = 0;
    if (!device || FAILED(device->get_deviceOutputCount(&count)) || count == 0)
        return 0;

    const LONG firstKind = KindOf(device, converter, 0);
    // The probe has already left the device on format 0, so nothing needs to be selected again.
    if (firstKind == MT_STREAM_PROGRAM)
        return 0;
    ComPtr<IQELVideoFormat> format;
    if (FAILED(CoCreateInstance(CLSID_CQELVideoFormat, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&format))) || !format)
    {
        device->put_deviceOutputNum(0);
        return 0;
    }

    bool haveTransport = false;
    ULONG transport = 0;
    ULONG best = 0;
    LONG bestArea = 0;
    LONG firstColorSpace = 0;
    if (firstKind == MT_STREAM_TRANSPORT)
    {
        haveTransport = true;
        transport = 0;
    }
    else if (firstKind == MT_STREAM_ELEMENTARY && converter.FillVideoFormat(format.Get()))
    {
        LONG width = 0;
        LONG height = 0;
        format->get_Width(&width);
        format->get_Height(&height);
        format->get_ColorSpace(&firstColorSpace);
        // The first format sets the mark without a landscape test. If it is not a readable
        // elementary one, the mark stays 0 and any landscape format with a positive area beats it.
        bestArea = width * height;
    }

    bool haveProgram = false;
    ULONG program = 0;
    // A transport stream does not end the search, as a later program stream still outranks it.
    for (ULONG i = 1; i < count && !haveProgram; ++i)
    {
        const LONG kind = KindOf(device, converter, i);
        if (kind == MT_STREAM_PROGRAM)
        {
            haveProgram = true;
            program = i;
        }
        else if (kind == MT_STREAM_TRANSPORT)
        {
            if (!haveTransport)
            {
                haveTransport = true;
                transport = i;
            }
        }
        else if (kind == MT_STREAM_ELEMENTARY && converter.FillVideoFormat(format.Get()))
        {
            LONG width = 0;
            LONG height = 0;
            LONG colorSpace = 0;
            format->get_Width(&width);
            format->get_Height(&height);
            format->get_ColorSpace(&colorSpace);
            const LONG area = width * height;
            // With a mark of 720 x 576 = 414720, a 640 x 480 format (307200) loses, 1280 x 720
            // (921600) wins, and an upright 720 x 1280 is passed over despite its area.
            if (width > height &&
                (area > bestArea || (area == bestArea && WithoutBit31(colorSpace) < WithoutBit31(firstColorSpace))))
            {
                best = i;
                bestArea = area;
            }
        }
    }
    format = nullptr;

    // With elementary, transport and program at 0, 1 and 2 this gives 2; when nothing qualified,
    // best is still 0.
    const ULONG chosen = haveProgram ? program : haveTransport ? transport : best;
    device->put_deviceOutputNum(chosen);
    return chosen;
}
} // namespace tuner
