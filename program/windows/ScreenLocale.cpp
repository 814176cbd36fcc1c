#include "windows/ScreenLocale.h"

String SystemLocaleCountry()
{
    return String();
}
