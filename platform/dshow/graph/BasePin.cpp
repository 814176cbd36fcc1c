/*
 * Connects two pins and answers questions about the connection. Connect, on the output side, picks
 * candidate types and hands each to TryConnection, which calls the receiver's ReceiveConnection
 * and then completes its own side; a failure restores the unconnected state before the next type
 * is tried. FPeer and FConnectionType are set and cleared together under the filter lock, and only
 * while the filter is stopped. The free functions ask a pin for its medium and category through
 * its interfaces and give nullopt when it reports none.
 */
#include "dshow/graph/BasePin.h"

#include "com/TaskMemory.h"
#include "dshow/graph/BaseFilter.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaTypeEnumerator.h"

#include <cstring>

namespace dshow
{
namespace
{
// A partial type given to Connect matches the candidates that agree with its set fields.
bool MatchesPartial(const AM_MEDIA_TYPE& partial, const AM_MEDIA_TYPE& candidate)
{
    // GUID_NULL stands for an unset field. A partial type with only majortype set matches every
    // candidate of that major type; one with none of the three set matches them all.
    return (partial.majortype == GUID_NULL || partial.majortype == candidate.majortype) &&
           (partial.subtype == GUID_NULL || partial.subtype == candidate.subtype) &&
           (partial.formattype == GUID_NULL || partial.formattype == candidate.formattype);
}

bool IsComplete(const AM_MEDIA_TYPE& mt)
{
    return mt.majortype != GUID_NULL && mt.subtype != GUID_NULL && mt.formattype != GUID_NULL;
}

// A pin that gives no enumerator yields an empty list, which simply leaves Connect without further
// candidates.
std::vector<MediaType> PeerTypes(IPin* peer)
{
    std::vector<MediaType> types;
    ComPtr<IEnumMediaTypes> types_enum;
    if (FAILED(peer->EnumMediaTypes(&types_enum)) || !types_enum)
        return types;
    AM_MEDIA_TYPE* mt = nullptr;
    while (types_enum->Next(1, &mt, nullptr) == S_OK)
    {
        // The record from Next belongs to us, so it is deleted once a MediaType has been made from
        // it.
        types.emplace_back(mt);
        DeleteMediaType(mt);
    }
    return types;
}
} // namespace

// Only the first medium of the list counts. It is copied out before the list, which is task memory
// owned by this caller, is freed.
std::optional<REGPINMEDIUM> QueryPinMedium(IPin* pin)
{
    ComPtr<IKsPin> ks;
    if (!pin || FAILED(pin->QueryInterface(IID_PPV_ARGS(&ks))) || !ks)
        return std::nullopt;
    KSMULTIPLE_ITEM* list = nullptr;
    if (FAILED(ks->KsQueryMediums(&list)) || !list)
        return std::nullopt;
    std::optional<REGPINMEDIUM> medium;
    // Count alone is not enough: Size must also cover the header and one entry before the entry is
    // read.
    if (list->Count > 0 && list->Size >= sizeof(KSMULTIPLE_ITEM) + sizeof(REGPINMEDIUM))
    {
        REGPINMEDIUM first;
        std::memcpy(&first, reinterpret_cast<const BYTE*>(list) + sizeof(KSMULTIPLE_ITEM), sizeof first);
        medium = first;
    }
    CoTaskMemFree(list);
    return medium;
}

bool SameMedium(const REGPINMEDIUM& a, const REGPINMEDIUM& b)
{
    return a.clsMedium == b.clsMedium && a.dw1 == b.dw1 && a.dw2 == b.dw2;
}

// An absent, null or standard medium puts no limit on a connection; CheckConnect compares only the
// others.
bool IsDeviceMedium(const std::optional<REGPINMEDIUM>& medium)
{
    return medium && medium->clsMedium != KSMEDIUMSETID_Standard && medium->clsMedium != GUID_NULL;
}

std::optional<GUID> QueryPinCategory(IPin* pin)
{
    ComPtr<IKsPropertySet> ks;
    if (!pin || FAILED(pin->QueryInterface(IID_PPV_ARGS(&ks))) || !ks)
        return std::nullopt;
    GUID category{};
    DWORD returned = 0;
    // A reply shorter than a GUID counts as no category.
    if (FAILED(ks->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0, &category, sizeof category, &returned)) ||
        returned < sizeof category)
        return std::nullopt;
    return category;
}

