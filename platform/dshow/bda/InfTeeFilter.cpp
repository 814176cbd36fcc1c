/*
 * Passes samples and flushes from one input to a growing set of outputs. The filter starts with
 * one output, and OutputConnected adds another once none is free. FOutputsLock guards the list,
 * and the delivery methods work on a copy of it from Outputs().
 */
#include "dshow/bda/InfTeeFilter.h"

#include "com/ObjectMap.h"
#include "dshow/bda/BdaGuids.h"
#include "dshow/graph/OwnedObject.h"

#include <string>

namespace dshow::bda
{
QEL_OBJECT_ENTRY_AUTO(CLSID_InfTee, InfTeeFilter);

InfTeeFilter::InfTeeFilter()
    : BaseFilter(CLSID_InfTee), FInput(std::make_unique<OwnedObject<InfTeeInputPin>>(Owner(), *this))
{
    FOutputs.push_back(std::make_unique<OwnedObject<InfTeeOutputPin>>(Owner(), *this, "Output1"));
}

InfTeeFilter::~InfTeeFilter() = default;

std::vector<InfTeeOutputPin*> InfTeeFilter::Outputs() const
{
    // Held just for the copying, so no lock is held while samples go downstream. The pins sit
    // behind unique_ptr, so their addresses survive growth of the list.
    std::lock_guard lock(FOutputsLock);
    std::vector<InfTeeOutputPin*> outputs;
    for (const auto& pin : FOutputs)
        outputs.push_back(pin.get());
    return outputs;
}

std::vector<BasePin*> InfTeeFilter::Pins()
{
    std::vector<BasePin*> pins{FInput.get()};
    for (InfTeeOutputPin* pin : Outputs())
        pins.push_back(pin);
    return pins;
}

MediaType InfTeeFilter::InputType() const
{
    return FInput->IsConnected() ? FInput->ConnectionType() : MediaType();
}

void InfTeeFilter::OutputConnected()
{
    // Must run when the new output already counts as connected, or the loop takes it for a free
    // one and adds nothing. With Output1 as the only pin and connected, the size is 1 and the next
    // name is "Output2".
    std::lock_guard lock(FOutputsLock);
    for (const auto& pin : FOutputs)
        if (!pin->IsConnected())
            return;
    const std::string name = "Output" + std::to_string(FOutputs.size() + 1);
    FOutputs.push_back(std::make_unique<OwnedObject<InfTeeOutputPin>>(Owner(), *this, name));
}

void InfTeeFilter::DeliverToOutputs(IMediaSample* sample)
{
    for (InfTeeOutputPin* pin : Outputs())
        if (pin->Streams())
            pin->Deliver(sample);
}

void InfTeeFilter::FlushOutputs(bool begin)
{
    // Unlike samples, flushes go to each output without asking Streams() first.
    for (InfTeeOutputPin* pin : Outputs())
    {
        if (begin)
            pin->DeliverBeginFlush();
        else
            pin->DeliverEndFlush();
    }
}
} // namespace dshow::bda
