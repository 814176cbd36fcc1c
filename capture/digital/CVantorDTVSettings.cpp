// The settings of the four standards: the network description files, satellites and transponders,
// providers and items, ATSC channel numbers, and the pending values the tune requests are built of.
#include "digital/CVantorDTV.h"

#include "com/Property.h"

#include <limits>

namespace
{
// The largest frequency in megahertz whose kilohertz still fit the 32-bit fields.
constexpr LONG MaxMegahertz = std::numeric_limits<LONG>::max() / 1000;
// ATSC physical channels are numbered 2-69 on the air and up to 158 on cable: a larger or negative
// number in a description file is none (0), so that the channel ranges built from it stay small.
constexpr LONG MaxPhysicalChannel = 999;

// A number outside 0 to 999 becomes 0: 69 is kept, 1000 and -1 are not. With both limits in this
// range, the subtraction in put_physicalChannel starts from a small number.
LONG PhysicalChannel(const XMLDOMNode& provider, const std::string& attribute)
{
    const LONG channel = NetworkNodes::Number(provider, attribute);
    return channel >= 0 && channel <= MaxPhysicalChannel ? channel : 0;
}

// The three standards described by providers and their items. DVB-S is left out because it goes by
// satellites and transponders and has its own methods; the network methods answer S_FALSE for it.
bool IsNetworkStandard(LONG type)
{
    return type == DTV_TYPE_ATSC || type == DTV_TYPE_DVBT || type == DTV_TYPE_DVBC;
}

// A missing text is no error: the caller gets a null BSTR and S_OK. Otherwise a new BSTR is made,
// which the caller has to free.
HRESULT OutText(BSTR* out, const std::optional<std::string>& text)
{
    if (!out)
        return E_POINTER;
    *out = text ? com::StringToBstr(*text) : nullptr;
    return S_OK;
}

// The comparison is exact, so a small "h" or a longer word gives -1, the same as a missing
// attribute.
LONG PolarizationOf(const std::optional<std::string>& text)
{
    if (!text)
        return -1;
    if (*text == "H")
        return 1;
    if (*text == "V")
        return 2;
    if (*text == "L")
        return 3;
    if (*text == "R")
        return 4;
    return -1;
}
} // namespace

// Common loader for both file kinds. It does not touch the pending selection or the values copied
// from an earlier file, so after a load the satellite or provider and then the transponder or item
// have to be selected again to take effect.
HRESULT CVantorDTV::LoadDescription(BSTR xmlPath, VARIANT_BOOL* result, bool satellites)
{
    if (!result)
        return E_POINTER;
    *result = VARIANT_FALSE;
    std::lock_guard guard(FLock);
    const LONG type = digitalTVType;
    // The flag has to fit the current standard. Otherwise the call ends before the file is opened,
    // with S_FALSE and the loaded list unchanged, so the standard must be set before the load.
    if (satellites ? type != DTV_TYPE_DVBS : !IsNetworkStandard(type))
        return S_FALSE;
    // The error is set before the work and cleared at the end, so it stands while the file is
    // being read.
    SetLastError(2000);
    static const struct
    {
        LONG Type;
        const char* Standard;
        const char* Top;
    } lists[] = {{DTV_TYPE_DVBS, "DVB-S", "satellite"},
                 {DTV_TYPE_DVBT, "DVB-T", "network"},
                 {DTV_TYPE_DVBC, "DVB-C", "provider"},
                 {DTV_TYPE_ATSC, "ATSC", "network"}};
    for (const auto& list : lists)
    {
        // Each standard has one row in the table, so the file is loaded at most once although the
        // loop runs on to the end.
        if (list.Type != type)
            continue;
        std::string why;
        switch (networkNodes.Load(com::BstrToString(xmlPath), list.Standard, list.Top, why))
        {
        case NetworkNodes::LoadResult::NotRead:
            Log().WriteLog(satellites ? "\tError: Can't load TranspondersInfoXML.\r\n"
                                      : "\tError: Can't load NetworksInfoXML.\r\n");
            // The error keeps why, for the program to tell: without the file the tuner finds no
            // picture, and nothing else would say so.
            Log().WriteLog("\t\t%s\r\n", why.c_str());
            SetLastError(2000, why);
            return S_FALSE;
        // Not treated as a failure: the error is cleared and S_OK returned below, but *result
        // stays VARIANT_FALSE. Callers have to check both the code and the result.
        case NetworkNodes::LoadResult::NoParameters:
            break;
        case NetworkNodes::LoadResult::Loaded:
            *result = VARIANT_TRUE;
            break;
        }
    }
    ClearLastError();
    return S_OK;
}

