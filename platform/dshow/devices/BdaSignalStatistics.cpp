/*
 * Answers signal queries from the tuner's latest report. The getters share one order: refuse a
 * null pointer, zero the result, ask Readable, then write the value, so a caller that ignores a
 * failure finds zero. Test faults can replace strength and quality, but presence and lock come
 * from the report alone.
 */
#include "dshow/devices/BdaSignalStatistics.h"

#include "com/Property.h"

namespace dshow::devices
{
BdaSignalStatistics::BdaSignalStatistics(std::shared_ptr<BdaTuner> tuner) : FTuner(std::move(tuner)) {}

// Presence is tested first, so a missing tuner reports its own error even when statistics are set
// to fail.
HRESULT BdaSignalStatistics::Readable() const
{
    if (const HRESULT hr = FTuner->Check(); FAILED(hr))
        return hr;
    return FTuner->Faults().FailStatistics ? E_FAIL : S_OK;
}

HRESULT BdaSignalStatistics::get_SignalStrength(LONG* plDbStrength)
{
    if (!plDbStrength)
        return E_POINTER;
    *plDbStrength = 0;
    if (const HRESULT hr = Readable(); FAILED(hr))
        return hr;
    // A single copy keeps Present and StrengthDb from the same tuning. A test's value wins even
    // without a signal; otherwise no signal reads as -100.
    const broadcast::SignalReport report = FTuner->Signal();
    *plDbStrength = FTuner->Faults().StrengthDb.value_or(report.Present ? report.StrengthDb : -100);
    return S_OK;
}

HRESULT BdaSignalStatistics::get_SignalQuality(LONG* plPercentQuality)
{
    if (!plPercentQuality)
        return E_POINTER;
    *plPercentQuality = 0;
    if (const HRESULT hr = Readable(); FAILED(hr))
        return hr;
    *plPercentQuality = FTuner->Faults().Quality.value_or(FTuner->Signal().Quality);
    return S_OK;
}

HRESULT BdaSignalStatistics::get_SignalPresent(BOOLEAN* pfPresent)
{
    if (!pfPresent)
        return E_POINTER;
    *pfPresent = 0;
    if (const HRESULT hr = Readable(); FAILED(hr))
        return hr;
    *pfPresent = FTuner->Signal().Present ? 1 : 0;
    return S_OK;
}

HRESULT BdaSignalStatistics::get_SignalLocked(BOOLEAN* pfLocked)
{
    if (!pfLocked)
        return E_POINTER;
    *pfLocked = 0;
    if (const HRESULT hr = Readable(); FAILED(hr))
        return hr;
    *pfLocked = FTuner->Signal().Locked ? 1 : 0;
    return S_OK;
}
} // namespace dshow::devices