BasePin::BasePin(BaseFilter& filter, std::string name, PIN_DIRECTION direction)
    : FFilter(filter), FName(std::move(name)), FDirection(direction)
{}

BasePin::~BasePin() = default;

bool BasePin::IsConnected() const
{
    std::lock_guard lock(FFilter.FilterLock());
    return FPeer != nullptr;
}

// The counted pointer keeps the peer alive after the lock is released, even if the pin is
// disconnected meanwhile.
ComPtr<IPin> BasePin::Peer() const
{
    std::lock_guard lock(FFilter.FilterLock());
    return FPeer;
}

MediaType BasePin::ConnectionType() const
{
    std::lock_guard lock(FFilter.FilterLock());
    return FConnectionType;
}

HRESULT BasePin::CheckConnect(IPin* peer)
{
    PIN_DIRECTION peerDirection = PINDIR_INPUT;
    if (FAILED(peer->QueryDirection(&peerDirection)) || peerDirection == FDirection)
        return VFW_E_INVALID_DIRECTION;
    const std::optional<REGPINMEDIUM> peerMedium = QueryPinMedium(peer);
    // A pin with a device medium still connects to one without; only two different device mediums
    // rule each other out.
    if (IsDeviceMedium(FMedium) && IsDeviceMedium(peerMedium) && !SameMedium(*FMedium, *peerMedium))
        return VFW_E_NO_ACCEPTABLE_TYPES;
    return S_OK;
}

HRESULT BasePin::CompleteConnect(IPin*)
{
    return S_OK;
}

// Connect calls this with the filter lock held. The receiver completes its side first and this pin
// second, so a failure here has to undo both.
HRESULT BasePin::TryConnection(IPin* receiver, const AM_MEDIA_TYPE& mt)
{
    if (CheckMediaType(mt) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    // Peer and type are set before the calls below, so they are in place when CompleteConnect
    // runs.
    FPeer = receiver;
    FConnectionType = MediaType(&mt);
    HRESULT hr = receiver->ReceiveConnection(static_cast<IPin*>(this), &mt);
    if (SUCCEEDED(hr))
    {
        hr = CompleteConnect(receiver);
        if (SUCCEEDED(hr))
            return S_OK;
        // The receiver has already accepted, so it must be disconnected too. BreakConnect has to
        // cope with a CompleteConnect that stopped halfway.
        receiver->Disconnect();
        BreakConnect();
    }
    FPeer = nullptr;
    FConnectionType = MediaType();
    return hr;
}

HRESULT BasePin::Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt)
{
    if (!pReceivePin)
        return E_POINTER;
    std::lock_guard lock(FFilter.FilterLock());
    if (FPeer)
        return VFW_E_ALREADY_CONNECTED;
    if (FFilter.State() != State_Stopped)
        return VFW_E_NOT_STOPPED;
    if (FDirection != PINDIR_OUTPUT)
        return VFW_E_INVALID_DIRECTION;
    if (const HRESULT hr = CheckConnect(pReceivePin); FAILED(hr))
        return hr;
    // A complete type is the only one tried, and whatever error the attempt gave is replaced by
    // one general code.
    if (pmt && IsComplete(*pmt))
        return SUCCEEDED(TryConnection(pReceivePin, *pmt)) ? S_OK : VFW_E_NO_ACCEPTABLE_TYPES;
    // Our own types first, then the receiver's.
    for (const std::vector<MediaType>& candidates : {PreferredTypes(), PeerTypes(pReceivePin)})
        for (const MediaType& mt : candidates)
            if ((!pmt || MatchesPartial(*pmt, mt.Get())) && SUCCEEDED(TryConnection(pReceivePin, mt.Get())))
                return S_OK;
    // Each failed attempt cleared FPeer and FConnectionType, so the pin is left unconnected. Both
    // candidate lists were built before the first attempt.
    return VFW_E_NO_ACCEPTABLE_TYPES;
}

