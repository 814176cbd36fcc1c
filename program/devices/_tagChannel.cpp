/*
 * Holds the part shared by all channel records. The virtual operations wrap non-virtual base
 * helpers, which the derived kinds call before handling their own fields. Loading does not restore
 * uid or favourite, so the caller has to set them.
 */
#include "devices/_tagChannel.h"

#include "devices/ChannelAttributes.h"
#include "vcl/Exception.h"
#include "vcl/SysUtilsConvert.h"

#include <functional>

bool _tagChannel::Assign(const _tagChannel* source)
{
    if (!source)
        return false;
    AssignBase(*source);
    return true;
}

void _tagChannel::AssignBase(const _tagChannel& source)
{
    num = source.num;
    index = source.index;
    uid = source.uid;
    name = source.name;
    favourite = source.favourite;
}

bool _tagChannel::Save(IXMLNode* element)
{
    SaveBase(element);
    return true;
}

void _tagChannel::SaveBase(IXMLNode* element) const
{
    channelxml::WriteText(element, "name", name);
    channelxml::WriteInt(element, "num", num);
    // A negative index is left out of the file; LoadBase turns the missing attribute back into -1.
    if (index >= 0)
        channelxml::WriteInt(element, "index", index);
}

bool _tagChannel::Load(IXMLNode* element)
{
    try
    {
        LoadBase(element);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

void _tagChannel::LoadBase(IXMLNode* element)
{
    name = channelxml::ReadText(element, "name", String());
    num = channelxml::ReadInt(element, "num", -1);
    index = channelxml::ReadInt(element, "index", -1);
}

bool _tagChannel::IsEqual(const _tagChannel* other) const
{
    return other && uid == other->uid;
}

std::size_t _tagChannel::MatchHash(const _tagChannel* other) const
{
    return other ? CombineHash(0, other->uid) : 0;
}

std::size_t _tagChannel::CombineHash(std::size_t seed, std::int64_t value)
{
    // The shifted seed makes the result depend on order, so values must be mixed in a fixed
    // sequence.
    return seed ^ (std::hash<std::int64_t>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

bool _tagChannel::Matches(const _tagChannel* other) const
{
    // IsEqual is virtual, so the record's own kind decides.
    return other && num == other->num && IsEqual(other);
}

std::int32_t _tagChannel::MakeUid(std::uint32_t groupUid, std::int32_t num)
{
    // Group 12 with num 4 gives "125", hence 125. Widening num before adding 1 avoids overflow at
    // the largest 32-bit value.
    const String text = IntToStr(groupUid) + IntToStr(static_cast<std::int64_t>(num) + 1);
    int value = 0;
    // Hex prefixes cannot occur: both parts are decimal.
    return TryStrToInt(text, value) ? value : 0;
}
