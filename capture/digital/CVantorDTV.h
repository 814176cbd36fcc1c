#pragma once
// The digital capture server (class CVantorDTV, module QELVantorDTV): the tuner control drives it
// through IQELVantorDevice; the program uses IVantorDTV, the settings of the four standards and
// ITransportStreamControl. It keeps the settings (a pending copy the settings interfaces write and
// an applied copy), the network description list, the service selections, the last error and the
// device engine (CBDADeviceEngine), which owns the tuner list, the graph and the sample path.
//
// Threads: the tuner control calls from its operation thread and its window's thread, the program
// from its threads, the engine's worker from its own. Settings, selections, the description list
// and the flags are guarded by FLock; the last error by FErrorLock (the worker writes it). No call
// holds FLock while it waits for the graph, the worker or the service information. StartScan and
// ApplyDeviceSettings dispatch the caller's window messages while they wait; a second wait asked
// for meanwhile (from that thread or another) is refused as busy, and StopScan ends the wait.
//
// Lock order: FLock, then the engine's locks (see CBDADeviceEngine); FErrorLock is a leaf.

#include "com/ComObject.h"
#include "com/ConnectionPoint.h"
#include "com/ConnectionPointContainerImpl.h"
#include "com/DispatchTable.h"
#include "com/Registration.h"
#include "common/CQELVantorDeviceBase.h"
#include "common/DumpBase.h"
#include "common/QELVantorDevice.h"
#include "digital/CBDADeviceEngine.h"
#include "digital/DTVTuneSettings.h"
#include "digital/IVantorDTV.h"
#include "digital/NetworkNodes.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// The late-bound member tables of the server's interfaces (CVantorDTVDispatch.cpp).
const com::DispatchTable<IVantorDTV>& QelDispatchTable(IVantorDTV*);
const com::DispatchTable<IDVBSSettings>& QelDispatchTable(IDVBSSettings*);
const com::DispatchTable<IDVBTSettings>& QelDispatchTable(IDVBTSettings*);
const com::DispatchTable<IDVBCSettings>& QelDispatchTable(IDVBCSettings*);
const com::DispatchTable<IATSCSettings>& QelDispatchTable(IATSCSettings*);
const com::DispatchTable<ITransportStreamControl>& QelDispatchTable(ITransportStreamControl*);

