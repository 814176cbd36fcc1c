/*
 * Answers questions about the country of the process's locale. GetLocaleInfo takes the locale name
 * from the environment, cuts the territory out of it with LocaleTerritory and, for the English
 * name, looks that up in the Countries table by binary search. The environment is read anew on
 * each call; nothing is cached. An empty string stands for "not known" between the steps, and
 * GetLocaleInfo turns it into an error at the end.
 */
#include "win/Locale.h"

#include "win/LastError.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace win_locale
{
// One row of Countries. EnglishCountryName searches the table by halving, so the rows must stay in
// ascending byte order of Code, with Code in capitals; a row put in the wrong place may not be
// found, or may hide others.
struct CountryName
{
    const char* Code;
    const char* Name;
};

// ISO 3166-1 codes with the short English names a program shows for them, sorted by code.
// clang-format off
const CountryName Countries[] = {
    {"AD", "Andorra"}, {"AE", "United Arab Emirates"}, {"AF", "Afghanistan"}, {"AG", "Antigua and Barbuda"},
    {"AI", "Anguilla"}, {"AL", "Albania"}, {"AM", "Armenia"}, {"AO", "Angola"}, {"AQ", "Antarctica"},
    {"AR", "Argentina"}, {"AS", "American Samoa"}, {"AT", "Austria"}, {"AU", "Australia"}, {"AW", "Aruba"},
    {"AX", "Åland Islands"}, {"AZ", "Azerbaijan"}, {"BA", "Bosnia and Herzegovina"}, {"BB", "Barbados"},
    {"BD", "Bangladesh"}, {"BE", "Belgium"}, {"BF", "Burkina Faso"}, {"BG", "Bulgaria"}, {"BH", "Bahrain"},
    {"BI", "Burundi"}, {"BJ", "Benin"}, {"BL", "Saint Barthélemy"}, {"BM", "Bermuda"}, {"BN", "Brunei"},
    {"BO", "Bolivia"}, {"BQ", "Bonaire, Sint Eustatius and Saba"}, {"BR", "Brazil"}, {"BS", "Bahamas"},
    {"BT", "Bhutan"}, {"BV", "Bouvet Island"}, {"BW", "Botswana"}, {"BY", "Belarus"}, {"BZ", "Belize"},
    {"CA", "Canada"}, {"CC", "Cocos (Keeling) Islands"}, {"CD", "Congo (DRC)"}, {"CF", "Central African Republic"},
    {"CG", "Congo"}, {"CH", "Switzerland"}, {"CI", "Côte d'Ivoire"}, {"CK", "Cook Islands"}, {"CL", "Chile"},
    {"CM", "Cameroon"}, {"CN", "China"}, {"CO", "Colombia"}, {"CR", "Costa Rica"}, {"CU", "Cuba"},
    {"CV", "Cape Verde"}, {"CW", "Curaçao"}, {"CX", "Christmas Island"}, {"CY", "Cyprus"}, {"CZ", "Czech Republic"},
    {"DE", "Germany"}, {"DJ", "Djibouti"}, {"DK", "Denmark"}, {"DM", "Dominica"}, {"DO", "Dominican Republic"},
    {"DZ", "Algeria"}, {"EC", "Ecuador"}, {"EE", "Estonia"}, {"EG", "Egypt"}, {"EH", "Western Sahara"},
    {"ER", "Eritrea"}, {"ES", "Spain"}, {"ET", "Ethiopia"}, {"FI", "Finland"}, {"FJ", "Fiji"},
    {"FK", "Falkland Islands (Malvinas)"}, {"FM", "Micronesia"}, {"FO", "Faroe Islands"}, {"FR", "France"},
    {"GA", "Gabon"}, {"GB", "United Kingdom"}, {"GD", "Grenada"}, {"GE", "Georgia"}, {"GF", "French Guiana"},
    {"GG", "Guernsey"}, {"GH", "Ghana"}, {"GI", "Gibraltar"}, {"GL", "Greenland"}, {"GM", "Gambia"},
    {"GN", "Guinea"}, {"GP", "Guadeloupe"}, {"GQ", "Equatorial Guinea"}, {"GR", "Greece"},
    {"GS", "South Georgia and the South Sandwich Islands"}, {"GT", "Guatemala"}, {"GU", "Guam"},
    {"GW", "Guinea-Bissau"}, {"GY", "Guyana"}, {"HK", "Hong Kong"}, {"HM", "Heard Island and McDonald Islands"},
    {"HN", "Honduras"}, {"HR", "Croatia"}, {"HT", "Haiti"}, {"HU", "Hungary"}, {"ID", "Indonesia"},
    {"IE", "Ireland"}, {"IL", "Israel"}, {"IM", "Isle of Man"}, {"IN", "India"},
    {"IO", "British Indian Ocean Territory"}, {"IQ", "Iraq"}, {"IR", "Iran"}, {"IS", "Iceland"}, {"IT", "Italy"},
    {"JE", "Jersey"}, {"JM", "Jamaica"}, {"JO", "Jordan"}, {"JP", "Japan"}, {"KE", "Kenya"}, {"KG", "Kyrgyzstan"},
    {"KH", "Cambodia"}, {"KI", "Kiribati"}, {"KM", "Comoros"}, {"KN", "Saint Kitts and Nevis"},
    {"KP", "North Korea"}, {"KR", "Korea"}, {"KW", "Kuwait"}, {"KY", "Cayman Islands"}, {"KZ", "Kazakhstan"},
    {"LA", "Laos"}, {"LB", "Lebanon"}, {"LC", "Saint Lucia"}, {"LI", "Liechtenstein"}, {"LK", "Sri Lanka"},
    {"LR", "Liberia"}, {"LS", "Lesotho"}, {"LT", "Lithuania"}, {"LU", "Luxembourg"}, {"LV", "Latvia"},
    {"LY", "Libya"}, {"MA", "Morocco"}, {"MC", "Monaco"}, {"MD", "Moldova"}, {"ME", "Montenegro"},
    {"MF", "Saint Martin (French part)"}, {"MG", "Madagascar"}, {"MH", "Marshall Islands"}, {"MK", "Macedonia"},
    {"ML", "Mali"}, {"MM", "Myanmar"}, {"MN", "Mongolia"}, {"MO", "Macao"}, {"MP", "Northern Mariana Islands"},
    {"MQ", "Martinique"}, {"MR", "Mauritania"}, {"MS", "Montserrat"}, {"MT", "Malta"}, {"MU", "Mauritius"},
    {"MV", "Maldives"}, {"MW", "Malawi"}, {"MX", "Mexico"}, {"MY", "Malaysia"}, {"MZ", "Mozambique"},
    {"NA", "Namibia"}, {"NC", "New Caledonia"}, {"NE", "Niger"}, {"NF", "Norfolk Island"}, {"NG", "Nigeria"},
    {"NI", "Nicaragua"}, {"NL", "Netherlands"}, {"NO", "Norway"}, {"NP", "Nepal"}, {"NR", "Nauru"}, {"NU", "Niue"},
    {"NZ", "New Zealand"}, {"OM", "Oman"}, {"PA", "Panama"}, {"PE", "Peru"}, {"PF", "French Polynesia"},
    {"PG", "Papua New Guinea"}, {"PH", "Philippines"}, {"PK", "Pakistan"}, {"PL", "Poland"},
    {"PM", "Saint Pierre and Miquelon"}, {"PN", "Pitcairn"}, {"PR", "Puerto Rico"}, {"PS", "Palestinian Authority"},
    {"PT", "Portugal"}, {"PW", "Palau"}, {"PY", "Paraguay"}, {"QA", "Qatar"}, {"RE", "Réunion"}, {"RO", "Romania"},
    {"RS", "Serbia"}, {"RU", "Russia"}, {"RW", "Rwanda"}, {"SA", "Saudi Arabia"}, {"SB", "Solomon Islands"},
    {"SC", "Seychelles"}, {"SD", "Sudan"}, {"SE", "Sweden"}, {"SG", "Singapore"},
    {"SH", "Saint Helena, Ascension and Tristan da Cunha"}, {"SI", "Slovenia"}, {"SJ", "Svalbard and Jan Mayen"},
    {"SK", "Slovakia"}, {"SL", "Sierra Leone"}, {"SM", "San Marino"}, {"SN", "Senegal"}, {"SO", "Somalia"},
    {"SR", "Suriname"}, {"SS", "South Sudan"}, {"ST", "Sao Tome and Principe"}, {"SV", "El Salvador"},
    {"SX", "Sint Maarten (Dutch part)"}, {"SY", "Syria"}, {"SZ", "Swaziland"}, {"TC", "Turks and Caicos Islands"},
    {"TD", "Chad"}, {"TF", "French Southern Territories"}, {"TG", "Togo"}, {"TH", "Thailand"}, {"TJ", "Tajikistan"},
    {"TK", "Tokelau"}, {"TL", "Timor-Leste"}, {"TM", "Turkmenistan"}, {"TN", "Tunisia"}, {"TO", "Tonga"},
    {"TR", "Turkey"}, {"TT", "Trinidad and Tobago"}, {"TV", "Tuvalu"}, {"TW", "Taiwan"}, {"TZ", "Tanzania"},
    {"UA", "Ukraine"}, {"UG", "Uganda"}, {"UM", "United States Minor Outlying Islands"}, {"US", "United States"},
    {"UY", "Uruguay"}, {"UZ", "Uzbekistan"}, {"VA", "Vatican City"}, {"VC", "Saint Vincent and the Grenadines"},
    {"VE", "Venezuela"}, {"VG", "Virgin Islands, British"}, {"VI", "Virgin Islands, U.S."}, {"VN", "Vietnam"},
    {"VU", "Vanuatu"}, {"WF", "Wallis and Futuna"}, {"WS", "Samoa"}, {"YE", "Yemen"}, {"YT", "Mayotte"},
    {"ZA", "South Africa"}, {"ZM", "Zambia"}, {"ZW", "Zimbabwe"},
};
// clang-format on

// The process's locale name as the C library would choose it.
std::string EnvironmentLocale()
{
    // The first variable that is set and not empty wins: with LC_ALL empty, LC_CTYPE unset and
    // LANG=de_DE.UTF-8 the result is de_DE.UTF-8.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    // "C" has no territory, so GetLocaleInfo fails when none of the variables is set.
    return "C";
}
} // namespace win_locale

