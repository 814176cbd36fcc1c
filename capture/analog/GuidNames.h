#pragma once
// The names under which the platform's headers define the media-type, subtype and pin-category
// identifiers the capture log shows (141 of them); any other GUID in its registry form.

#include "com/Guid.h"

#include <string>

namespace analog
{
std::string GetGuidName(const GUID& guid);
}
