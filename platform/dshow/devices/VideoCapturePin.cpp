/*
 * Offers packed 16-bit pictures in a list of sizes and turns each video step of the card into one
 * media sample. The constructor builds one format per size and notes the largest picture, which
 * DecideBufferSize later uses so that a buffer fits whichever size is chosen. DeliverStep then
 * reads the format in use, converts the card's YUY2 picture to its size and byte order, and sends
 * it with the step's times. A step that lacks a complete picture is dropped without a sample.
 */
#include "dshow/devices/VideoCapturePin.h"

#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/MediaGuids.h"

#include <algorithm>
#include <cstring>

namespace dshow::devices
{
namespace
{
// The result keeps the order of sizes, so the first size given is the first format offered.
std::vector<CaptureOutputPin::Format>
PictureFormats(const GUID& subtype, const std::vector<VideoCapturePin::Size>& sizes, int rateNum, int rateDen)
{
    std::vector<CaptureOutputPin::Format> formats;
    for (const VideoCapturePin::Size& s : sizes)
    {
        MediaType type = VideoCapturePin::PictureType(subtype, s.Width, s.Height, rateNum, rateDen);
        // The capabilities are derived from the type, so this must come before the type is moved
        // into the list.
        std::vector<BYTE> caps = VideoCaps(type);
        formats.push_back({std::move(type), std::move(caps)});
    }
    return formats;
}

// The card's YUY2 picture (sw x sh) into the pin's format: the same size or half of it each way,
// YUY2 as it is or with each pixel pair's bytes in UYVY order.
void ConvertPicture(const uint8_t* src, int sw, int sh, uint8_t* dst, int dw, int dh, bool uyvy)
{
    // Halving is chosen for each direction on its own. From 720 x 480 to 360 x 240 both steps are
    // 2; to 720 x 240 only the rows are skipped.
    const int xStep = dw * 2 <= sw ? 2 : 1;
    const int yStep = dh * 2 <= sh ? 2 : 1;
    for (int y = 0; y < dh; ++y)
    {
        // The min keeps the row inside the source, so a taller target repeats the last row.
        const uint8_t* row = src + static_cast<std::size_t>(std::min(y * yStep, sh - 1)) * sw * 2;
        uint8_t* out = dst + static_cast<std::size_t>(y) * dw * 2;
        for (int pair = 0; pair < dw / 2; ++pair)
        {
            // Source pixel pairs: the pair itself, or every other pair when halving.
            const uint8_t* a = row + static_cast<std::size_t>(std::min(pair * xStep, sw / 2 - 1)) * 4;
            // When halving, output pair 1 takes its first brightness from source pair 2 and its
            // second from pair 3, which are pixels 4 and 6. The colour comes from the first of the
            // two pairs alone.
            const uint8_t* b = xStep == 2 ? row + static_cast<std::size_t>(std::min(pair * 2 + 1, sw / 2 - 1)) * 4 : a;
            const uint8_t y0 = a[0], u = a[1], y1 = xStep == 2 ? b[0] : a[2], v = a[3];
            if (uyvy)
            {
                out[0] = u;
                out[1] = y0;
                out[2] = v;
                out[3] = y1;
            }
            else
            {
                out[0] = y0;
                out[1] = u;
                out[2] = y1;
                out[3] = v;
            }
            out += 4;
        }
    }
}
} // namespace

MediaType VideoCapturePin::PictureType(const GUID& subtype, int width, int height, int rateNum, int rateDen)
{
    VIDEOINFOHEADER vih{};
    // Adding half of rateNum rounds to the nearest unit; at 30000/1001 plain division would give
    // 333666.
    vih.AvgTimePerFrame = (10000000ll * rateDen + rateNum / 2) / rateNum; // 29.97/s: 333667
    // The 64-bit product is needed: 720 x 480 at 30000/1001 passes through 165888000000 before the
    // division.
    vih.dwBitRate = static_cast<DWORD>(static_cast<int64_t>(width) * height * 16 * rateNum / rateDen);
    vih.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih.bmiHeader.biWidth = width;
    vih.bmiHeader.biHeight = height;
    vih.bmiHeader.biPlanes = 1;
    vih.bmiHeader.biBitCount = 16;
    // The GUID of a FOURCC subtype such as YUY2 carries the code in its first field.
    vih.bmiHeader.biCompression = subtype.Data1;
    vih.bmiHeader.biSizeImage = static_cast<DWORD>(width * height * 2);
    MediaType type(MEDIATYPE_Video, subtype, FORMAT_VideoInfo, &vih, sizeof vih);
    type->lSampleSize = vih.bmiHeader.biSizeImage;
    return type;
}

VideoCapturePin::VideoCapturePin(BaseFilter& filter, std::shared_ptr<AnalogCard> card, std::string name,
                                 const GUID& subtype, const std::vector<Size>& sizes, int rateNum, int rateDen)
    : CaptureOutputPin(filter, std::move(card), std::move(name), PictureFormats(subtype, sizes, rateNum, rateDen), 0)
{
    SetCategory(PIN_CATEGORY_CAPTURE);
    // Two bytes a pixel, so 720 x 480 needs 691200 bytes.
    for (const Size& s : sizes)
        FLargestSample = std::max<LONG>(FLargestSample, s.Width * s.Height * 2);
}

// Raises the request to at least three buffers of the largest picture but keeps larger wishes;
// alignment and prefix are overwritten.
void VideoCapturePin::DecideBufferSize(ALLOCATOR_PROPERTIES& request)
{
    request.cBuffers = std::max<LONG>(request.cBuffers, 3);
    request.cbBuffer = std::max(request.cbBuffer, FLargestSample);
    request.cbAlign = 1;
    request.cbPrefix = 0;
}

void VideoCapturePin::DeliverStep(const broadcast::AnalogOutput& step, const StepTiming& timing)
{
    const auto* vih = StreamFormat().Format<VIDEOINFOHEADER>();
    if (step.Frame.empty() || !vih || timing.Width <= 0 || timing.Height <= 0)
        return;
    // ConvertPicture trusts the given dimensions, so a frame shorter than they imply must stop
    // here or it would be read past its end.
    if (step.Frame.size() < static_cast<std::size_t>(timing.Width) * timing.Height * 2)
        return;
    const int width = vih->bmiHeader.biWidth;
    // A negative height in the header marks the row order; its magnitude is the number of rows.
    const int height = std::abs(vih->bmiHeader.biHeight);
    const std::size_t size = static_cast<std::size_t>(width) * height * 2;
    IMediaSample* sample = nullptr;
    if (FAILED(GetDeliveryBuffer(&sample)) || !sample)
        return;
    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    // A buffer too small for the picture is not filled or delivered, only released below.
    if (static_cast<std::size_t>(sample->GetSize()) >= size)
    {
        ConvertPicture(step.Frame.data(), timing.Width, timing.Height, buffer, width, height,
                       StreamFormat()->subtype == MEDIASUBTYPE_UYVY);
        sample->SetActualDataLength(static_cast<LONG>(size));
        // SetTime takes pointers to non-const values, hence the local copies.
        REFERENCE_TIME start = timing.Start, stop = timing.Stop;
        sample->SetTime(&start, &stop);
        sample->SetSyncPoint(TRUE);
        sample->SetDiscontinuity(timing.Discontinuity);
        Deliver(sample);
    }
    // Reached whether or not the sample was delivered: the reference from GetDeliveryBuffer is
    // given up here, or the allocator would run out of buffers.
    sample->Release();
}
} // namespace dshow::devices