// ---- IDVBSSettings

HRESULT CVantorDTV::LoadTranspondersInfoXML(BSTR xmlPath, VARIANT_BOOL* result)
{
    return LoadDescription(xmlPath, result, true);
}

// Counts the top entries of whatever list is loaded, without looking at the standard;
// get_providersCount gives the same number.
HRESULT CVantorDTV::get_satellitesCount(LONG* count)
{
    std::lock_guard guard(FLock);
    return com::Out(count, networkNodes.Count());
}

// Stores the number unchecked and reads nothing from the file. The transponder values are copied
// by put_transponderNum, so that one has to follow a change of satellite.
HRESULT CVantorDTV::put_satelliteNum(LONG num)
{
    std::lock_guard guard(FLock);
    pending.satelliteNum = num;
    return S_OK;
}

HRESULT CVantorDTV::get_satelliteNum(LONG* num)
{
    std::lock_guard guard(FLock);
    return com::Out(num, pending.satelliteNum);
}

HRESULT CVantorDTV::get_satelliteName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    std::lock_guard guard(FLock);
    if (digitalTVType != DTV_TYPE_DVBS)
        return S_FALSE;
    return OutText(name, NetworkNodes::Text(networkNodes.Top(pending.satelliteNum), "name"));
}

HRESULT CVantorDTV::get_transpondersCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    std::lock_guard guard(FLock);
    if (digitalTVType != DTV_TYPE_DVBS)
        return S_FALSE;
    *count = networkNodes.ChildCount(pending.satelliteNum, "transponder");
    return S_OK;
}

HRESULT CVantorDTV::put_transponderNum(LONG num)
{
    std::lock_guard guard(FLock);
    // Reset before the checks, so a refused selection leaves no values of the previous transponder
    // to tune with. The transponder number itself keeps its old value then.
    pending.transponderFrequency = -1;
    pending.transponderPolarization = -1;
    pending.transponderSymbolRate = -1;
    if (digitalTVType != DTV_TYPE_DVBS || pending.satelliteNum == -1 || num < 0)
        return S_FALSE;
    pending.transponderNum = num;
    const XMLDOMNode transponder = networkNodes.Child(pending.satelliteNum, "transponder", num);
    // Megahertz in the file, kilohertz in the field: a number too large for that is none.
    const LONG megahertz = NetworkNodes::Number(transponder, "frequency");
    // For example 11727 becomes 11727000. The limit is 2147483647 / 1000 = 2147483: anything above
    // would overflow when multiplied and is stored as 0. Zero and negative numbers are kept as
    // they are.
    pending.transponderFrequency = megahertz <= 0 ? megahertz : (megahertz <= MaxMegahertz ? megahertz * 1000 : 0);
    // A number without a matching entry still returns S_OK; polarization and symbol rate then stay
    // at -1.
    if (transponder)
    {
        pending.transponderPolarization = PolarizationOf(NetworkNodes::Text(transponder, "polarization"));
        pending.transponderSymbolRate = NetworkNodes::Number(transponder, "symbolrate");
    }
    return S_OK;
}

HRESULT CVantorDTV::get_transponderNum(LONG* num)
{
    std::lock_guard guard(FLock);
    return com::Out(num, pending.transponderNum);
}

