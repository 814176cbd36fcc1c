#pragma once
// The digital channel record: the place of a service in the digital server's network
// description. The base of the four standards' records.

#include "devices/_tagChannel.h"

struct _tagDTVChannel : _tagChannel
{
    // Source must be a digital record of any standard; copies the digital fields.
    bool Assign(const _tagChannel* source) override;
    bool Save(IXMLNode* element) override;
    bool Load(IXMLNode* element) override;
    // Other is digital with the same provider, network and protection.
    bool IsEqual(const _tagChannel* other) const override;
    std::size_t MatchHash(const _tagChannel* other) const override;

    // Provider index in the network description file; for DVB-S the satellite.
    std::int32_t provider = -1;
    // Network within the provider; DVB-S the transponder; ATSC the network item.
    std::int32_t network = -1;
    // Service type: 1 video, 2 audio only, 3 data, anything else other.
    std::int32_t dtype = -1;
    std::int32_t audioindex = -1;
    // The service is scrambled.
    bool protect = true;

protected:
    // The digital part of Assign, Save and Load (base fields included).
    void AssignDigital(const _tagDTVChannel& source);
    void SaveDigital(IXMLNode* element) const;
    void LoadDigital(IXMLNode* element);
};
