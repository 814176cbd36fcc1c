#pragma once
// A skin file that cannot be used: missing, not an archive, damaged, or lacking a part the skin
// text names. The message says which file and what is wrong with it.

#include "vcl/Exception.h"

class EspSkinError : public Exception
{
public:
    using Exception::Exception;
};
