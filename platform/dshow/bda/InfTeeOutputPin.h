#pragma once
// An output of the infinite pin tee: offers the type the input connected with, and carries the
// input's samples. The tee makes a new one whenever one connects, so one is always free.

#include "dshow/graph/BaseOutputPin.h"

namespace dshow::bda
{
class InfTeeFilter;

class InfTeeOutputPin : public BaseOutputPin
{
public:
    InfTeeOutputPin(InfTeeFilter& filter, std::string name);

    std::vector<MediaType> MediaTypes() const override;
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& mt) const override;

protected:
    HRESULT CheckConnect(IPin* peer) override;
    HRESULT CompleteConnect(IPin* peer) override;
    void DecideBufferSize(ALLOCATOR_PROPERTIES& request) override;

private:
    InfTeeFilter& FTee;
};
} // namespace dshow::bda
