/*
 * Declares the ATSC form of a tuning space on top of TuningSpaceBase, whose record backs the limit
 * properties. A client sets the limits, then calls CreateTuneRequest for a request tied to this
 * space.
 */
#pragma once
// An ATSC tuning space (class CLSID_ATSCTuningSpace): channel limits; its tune requests are ATSC
// channel tune requests.

#include "dshow/bda/TuningSpaceBase.h"

namespace dshow::bda
{
// Has no data of its own, so a copy of the record carries the full set of limits. The base
// interface ITuningSpace is reached through IATSCTuningSpace, and ITuningSpaceRecord is listed as
// an interface in its own right.
class ATSCTuningSpace : public TuningSpaceBase<IATSCTuningSpace>
{
public:
    using Interfaces =
        InterfaceList<IATSCTuningSpace, InterfaceVia<ITuningSpace, IATSCTuningSpace>, ITuningSpaceRecord>;

    ATSCTuningSpace();
    // Explicit, so that a record never turns into a tuning space by a silent conversion.
    explicit ATSCTuningSpace(const TuningSpaceRecord& record);

    HRESULT STDMETHODCALLTYPE CreateTuneRequest(ITuneRequest** request) override;

    HRESULT STDMETHODCALLTYPE get_MinChannel(LONG* value) override;
    HRESULT STDMETHODCALLTYPE put_MinChannel(LONG value) override;
    HRESULT STDMETHODCALLTYPE get_MaxChannel(LONG* value) override;
    HRESULT STDMETHODCALLTYPE put_MaxChannel(LONG value) override;
    HRESULT STDMETHODCALLTYPE get_MinMinorChannel(LONG* value) override;
    HRESULT STDMETHODCALLTYPE put_MinMinorChannel(LONG value) override;
    HRESULT STDMETHODCALLTYPE get_MaxMinorChannel(LONG* value) override;
    HRESULT STDMETHODCALLTYPE put_MaxMinorChannel(LONG value) override;
    HRESULT STDMETHODCALLTYPE get_MinPhysicalChannel(LONG* value) override;
    HRESULT STDMETHODCALLTYPE put_MinPhysicalChannel(LONG value) override;
    HRESULT STDMETHODCALLTYPE get_MaxPhysicalChannel(LONG* value) override;
    HRESULT STDMETHODCALLTYPE put_MaxPhysicalChannel(LONG value) override;
};
} // namespace dshow::bda
