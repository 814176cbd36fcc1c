#pragma once
// The DVB-T channel record: the digital fields only; takes values from DVB-T records alone.

#include "devices/_tagDTVChannel.h"

struct _DVB_T_Channel : _tagDTVChannel
{
    // Source must be a DVB-T record.
    bool Assign(const _tagChannel* source) override;
};