HRESULT CVantorDTV::get_transponderName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    std::lock_guard guard(FLock);
    if (digitalTVType != DTV_TYPE_DVBS)
        return S_FALSE;
    return OutText(name, NetworkNodes::Text(
                             networkNodes.Child(pending.satelliteNum, "transponder", pending.transponderNum), "name"));
}

namespace
{
// Shared body of the plain setters: converts the LONG to the type of the field under the lock,
// with no range check and no look at the standard. Callers mask the value first where the field is
// narrower.
template <class T>
HRESULT Store(std::recursive_mutex& lock, T& field, LONG value)
{
    std::lock_guard guard(lock);
    field = static_cast<T>(value);
    return S_OK;
}

template <class T>
HRESULT Read(std::recursive_mutex& lock, const T& field, LONG* value)
{
    std::lock_guard guard(lock);
    return com::Out(value, static_cast<LONG>(field));
}
} // namespace

// Takes the value as it is, in the kilohertz that put_transponderNum stores, without multiplying.
// It replaces the number from the file until the next put_transponderNum, so set it after the
// selection.
HRESULT CVantorDTV::put_transponderFrequency(LONG frequency)
{
    return Store(FLock, pending.transponderFrequency, frequency);
}

HRESULT CVantorDTV::get_transponderFrequency(LONG* frequency)
{
    return Read(FLock, pending.transponderFrequency, frequency);
}

// Uses the numbers of PolarizationOf: 1 to 4 for H, V, L and R, and -1 for none. Other values are
// stored unchecked.
HRESULT CVantorDTV::put_transponderPolarization(LONG polarization)
{
    return Store(FLock, pending.transponderPolarization, polarization);
}

HRESULT CVantorDTV::get_transponderPolarization(LONG* polarization)
{
    return Read(FLock, pending.transponderPolarization, polarization);
}

HRESULT CVantorDTV::put_transponderSymbolRate(LONG rate)
{
    return Store(FLock, pending.transponderSymbolRate, rate);
}

HRESULT CVantorDTV::get_transponderSymbolRate(LONG* rate)
{
    return Read(FLock, pending.transponderSymbolRate, rate);
}

// The four 8-bit fields keep the low 8 bits of what is put.
HRESULT CVantorDTV::put_antennaDiSEqC(LONG value)
{
    // The mask drops the higher bits without an error: 257 is passed on as 1 and -1 as 255.
    return Store(FLock, pending.antennaDiSEqC, value & 0xFF);
}
HRESULT CVantorDTV::get_antennaDiSEqC(LONG* value)
{
    return Read(FLock, pending.antennaDiSEqC, value);
}
HRESULT CVantorDTV::put_antennaLNBPower(LONG value)
{
    return Store(FLock, pending.antennaLNBPower, value & 0xFF);
}
HRESULT CVantorDTV::get_antennaLNBPower(LONG* value)
{
    return Read(FLock, pending.antennaLNBPower, value);
}
HRESULT CVantorDTV::put_antennaLNBLowBand(LONG frequency)
{
    // The LNB frequencies go through unmasked, as they would not fit in 8 bits.
    return Store(FLock, pending.antennaLNBLowBand, frequency);
}
HRESULT CVantorDTV::get_antennaLNBLowBand(LONG* frequency)
{
    return Read(FLock, pending.antennaLNBLowBand, frequency);
}
HRESULT CVantorDTV::put_antennaLNBHighBand(LONG frequency)
{
    return Store(FLock, pending.antennaLNBHighBand, frequency);
}
HRESULT CVantorDTV::get_antennaLNBHighBand(LONG* frequency)
{
    return Read(FLock, pending.antennaLNBHighBand, frequency);
}
HRESULT CVantorDTV::put_antennaLNBHiLoSwitch(LONG frequency)
{
    return Store(FLock, pending.antennaLNBHiLoSwitch, frequency);
}
HRESULT CVantorDTV::get_antennaLNBHiLoSwitch(LONG* frequency)
{
    return Read(FLock, pending.antennaLNBHiLoSwitch, frequency);
}
HRESULT CVantorDTV::put_antennaLNBToneDataBurst(LONG value)
{
    return Store(FLock, pending.antennaLNBToneDataBurst, value & 0xFF);
}
HRESULT CVantorDTV::get_antennaLNBToneDataBurst(LONG* value)
{
    return Read(FLock, pending.antennaLNBToneDataBurst, value);
}
HRESULT CVantorDTV::put_antennaF22KHzTone(LONG value)
{
    return Store(FLock, pending.antennaF22KHzTone, value & 0xFF);
}
HRESULT CVantorDTV::get_antennaF22KHzTone(LONG* value)
{
    return Read(FLock, pending.antennaF22KHzTone, value);
}

