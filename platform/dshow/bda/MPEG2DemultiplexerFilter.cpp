/*
 * Builds a filter whose pins are all fixed at construction: one input taking three transport
 * stream subtypes, and the outputs listed in a table. Pins only hands out what the constructor
 * made.
 */
#include "dshow/bda/MPEG2DemultiplexerFilter.h"

#include "com/ObjectMap.h"
#include "dshow/bda/BdaGuids.h"
#include "dshow/graph/MediaGuids.h"
#include "dshow/graph/OwnedObject.h"

namespace dshow::bda
{
QEL_OBJECT_ENTRY_AUTO(CLSID_MPEG2Demultiplexer, MPEG2DemultiplexerFilter);

// The order of the pairs matters: the sink pin offers the first as its own type and merely accepts
// the other two.
MPEG2DemultiplexerFilter::MPEG2DemultiplexerFilter()
    : BaseFilter(CLSID_MPEG2Demultiplexer),
      FInput(std::make_unique<OwnedObject<SinkInputPin>>(
          Owner(), *this, "MPEG-2 Stream",
          std::vector<std::pair<GUID, GUID>>{{MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_TRANSPORT},
                                             {MEDIATYPE_Stream, KSDATAFORMAT_SUBTYPE_BDA_MPEG2_TRANSPORT},
                                             {MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_TRANSPORT_STRIDE}}))
{
    const struct
    {
        const char* Name;
        GUID Major;
        GUID Sub;
    } outputs[] = {
        {"1", MEDIATYPE_MPEG2_SECTIONS, KSDATAFORMAT_SUBTYPE_DVB_SI},
        {"3", MEDIATYPE_MPEG2_SECTIONS, MEDIASUBTYPE_MPEG2DATA},
        {"Video", MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO},
        {"Audio", MEDIATYPE_Audio, MEDIASUBTYPE_MPEG2_AUDIO},
    };
    for (const auto& o : outputs)
        FOutputs.push_back(std::make_unique<OwnedObject<FixedOutputPin>>(Owner(), *this, o.Name, o.Major, o.Sub));
}

MPEG2DemultiplexerFilter::~MPEG2DemultiplexerFilter() = default;

std::vector<BasePin*> MPEG2DemultiplexerFilter::Pins()
{
    // The input comes first, then the outputs in table order: 1, 3, Video, Audio. The pointers are
    // borrowed; the filter keeps ownership.
    std::vector<BasePin*> pins{FInput.get()};
    for (const auto& output : FOutputs)
        pins.push_back(output.get());
    return pins;
}
} // namespace dshow::bda
