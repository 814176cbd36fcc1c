#pragma once
// The DVB-C channel record: the digital fields only. Unlike DVB-T it takes the digital fields
// of a record of any standard.

#include "devices/_tagDTVChannel.h"

struct _DVB_C_Channel : _tagDTVChannel
{};
