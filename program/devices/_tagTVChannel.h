#pragma once
// The analog channel record: the tuner settings of one analog channel.

#include "devices/_tagChannel.h"

struct _tagTVChannel : _tagChannel
{
    // Source must be an analog record.
    bool Assign(const _tagChannel* source) override;
    bool Save(IXMLNode* element) override;
    bool Load(IXMLNode* element) override;
    // Other is analog with the same input, input mode and country.
    bool IsEqual(const _tagChannel* other) const override;
    std::size_t MatchHash(const _tagChannel* other) const override;

    // The video frequency in MHz with at most two decimals and " MHz": "175.25 MHz", "200 MHz".
    String FrequencyText() const;

    // Tuner input mode: 0 cable, 1 antenna.
    std::int32_t videosource = -1;
    // Tuner input index.
    std::int32_t input = -1;
    // Index into the analog server's country table.
    std::int32_t country = -1;
    std::int32_t videostandard = -1;
    // Video carrier frequency in Hz.
    std::int32_t videofrequency = -1;
    // A signal was present when the channel was scanned.
    bool present = false;
};
