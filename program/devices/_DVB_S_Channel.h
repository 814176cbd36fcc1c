#pragma once
// The DVB-S channel record: the digital fields plus the LNB set-up of the dish.

#include "devices/_tagDTVChannel.h"

#include <cstdint>

namespace devices
{
// The universal Ku-band LNB, kHz: the settings window's first LNB choice, and the LNB a DVB-S
// tuner is first tuned with when nothing was chosen yet.
constexpr std::int32_t KuLowBand = 9750000;
constexpr std::int32_t KuHighBand = 10600000;
constexpr std::int32_t KuSwitch = 11700000;
} // namespace devices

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
