#pragma once
// The system's tuning-space container (class CLSID_SystemTuningSpaces). The spaces live in the
// machine registry hive under "Software\Microsoft\Tuning Spaces", one key per id ("1", "2", ...),
// so every process sees the spaces any process added, and they outlive it. Every call reads the
// hive afresh; items are new objects holding copies of the stored values.

#include "com/ComObject.h"
#include "dshow/bda/TuningInterfaces.h"

namespace dshow::bda
{
class SystemTuningSpaces : public ComObjectRoot, public ITuningSpaceContainer
{
public:
    using Interfaces = InterfaceList<ITuningSpaceContainer>;

    // The key below HKEY_LOCAL_MACHINE.
    static constexpr const char* StoreKey = "Software\\Microsoft\\Tuning Spaces";

    HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_Item(VARIANT varIndex, ITuningSpace** space) override;
    HRESULT STDMETHODCALLTYPE Add(ITuningSpace* space, VARIANT* newIndex) override;
    HRESULT STDMETHODCALLTYPE Remove(VARIANT varIndex) override;
};
} // namespace dshow::bda
