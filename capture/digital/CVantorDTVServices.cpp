// The services of the tuned transport stream, their guide, and the choice of the services that go
// to the preview and capture buffers (ITransportStreamControl). Texts from the demultiplexer are
// UTF-8 BSTRs and are handed on as they are.
#include "digital/CVantorDTV.h"

#include "com/Property.h"
#include "win/Clock.h"

#include <string>

namespace
{
// The same raw number means different things in the two standards, so the flag has to match the
// source of the type: 2 is television for ATSC but radio for the others, and 3 is radio for ATSC
// but unknown, thus 0, for the others. Types outside the short lists give 0 as well.
LONG MapServiceType(bool atsc, LONG type)
{
    if (atsc)
        return type == 2 ? DTV_SERVICE_TV : type == 3 ? DTV_SERVICE_RADIO : type == 4 ? DTV_SERVICE_DATA : 0;
    return type == 1 ? DTV_SERVICE_TV : type == 2 ? DTV_SERVICE_RADIO : type == 12 ? DTV_SERVICE_DATA : 0;
}

// The elements of a one-dimensional VT_UI1 array, from its lower bound; nothing for an array of
// another type or shape.
std::optional<std::vector<BYTE>> ArrayBytes(SAFEARRAY* array)
{
    VARTYPE vt = VT_EMPTY;
    LONG lower = 0, upper = -1;
    if (SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &vt)) || vt != VT_UI1 ||
        FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return std::nullopt;
    std::vector<BYTE> bytes;
    // Both bounds are inclusive: 0 and 2 give three elements. An empty array has its upper bound
    // one below the lower, so the loop does not run and an empty vector comes back. That differs
    // from nullopt: SetChannels takes an empty vector like a null array, but refuses nullopt with
    // E_INVALIDARG.
    for (LONG i = lower; i <= upper; ++i)
    {
        BYTE value = 0;
        if (FAILED(SafeArrayGetElement(array, &i, &value)))
            return std::nullopt;
        bytes.push_back(value);
    }
    return bytes;
}

// An empty list becomes a null pointer, not an array of length zero, and a failed allocation gives
// null too. The array is newly made on each call and belongs to whoever receives it.
SAFEARRAY* NewArray(const std::vector<BYTE>& bytes)
{
    if (bytes.empty())
        return nullptr;
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (!array)
        return nullptr;
    for (LONG i = 0; i < static_cast<LONG>(bytes.size()); ++i)
    {
        BYTE value = bytes[static_cast<std::size_t>(i)];
        SafeArrayPutElement(array, &i, &value);
    }
    return array;
}
} // namespace

// Turns the selected list index into the service number that most of the other queries need.
// S_FALSE means there is no program information yet. S_OK therefore tells the caller that pegInfo
// was there, and several callers use pegInfo after it without a test of their own.
HRESULT CVantorDTV::ServiceNumber(LONG& number)
{
    number = 0;
    LONG index = 0;
    {
        // The lock covers just the copy of the index, so the call into the demultiplexer below
        // runs without this method holding FLock.
        std::lock_guard guard(FLock);
        index = channelNum;
    }
    if (!deviceEngine.pegInfo)
        return S_FALSE;
    return deviceEngine.pegInfo->GetProgramNumber(index, &number);
}

// Walks the streams of the selected service and looks for one kind. The audio index counts audio
// streams alone, not positions in the stream list: with video, audio, teletext, audio, index 1
// finds the fourth stream. When nothing matches, the result is S_OK with a PID of 0, so callers
// must look at the PID as well.
HRESULT CVantorDTV::StreamPid(LONG kind, LONG audioIndex, LONG& pid)
{
    pid = 0;
    LONG number = 0;
    HRESULT hr = ServiceNumber(number);
    // S_FALSE has to leave here too, not just failures: it stands for a missing pegInfo, which is
    // dereferenced below.
    if (hr != S_OK)
        return hr;
    IPEGInfo* info = deviceEngine.pegInfo.Get();
    LONG count = 0;
    if (FAILED(hr = info->GetStreamCount(number, &count)))
        return hr;
    LONG audioSeen = 0;
    for (LONG i = 0; i < count; ++i)
    {
        LONG type = 0;
        if (FAILED(hr = info->GetStreamType(number, i, &type)))
            return hr;
        if (type != kind)
            continue;
        LONG streamPid = 0;
        if (FAILED(hr = info->GetStreamPid(number, i, &streamPid)))
            return hr;
        if (kind != TS_STREAM_AUDIO)
        {
            pid = streamPid; // video and teletext: the last stream of the kind
            continue;
        }
        // The counter is compared before it is raised. For audioIndex 1 the first audio stream
        // compares 0 with 1 and moves on, the second compares 1 with 1 and is taken.
        if (audioSeen++ == audioIndex)
        {
            pid = streamPid;
            break;
        }
    }
    return S_OK;
}

