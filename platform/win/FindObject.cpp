/*
 * Hands out stored names in order, advancing one position per call.
 */
#include "win/FindObject.h"

bool FindObject::Next(std::string& name)
{
    if (FPosition >= FNames.size())
        return false;
    name = FNames[FPosition++];
    return true;
}
