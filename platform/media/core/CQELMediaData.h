#pragma once
// A plain media sample: bytes of a stream (program or transport stream) with a time stamp.

#include "media/core/MediaDataImpl.h"

class CQELMediaData : public media::MediaDataImpl<IQELMediaData>
{
public:
    using Interfaces = InterfaceList<IQELMediaData>;
};