HRESULT CVantorDTV::get_transportStreamID(LONG* id)
{
    if (!id)
        return E_POINTER;
    *id = 0;
    return deviceEngine.pegInfo ? deviceEngine.pegInfo->GetTransportStreamId(id) : S_OK;
}

// Works in two steps, because the network identifier is looked up by the stream and original
// network identifiers, which have to be asked for first. ATSC and missing DVB information both
// give 0 with S_OK.
HRESULT CVantorDTV::get_networkID(LONG* id)
{
    if (!id)
        return E_POINTER;
    *id = 0;
    if (DigitalTVType() == DTV_TYPE_ATSC || !deviceEngine.dvbInfo)
        return S_OK;
    LONG stream = -1, original = -1;
    HRESULT hr = deviceEngine.dvbInfo->GetStreamIds(&stream, &original);
    if (FAILED(hr))
        return hr;
    // With the original identifier still at -1 there is nothing to look the network up by, so the
    // answer stays 0 and is not an error.
    if (original == -1)
        return S_OK;
    LONG network = 0;
    hr = deviceEngine.dvbInfo->GetNetworkId(stream, original, &network);
    if (SUCCEEDED(hr))
        *id = network;
    return FAILED(hr) ? hr : S_OK;
}

// The count comes from the ATSC channel table for ATSC and from the program list otherwise. These
// are the same lists that channelNum indexes in the ATSC getters and in ServiceNumber, so valid
// indexes run from 0 to this count less one.
HRESULT CVantorDTV::get_channelsCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    HRESULT hr = S_OK;
    if (DigitalTVType() == DTV_TYPE_ATSC)
    {
        if (deviceEngine.atscInfo)
            hr = deviceEngine.atscInfo->GetChannelCount(count);
    }
    else if (deviceEngine.pegInfo)
        hr = deviceEngine.pegInfo->GetProgramCount(count);
    Log().WriteLog("\t\tchannelsCount = %d\r\n", static_cast<int>(*count));
    return hr;
}

// The index is stored unchecked; one that is out of range shows up later, when a getter asks the
// demultiplexer with it. The audio choice goes back to the first stream because its index belonged
// to the previous service, so select the service before the audio stream.
HRESULT CVantorDTV::put_channelNum(LONG num)
{
    std::lock_guard guard(FLock);
    channelNum = num;
    audioStreamIndex = 0;
    Log().WriteLog("\r\n\tput_channelNum = %d\r\n", static_cast<int>(num));
    return S_OK;
}

HRESULT CVantorDTV::get_channelNum(LONG* num)
{
    std::lock_guard guard(FLock);
    return com::Out(num, channelNum);
}

HRESULT CVantorDTV::get_channelName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    // The ATSC table is asked by list index directly, while the DVB table needs the service
    // number, hence the detour through ServiceNumber below. The other getters with an ATSC branch
    // that reads atscInfo follow the same split.
    if (DigitalTVType() == DTV_TYPE_ATSC)
    {
        if (!deviceEngine.atscInfo)
            return S_OK;
        LONG index = 0;
        get_channelNum(&index);
        return deviceEngine.atscInfo->GetChannelName(index, name);
    }
    LONG number = 0;
    // S_FALSE from ServiceNumber is turned into S_OK: information that has not arrived is reported
    // as a null name, and just real failures are passed on.
    if (const HRESULT hr = ServiceNumber(number); hr != S_OK || !deviceEngine.dvbInfo)
        return FAILED(hr) ? hr : S_OK;
    return deviceEngine.dvbInfo->GetServiceName(-1, number, name);
}

