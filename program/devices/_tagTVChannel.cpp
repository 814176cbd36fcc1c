/*
 * Copies, stores and compares analog channel records and formats their frequency. The base helpers
 * handle the common fields first, then the tuner values follow. Matching uses input, video source
 * and country, so a record is still recognised when its frequency or video standard has changed.
 */
#include "devices/_tagTVChannel.h"

#include "devices/ChannelAttributes.h"
#include "vcl/SysUtilsConvert.h"

#include <exception>

bool _tagTVChannel::Assign(const _tagChannel* source)
{
    // Null and digital sources both fail this cast, leaving the record unchanged.
    const auto* analog = dynamic_cast<const _tagTVChannel*>(source);
    if (!analog)
        return false;
    AssignBase(*analog);
    videosource = analog->videosource;
    input = analog->input;
    country = analog->country;
    videostandard = analog->videostandard;
    videofrequency = analog->videofrequency;
    present = analog->present;
    return true;
}

bool _tagTVChannel::Save(IXMLNode* element)
{
    SaveBase(element);
    channelxml::WriteInt(element, "input", input);
    channelxml::WriteInt(element, "videosource", videosource);
    channelxml::WriteInt(element, "country", country);
    channelxml::WriteInt(element, "videostandard", videostandard);
    channelxml::WriteInt(element, "videofrequency", videofrequency);
    channelxml::WriteBool(element, "present", present);
    return true;
}

bool _tagTVChannel::Load(IXMLNode* element)
{
    try
    {
        LoadBase(element);
        input = channelxml::ReadInt(element, "input", -1);
        videosource = channelxml::ReadInt(element, "videosource", -1);
        country = channelxml::ReadInt(element, "country", -1);
        videostandard = channelxml::ReadInt(element, "videostandard", -1);
        videofrequency = channelxml::ReadInt(element, "videofrequency", -1);
        // A channel without this attribute loads as not present; the numbers above fall back to
        // -1.
        present = channelxml::ReadBool(element, "present", false);
        return true;
    }
    catch (const std::exception&)
    {
        // A failure part way leaves the fields already read in place, so the record may be a mix
        // of old and new values.
        return false;
    }
}

std::size_t _tagTVChannel::MatchHash(const _tagChannel* other) const
{
    const auto* analog = dynamic_cast<const _tagTVChannel*>(other);
    if (!analog)
        return 0;
    // Keep these fields the same as those in IsEqual, otherwise a lookup by hash would miss
    // matching records.
    return CombineHash(CombineHash(CombineHash(0, analog->input), analog->videosource), analog->country);
}

bool _tagTVChannel::IsEqual(const _tagChannel* other) const
{
    const auto* analog = dynamic_cast<const _tagTVChannel*>(other);
    return analog && input == analog->input && videosource == analog->videosource && country == analog->country;
}

String _tagTVChannel::FrequencyText() const
{
    // Converts Hz to MHz with at most two decimals and no trailing zeros: 55250000 gives "55.25
    // MHz" and 62000000 gives "62 MHz".
    return FormatFloat(".##", videofrequency * 0.000001) + " MHz";
}