// Takes the text between the first underscore and the next dot or at sign, and accepts it only if
// it is two letters. For en_GB.UTF-8 the underscore is at 2 and the dot at 5, so the two
// characters from 3 on give GB.
std::string WinKernel::LocaleTerritory(const std::string& localeName)
{
    const size_t underscore = localeName.find('_');
    if (underscore == std::string::npos)
        return {};
    const size_t end = localeName.find_first_of(".@", underscore + 1);
    // With no dot or at sign, end is npos and is passed on as the count, which takes the rest of
    // the name: de_DE gives DE.
    std::string territory = localeName.substr(underscore + 1, end == std::string::npos ? end : end - underscore - 1);
    // Longer parts, such as the Hant_TW of zh_Hant_TW, are refused here. The casts matter because
    // isalpha and toupper are undefined for negative char values other than EOF.
    if (territory.size() != 2 || !std::isalpha(static_cast<unsigned char>(territory[0])) ||
        !std::isalpha(static_cast<unsigned char>(territory[1])))
        return {};
    for (char& c : territory)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return territory;
}

// Works on a copy in capitals, the form the table uses, so gb and GB find the same row.
std::string WinKernel::EnglishCountryName(const std::string& territory)
{
    std::string code = territory;
    for (char& c : code)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto* end = std::end(win_locale::Countries);
    // lower_bound gives the first row whose code is not less than the key, which need not be a
    // match: XX lands on YE, and ZZ on the end.
    const auto* found = std::lower_bound(
        std::begin(win_locale::Countries), end, code,
        [](const win_locale::CountryName& row, const std::string& key) { return std::string_view(row.Code) < key; });
    // Both tests are needed, in this order, as end must not be dereferenced.
    return found != end && code == found->Code ? found->Name : std::string();
}

// Finds the text first and looks at the buffer size afterwards, so a size query with cchData 0
// fails in the same way as a real call when the text is not known.
int GetLocaleInfo(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData)
{
    // A null buffer is accepted only with cchData 0, the size query.
    if ((Locale != LOCALE_SYSTEM_DEFAULT && Locale != LOCALE_USER_DEFAULT) || cchData < 0 || (cchData > 0 && !lpLCData))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string territory = WinKernel::LocaleTerritory(win_locale::EnvironmentLocale());
    std::string text;
    // A kind other than these two leaves text empty and ends in the error below, as an unknown
    // country does.
    if (LCType == LOCALE_SENGCOUNTRY)
        text = WinKernel::EnglishCountryName(territory);
    else if (LCType == LOCALE_SISO3166CTRYNAME)
        text = territory;
    if (text.empty())
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Bytes plus the terminating zero: Germany needs 8. A buffer of exactly 8 is enough; one of 7
    // gets nothing written.
    const int needed = static_cast<int>(text.size()) + 1;
    if (cchData == 0)
        return needed;
    if (cchData < needed)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // needed includes the zero, which c_str supplies behind the text.
    std::memcpy(lpLCData, text.c_str(), static_cast<size_t>(needed));
    return needed;
}
