#pragma once
// The ATSC channel record: the digital fields plus the physical channel and how it is tuned.

#include "devices/_tagDTVChannel.h"

struct _ATSC_Channel : _tagDTVChannel
{
    // Source must be an ATSC record.
    bool Assign(const _tagChannel* source) override;
    bool Save(IXMLNode* element) override;
    bool Load(IXMLNode* element) override;
    // Other is ATSC with the same network kind and physical channel.
    bool IsEqual(const _tagChannel* other) const override;
    std::size_t MatchHash(const _tagChannel* other) const override;

    // Physical (RF) channel number.
    std::int32_t rfch = -1;
    // True terrestrial (8VSB), false cable (16VSB).
    bool nettype = true;
    // True: tuned through the network item; false: by the physical channel.
    bool tunemode = false;
};
