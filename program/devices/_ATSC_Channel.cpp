/*
 * Copies, stores and compares ATSC channel records. Each operation first lets the shared digital
 * part do its work and then adds the ATSC fields. Matching goes by network kind and physical
 * channel alone, so records that differ in provider, network or tunemode can still match.
 */
#include "devices/_ATSC_Channel.h"

#include "devices/ChannelAttributes.h"

#include <exception>

bool _ATSC_Channel::Assign(const _tagChannel* source)
{
    // The cast gives null for a null source as well as for another kind, so one check covers both
    // before anything is copied.
    const auto* atsc = dynamic_cast<const _ATSC_Channel*>(source);
    if (!atsc)
        return false;
    AssignDigital(*atsc);
    rfch = atsc->rfch;
    nettype = atsc->nettype;
    tunemode = atsc->tunemode;
    return true;
}

bool _ATSC_Channel::Save(IXMLNode* element)
{
    SaveDigital(element);
    channelxml::WriteInt(element, "rfch", rfch);
    channelxml::WriteBool(element, "nettype", nettype);
    channelxml::WriteBool(element, "tunemode", tunemode);
    return true;
}

bool _ATSC_Channel::Load(IXMLNode* element)
{
    try
    {
        LoadDigital(element);
        rfch = channelxml::ReadInt(element, "rfch", -1);
        nettype = channelxml::ReadBool(element, "nettype", true);
        tunemode = channelxml::ReadBool(element, "tunemode", false);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

std::size_t _ATSC_Channel::MatchHash(const _tagChannel* other) const
{
    const auto* atsc = dynamic_cast<const _ATSC_Channel*>(other);
    if (!atsc)
        return 0;
    // Has to mix exactly the fields IsEqual compares, or equal records could hash differently.
    return CombineHash(CombineHash(0, atsc->nettype), atsc->rfch);
}

bool _ATSC_Channel::IsEqual(const _tagChannel* other) const
{
    const auto* atsc = dynamic_cast<const _ATSC_Channel*>(other);
    return atsc && nettype == atsc->nettype && rfch == atsc->rfch;
}
