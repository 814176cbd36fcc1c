/*
 * Copies and stores DVB-S records, adding the LNB values to the shared digital fields. Matching is
 * inherited from the digital record, so the LNB values play no part in it.
 */
#include "devices/_DVB_S_Channel.h"

#include "devices/ChannelAttributes.h"

#include <exception>

bool _DVB_S_Channel::Assign(const _tagChannel* source)
{
    const auto* satellite = dynamic_cast<const _DVB_S_Channel*>(source);
    if (!satellite)
        return false;
    AssignDigital(*satellite);
    lnbtype = satellite->lnbtype;
    lnblof1 = satellite->lnblof1;
    lnblof2 = satellite->lnblof2;
    lnbswitch = satellite->lnbswitch;
    return true;
}

bool _DVB_S_Channel::Save(IXMLNode* element)
{
    SaveDigital(element);
    channelxml::WriteInt(element, "lnbtype", lnbtype);
    channelxml::WriteInt(element, "lnblof1", lnblof1);
    channelxml::WriteInt(element, "lnblof2", lnblof2);
    channelxml::WriteInt(element, "lnbswitch", lnbswitch);
    return true;
}

bool _DVB_S_Channel::Load(IXMLNode* element)
{
    try
    {
        LoadDigital(element);
        // Read as a byte because the field has eight bits; an integer such as 256 would wrap to 0.
        lnbtype = channelxml::ReadByte(element, "lnbtype", 0);
        lnblof1 = channelxml::ReadInt(element, "lnblof1", 0);
        lnblof2 = channelxml::ReadInt(element, "lnblof2", 0);
        lnbswitch = channelxml::ReadInt(element, "lnbswitch", 0);
        return true;
    }
    catch (const std::exception&)
    {
        // Fields read before the failure keep their new values.
        return false;
    }
}
