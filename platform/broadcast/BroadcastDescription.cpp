/*
 * Turns the broadcast XML into the checked data model that a BroadcastDescription holds.
 * LoadDefault picks a path, LoadFile reads that file, and LoadText parses the text and walks
 * devices, LNB, networks, schedules and analog channels in that order, handing larger elements to
 * the Read functions. These fetch attributes through one shared Reader, which turns a missing or
 * malformed value into a DescriptionError. Checks that span several elements, such as unique
 * device paths or schedule names that must exist, sit in the function that holds the whole list.
 * The first error ends the load, so a caller gets a complete description or an exception.
 */
#include "broadcast/BroadcastDescription.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "broadcast/ChannelPlan.h"
#include "mpeg/MpegNumbers.h"
#include "win/SystemPaths.h"

namespace broadcast
{
// These strings are also the spellings ParseStandard accepts in the XML, so changing one changes
// the file format.
const char* StandardName(Standard s)
{
    switch (s)
    {
    case Standard::DVBS:
        return "DVB-S";
    case Standard::DVBT:
        return "DVB-T";
    case Standard::DVBC:
        return "DVB-C";
    case Standard::ATSC:
        return "ATSC";
    }
    // Reached only by a value that is none of the enumerators, for instance one made by a cast.
    return "?";
}

namespace
{
// The longest extended description of a programme in one language.
constexpr std::size_t MaxExtendedBytes = 1000;

// Attribute access with uniform errors. It keeps only the source name, so one instance serves
// every element of a document.
class Reader
{
public:
    explicit Reader(std::string name) : FName(std::move(name)) {}

    // Being [[noreturn]], it lets value-returning callers such as ParseStandard and Flag end in a
    // call to it without a return statement.
    [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& what) const
    {
        std::ostringstream s;
        s << FName << ": <" << node.name() << ">";
        // pugixml gives a negative offset when it has no position for the node; the message then
        // does without one.
        if (node.offset_debug() >= 0)
            s << " at offset " << node.offset_debug();
        s << ": " << what;
        throw DescriptionError(s.str());
    }

    // "Required" asks only that the attribute be present: title="" passes and gives an empty
    // string. Callers that can't accept an empty value test for it themselves, as ReadDevice does
    // for the path.
    std::string Text(const pugi::xml_node& node, const char* name, bool required = true) const
    {
        pugi::xml_attribute a = node.attribute(name);
        if (!a && required)
            Fail(node, std::string("missing attribute \"") + name + "\"");
        return a.as_string();
    }

    // A fallback covers only an absent attribute. One that is present but malformed or out of
    // range still fails, and both bounds are inclusive. Callers choose bounds that fit the type
    // they cast the result to.
    long long Number(const pugi::xml_node& node, const char* name, long long min, long long max,
                     std::optional<long long> fallback = std::nullopt) const
    {
        pugi::xml_attribute a = node.attribute(name);
        if (!a)
        {
            if (fallback)
                return *fallback;
            Fail(node, std::string("missing attribute \"") + name + "\"");
        }
        const std::string text = a.as_string();
        std::size_t used = 0;
        long long value = 0;
        try
        {
            // Base 0 lets the prefix choose the radix: "0x1F" is 31, "31" is 31, and a leading
            // zero means octal, so "010" is 8.
            value = std::stoll(text, &used, 0);
        }
        catch (const std::exception&)
        {
            // std::stoll throws when there are no digits and when the value overflows long long.
            // Both end up as "not a number" through used == 0.
            used = 0;
        }
        // used counts the characters consumed, so trailing text is refused: "12MHz" stops at 2 of
        // 5 characters.
        if (used == 0 || used != text.size())
            Fail(node, std::string("attribute \"") + name + "\" is not a number: \"" + text + "\"");
        if (value < min || value > max)
            Fail(node, std::string("attribute \"") + name + "\" out of range: " + text);
        return value;
    }

