/*
 * Asks Windows for the name in two calls, size first.
 */
#include "windows/ScreenLocale.h"

#include "win/Locale.h"

#include <vector>

String SystemLocaleCountry()
{
    // Size 0 only asks for the length, terminating zero included.
    const int Size = GetLocaleInfo(LOCALE_SYSTEM_DEFAULT, LOCALE_SENGCOUNTRY, nullptr, 0);
    if (Size <= 0)
        return String();
    std::vector<char> Name(static_cast<size_t>(Size));
    if (GetLocaleInfo(LOCALE_SYSTEM_DEFAULT, LOCALE_SENGCOUNTRY, Name.data(), Size) <= 0)
        return String();
    return String(Name.data());
}