// The accepting half of TryConnection. State, direction and medium are checked again here, because
// the receiving pin answers for its own filter's lock and state.
HRESULT BasePin::ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt)
{
    if (!pConnector || !pmt)
        return E_POINTER;
    std::lock_guard lock(FFilter.FilterLock());
    if (FPeer)
        return VFW_E_ALREADY_CONNECTED;
    if (FFilter.State() != State_Stopped)
        return VFW_E_NOT_STOPPED;
    if (const HRESULT hr = CheckConnect(pConnector); FAILED(hr))
        return hr;
    if (CheckMediaType(*pmt) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    FPeer = pConnector;
    FConnectionType = MediaType(pmt);
    const HRESULT hr = CompleteConnect(pConnector);
    if (FAILED(hr))
    {
        // BreakConnect runs while FPeer and FConnectionType are still set, as in Disconnect, so an
        // override can still look at them.
        BreakConnect();
        FPeer = nullptr;
        FConnectionType = MediaType();
    }
    return hr;
}

HRESULT BasePin::Disconnect()
{
    std::lock_guard lock(FFilter.FilterLock());
    // BaseOutputPin delivers without the filter lock and relies on this check: a connection cannot
    // be broken here while the filter is active.
    if (FFilter.State() != State_Stopped)
        return VFW_E_NOT_STOPPED;
    if (!FPeer)
        return S_FALSE;
    // Only this side is undone; the peer needs its own Disconnect call.
    BreakConnect();
    FPeer = nullptr;
    FConnectionType = MediaType();
    return S_OK;
}

HRESULT BasePin::ConnectedTo(IPin** pPin)
{
    if (!pPin)
        return E_POINTER;
    std::lock_guard lock(FFilter.FilterLock());
    *pPin = nullptr;
    if (!FPeer)
        return VFW_E_NOT_CONNECTED;
    return FPeer.CopyTo(pPin);
}

HRESULT BasePin::ConnectionMediaType(AM_MEDIA_TYPE* pmt)
{
    if (!pmt)
        return E_POINTER;
    std::lock_guard lock(FFilter.FilterLock());
    *pmt = AM_MEDIA_TYPE{};
    // The record was zeroed beforehand, so the caller can pass it to FreeMediaType even after a
    // failure.
    if (!FPeer)
        return VFW_E_NOT_CONNECTED;
    return CopyMediaType(pmt, &FConnectionType.Get());
}

HRESULT BasePin::QueryPinInfo(PIN_INFO* pInfo)
{
    if (!pInfo)
        return E_POINTER;
    pInfo->pFilter = &FFilter;
    // The caller gets a reference to the filter and must release it.
    pInfo->pFilter->AddRef();
    pInfo->dir = FDirection;
    const std::size_t n = FName.size() < MAX_PIN_NAME - 1 ? FName.size() : MAX_PIN_NAME - 1;
    std::memcpy(pInfo->achName, FName.data(), n);
    pInfo->achName[n] = '\0';
    return S_OK;
}

HRESULT BasePin::QueryDirection(PIN_DIRECTION* pPinDir)
{
    if (!pPinDir)
        return E_POINTER;
    *pPinDir = FDirection;
    return S_OK;
}

HRESULT BasePin::QueryId(LPOLESTR* Id)
{
    if (!Id)
        return E_POINTER;
    *Id = static_cast<LPOLESTR>(CoTaskMemAlloc(FName.size() + 1));
    if (!*Id)
        return E_OUTOFMEMORY;
    // The extra byte is the terminator. The caller frees the string with CoTaskMemFree.
    std::memcpy(*Id, FName.c_str(), FName.size() + 1);
    return S_OK;
}

HRESULT BasePin::QueryAccept(const AM_MEDIA_TYPE* pmt)
{
    if (!pmt)
        return E_POINTER;
    // Only S_OK from CheckMediaType means acceptance, as in TryConnection; any other result,
    // failures included, becomes S_FALSE.
    return CheckMediaType(*pmt) == S_OK ? S_OK : S_FALSE;
}

HRESULT BasePin::EnumMediaTypes(IEnumMediaTypes** ppEnum)
{
    return MediaTypeEnumerator::Create(MediaTypes(), ppEnum);
}

HRESULT BasePin::QueryInternalConnections(IPin**, ULONG*)
{
    return E_NOTIMPL;
}

HRESULT BasePin::EndOfStream()
{
    return S_OK;
}

HRESULT BasePin::BeginFlush()
{
    return S_OK;
}

HRESULT BasePin::EndFlush()
{
    return S_OK;
}

HRESULT BasePin::NewSegment(REFERENCE_TIME, REFERENCE_TIME, double)
{
    return S_OK;
}

HRESULT BasePin::Set(REFGUID guidPropSet, DWORD, LPVOID, DWORD, LPVOID, DWORD)
{
    // The pin property set is known but nothing in it can be written, hence a different code from
    // that for an unknown set.
    return guidPropSet == AMPROPSETID_Pin ? E_PROP_ID_UNSUPPORTED : E_PROP_SET_UNSUPPORTED;
}

HRESULT BasePin::Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID, DWORD, LPVOID pPropData, DWORD cbPropData,
                     DWORD* pcbReturned)
{
    if (guidPropSet != AMPROPSETID_Pin)
        return E_PROP_SET_UNSUPPORTED;
    // A pin without a category answers as though the property did not exist; QuerySupported
    // replies the same way.
    if (dwPropID != AMPROPERTY_PIN_CATEGORY || !FCategory)
        return E_PROP_ID_UNSUPPORTED;
    if (!pPropData)
        return E_POINTER;
    // Too small a buffer gives an error with nothing written and pcbReturned untouched.
    if (cbPropData < sizeof(GUID))
        return E_UNEXPECTED;
    std::memcpy(pPropData, &*FCategory, sizeof(GUID));
    if (pcbReturned)
        *pcbReturned = sizeof(GUID);
    return S_OK;
}