// ---- IDVBTSettings, IDVBCSettings, IATSCSettings

HRESULT CVantorDTV::LoadNetworksInfoXML(BSTR xmlPath, VARIANT_BOOL* result)
{
    return LoadDescription(xmlPath, result, false);
}

HRESULT CVantorDTV::get_providersCount(LONG* count)
{
    std::lock_guard guard(FLock);
    return com::Out(count, networkNodes.Count());
}

// For ATSC this also copies the provider's channel range, which put_physicalChannel counts from,
// so select the provider first. Items are not selected again here; put_networkNum has to follow.
HRESULT CVantorDTV::put_providerNum(LONG num)
{
    std::lock_guard guard(FLock);
    if (!IsNetworkStandard(digitalTVType))
        return S_FALSE;
    pending.providerNum = num;
    if (digitalTVType == DTV_TYPE_ATSC)
    {
        // Cleared first, so a negative number or an unknown provider leaves the range 0 to 0 and
        // not that of the previous provider. Note that the new provider number is already stored
        // when S_FALSE is returned.
        pending.minPhysicalChannel = 0;
        pending.maxPhysicalChannel = 0;
        if (num < 0)
            return S_FALSE;
        if (const XMLDOMNode provider = networkNodes.Top(num))
        {
            pending.minPhysicalChannel = PhysicalChannel(provider, "minPhysicalChannel");
            pending.maxPhysicalChannel = PhysicalChannel(provider, "maxPhysicalChannel");
        }
    }
    return S_OK;
}

HRESULT CVantorDTV::get_providerNum(LONG* num)
{
    std::lock_guard guard(FLock);
    return com::Out(num, pending.providerNum);
}

HRESULT CVantorDTV::get_providerName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    std::lock_guard guard(FLock);
    const XMLDOMNode provider = networkNodes.Top(pending.providerNum);
    // The attribute that holds the name depends on the standard: region for ATSC, region with
    // operator for DVB-T, name for DVB-C.
    switch (digitalTVType)
    {
    case DTV_TYPE_ATSC:
        return OutText(name, NetworkNodes::Text(provider, "region"));
    case DTV_TYPE_DVBT:
    {
        std::optional<std::string> region = NetworkNodes::Text(provider, "region");
        const std::optional<std::string> operatorName = NetworkNodes::Text(provider, "provider");
        // Region "North" and operator "Alpha" give "North - Alpha". An empty operator adds
        // nothing, and without a region the result is null even if the operator is known.
        if (region && operatorName && !operatorName->empty())
            *region += " - " + *operatorName;
        return OutText(name, region);
    }
    case DTV_TYPE_DVBC:
        return OutText(name, NetworkNodes::Text(provider, "name"));
    default:
        return S_FALSE;
    }
}

HRESULT CVantorDTV::get_networksCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    std::lock_guard guard(FLock);
    if (!IsNetworkStandard(digitalTVType))
        return S_FALSE;
    *count = networkNodes.ChildCount(pending.providerNum, "item");
    return S_OK;
}

