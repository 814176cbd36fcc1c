#pragma once
// IEnumMediaTypes over a snapshot of a pin's types; each type handed out is a new task-memory
// record the receiver frees with DeleteMediaType.

#include "com/ComObject.h"
#include "dshow/graph/FilterInterfaces.h"
#include "dshow/graph/MediaType.h"

#include <memory>
#include <vector>

namespace dshow
{
class MediaTypeEnumerator : public ComObjectRoot, public IEnumMediaTypes
{
public:
    using Interfaces = InterfaceList<IEnumMediaTypes>;

    MediaTypeEnumerator(std::shared_ptr<const std::vector<MediaType>> types, std::size_t position);

    static HRESULT Create(std::vector<MediaType> types, IEnumMediaTypes** out);

    HRESULT STDMETHODCALLTYPE Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumMediaTypes** ppEnum) override;

private:
    std::shared_ptr<const std::vector<MediaType>> FTypes;
    std::size_t FPosition = 0;
};
} // namespace dshow