HRESULT CVantorDTV::get_channelProviderName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    // ATSC answers with a fixed text here, so a null name from this getter belongs to the other
    // standards and means that nothing is known yet.
    if (DigitalTVType() == DTV_TYPE_ATSC)
        return com::Out(name, std::string("unknown"));
    LONG number = 0;
    if (const HRESULT hr = ServiceNumber(number); hr != S_OK || !deviceEngine.dvbInfo)
        return FAILED(hr) ? hr : S_OK;
    return deviceEngine.dvbInfo->GetProviderName(-1, number, name);
}

// The value is preset to VARIANT_FALSE and stays so while the tables are missing. A caller cannot
// tell an open service from one not yet described by this value alone.
HRESULT CVantorDTV::get_channelScrambled(VARIANT_BOOL* scrambled)
{
    if (!scrambled)
        return E_POINTER;
    *scrambled = VARIANT_FALSE;
    if (DigitalTVType() == DTV_TYPE_ATSC)
    {
        if (!deviceEngine.atscInfo)
            return S_OK;
        LONG index = 0;
        get_channelNum(&index);
        return deviceEngine.atscInfo->IsChannelScrambled(index, scrambled);
    }
    LONG number = 0;
    if (const HRESULT hr = ServiceNumber(number); hr != S_OK || !deviceEngine.dvbInfo)
        return FAILED(hr) ? hr : S_OK;
    return deviceEngine.dvbInfo->IsScrambled(-1, number, scrambled);
}

HRESULT CVantorDTV::get_channelServiceType(LONG* type)
{
    if (!type)
        return E_POINTER;
    *type = 0;
    LONG raw = 0;
    HRESULT hr = S_OK;
    const bool atsc = DigitalTVType() == DTV_TYPE_ATSC;
    if (atsc)
    {
        if (!deviceEngine.atscInfo)
            return S_OK;
        LONG index = 0;
        get_channelNum(&index);
        hr = deviceEngine.atscInfo->GetChannelServiceType(index, &raw);
    }
    else
    {
        LONG number = 0;
        if (hr = ServiceNumber(number); hr != S_OK || !deviceEngine.dvbInfo)
            return FAILED(hr) ? hr : S_OK;
        hr = deviceEngine.dvbInfo->GetServiceType(-1, number, &raw);
    }
    // The raw type is mapped just after a successful query. A result of 0 covers both a type
    // outside the mapping and information that is not there.
    if (SUCCEEDED(hr))
        *type = MapServiceType(atsc, raw);
    return hr;
}

