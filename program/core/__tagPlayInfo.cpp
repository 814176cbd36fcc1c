#include "core/__tagPlayInfo.h"

void __tagPlayInfo::Reset()
{
    ResetFile();
    Index = -1;
    State = 1;
}
