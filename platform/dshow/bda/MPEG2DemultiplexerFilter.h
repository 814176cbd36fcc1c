#pragma once
// The MPEG-2 demultiplexer (class CLSID_MPEG2Demultiplexer) as a BDA graph holds it: an input that
// takes the transport stream and lets it go (the capture servers demultiplex with their own
// component, fed from the sample grabber), and the outputs a BDA graph connects or renders: "1"
// (DVB and ATSC service information, for the transport information filter), "3" (MPE sections,
// for the MPE filter), and "Video" and "Audio" (MPEG-2 video and audio, which a BDA graph leaves
// alone). Nothing flows out of them.

#include "dshow/bda/FixedOutputPin.h"
#include "dshow/bda/SinkInputPin.h"
#include "dshow/graph/BaseFilter.h"

#include <memory>
#include <vector>

namespace dshow::bda
{
class MPEG2DemultiplexerFilter : public BaseFilter
{
public:
    using Interfaces =
        InterfaceList<IBaseFilter, InterfaceVia<IMediaFilter, IBaseFilter>, InterfaceVia<IPersist, IBaseFilter>>;

    MPEG2DemultiplexerFilter();
    ~MPEG2DemultiplexerFilter() override;

    std::vector<BasePin*> Pins() override;

private:
    std::unique_ptr<SinkInputPin> FInput;
    std::vector<std::unique_ptr<FixedOutputPin>> FOutputs;
};
} // namespace dshow::bda
