#pragma once
// The input of the infinite pin tee: takes any type; each sample goes on to every connected
// output, and flushes go on downstream.

#include "dshow/graph/BaseInputPin.h"

namespace dshow::bda
{
class InfTeeFilter;

class InfTeeInputPin : public BaseInputPin
{
public:
    explicit InfTeeInputPin(InfTeeFilter& filter);

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& mt) const override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;

protected:
    HRESULT OnReceive(IMediaSample* sample) override;
    void OnBeginFlush() override;

private:
    InfTeeFilter& FTee;
};
} // namespace dshow::bda