HRESULT BasePin::QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport)
{
    if (guidPropSet != AMPROPSETID_Pin)
        return E_PROP_SET_UNSUPPORTED;
    if (dwPropID != AMPROPERTY_PIN_CATEGORY || !FCategory)
        return E_PROP_ID_UNSUPPORTED;
    if (pTypeSupport)
        *pTypeSupport = KSPROPERTY_SUPPORT_GET;
    return S_OK;
}

HRESULT BasePin::KsQueryMediums(PKSMULTIPLE_ITEM* MediumList)
{
    if (!MediumList)
        return E_POINTER;
    // With a medium the list is the 8-byte header plus one 24-byte entry, 32 bytes and Count 1;
    // without one it is the header alone with Count 0. QueryPinMedium reads this same layout back,
    // and the caller frees the list.
    const ULONG count = FMedium ? 1 : 0;
    const ULONG size = sizeof(KSMULTIPLE_ITEM) + count * sizeof(REGPINMEDIUM);
    auto* list = static_cast<KSMULTIPLE_ITEM*>(CoTaskMemAlloc(size));
    if (!list)
        return E_OUTOFMEMORY;
    list->Size = size;
    list->Count = count;
    if (FMedium)
        std::memcpy(reinterpret_cast<BYTE*>(list) + sizeof(KSMULTIPLE_ITEM), &*FMedium, sizeof(REGPINMEDIUM));
    *MediumList = list;
    return S_OK;
}
} // namespace dshow
