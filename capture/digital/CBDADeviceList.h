#pragma once
// The first layer of the digital server's device engine: the BDA network tuners of the machine,
// the test that finds each tuner's standard (on a private graph, with the tuning objects of each
// standard in turn), tuner arrival and removal, the engine's log, and the BDA tuning objects: the
// server's tuning spaces "QEL-ATSC", "QEL-DVB-S", "QEL-DVB-T" and "QEL-DVB-C" in the system's
// tuning-space container (created once, found by name afterwards), network providers and tune
// requests built from the server's pending settings.
//
// Everything here runs on the thread that calls the server. The tuner list is guarded by
// FTunersLock (the graph side reads records from it); a standard test runs outside the lock.

#include "com/ComPtr.h"
#include "common/CaptureLog.h"
#include "digital/BDATunerDevice.h"
#include "dshow/bda/TuningInterfaces.h"
#include "dshow/graph/GraphInterfaces.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

class CBDADeviceEngine;
class CVantorDTV;

class CBDADeviceList
{
public:
    CBDADeviceList();
    ~CBDADeviceList();
    CBDADeviceList(const CBDADeviceList&) = delete;
    CBDADeviceList& operator=(const CBDADeviceList&) = delete;

    // Body of IQELVantorDevice::DetectDevices: true when at least one tuner was kept.
    bool DetectDevicesAndLog();
    // Fills list (emptied first) with the tuners of the category that pass the standard test and
    // the mask. A tuner whose path is among `known` keeps its known record and is not tested again.
    bool EnumerateBDATuners(std::vector<tagBDATunerDevice>& list, const GUID& category,
                            const std::vector<tagBDATunerDevice>* known = nullptr);
    LONG DetectTunerStandard(IMoniker* moniker);
    static void ParseDevicePath(tagBDATunerDevice& record);
    void ClearTunerList();
    // IQELVantorDevice::OnDeviceChange for a device interface of KSCATEGORY_BDA_NETWORK_TUNER.
    void OnDeviceChange(WPARAM wParam, LPARAM lParam, ULONG& action, ULONG& deviceIndex);

    std::size_t TunerCount() const;
    std::optional<tagBDATunerDevice> TunerAt(std::size_t index) const;
    void SetOutputPin(std::size_t index, const tagBDAOutputPin& pin);

    // Tuning objects (results are the platform calls' HRESULTs).
    // The second slot is never filled (the platform's call has two).
    HRESULT InitializeGraphBuilder(ComPtr<IGraphBuilder>& graph, ComPtr<IUnknown>& spare);
    HRESULT LoadTuningSpace(LONG standard, ComPtr<ITuningSpace>& space);
    HRESULT CreateATSCTuningSpace(ComPtr<ITuningSpace>& space);
    HRESULT CreateDVBSTuningSpace(ComPtr<ITuningSpace>& space);
    HRESULT CreateDVBTTuningSpace(ComPtr<ITuningSpace>& space);
    HRESULT CreateDVBCTuningSpace(ComPtr<ITuningSpace>& space);
    // The create function of a standard.
    HRESULT CreateTuningSpace(LONG standard, ComPtr<ITuningSpace>& space);
    HRESULT LoadNetworkProvider(LONG standard, IGraphBuilder* graph, ComPtr<IBaseFilter>& provider);
    HRESULT CreateATSCTuneRequest(ITuningSpace* space, ComPtr<ITuneRequest>& request);
    HRESULT CreateDVBSTuneRequest(ITuningSpace* space, ComPtr<ITuneRequest>& request);
    HRESULT CreateDVBTTuneRequest(ITuningSpace* space, ComPtr<ITuneRequest>& request);
    HRESULT CreateDVBCTuneRequest(ITuningSpace* space, ComPtr<ITuneRequest>& request);
    // The tune-request function of a standard.
    HRESULT CreateTuneRequest(LONG standard, ITuningSpace* space, ComPtr<ITuneRequest>& request);
    HRESULT LoadCurrentTunerFilter(IMoniker* moniker, ComPtr<IBaseFilter>& filter, IGraphBuilder* graph,
                                   IBaseFilter* upstream, bool upstreamFirst);
    HRESULT ConnectFilters(IGraphBuilder* graph, IBaseFilter* upstream, IBaseFilter* downstream);

    // The standards detection keeps: 0x02 ATSC, 0x04 DVB-S, 0x08 DVB-T, 0x10 DVB-C.
    std::atomic<LONG> deviceMask{30};
    // logEnabled, logPath and logFile.
    CaptureLog log;

protected:
    // The engine this list is part of; set by the engine's constructor.
    CBDADeviceEngine* engine = nullptr;
    CVantorDTV& Owner() const;

private:
    HRESULT CreateTuningSpaceOf(LONG standard, ComPtr<ITuningSpace>& space);
    HRESULT TuneRequestOf(LONG standard, ITuningSpace* space, ComPtr<ITuneRequest>& request);

    mutable std::mutex FTunersLock; // guarded by FTunersLock: tuners
    std::vector<tagBDATunerDevice> tuners;
    // A tuning space that could not be stored was told on standard error.
    std::atomic<bool> spaceNotStoredTold{false};
};
