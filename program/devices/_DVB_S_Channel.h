#pragma once
// The DVB-S channel record: the digital fields plus the LNB set-up of the dish.

#include "devices/_tagDTVChannel.h"

struct _DVB_S_Channel : _tagDTVChannel
{
    // Source must be a DVB-S record.
    bool Assign(const _tagChannel* source) override;
    bool Save(IXMLNode* element) override;
    bool Load(IXMLNode* element) override;

    // LNB type as chosen in the LNB settings; written as a decimal number 0..255.
    std::uint8_t lnbtype = 0;
    // Low-band and high-band local oscillator and the band switch frequency, kHz.
    std::int32_t lnblof1 = 0;
    std::int32_t lnblof2 = 0;
    std::int32_t lnbswitch = 0;
};
