/*
 * Gives the shared capture base two property pages and adds one YUY2 pin of 720x576 at 25/1
 * pictures a second, or 40 ms each.
 */
#include "dshow/devices/CameraFilter.h"

#include "dshow/analog/PropertyPageIds.h"
#include "dshow/devices/VideoCapturePin.h"
#include "dshow/graph/MediaGuids.h"

namespace dshow::devices
{
CameraFilter::CameraFilter(std::shared_ptr<AnalogCard> card)
    : VideoCaptureFilterBase(std::move(card), {CLSID_VideoProcAmpPropertyPage, CLSID_VideoStreamConfigPropertyPage})
{
    AddPin<VideoCapturePin>(CardPtr(), "Capture", MEDIASUBTYPE_YUY2, std::vector<VideoCapturePin::Size>{{720, 576}}, 25,
                            1);
}
} // namespace dshow::devices