HRESULT CVantorDTV::get_channelServiceID(LONG* id)
{
    if (!id)
        return E_POINTER;
    // No preset of *id is needed here: ServiceNumber writes 0 before anything in it can fail.
    const HRESULT hr = ServiceNumber(*id);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CVantorDTV::get_channelPMTPID(LONG* pid)
{
    if (!pid)
        return E_POINTER;
    *pid = 0;
    if (!deviceEngine.pegInfo)
        return S_OK;
    LONG index = 0;
    get_channelNum(&index);
    // This query takes the list index itself, unlike GetPcrPid and the stream queries, which take
    // the service number. Passing the service number here would address another entry.
    return deviceEngine.pegInfo->GetPmtPid(index, pid);
}

HRESULT CVantorDTV::get_channelPCRPID(LONG* pid)
{
    if (!pid)
        return E_POINTER;
    *pid = 0;
    if (DigitalTVType() == DTV_TYPE_ATSC)
    {
        if (!deviceEngine.atscInfo)
            return S_OK;
        LONG index = 0;
        get_channelNum(&index);
        return deviceEngine.atscInfo->GetChannelPcrPid(index, pid);
    }
    LONG number = 0;
    if (const HRESULT hr = ServiceNumber(number); hr != S_OK)
        return FAILED(hr) ? hr : S_OK;
    // No test of pegInfo is needed: ServiceNumber gives S_OK just when it found one, and the other
    // results have returned above.
    return deviceEngine.pegInfo->GetPcrPid(number, pid);
}

HRESULT CVantorDTV::get_channelTeletextPID(LONG* pid)
{
    if (!pid)
        return E_POINTER;
    // The audio index is ignored for this kind, so 0 is a mere filler. A service without teletext
    // gives PID 0 and S_OK.
    const HRESULT hr = StreamPid(TS_STREAM_TELETEXT, 0, *pid);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CVantorDTV::get_channelVideoPID(LONG* pid)
{
    if (!pid)
        return E_POINTER;
    const HRESULT hr = StreamPid(TS_STREAM_VIDEO, 0, *pid);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CVantorDTV::get_channelAudioStreamsCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    LONG number = 0;
    HRESULT hr = ServiceNumber(number);
    if (hr == S_OK)
        hr = deviceEngine.pegInfo->GetAudioStreamCount(number, count);
    Log().WriteLog("\t\taudioStreamsCount = %d\r\n", static_cast<int>(*count));
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CVantorDTV::put_channelAudioStreamIndex(LONG index)
{
    LONG count = 0;
    // Counted before FLock is taken, so that the demultiplexer is not queried under the lock. If
    // the count cannot be had, it stays 0 and the line below falls back to index 0.
    get_channelAudioStreamsCount(&count);
    std::lock_guard guard(FLock);
    // An index out of range is replaced by 0 and not refused. With two streams, 1 is kept while 2
    // and -1 both become 0, and the call still returns S_OK; read the index back to learn what was
    // chosen.
    audioStreamIndex = index >= 0 && index < count ? index : 0;
    Log().WriteLog("\t\taudioStreamIndex = %d\r\n", static_cast<int>(audioStreamIndex));
    return S_OK;
}

HRESULT CVantorDTV::get_channelAudioStreamIndex(LONG* index)
{
    std::lock_guard guard(FLock);
    return com::Out(index, audioStreamIndex);
}

HRESULT CVantorDTV::get_channelAudioStreamName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    LONG audio = 0;
    get_channelAudioStreamIndex(&audio);
    LONG pid = 0;
    // StreamPid serves as the check that the chosen audio stream exists. PID 0 also covers S_FALSE
    // for a missing pegInfo, so pegInfo can be used below.
    if (audio < 0 || FAILED(StreamPid(TS_STREAM_AUDIO, audio, pid)) || pid == 0)
        return S_OK;
    LONG number = 0;
    ServiceNumber(number);
    return deviceEngine.pegInfo->GetAudioStreamName(number, audio, name);
}

HRESULT CVantorDTV::get_channelAudioPID(LONG* pid)
{
    if (!pid)
        return E_POINTER;
    *pid = 0;
    LONG audio = 0;
    get_channelAudioStreamIndex(&audio);
    if (audio < 0)
        return S_OK;
    const HRESULT hr = StreamPid(TS_STREAM_AUDIO, audio, *pid);
    return FAILED(hr) ? hr : S_OK;
}

// ---- The guide (DVB only)

HRESULT CVantorDTV::EventTableIds(LONG number, LONG& t1, LONG& t2, bool& present)
{
    // Fetches the identifiers for the table kind that get_channelEPGEnabled stored: 1 for the
    // schedule table, 2 for the present table. Callers need both a success code and present before
    // they use t1 and t2, since S_OK with present false is the normal answer when no table was
    // chosen.
    t1 = t2 = -1;
    present = false;
    BYTE kind = 0;
    {
        std::lock_guard guard(FLock);
        kind = epgTableKind;
    }
    if (kind == 0 || !deviceEngine.dvbInfo)
        return S_OK;
    LONG t3 = -1;
    const HRESULT hr = kind == 1 ? deviceEngine.dvbInfo->GetScheduleTableIds(number, &t1, &t2, &t3)
                                 : deviceEngine.dvbInfo->GetPresentTableIds(number, &t1, &t2, &t3);
    // The third identifier serves just as the sign that the table is there; it is not handed to
    // the caller, as the event queries take the first two.
    present = SUCCEEDED(hr) && t3 != -1;
    return hr;
}

// More than a getter: it stores which event table the other guide methods read. Call it first, and
// again after a change of service, since put_channelNum leaves the stored kind alone. The schedule
// table is preferred; the present table is tried when the schedule is missing or has no events.
HRESULT CVantorDTV::get_channelEPGEnabled(VARIANT_BOOL* enabled)
{
    if (!enabled)
        return E_POINTER;
    *enabled = VARIANT_FALSE;
    if (DigitalTVType() == DTV_TYPE_ATSC || !deviceEngine.dvbInfo)
        return S_OK;
    IDVBInfo* info = deviceEngine.dvbInfo.Get();
    LONG number = 0;
    if (const HRESULT hr = ServiceNumber(number); hr != S_OK)
        return FAILED(hr) ? hr : S_OK;
    // A table counts when it has identifiers and events for the service.
    auto usable = [&](bool schedule) {
        LONG t1 = -1, t2 = -1, t3 = -1, count = 0;
        const HRESULT ids = schedule ? info->GetScheduleTableIds(number, &t1, &t2, &t3)
                                     : info->GetPresentTableIds(number, &t1, &t2, &t3);
        return SUCCEEDED(ids) && t3 != -1 && SUCCEEDED(info->GetEventCount(t1, t2, number, &count)) && count != 0;
    };
    BYTE kind = 0;
    VARIANT_BOOL has = VARIANT_FALSE;
    bool anyTable = false;
    if (SUCCEEDED(info->HasScheduleTable(-1, number, &has)) && has)
    {
        anyTable = true;
        Log().WriteLog("\t\tEPG Schedule table exists");
        if (usable(true))
            kind = 1;
        Log().WriteLog(kind ? ".\r\n" : " but is empty.\r\n");
    }
    // Reset so that a value left from the schedule query cannot count for the present table.
    has = VARIANT_FALSE;
    if (kind == 0 && SUCCEEDED(info->HasPresentTable(-1, number, &has)) && has)
    {
        anyTable = true;
        Log().WriteLog("\t\tEPG Present table exists");
        if (usable(false))
            kind = 2;
        Log().WriteLog(kind ? ".\r\n" : " but is empty.\r\n");
    }
    if (!anyTable)
        Log().WriteLog(".\r\n");
    // Taken after the last query, for the store alone. Kind 0 is stored as well, so a service
    // without a usable table turns the earlier choice off.
    std::lock_guard guard(FLock);
    epgTableKind = kind;
    *enabled = kind != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CVantorDTV::get_channelEPGEventInfoCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    if (DigitalTVType() == DTV_TYPE_ATSC || !deviceEngine.dvbInfo)
        return S_OK;
    LONG number = 0;
    if (const HRESULT hr = ServiceNumber(number); hr != S_OK)
        return FAILED(hr) ? hr : S_OK;
    LONG t1 = -1, t2 = -1;
    bool present = false;
    HRESULT hr = EventTableIds(number, t1, t2, present);
    if (SUCCEEDED(hr) && present)
        hr = deviceEngine.dvbInfo->GetEventCount(t1, t2, number, count);
    Log().WriteLog("\t\tEPGEventInfoCount = %d\r\n", static_cast<int>(*count));
    return FAILED(hr) ? hr : S_OK;
}

// Selects the event for the time, duration and text getters. It is not compared with
// get_channelEPGEventInfoCount here, so the caller has to keep within that count.
HRESULT CVantorDTV::put_channelEPGEventInfoNum(LONG num)
{
    std::lock_guard guard(FLock);
    epgEventNum = num;
    return S_OK;
}

HRESULT CVantorDTV::get_channelEPGEventInfoNum(LONG* num)
{
    std::lock_guard guard(FLock);
    return com::Out(num, epgEventNum);
}

// Gives the start of the selected event as a local FILETIME joined into one 64-bit number, in
// units of 100 nanoseconds. A value of 0 with S_OK means that there is no table or that the date
// could not be converted.
HRESULT CVantorDTV::get_channelEPGEventInfoTime(ULONGLONG* time)
{
    if (!time)
        return E_POINTER;
    *time = 0;
    if (DigitalTVType() == DTV_TYPE_ATSC || !deviceEngine.dvbInfo)
        return S_OK;
    LONG number = 0;
    if (const HRESULT hr = ServiceNumber(number); hr != S_OK)
        return FAILED(hr) ? hr : S_OK;
    LONG t1 = -1, t2 = -1, event = 0;
    bool present = false;
    if (HRESULT hr = EventTableIds(number, t1, t2, present); FAILED(hr) || !present)
        return FAILED(hr) ? hr : S_OK;
    get_channelEPGEventInfoNum(&event);
    LONG year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    VARIANT_BOOL utc = VARIANT_TRUE;
    if (const HRESULT hr = deviceEngine.dvbInfo->GetEventStart(t1, t2, number, event, &year, &month, &day, &hour,
                                                               &minute, &second, &utc);
        FAILED(hr))
        return hr;
    // Zeroed because the milliseconds are not supplied and would otherwise be random. The weekday
    // may stay 0, as SystemTimeToFileTime ignores it.
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    FILETIME universal{}, local{};
    // A date that is not a real one, such as month 0, makes the conversion fail; the time then
    // stays 0 and the call still succeeds.
    if (!SystemTimeToFileTime(&st, &universal) || !FileTimeToLocalFileTime(&universal, &local))
        return S_OK;
    *time = (static_cast<ULONGLONG>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
    return S_OK;
}

HRESULT CVantorDTV::get_channelEPGEventInfoDuration(ULONG* duration)
{
    if (!duration)
        return E_POINTER;
    *duration = 0;
    if (DigitalTVType() == DTV_TYPE_ATSC || !deviceEngine.dvbInfo)
        return S_OK;
    LONG number = 0;
    if (const HRESULT hr = ServiceNumber(number); hr != S_OK)
        return FAILED(hr) ? hr : S_OK;
    LONG t1 = -1, t2 = -1, event = 0;
    bool present = false;
    if (HRESULT hr = EventTableIds(number, t1, t2, present); FAILED(hr) || !present)
        return FAILED(hr) ? hr : S_OK;
    get_channelEPGEventInfoNum(&event);
    // The three parts are joined into milliseconds below: 1 hour 30 minutes gives 3600000 +
    // 1800000 = 5400000.
    LONG hours = 0, minutes = 0, seconds = 0;
    if (const HRESULT hr = deviceEngine.dvbInfo->GetEventDuration(t1, t2, number, event, &hours, &minutes, &seconds);
        FAILED(hr))
        return hr;
    *duration = static_cast<ULONG>(hours * 3600000 + minutes * 60000 + seconds * 1000);
    return S_OK;
}

// Shared path of the three text getters: 0 asks for the language, 1 for the title, and other
// values for the description. Without a usable table the text stays null and the result is S_OK.
HRESULT CVantorDTV::EventText(int which, BSTR* text)
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    if (DigitalTVType() == DTV_TYPE_ATSC || !deviceEngine.dvbInfo)
        return S_OK;
    LONG number = 0;
    if (const HRESULT hr = ServiceNumber(number); hr != S_OK)
        return FAILED(hr) ? hr : S_OK;
    LONG t1 = -1, t2 = -1, event = 0;
    bool present = false;
    if (HRESULT hr = EventTableIds(number, t1, t2, present); FAILED(hr) || !present)
        return FAILED(hr) ? hr : S_OK;
    get_channelEPGEventInfoNum(&event);
    IDVBInfo* info = deviceEngine.dvbInfo.Get();
    switch (which)
    {
    case 0:
        return info->GetEventLanguage(t1, t2, number, event, 0, text);
    case 1:
        return info->GetEventTitle(t1, t2, number, event, text);
    default:
        return info->GetEventDescription(t1, t2, number, event, text);
    }
}

HRESULT CVantorDTV::get_channelEPGEventInfoLanguage(BSTR* language)
{
    return EventText(0, language);
}

HRESULT CVantorDTV::get_channelEPGEventInfoCaption(BSTR* caption)
{
    return EventText(1, caption);
}

HRESULT CVantorDTV::get_channelEPGEventInfoDescription(BSTR* description)
{
    return EventText(2, description);
}

// ---- Service selection

HRESULT CVantorDTV::SetChannels(bool capture, SAFEARRAY* channels, SAFEARRAY* audioStreams)
{
    // Cleared first: a failure of the buffers below stays readable.
    ClearLastError();
    std::optional<std::vector<BYTE>> services;
    std::optional<std::vector<BYTE>> audio;
    // Both arrays are checked before the lists are touched, so a refused call leaves the earlier
    // selection as it was.
    if (channels && !(services = ArrayBytes(channels)))
        return E_INVALIDARG;
    if (audioStreams && !(audio = ArrayBytes(audioStreams)))
        return E_INVALIDARG;
    {
        std::lock_guard guard(FLock);
        Log().WriteLog(capture ? "\r\n\tSetCaptureChannels:\r\n" : "\r\n\tSetPreviewChannels:\r\n");
        std::vector<BYTE>& list = capture ? captureChannels : previewChannels;
        std::vector<BYTE>& audioList = capture ? captureAudioStreams : previewAudioStreams;
        list.clear();
        audioList.clear();
        // No services means the whole transport stream for capture, but simply an empty list for
        // preview. An audio array given without services is dropped.
        if (!services || services->empty())
        {
            if (capture)
                wholeStreamCapture = true;
        }
        else
        {
            // In single channel mode the first service is kept and the rest are ignored without an
            // error, so GetChannels may return fewer than were set.
            const std::size_t n = singleChannelMode ? 1 : services->size();
            list.assign(services->begin(), services->begin() + static_cast<std::ptrdiff_t>(n));
            std::string line = "\t\tchannels:";
            for (BYTE c : list)
                line += "\t" + std::to_string(c);
            Log().WriteLog("%s\r\n", line.c_str());
            if (capture)
                wholeStreamCapture = false;
            if (audio)
            {
                line = "\t\taudiostreams:";
                for (std::size_t i = 0; i < n; ++i)
                {
                    // The audio list is made as long as the service list. Services 3 and 5 with
                    // the one audio index 1 store 1 and 0; surplus audio entries are ignored.
                    // Without an audio array the list stays empty and is not filled with zeros.
                    audioList.push_back(i < audio->size() ? (*audio)[i] : 0);
                    line += "\t" + std::to_string(audioList.back());
                }
                Log().WriteLog("%s\r\n", line.c_str());
            }
        }
    }
    // Runs after the lock's block has ended and the new lists are in place. The S_OK below does
    // not tell how the buffers went; the last error does.
    if (capture)
        deviceEngine.CreateCaptureBuffers();
    else
        deviceEngine.CreatePreviewBuffers();
    return S_OK;
}

HRESULT CVantorDTV::GetChannels(bool capture, SAFEARRAY** channels, SAFEARRAY** audioStreams)
{
    Log().WriteLog(capture ? "\r\n\tGetCaptureChannels:\r\n" : "\r\n\tGetPreviewChannels:\r\n");
    if (!channels || !audioStreams)
        return E_POINTER;
    // Held until both arrays are made, so that services and audio indexes come from the same
    // selection. The caller receives the arrays and has to destroy them. A null array stands for
    // an empty list, and given back to SetChannels it means the same again.
    std::lock_guard guard(FLock);
    for (const std::vector<BYTE>* list :
         {capture ? &captureChannels : &previewChannels, capture ? &captureAudioStreams : &previewAudioStreams})
    {
        if (list->empty())
        {
            Log().WriteLog("\tNULL\r\n");
            continue;
        }
        std::string line;
        for (BYTE b : *list)
            line += "\t" + std::to_string(b);
        Log().WriteLog("%s\r\n", line.c_str());
    }
    *channels = NewArray(capture ? captureChannels : previewChannels);
    *audioStreams = NewArray(capture ? captureAudioStreams : previewAudioStreams);
    ClearLastError();
    return S_OK;
}

HRESULT CVantorDTV::SetPreviewChannels(SAFEARRAY* pChannels, SAFEARRAY* pAudioStreamIndexes)
{
    return SetChannels(false, pChannels, pAudioStreamIndexes);
}

HRESULT CVantorDTV::GetPreviewChannels(SAFEARRAY** pChannels, SAFEARRAY** pAudioStreamIndexes)
{
    return GetChannels(false, pChannels, pAudioStreamIndexes);
}

HRESULT CVantorDTV::SetCaptureChannels(SAFEARRAY* pChannels, SAFEARRAY* pAudioStreamIndexes)
{
    return SetChannels(true, pChannels, pAudioStreamIndexes);
}

HRESULT CVantorDTV::GetCaptureChannels(SAFEARRAY** pChannels, SAFEARRAY** pAudioStreamIndexes)
{
    return GetChannels(true, pChannels, pAudioStreamIndexes);
}
