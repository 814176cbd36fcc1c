#pragma once
// The raw picture output of a card or camera: YUY2 or UYVY pictures in the sizes the device
// offers (the card's full picture, or half of it each way), one sample per picture, every one a
// sync point.

#include "dshow/devices/CaptureOutputPin.h"

namespace dshow::devices
{
class VideoCapturePin : public CaptureOutputPin
{
public:
    struct Size
    {
        int Width;
        int Height;
    };

    // sizes: the formats of subtype (YUY2 or UYVY), in order; rate as numerator / denominator.
    VideoCapturePin(BaseFilter& filter, std::shared_ptr<AnalogCard> card, std::string name, const GUID& subtype,
                    const std::vector<Size>& sizes, int rateNum, int rateDen);

    Feed Takes() const override { return Feed::Video; }
    void DeliverStep(const broadcast::AnalogOutput& step, const StepTiming& timing) override;

    // A VIDEOINFOHEADER type of a 16-bit packed YUV picture.
    static MediaType PictureType(const GUID& subtype, int width, int height, int rateNum, int rateDen);

protected:
    void DecideBufferSize(ALLOCATOR_PROPERTIES& request) override;

private:
    LONG FLargestSample = 0;
};
} // namespace dshow::devices