    bool Flag(const pugi::xml_node& node, const char* name, bool fallback) const
    {
        pugi::xml_attribute a = node.attribute(name);
        if (!a)
            return fallback;
        const std::string v = a.as_string();
        if (v == "true" || v == "1")
            return true;
        if (v == "false" || v == "0")
            return false;
        Fail(node, std::string("attribute \"") + name + "\" is not true or false: \"" + v + "\"");
    }

private:
    std::string FName;
};

// Empty text gives no parts. With ' ' runs of blanks count as one separator; with another
// separator inner empty parts are kept, so "a;;b" split at ';' gives "a", "" and "b". A separator
// at the very end adds no part.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
    {
        if (separator == ' ' && part.empty())
            continue;
        parts.push_back(part);
    }
    return parts;
}

// Compares against StandardName rather than a second table, so reading and naming can't drift
// apart. A new enumerator must be added to this list to be accepted. Devices and networks both use
// it.
Standard ParseStandard(const Reader& r, const pugi::xml_node& node)
{
    const std::string s = r.Text(node, "standard");
    for (Standard std : {Standard::DVBS, Standard::DVBT, Standard::DVBC, Standard::ATSC})
        if (s == StandardName(std))
            return std;
    r.Fail(node, "unknown standard \"" + s + "\"");
}

// Kind decides which further attributes are read; those belonging to other kinds are ignored, and
// their fields keep the defaults of DeviceInfo.
DeviceInfo ReadDevice(const Reader& r, const pugi::xml_node& node)
{
    DeviceInfo d;
    const std::string kind = r.Text(node, "kind");
    d.FriendlyName = r.Text(node, "friendlyName");
    d.VendorText = r.Text(node, "vendor", false);
    d.ModelText = r.Text(node, "model", false);
    d.Description = r.Text(node, "description", false);
    d.DevicePath = r.Text(node, "path");
    // The path is the key by which LoadText detects duplicates and DeviceSet finds a device, so it
    // can't be blank.
    if (d.DevicePath.empty())
        r.Fail(node, "empty device path");
    if (kind == "analog")
    {
        d.Kind = DeviceKind::AnalogTuner;
        const std::string type = r.Text(node, "type");
        if (type == "MPEG2_PS")
            d.AnalogType = AnalogDeviceType::MPEG2_PS;
        else if (type == "MPEG2_TS")
            d.AnalogType = AnalogDeviceType::MPEG2_TS;
        else if (type == "NOSTREAM_AUDIO_NORMAL")
            d.AnalogType = AnalogDeviceType::NOSTREAM_AUDIO_NORMAL;
        else if (type == "NOSTREAM_AUDIO_NONE")
            d.AnalogType = AnalogDeviceType::NOSTREAM_AUDIO_NONE;
        else
            r.Fail(node, "unknown analog device type \"" + type + "\"");
        d.CountryCode = static_cast<int>(r.Number(node, "country", 1, 999));
        d.VideoFormats = Split(r.Text(node, "formats"), ' ');
        d.AudioDeviceName = r.Text(node, "audioDevice", false);
        if (d.AnalogType == AnalogDeviceType::NOSTREAM_AUDIO_NONE && d.AudioDeviceName.empty())
            r.Fail(node, "a device without audio needs \"audioDevice\"");
    }
    else if (kind == "audio")
    {
        d.Kind = DeviceKind::AudioCapture;
        // Split at ';' rather than at blanks, so that an input name may itself contain spaces.
        d.AudioInputs = Split(r.Text(node, "inputs"), ';');
    }
    else if (kind == "camera")
        d.Kind = DeviceKind::Camera;
    else if (kind == "digital")
    {
        d.Kind = DeviceKind::DigitalTuner;
        d.DigitalStandard = ParseStandard(r, node);
    }
    else
        r.Fail(node, "unknown device kind \"" + kind + "\"");
    return d;
}

Polarisation ParsePolarisation(const Reader& r, const pugi::xml_node& node)
{
    const std::string p = r.Text(node, "polarization");
    if (p == "H")
        return Polarisation::LinearH;
    if (p == "V")
        return Polarisation::LinearV;
    if (p == "L")
        return Polarisation::CircularL;
    if (p == "R")
        return Polarisation::CircularR;
    r.Fail(node, "polarization must be H, V, L or R, not \"" + p + "\"");
}

// index is the service's position in its multiplex. The packet identifiers derive from it alone,
// so reordering the services in the XML renumbers their streams.
ServiceInfo ReadService(const Reader& r, const pugi::xml_node& node, Standard std, std::size_t index)
{
    ServiceInfo s;
    s.ServiceId = static_cast<uint16_t>(r.Number(node, "id", 1, 0xFFFF));
    s.Name = r.Text(node, "name");
    s.Provider = r.Text(node, "provider", std != Standard::ATSC);
    const std::string type = r.Text(node, "type");
    if (type == "tv")
        s.Kind = ServiceKind::Television;
    else if (type == "radio")
        s.Kind = ServiceKind::Radio;
    else if (type == "data")
        s.Kind = ServiceKind::Data;
    else
        r.Fail(node, "service type must be tv, radio or data, not \"" + type + "\"");
    s.Languages = Split(r.Text(node, "languages", false), ' ');
    // The length is counted in bytes, and the letters themselves are not checked.
    for (const std::string& l : s.Languages)
        if (l.size() != 3)
            r.Fail(node, "language \"" + l + "\" is not a three-letter code");
    if (s.Kind != ServiceKind::Data && s.Languages.empty())
        r.Fail(node, "a tv or radio service needs at least one audio language");
    if (s.Languages.size() > 4)
        r.Fail(node, "at most four audio languages");
    s.Teletext = r.Flag(node, "teletext", false);
    s.Scrambled = r.Flag(node, "scrambled", false);
    s.Schedule = r.Text(node, "schedule", false);
    s.SendsEitSchedule = r.Flag(node, "eitSchedule", true);
    if (std == Standard::ATSC)
    {
        s.MajorChannel = static_cast<int>(r.Number(node, "major", 1, 99));
        s.MinorChannel = static_cast<int>(r.Number(node, "minor", 0, 999));
    }
    // Keeps the highest block low: index 31 gives base 0x100 + 0x20 * 31 = 0x4E0, well inside the
    // 13 bits of an MPEG packet identifier.
    if (index >= 32)
        r.Fail(node, "at most 32 services per multiplex");
    // Each service owns a block of 16 packet identifiers: PMT, video, audio streams, teletext.
    const uint16_t base = static_cast<uint16_t>(0x100 + 0x20 * index);
    s.PmtPid = base;
    if (s.Kind == ServiceKind::Television)
        s.VideoPid = static_cast<uint16_t>(base + 1);
    // With at most four languages the audio streams take base + 2 to base + 5 and stay clear of
    // teletext at base + 8. The second service with two languages has base 0x120 and audio on
    // 0x122 and 0x123.
    for (std::size_t i = 0; i < s.Languages.size(); ++i)
        s.AudioPids.push_back(static_cast<uint16_t>(base + 2 + i));
    if (s.Teletext)
        s.TeletextPid = static_cast<uint16_t>(base + 8);
    // The clock reference travels with the video if there is any, else with the first audio
    // stream. A data service without languages has neither and gets the null packet identifier.
    s.PcrPid = s.VideoPid ? s.VideoPid : (s.AudioPids.empty() ? mpeg::PidNull : s.AudioPids[0]);
    return s;
}

MultiplexInfo ReadMultiplex(const Reader& r, const pugi::xml_node& node, Standard std, uint16_t networkId,
                            const std::string& networkName)
{
    MultiplexInfo m;
    m.Std = std;
    m.NetworkId = networkId;
    m.NetworkName = networkName;
    m.FrequencyKHz = static_cast<uint32_t>(r.Number(node, "frequency", 1, 100000000));
    m.TransportStreamId = static_cast<uint16_t>(r.Number(node, "tsid", 0, 0xFFFF));
    m.StrengthDb = static_cast<int>(r.Number(node, "strength", -200, 100));
    m.Quality = static_cast<int>(r.Number(node, "quality", -1000, 1000));
    m.Locks = r.Flag(node, "lock", true);
    // Only the tuning attributes of this standard are read, and each of them is mandatory; the
    // fields of the other standards keep their defaults.
    switch (std)
    {
    case Standard::DVBS:
        m.Pol = ParsePolarisation(r, node);
        m.SymbolRate = static_cast<int>(r.Number(node, "symbolRate", 1, 100000));
        break;
    case Standard::DVBT:
        m.BandwidthMHz = static_cast<int>(r.Number(node, "bandwidth", 5, 8));
        break;
    case Standard::DVBC:
        m.SymbolRate = static_cast<int>(r.Number(node, "symbolRate", 1, 100000));
        m.Qam = static_cast<int>(r.Number(node, "qam", 16, 256));
        break;
    case Standard::ATSC:
        m.PhysicalChannel = static_cast<int>(r.Number(node, "channel", 2, 69));
        break;
    }
    std::set<uint16_t> ids;
    for (pugi::xml_node s : node.children("Service"))
    {
        // The size is taken before the push, so it is the index the new service is about to get.
        m.Services.push_back(ReadService(r, s, std, m.Services.size()));
        if (!ids.insert(m.Services.back().ServiceId).second)
            r.Fail(s, "service id used twice in one multiplex");
    }
    if (m.Services.empty())
        r.Fail(node, "a multiplex needs at least one service");
    if (std == Standard::ATSC)
    {
        // Refused even as sdt="false", because the test is for the attribute's presence and not
        // its value.
        if (node.attribute("sdt"))
            r.Fail(node, "an ATSC multiplex carries no SDT");
    }
    else
    {
        m.SendsSdt = r.Flag(node, "sdt", true);
        if (node.attribute("vctOrder"))
            r.Fail(node, "only an ATSC multiplex has a channel table");
    }
    // The channel table's order: the service ids listed, each once; else that of the services.
    const std::vector<std::string> order = Split(r.Text(node, "vctOrder", false), ' ');
    for (const std::string& id : order)
    {
        // The size of Services serves as the "not found" mark, since it is no valid index.
        std::size_t index = m.Services.size();
        for (std::size_t i = 0; i < m.Services.size(); ++i)
            if (std::to_string(m.Services[i].ServiceId) == id)
                index = i;
        if (index == m.Services.size())
            r.Fail(node, "\"vctOrder\" names \"" + id + "\", which is no service of the multiplex");
        if (std::find(m.ChannelOrder.begin(), m.ChannelOrder.end(), index) != m.ChannelOrder.end())
            r.Fail(node, "\"vctOrder\" names service " + id + " twice");
        m.ChannelOrder.push_back(index);
    }
    // Entries are known and distinct by now, so equal counts prove that the order is a full
    // permutation. Services 10, 20, 30 with vctOrder "30 10 20" give ChannelOrder 2, 0, 1.
    if (!order.empty() && m.ChannelOrder.size() != m.Services.size())
        r.Fail(node, "\"vctOrder\" must name every service of the multiplex");
    if (m.ChannelOrder.empty())
        for (std::size_t i = 0; i < m.Services.size(); ++i)
            m.ChannelOrder.push_back(i);
    return m;
}

ScheduleInfo ReadSchedule(const Reader& r, const pugi::xml_node& node)
{
    ScheduleInfo s;
    s.Name = r.Text(node, "name");
    s.Days = static_cast<int>(r.Number(node, "days", 1, 8));
    s.DurationMinutes = static_cast<int>(r.Number(node, "duration", 5, 24 * 60));
    for (pugi::xml_node p : node.children("Programme"))
    {
        std::vector<ProgrammeText> texts;
        for (pugi::xml_node t : p.children("Text"))
        {
            ProgrammeText text{r.Text(t, "lang"), r.Text(t, "title"), r.Text(t, "description"),
                               r.Text(t, "extended", false)};
            if (text.Language.size() != 3)
                r.Fail(t, "language \"" + text.Language + "\" is not a three-letter code");
            // An event with its texts must fit one EIT section.
            if (text.ExtendedDescription.size() > MaxExtendedBytes)
                r.Fail(t, "\"extended\" is longer than " + std::to_string(MaxExtendedBytes) + " bytes");
            texts.push_back(std::move(text));
        }
        if (texts.empty())
            r.Fail(p, "a programme needs at least one <Text>");
        s.Programmes.push_back(std::move(texts));
    }
    if (s.Programmes.empty())
        r.Fail(node, "a schedule needs at least one <Programme>");
    return s;
}
} // namespace