class CVantorDTV : public ComObjectRoot,
                   public com::DispatchImpl<IVantorDTV>,
                   public com::DispatchImpl<IDVBSSettings>,
                   public com::DispatchImpl<IDVBTSettings>,
                   public com::DispatchImpl<IDVBCSettings>,
                   public com::DispatchImpl<IATSCSettings>,
                   public CQELVantorDeviceBase<IQELVantorDevice, CBDADeviceEngine>,
                   public com::DispatchImpl<ITransportStreamControl>,
                   public ConnectionPointContainerImpl
{
public:
    using Interfaces =
        InterfaceList<IVantorDTV, InterfaceVia<IDispatch, IVantorDTV>, IDVBSSettings, IDVBTSettings, IDVBCSettings,
                      IATSCSettings, IQELVantorDevice, ITransportStreamControl, IConnectionPointContainer>;

    CVantorDTV();
    ~CVantorDTV();
    HRESULT FinalConstruct();
    void FinalRelease();
    static const ClassRegistration& GetRegistration();

    // IVantorDTV
    HRESULT STDMETHODCALLTYPE put_workMode(LONG mode) override;
    HRESULT STDMETHODCALLTYPE get_workMode(LONG* mode) override;
    HRESULT STDMETHODCALLTYPE put_deviceMask(LONG mask) override;
    HRESULT STDMETHODCALLTYPE get_deviceMask(LONG* mask) override;
    HRESULT STDMETHODCALLTYPE get_digitalTVType(LONG* type) override;
    HRESULT STDMETHODCALLTYPE get_signalStrength(LONG* strength) override;
    HRESULT STDMETHODCALLTYPE get_signalQuality(LONG* quality) override;
    HRESULT STDMETHODCALLTYPE get_tunerPropertyPageAvailable(VARIANT_BOOL* available) override;
    HRESULT STDMETHODCALLTYPE get_videoPropertyPageAvailable(VARIANT_BOOL* available) override;
    HRESULT STDMETHODCALLTYPE GetVideoPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage) override;
    HRESULT STDMETHODCALLTYPE GetATSCInterface(IATSCSettings** ppControl) override;
    HRESULT STDMETHODCALLTYPE GetDVBSInterface(IDVBSSettings** ppControl) override;
    HRESULT STDMETHODCALLTYPE GetDVBTInterface(IDVBTSettings** ppControl) override;
    HRESULT STDMETHODCALLTYPE GetDVBCInterface(IDVBCSettings** ppControl) override;
    // Also IQELVantorDevice's.
    HRESULT STDMETHODCALLTYPE SetAdditionalParam(BSTR ParamName, VARIANT ParamValue) override;
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue) override;

    // IDVBSSettings
    HRESULT STDMETHODCALLTYPE LoadTranspondersInfoXML(BSTR xmlPath, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE get_satellitesCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE put_satelliteNum(LONG num) override;
    HRESULT STDMETHODCALLTYPE get_satelliteNum(LONG* num) override;
    HRESULT STDMETHODCALLTYPE get_satelliteName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_transpondersCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE put_transponderNum(LONG num) override;
    HRESULT STDMETHODCALLTYPE get_transponderNum(LONG* num) override;
    HRESULT STDMETHODCALLTYPE get_transponderName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE put_transponderFrequency(LONG frequency) override;
    HRESULT STDMETHODCALLTYPE get_transponderFrequency(LONG* frequency) override;
    HRESULT STDMETHODCALLTYPE put_transponderPolarization(LONG polarization) override;
    HRESULT STDMETHODCALLTYPE get_transponderPolarization(LONG* polarization) override;
    HRESULT STDMETHODCALLTYPE put_transponderSymbolRate(LONG rate) override;
    HRESULT STDMETHODCALLTYPE get_transponderSymbolRate(LONG* rate) override;
    HRESULT STDMETHODCALLTYPE put_antennaDiSEqC(LONG value) override;
    HRESULT STDMETHODCALLTYPE get_antennaDiSEqC(LONG* value) override;
    HRESULT STDMETHODCALLTYPE put_antennaLNBPower(LONG value) override;
    HRESULT STDMETHODCALLTYPE get_antennaLNBPower(LONG* value) override;
    HRESULT STDMETHODCALLTYPE put_antennaLNBLowBand(LONG frequency) override;
    HRESULT STDMETHODCALLTYPE get_antennaLNBLowBand(LONG* frequency) override;
    HRESULT STDMETHODCALLTYPE put_antennaLNBHighBand(LONG frequency) override;
    HRESULT STDMETHODCALLTYPE get_antennaLNBHighBand(LONG* frequency) override;
    HRESULT STDMETHODCALLTYPE put_antennaLNBHiLoSwitch(LONG frequency) override;
    HRESULT STDMETHODCALLTYPE get_antennaLNBHiLoSwitch(LONG* frequency) override;
    HRESULT STDMETHODCALLTYPE put_antennaLNBToneDataBurst(LONG value) override;
    HRESULT STDMETHODCALLTYPE get_antennaLNBToneDataBurst(LONG* value) override;
    HRESULT STDMETHODCALLTYPE put_antennaF22KHzTone(LONG value) override;
    HRESULT STDMETHODCALLTYPE get_antennaF22KHzTone(LONG* value) override;

    // IDVBTSettings, IDVBCSettings and IATSCSettings (one implementation of the shared members)
    HRESULT STDMETHODCALLTYPE LoadNetworksInfoXML(BSTR xmlPath, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE get_providersCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE put_providerNum(LONG num) override;
    HRESULT STDMETHODCALLTYPE get_providerNum(LONG* num) override;
    HRESULT STDMETHODCALLTYPE get_providerName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_networksCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE put_networkNum(LONG num) override;
    HRESULT STDMETHODCALLTYPE get_networkNum(LONG* num) override;
    HRESULT STDMETHODCALLTYPE get_networkName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE put_networkFrequency(LONG frequency) override;
    HRESULT STDMETHODCALLTYPE get_networkFrequency(LONG* frequency) override;
    HRESULT STDMETHODCALLTYPE put_networkInversion(LONG inversion) override;
    HRESULT STDMETHODCALLTYPE get_networkInversion(LONG* inversion) override;
    HRESULT STDMETHODCALLTYPE put_networkBandwidth(LONG bandwidth) override;
    HRESULT STDMETHODCALLTYPE get_networkBandwidth(LONG* bandwidth) override;
    HRESULT STDMETHODCALLTYPE put_networkQAM(LONG qam) override;
    HRESULT STDMETHODCALLTYPE get_networkQAM(LONG* qam) override;
    HRESULT STDMETHODCALLTYPE put_networkSymbolRate(LONG rate) override;
    HRESULT STDMETHODCALLTYPE get_networkSymbolRate(LONG* rate) override;
    HRESULT STDMETHODCALLTYPE put_tuneByChannelNumbers(VARIANT_BOOL value) override;
    HRESULT STDMETHODCALLTYPE get_tuneByChannelNumbers(VARIANT_BOOL* value) override;
    HRESULT STDMETHODCALLTYPE put_physicalChannel(LONG channel) override;
    HRESULT STDMETHODCALLTYPE get_physicalChannel(LONG* channel) override;
    HRESULT STDMETHODCALLTYPE get_minPhysicalChannel(LONG* channel) override;
    HRESULT STDMETHODCALLTYPE get_maxPhysicalChannel(LONG* channel) override;
    HRESULT STDMETHODCALLTYPE put_networkModulation(LONG modulation) override;
    HRESULT STDMETHODCALLTYPE get_networkModulation(LONG* modulation) override;

    // IQELVantorDevice: the members where the server answers otherwise than the analog one (the
    // others are CQELVantorDeviceBase's over the engine).
    HRESULT STDMETHODCALLTYPE GetControlInterface(ULONG ControlID, IUnknown** ppControl) override;
    HRESULT STDMETHODCALLTYPE SetControlInterface(ULONG ControlID, IUnknown* pControl) override;
    HRESULT STDMETHODCALLTYPE InitDevice() override;
    HRESULT STDMETHODCALLTYPE StopDevice() override;
    HRESULT STDMETHODCALLTYPE StartPreview() override;
    HRESULT STDMETHODCALLTYPE StopPreview() override;
    HRESULT STDMETHODCALLTYPE StartCapture() override;
    HRESULT STDMETHODCALLTYPE StopCapture() override;
    HRESULT STDMETHODCALLTYPE ApplyDeviceSettings() override;
    HRESULT STDMETHODCALLTYPE put_deviceNum(ULONG num) override;
    // One input and one output of a fixed type: their numbers read 0 and are not written.
    HRESULT STDMETHODCALLTYPE get_deviceInputNum(ULONG* pNum) override;
    HRESULT STDMETHODCALLTYPE put_deviceInputNum(ULONG num) override;
    HRESULT STDMETHODCALLTYPE get_deviceInputName(BSTR* pName) override;
    HRESULT STDMETHODCALLTYPE get_deviceInputMode(ULONG* pMode) override;
    HRESULT STDMETHODCALLTYPE put_deviceInputMode(ULONG mode) override;
    HRESULT STDMETHODCALLTYPE get_deviceOutputNum(ULONG* pNum) override;
    HRESULT STDMETHODCALLTYPE put_deviceOutputNum(ULONG num) override;
    HRESULT STDMETHODCALLTYPE get_deviceOutputMediaType(IUnknown** pMediaType) override;
    HRESULT STDMETHODCALLTYPE OnDeviceChange(WPARAM wParam, LPARAM lParam, ULONG* rResult, ULONG* rAction,
                                             ULONG* rDeviceIndex) override;
    HRESULT STDMETHODCALLTYPE GetLastError(LONG* pNumber, BSTR* pText) override;

    // ITransportStreamControl
    HRESULT STDMETHODCALLTYPE StartScan(LONG* result) override;
    HRESULT STDMETHODCALLTYPE StopScan(LONG* result) override;
    HRESULT STDMETHODCALLTYPE get_scanChannelsProgress(LONG* progress) override;
    HRESULT STDMETHODCALLTYPE get_transportStreamID(LONG* id) override;
    HRESULT STDMETHODCALLTYPE get_networkID(LONG* id) override;
    HRESULT STDMETHODCALLTYPE get_channelsCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE put_channelNum(LONG num) override;
    HRESULT STDMETHODCALLTYPE get_channelNum(LONG* num) override;
    HRESULT STDMETHODCALLTYPE get_channelName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_channelProviderName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_channelScrambled(VARIANT_BOOL* scrambled) override;
    HRESULT STDMETHODCALLTYPE get_channelServiceType(LONG* type) override;
    HRESULT STDMETHODCALLTYPE get_channelServiceID(LONG* id) override;
    HRESULT STDMETHODCALLTYPE get_channelPMTPID(LONG* pid) override;
    HRESULT STDMETHODCALLTYPE get_channelPCRPID(LONG* pid) override;
    HRESULT STDMETHODCALLTYPE get_channelTeletextPID(LONG* pid) override;
    HRESULT STDMETHODCALLTYPE get_channelVideoPID(LONG* pid) override;
    HRESULT STDMETHODCALLTYPE get_channelAudioStreamsCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE put_channelAudioStreamIndex(LONG index) override;
    HRESULT STDMETHODCALLTYPE get_channelAudioStreamIndex(LONG* index) override;
    HRESULT STDMETHODCALLTYPE get_channelAudioStreamName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_channelAudioPID(LONG* pid) override;
    HRESULT STDMETHODCALLTYPE get_channelEPGEnabled(VARIANT_BOOL* enabled) override;
    HRESULT STDMETHODCALLTYPE get_channelEPGEventInfoCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE put_channelEPGEventInfoNum(LONG num) override;
    HRESULT STDMETHODCALLTYPE get_channelEPGEventInfoNum(LONG* num) override;
    HRESULT STDMETHODCALLTYPE get_channelEPGEventInfoTime(ULONGLONG* time) override;
    HRESULT STDMETHODCALLTYPE get_channelEPGEventInfoDuration(ULONG* duration) override;
    HRESULT STDMETHODCALLTYPE get_channelEPGEventInfoLanguage(BSTR* language) override;
    HRESULT STDMETHODCALLTYPE get_channelEPGEventInfoCaption(BSTR* caption) override;
    HRESULT STDMETHODCALLTYPE get_channelEPGEventInfoDescription(BSTR* description) override;
    HRESULT STDMETHODCALLTYPE SetPreviewChannels(SAFEARRAY* pChannels, SAFEARRAY* pAudioStreamIndexes) override;
    HRESULT STDMETHODCALLTYPE GetPreviewChannels(SAFEARRAY** pChannels, SAFEARRAY** pAudioStreamIndexes) override;
    HRESULT STDMETHODCALLTYPE SetCaptureChannels(SAFEARRAY* pChannels, SAFEARRAY* pAudioStreamIndexes) override;
    HRESULT STDMETHODCALLTYPE GetCaptureChannels(SAFEARRAY** pChannels, SAFEARRAY** pAudioStreamIndexes) override;

    // What the engine reads and writes of its owner.
    tagDTVTuneSettings PendingSettings() const;
    ULONG AppliedDeviceNum() const;
    LONG DigitalTVType() const;
    bool SingleChannelMode() const;
    bool WholeStreamCapture() const;
    std::string DumpFileName() const;
    std::vector<BYTE> Channels(bool capture) const;
    std::vector<BYTE> AudioStreams(bool capture) const;
    // The last error: a number and its text (empty for none).
    void SetLastError(LONG number, const std::string& text = std::string());
    void ClearLastError() { SetLastError(0); }
    // The number only; the text stays.
    void SetLastErrorNumber(LONG number);
    LONG LastErrorNumber() const;
    // The dump base moves beside a new log path unless a caller chose it.
    void DumpBaseFollowsLog(const std::string& logPath);

private:
    // One of the server's own settings interfaces, logged by name when it is missing; the last
    // error cleared either way.
    template <class Settings>
    HRESULT QuerySettingsInterface(Settings** ppControl, const char* name);
    // The four selection arrays emptied.
    void ClearSelections();
    // The fields of the standard copied from pending to applied; true when any of them differed.
    bool CopyPendingToApplied(LONG standard);
    // The tuner's signal statistics while the pending settings tune somewhere; null otherwise.
    ComPtr<IBDA_SignalStatistics> TunedSignalStatistics(LONG type);
    // The description file of the standard loaded into networkNodes.
    HRESULT LoadDescription(BSTR xmlPath, VARIANT_BOOL* result, bool satellites);
    // Waiting for the service information (see CVantorDTVScan.cpp); the count seen last.
    LONG WaitForServiceInformation();
    HRESULT SetChannels(bool capture, SAFEARRAY* channels, SAFEARRAY* audioStreams);
    HRESULT GetChannels(bool capture, SAFEARRAY** channels, SAFEARRAY** audioStreams);
    // The current service's number (program_number), and the stream lookups over its streams.
    HRESULT ServiceNumber(LONG& number);
    HRESULT StreamPid(LONG kind, LONG audioIndex, LONG& pid);
    // The identifiers of the guide table in use (epgTableKind): false when there is none.
    HRESULT EventTableIds(LONG number, LONG& t1, LONG& t2, bool& present);
    // The language (0), title (1) or description (2) of event epgEventNum.
    HRESULT EventText(int which, BSTR* text);
    // The standard of a tuner-list index; E_INVALIDARG outside the list.
    HRESULT DeviceStandard(ULONG index, LONG& standard);
    CaptureLog& Log() { return deviceEngine.log; }

    // guarded by FLock: the selection arrays, appliedDeviceNum, singleChannelMode,
    // wholeStreamCapture, channelNum, audioStreamIndex, pending, applied, settingsChanged,
    // dumpFileName, digitalTVType, epgEventNum, epgTableKind, networkNodes
    mutable std::recursive_mutex FLock;
    std::vector<BYTE> previewChannels;
    std::vector<BYTE> previewAudioStreams;
    std::vector<BYTE> captureChannels;
    std::vector<BYTE> captureAudioStreams;
    ULONG appliedDeviceNum = 0;
    bool singleChannelMode = true;
    bool wholeStreamCapture = false;
    LONG channelNum = -1;
    LONG audioStreamIndex = -1;
    tagDTVTuneSettings pending;
    DumpBase dumpFileName{"QEL_DTV"}; // the dump base and whether a caller chose it

    mutable std::mutex FErrorLock; // guarded by FErrorLock: lastErrorNumber, lastErrorText
    LONG lastErrorNumber = 0;
    std::string lastErrorText;

    CBDADeviceEngine deviceEngine;

    std::atomic<SHORT> scanStopRequested{0};
    std::atomic<LONG> scanChannelsProgress{0};
    LONG digitalTVType = 0;
    LONG epgEventNum = -1;
    BYTE epgTableKind = 0; // 0 none, 1 schedule, 2 present and following
    tagDTVTuneSettings applied;
    bool settingsChanged = false;
    NetworkNodes networkNodes;
    std::atomic<bool> FWaiting{false}; // a service-information wait runs
    // The tuner taken by the last InitDevice (guarded by FLock): its name and path, and whether it
    // was pulled out since.
    std::string FAppliedName;
    std::string FAppliedPath;
    bool FAppliedRemoved = false;

    ConnectionPoint FPropertyNotify{this, IID_IPropertyNotifySink};
    ConnectionPoint FEvents{this, IID__IVantorDTVEvents};
};
