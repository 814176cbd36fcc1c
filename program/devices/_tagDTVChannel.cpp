/*
 * Copies, stores and compares what the digital standards have in common. The helpers include the
 * base fields, so a derived kind calls one helper and then adds its own values. Kinds without
 * their own matching are compared here by provider, network and protection.
 */
#include "devices/_tagDTVChannel.h"

#include "devices/ChannelAttributes.h"

#include <exception>

bool _tagDTVChannel::Assign(const _tagChannel* source)
{
    // Accepts any digital standard; derived kinds that must be stricter cast to their own type and
    // call AssignDigital directly.
    const auto* digital = dynamic_cast<const _tagDTVChannel*>(source);
    if (!digital)
        return false;
    AssignDigital(*digital);
    return true;
}

void _tagDTVChannel::AssignDigital(const _tagDTVChannel& source)
{
    AssignBase(source);
    provider = source.provider;
    network = source.network;
    dtype = source.dtype;
    audioindex = source.audioindex;
    protect = source.protect;
}

bool _tagDTVChannel::Save(IXMLNode* element)
{
    SaveDigital(element);
    return true;
}

void _tagDTVChannel::SaveDigital(IXMLNode* element) const
{
    SaveBase(element);
    channelxml::WriteInt(element, "provider", provider);
    channelxml::WriteInt(element, "network", network);
    channelxml::WriteInt(element, "audioindex", audioindex);
    channelxml::WriteInt(element, "dtype", dtype);
    channelxml::WriteBool(element, "protect", protect);
}

bool _tagDTVChannel::Load(IXMLNode* element)
{
    try
    {
        LoadDigital(element);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

void _tagDTVChannel::LoadDigital(IXMLNode* element)
{
    LoadBase(element);
    provider = channelxml::ReadInt(element, "provider", -1);
    network = channelxml::ReadInt(element, "network", -1);
    audioindex = channelxml::ReadInt(element, "audioindex", -1);
    dtype = channelxml::ReadInt(element, "dtype", -1);
    // A missing attribute counts as scrambled, the same default as in a new record.
    protect = channelxml::ReadBool(element, "protect", true);
}

std::size_t _tagDTVChannel::MatchHash(const _tagChannel* other) const
{
    const auto* digital = dynamic_cast<const _tagDTVChannel*>(other);
    if (!digital)
        return 0;
    // Must cover the same three fields as IsEqual below. Starting from 0 and not from this
    // record's values gives a record the same hash whichever digital record is asked.
    return CombineHash(CombineHash(CombineHash(0, digital->provider), digital->network), digital->protect);
}

bool _tagDTVChannel::IsEqual(const _tagChannel* other) const
{
    const auto* digital = dynamic_cast<const _tagDTVChannel*>(other);
    // Services sharing a network can be equal here, as num is not compared; Matches adds that
    // check.
    return digital && provider == digital->provider && network == digital->network && protect == digital->protect;
}