// The name is used only in error messages; LoadFile passes the path.
BroadcastDescription BroadcastDescription::LoadText(const std::string& text, const std::string& name)
{
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed)
    {
        std::ostringstream s;
        s << name << ": not well-formed XML at offset " << parsed.offset << ": " << parsed.description();
        throw DescriptionError(s.str());
    }
    const Reader r(name);
    pugi::xml_node root = doc.child("Broadcast");
    // Thrown directly, since there is no element for Reader::Fail to name.
    if (!root)
        throw DescriptionError(name + ": the document element must be <Broadcast>");

    BroadcastDescription d;
    std::set<std::string> paths;
    // A missing <Devices> is no error: pugixml answers child lookups on a null node with nothing,
    // so the loop doesn't run. The same holds for <Air> and its children.
    for (pugi::xml_node n : root.child("Devices").children("Device"))
    {
        d.FDevices.push_back(ReadDevice(r, n));
        if (!paths.insert(d.FDevices.back().DevicePath).second)
            r.Fail(n, "device path used twice");
    }

    pugi::xml_node air = root.child("Air");
    // Without <Lnb> the defaults of LnbInfo stay; with it all three frequencies must be given.
    if (pugi::xml_node lnb = air.child("Lnb"))
    {
        d.FAir.Lnb.LowKHz = static_cast<uint32_t>(r.Number(lnb, "low", 1, 100000000));
        d.FAir.Lnb.HighKHz = static_cast<uint32_t>(r.Number(lnb, "high", 1, 100000000));
        d.FAir.Lnb.SwitchKHz = static_cast<uint32_t>(r.Number(lnb, "switch", 1, 100000000));
    }
    for (pugi::xml_node n : air.children("Network"))
    {
        const Standard std = ParseStandard(r, n);
        const auto id = static_cast<uint16_t>(r.Number(n, "id", 0, 0xFFFF));
        const std::string networkName = r.Text(n, "name");
        for (pugi::xml_node m : n.children("Multiplex"))
            d.FAir.Multiplexes.push_back(ReadMultiplex(r, m, std, id, networkName));
    }
    for (pugi::xml_node n : air.children("Schedule"))
        d.FAir.Schedules.push_back(ReadSchedule(r, n));
    // Runs only after both lists are complete, so a network may name a schedule that stands later
    // in the document.
    for (const MultiplexInfo& m : d.FAir.Multiplexes)
        for (const ServiceInfo& s : m.Services)
        {
            if (s.Schedule.empty())
                continue;
            bool found = false;
            for (const ScheduleInfo& sch : d.FAir.Schedules)
                found = found || sch.Name == s.Schedule;
            if (!found)
                throw DescriptionError(name + ": service \"" + s.Name + "\" names the unknown schedule \"" +
                                       s.Schedule + "\"");
        }
    for (pugi::xml_node n : air.children("Analog"))
    {
        const int country = static_cast<int>(r.Number(n, "country", 1, 999));
        for (pugi::xml_node c : n.children("Channel"))
        {
            AnalogChannelInfo ch;
            ch.CountryCode = country;
            ch.Number = static_cast<int>(r.Number(c, "number", 1, 200));
            ch.Name = r.Text(c, "name");
            ch.VideoStandard = r.Text(c, "standard");
            ch.StrengthDb = static_cast<int>(r.Number(c, "strength", -200, 100));
            ch.Quality = static_cast<int>(r.Number(c, "quality", -1000, 1000));
            // The plan returns 0 for a channel it lacks. The range 1 to 200 above is only a coarse
            // limit: channel 13 passes it, yet exists for country 1 and not for country 49.
            ch.VideoFrequencyHz = ChannelPlan::VideoFrequencyHz(country, ch.Number);
            if (ch.VideoFrequencyHz == 0)
                r.Fail(c, "channel " + std::to_string(ch.Number) + " is not in the channel plan of country " +
                              std::to_string(country));
            d.FAir.AnalogChannels.push_back(std::move(ch));
        }
    }
    return d;
}

BroadcastDescription BroadcastDescription::LoadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw DescriptionError(path + ": cannot open the broadcast description");
    // The extra parentheses around the first iterator are needed; without them the line would
    // declare a function instead of a string.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadText(text, path);
}

std::string BroadcastDescription::DefaultPath()
{
    // A non-empty variable wins without a check that the file exists, so a mistyped path fails in
    // LoadFile instead of quietly selecting another description.
    if (const char* env = std::getenv("QEL_BROADCAST"); env && *env)
        return env;
    const std::string installed = SystemPaths::AppFolder() + "/broadcast/broadcast.xml";
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, which leads on
    // to the fallback.
    if (std::filesystem::exists(installed, ec))
        return installed;
    return QEL_DEFAULT_BROADCAST_FILE;
}

BroadcastDescription BroadcastDescription::LoadDefault()
{
    return LoadFile(DefaultPath());
}
} // namespace broadcast