HRESULT CVantorDTV::put_networkNum(LONG num)
{
    std::lock_guard guard(FLock);
    // Reset before the checks, for the same reason as in put_transponderNum: neither a refused
    // call nor an unknown item may leave values of the previous one behind.
    pending.networkFrequency = -1;
    pending.networkInversion = -1;
    pending.networkBandwidth = -1;
    pending.networkQAM = -1;
    pending.networkSymbolRate = -1;
    pending.networkModulation = -1;
    pending.physicalChannel = 0;
    if (!IsNetworkStandard(digitalTVType) || pending.providerNum == -1 || num < 0)
        return S_FALSE;
    pending.networkNum = num;
    const XMLDOMNode item = networkNodes.Child(pending.providerNum, "item", num);
    // The number is kept and S_OK returned although the list has no such item; the values above
    // then stay at their reset state.
    if (!item)
        return S_OK;
    // Copied without scaling, unlike the transponder frequency.
    pending.networkFrequency = NetworkNodes::Number(item, "frequency");
    switch (digitalTVType)
    {
    case DTV_TYPE_ATSC:
        pending.itemChannel = NetworkNodes::Number(item, "channel");
        break;
    case DTV_TYPE_DVBT:
        // Just the exact text "0" gives 0; a missing attribute or another text leaves -1.
        pending.networkInversion = NetworkNodes::Text(item, "inversion") == std::optional<std::string>("0") ? 0 : -1;
        pending.networkBandwidth = NetworkNodes::Number(item, "bandwidth");
        break;
    // This is DVB-C: the check at the top has let three standards through, and the other two have
    // their own cases.
    default:
        pending.networkQAM = NetworkNodes::Number(item, "QAM");
        pending.networkSymbolRate = NetworkNodes::Number(item, "symbolrate");
        break;
    }
    return S_OK;
}

HRESULT CVantorDTV::get_networkNum(LONG* num)
{
    std::lock_guard guard(FLock);
    return com::Out(num, pending.networkNum);
}

HRESULT CVantorDTV::get_networkName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    std::lock_guard guard(FLock);
    if (!IsNetworkStandard(digitalTVType))
        return S_FALSE;
    const XMLDOMNode item = networkNodes.Child(pending.providerNum, "item", pending.networkNum);
    // A missing item or name is replaced by an empty text before OutText sees it, so its null
    // branch is not taken here, unlike in get_providerName.
    return OutText(name, NetworkNodes::Text(item, "name").value_or(std::string()));
}

HRESULT CVantorDTV::put_networkFrequency(LONG frequency)
{
    std::lock_guard guard(FLock);
    if (digitalTVType == DTV_TYPE_ATSC)
    {
        // While ATSC tunes by channel numbers the frequency follows from the channel, so setting
        // it directly is refused. Otherwise a frequency set by hand clears the physical channel
        // and symbol rate, which belonged to the earlier choice.
        if (pending.tuneByChannelNumbers)
            return S_FALSE;
        pending.networkFrequency = frequency;
        pending.networkSymbolRate = -1;
        pending.physicalChannel = 0;
        return S_OK;
    }
    pending.networkFrequency = frequency;
    return S_OK;
}

HRESULT CVantorDTV::get_networkFrequency(LONG* frequency)
{
    std::lock_guard guard(FLock);
    // In channel number mode the answer is the frequency found by put_physicalChannel, since that
    // method sets networkFrequency itself to -1.
    if (digitalTVType == DTV_TYPE_ATSC && pending.tuneByChannelNumbers)
        return com::Out(frequency, pending.channelFrequency);
    return com::Out(frequency, pending.networkFrequency);
}

