#pragma once
// The common part of every pin: its name, direction, category and medium, the connection (the peer
// and the agreed media type) and the agreement of a media type when an output pin connects.
//
// A pin lives inside its filter (made as OwnedObject<Pin>: its references are the filter's). A
// derived pin says which types it offers (MediaTypes, in order of preference) and which it accepts
// (CheckMediaType). Connection state is guarded by the filter lock; pins connect and disconnect
// only while their filter is stopped.
//
// Pins answer IKsPropertySet for their category (AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY; a pin
// without one answers E_PROP_ID_UNSUPPORTED) and IKsPin for their medium: two pins that both have
// a medium of a device (the wiring of one card) connect only when the mediums are the same.

#include "dshow/graph/FilterInterfaces.h"
#include "dshow/graph/KsInterfaces.h"
#include "dshow/graph/MediaType.h"

#include "com/ComObject.h"
#include "com/ComPtr.h"

#include <optional>
#include <string>
#include <vector>

namespace dshow
{
class BaseFilter;

class BasePin : public IPin, public IKsPropertySet, public IKsPin
{
public:
    using Interfaces = InterfaceList<IPin, IKsPropertySet, IKsPin>;

    BasePin(BaseFilter& filter, std::string name, PIN_DIRECTION direction);
    virtual ~BasePin();
    BasePin(const BasePin&) = delete;
    BasePin& operator=(const BasePin&) = delete;

    const std::string& Name() const { return FName; }
    PIN_DIRECTION Direction() const { return FDirection; }
    BaseFilter& Filter() const { return FFilter; }
    void SetCategory(const GUID& category) { FCategory = category; }
    const std::optional<GUID>& Category() const { return FCategory; }
    void SetMedium(const REGPINMEDIUM& medium) { FMedium = medium; }
    const std::optional<REGPINMEDIUM>& Medium() const { return FMedium; }

    bool IsConnected() const;
    ComPtr<IPin> Peer() const;
    MediaType ConnectionType() const;

    // The types this pin offers (EnumMediaTypes).
    virtual std::vector<MediaType> MediaTypes() const { return {}; }
    // The order in which the pin tries its types when it connects (its current format first).
    virtual std::vector<MediaType> PreferredTypes() const { return MediaTypes(); }
    // S_OK when the pin accepts mt for a connection.
    virtual HRESULT CheckMediaType(const AM_MEDIA_TYPE& mt) const = 0;

    // The filter leaves or enters the stopped state.
    virtual HRESULT Active() { return S_OK; }
    virtual HRESULT Inactive() { return S_OK; }

    // IPin
    HRESULT STDMETHODCALLTYPE Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt) override;
    HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt) override;
    HRESULT STDMETHODCALLTYPE Disconnect() override;
    HRESULT STDMETHODCALLTYPE ConnectedTo(IPin** pPin) override;
    HRESULT STDMETHODCALLTYPE ConnectionMediaType(AM_MEDIA_TYPE* pmt) override;
    HRESULT STDMETHODCALLTYPE QueryPinInfo(PIN_INFO* pInfo) override;
    HRESULT STDMETHODCALLTYPE QueryDirection(PIN_DIRECTION* pPinDir) override;
    HRESULT STDMETHODCALLTYPE QueryId(LPOLESTR* Id) override;
    HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE* pmt) override;
    HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes** ppEnum) override;
    HRESULT STDMETHODCALLTYPE QueryInternalConnections(IPin** apPin, ULONG* nPin) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override;

    // IKsPropertySet
    HRESULT STDMETHODCALLTYPE Set(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                                  LPVOID pPropData, DWORD cbPropData) override;
    HRESULT STDMETHODCALLTYPE Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                                  LPVOID pPropData, DWORD cbPropData, DWORD* pcbReturned) override;
    HRESULT STDMETHODCALLTYPE QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport) override;

    // IKsPin
    HRESULT STDMETHODCALLTYPE KsQueryMediums(PKSMULTIPLE_ITEM* MediumList) override;

protected:
    // Checks before a connection is made (direction, medium, the peer's device). Filter lock held.
    virtual HRESULT CheckConnect(IPin* peer);
    // After both pins agreed on the type (the peer is set). A failure undoes the connection.
    virtual HRESULT CompleteConnect(IPin* peer);
    // The connection goes (the peer is still set).
    virtual void BreakConnect() {}

private:
    HRESULT TryConnection(IPin* receiver, const AM_MEDIA_TYPE& mt);

    BaseFilter& FFilter;
    std::string FName;
    PIN_DIRECTION FDirection;
    std::optional<GUID> FCategory;
    std::optional<REGPINMEDIUM> FMedium;
    ComPtr<IPin> FPeer;        // guarded by the filter lock
    MediaType FConnectionType; // guarded by the filter lock
};

// The first medium a pin reports through IKsPin, if any.
std::optional<REGPINMEDIUM> QueryPinMedium(IPin* pin);
// True when a medium ties a pin to a device (a medium other than KSMEDIUMSETID_Standard).
bool IsDeviceMedium(const std::optional<REGPINMEDIUM>& medium);
// True when two mediums name the same connection (set, id and instance).
bool SameMedium(const REGPINMEDIUM& a, const REGPINMEDIUM& b);
// The category of a pin (AMPROPERTY_PIN_CATEGORY), if it tells one.
std::optional<GUID> QueryPinCategory(IPin* pin);
} // namespace dshow
