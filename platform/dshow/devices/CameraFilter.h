#pragma once
// The filter of a capture device that is no TV tuner (a camera): one YUY2 capture pin and the
// controls of every capture filter, but no video decoder and no tuner wiring.

#include "dshow/devices/VideoCaptureFilterBase.h"

namespace dshow::devices
{
class CameraFilter : public VideoCaptureFilterBase
{
public:
    using Interfaces =
        InterfaceList<IBaseFilter, InterfaceVia<IMediaFilter, IBaseFilter>, InterfaceVia<IPersist, IBaseFilter>,
                      IAMDroppedFrames, IAMVideoProcAmp, IAMVideoControl, ISpecifyPropertyPages>;

    explicit CameraFilter(std::shared_ptr<AnalogCard> card);
};
} // namespace dshow::devices