// This and the setters below overwrite what put_networkNum copied from the file, and the next
// put_networkNum resets them, so they belong after the selection.
HRESULT CVantorDTV::put_networkInversion(LONG inversion)
{
    return Store(FLock, pending.networkInversion, inversion);
}
HRESULT CVantorDTV::get_networkInversion(LONG* inversion)
{
    return Read(FLock, pending.networkInversion, inversion);
}
HRESULT CVantorDTV::put_networkBandwidth(LONG bandwidth)
{
    return Store(FLock, pending.networkBandwidth, bandwidth);
}
HRESULT CVantorDTV::get_networkBandwidth(LONG* bandwidth)
{
    return Read(FLock, pending.networkBandwidth, bandwidth);
}
HRESULT CVantorDTV::put_networkQAM(LONG qam)
{
    return Store(FLock, pending.networkQAM, qam);
}
HRESULT CVantorDTV::get_networkQAM(LONG* qam)
{
    return Read(FLock, pending.networkQAM, qam);
}
HRESULT CVantorDTV::put_networkSymbolRate(LONG rate)
{
    return Store(FLock, pending.networkSymbolRate, rate);
}
HRESULT CVantorDTV::get_networkSymbolRate(LONG* rate)
{
    return Read(FLock, pending.networkSymbolRate, rate);
}
HRESULT CVantorDTV::put_networkModulation(LONG modulation)
{
    // put_networkNum sets the modulation to -1 and reads none from the file, so it has to be put
    // again after each selection of an item.
    return Store(FLock, pending.networkModulation, modulation);
}
HRESULT CVantorDTV::get_networkModulation(LONG* modulation)
{
    return Read(FLock, pending.networkModulation, modulation);
}

HRESULT CVantorDTV::put_tuneByChannelNumbers(VARIANT_BOOL value)
{
    std::lock_guard guard(FLock);
    // VARIANT_TRUE is -1, so the value is brought to 1 or 0. Set this before put_physicalChannel,
    // which is refused while the flag is off.
    pending.tuneByChannelNumbers = value != 0 ? 1 : 0;
    return S_OK;
}

HRESULT CVantorDTV::get_tuneByChannelNumbers(VARIANT_BOOL* value)
{
    std::lock_guard guard(FLock);
    return com::Out(value, pending.tuneByChannelNumbers != 0);
}

// Finds the item by its distance from the lowest channel of the provider: with a lowest channel of
// 2, channel 7 selects item 5. This expects the items in the file to follow the channel numbers
// without gaps.
HRESULT CVantorDTV::put_physicalChannel(LONG channel)
{
    std::lock_guard guard(FLock);
    if (digitalTVType != DTV_TYPE_ATSC || !pending.tuneByChannelNumbers)
        return S_FALSE;
    pending.physicalChannel = channel;
    // A distance from the lowest channel that does not fit an index selects no item.
    const LONGLONG index = LONGLONG{channel} - pending.minPhysicalChannel;
    // The difference is taken in 64 bits because a very low channel less the minimum could pass
    // the 32-bit range; such a number becomes -1.
    pending.networkNum = index >= std::numeric_limits<LONG>::min() && index <= std::numeric_limits<LONG>::max()
                             ? static_cast<LONG>(index)
                             : -1;
    pending.networkFrequency = -1;
    pending.networkSymbolRate = -1;
    const XMLDOMNode item = networkNodes.Child(pending.providerNum, "item", pending.networkNum);
    // The item's own channel number is compared too, so a list with gaps or another order does not
    // lend the frequency of a different channel.
    if (item && NetworkNodes::Number(item, "channel") == channel)
        pending.channelFrequency = NetworkNodes::Number(item, "frequency");
    return S_OK;
}

HRESULT CVantorDTV::get_physicalChannel(LONG* channel)
{
    std::lock_guard guard(FLock);
    // With tuning by channel numbers this is the channel that was put, otherwise the one read from
    // the selected item.
    return com::Out(channel, pending.tuneByChannelNumbers ? pending.physicalChannel : pending.itemChannel);
}

// Filled by put_providerNum for ATSC. A limit of 0 means that the provider is unknown or its file
// entry has no usable number.
HRESULT CVantorDTV::get_minPhysicalChannel(LONG* channel)
{
    return Read(FLock, pending.minPhysicalChannel, channel);
}

HRESULT CVantorDTV::get_maxPhysicalChannel(LONG* channel)
{
    return Read(FLock, pending.maxPhysicalChannel, channel);
}
