/*
 * Turns capability bits into rows of a name and a constant, and serves one fixed list of
 * countries. VideoStandardsOf filters AnalogVideoStandardNames by a bit set, TunerModesOf maps a
 * mode mask to at most one row, and Countries hands out a view of CountryTable. The first two
 * build a new vector on each call, which the caller owns, while the view points at the one shared
 * table. The three functions write to no shared state, so they need no order of calls and no lock.
 * InitialCountry picks its row by position, which makes the order of CountryTable part of its
 * meaning.
 */
#include "analog/TuningTables.h"

namespace analog
{
namespace
{
// The index is what identifies a row, since neither names nor codes are unique. Canada stands at
// 38 with code 1 and at 39 with code 2, and six rows share code 7, from Kazakhstan at 115 to
// Uzbekistan at 233. A shared code does not imply a shared standard: 61 is PAL_B for Australia at
// 11 but NTSC_M for Cocos-Keeling Islands at 47. The order is only roughly alphabetical (INMARSAT
// at 96 comes before Haiti at 100), so a binary search by name cannot rely on it. Code and
// Standard are both LONG, so the compiler accepts them swapped.
constexpr CountryRow CountryTable[] = {
    {"Afghanistan", 93, AnalogVideo_PAL_B},                                         // 0
    {"Albania", 355, AnalogVideo_PAL_B},                                            // 1
    {"Algeria", 213, AnalogVideo_PAL_B},                                            // 2
    {"Andorra", 376, AnalogVideo_NTSC_M},                                           // 3
    {"Angola", 244, AnalogVideo_PAL_I},                                             // 4
    {"Anguilla", 1, AnalogVideo_NTSC_M},                                            // 5
    {"Antigua", 1, AnalogVideo_NTSC_M},                                             // 6
    {"Argentina", 54, AnalogVideo_PAL_N},                                           // 7
    {"Armenia", 374, AnalogVideo_SECAM_D},                                          // 8
    {"Aruba", 297, AnalogVideo_NTSC_M},                                             // 9
    {"Ascension Island", 247, AnalogVideo_NTSC_M},                                  // 10
    {"Australia", 61, AnalogVideo_PAL_B},                                           // 11
    {"Australian Antarctic Territory", 672, AnalogVideo_NTSC_M},                    // 12
    {"Austria", 43, AnalogVideo_PAL_B},                                             // 13
    {"Azerbaijan", 994, AnalogVideo_SECAM_D},                                       // 14
    {"Bahamas", 1, AnalogVideo_NTSC_M},                                             // 15
    {"Bahrain", 973, AnalogVideo_PAL_B},                                            // 16
    {"Bangladesh", 880, AnalogVideo_PAL_B},                                         // 17
    {"Barbados", 1, AnalogVideo_NTSC_M},                                            // 18
    {"Barbuda", 1, AnalogVideo_NTSC_M},                                             // 19
    {"Belarus", 375, AnalogVideo_SECAM_D},                                          // 20
    {"Belgium", 32, AnalogVideo_PAL_B},                                             // 21
    {"Belize", 501, AnalogVideo_NTSC_M},                                            // 22
    {"Benin", 229, AnalogVideo_SECAM_K},                                            // 23
    {"Bermuda", 1, AnalogVideo_NTSC_M},                                             // 24
    {"Bhutan", 975, AnalogVideo_NTSC_M},                                            // 25
    {"Bolivarian Republic of Venezuela", 58, AnalogVideo_NTSC_M},                   // 26
    {"Bolivia", 591, AnalogVideo_PAL_N},                                            // 27
    {"Bosnia and Herzegovina", 387, AnalogVideo_PAL_B},                             // 28
    {"Botswana", 267, AnalogVideo_SECAM_K},                                         // 29
    {"Brazil", 55, AnalogVideo_PAL_M},                                              // 30
    {"British Virgin Islands", 1, AnalogVideo_NTSC_M},                              // 31
    {"Brunei", 673, AnalogVideo_PAL_B},                                             // 32
    {"Bulgaria", 359, AnalogVideo_SECAM_D},                                         // 33
    {"Burkina Faso", 226, AnalogVideo_SECAM_K},                                     // 34
    {"Burundi", 257, AnalogVideo_SECAM_K},                                          // 35
    {"Cambodia", 855, AnalogVideo_PAL_B},                                           // 36
    {"Cameroon", 237, AnalogVideo_PAL_B},                                           // 37
    {"Canada", 1, AnalogVideo_NTSC_M},                                              // 38
    {"Canada", 2, AnalogVideo_NTSC_M},                                              // 39
    {"Cape Verde Islands", 238, AnalogVideo_NTSC_M},                                // 40
    {"Cayman Islands", 1, AnalogVideo_NTSC_M},                                      // 41
    {"Central African Republic", 236, AnalogVideo_PAL_B},                           // 42
    {"Chad", 235, AnalogVideo_PAL_B},                                               // 43
    {"Chile", 56, AnalogVideo_NTSC_M},                                              // 44
    {"China", 86, AnalogVideo_PAL_D},                                               // 45
    {"Christmas Island", 672, AnalogVideo_NTSC_M},                                  // 46
    {"Cocos-Keeling Islands", 61, AnalogVideo_NTSC_M},                              // 47
    {"Colombia", 57, AnalogVideo_NTSC_M},                                           // 48
    {"Comoros", 269, AnalogVideo_NTSC_M},                                           // 49
    {"Congo", 242, AnalogVideo_SECAM_D},                                            // 50
    {"Congo(DRC)", 243, AnalogVideo_SECAM_K},                                       // 51
    {"Cook Islands", 682, AnalogVideo_PAL_B},                                       // 52
    {"Costa Rica", 506, AnalogVideo_NTSC_M},                                        // 53
    {"Cote D'Ivoire", 225, AnalogVideo_SECAM_K},                                    // 54
    {"Croatia", 385, AnalogVideo_PAL_B},                                            // 55
    {"Cuba", 53, AnalogVideo_NTSC_M},                                               // 56
    {"Cyprus", 357, AnalogVideo_PAL_B},                                             // 57
    {"Czech Republic", 420, AnalogVideo_PAL_D},                                     // 58
    {"Denmark", 45, AnalogVideo_PAL_B},                                             // 59
    {"Diego Garcia", 246, AnalogVideo_NTSC_M},                                      // 60
    {"Djibouti", 253, AnalogVideo_SECAM_K},                                         // 61
    {"Dominica", 1, AnalogVideo_NTSC_M},                                            // 62
    {"Dominican Republic", 1, AnalogVideo_NTSC_M},                                  // 63
    {"Ecuador", 593, AnalogVideo_NTSC_M},                                           // 64
    {"Egypt", 20, AnalogVideo_SECAM_B},                                             // 65
    {"El Salvador", 503, AnalogVideo_NTSC_M},                                       // 66
    {"Equatorial Guinea", 240, AnalogVideo_SECAM_B},                                // 67
    {"Eritrea", 291, AnalogVideo_NTSC_M},                                           // 68
    {"Estonia", 372, AnalogVideo_PAL_B},                                            // 69
    {"Ethiopia", 251, AnalogVideo_PAL_B},                                           // 70
    {"Falkland Islands (Islas Malvinas)", 500, AnalogVideo_PAL_I},                  // 71
    {"Faroe Islands", 298, AnalogVideo_PAL_B},                                      // 72
    {"Fiji Islands", 679, AnalogVideo_NTSC_M},                                      // 73
    {"Finland", 358, AnalogVideo_PAL_B},                                            // 74
    {"France", 33, AnalogVideo_SECAM_L},                                            // 75
    {"French Antilles", 590, AnalogVideo_NTSC_M},                                   // 76
    {"French Guiana", 594, AnalogVideo_SECAM_K},                                    // 77
    {"French Polynesia", 689, AnalogVideo_SECAM_K},                                 // 78
    {"F.Y.R.O.M. (Former Yugoslav Republic of Macedonia)", 389, AnalogVideo_PAL_B}, // 79
    {"Gabon", 241, AnalogVideo_SECAM_K},                                            // 80
    {"Gambia", 220, AnalogVideo_SECAM_K},                                           // 81
    {"Georgia", 995, AnalogVideo_SECAM_D},                                          // 82
    {"Germany", 49, AnalogVideo_PAL_B},                                             // 83
    {"Ghana", 233, AnalogVideo_PAL_B},                                              // 84
    {"Gibraltar", 350, AnalogVideo_PAL_B},                                          // 85
    {"Greece", 30, AnalogVideo_SECAM_B},                                            // 86
    {"Greenland", 299, AnalogVideo_NTSC_M},                                         // 87
    {"Grenada", 1, AnalogVideo_NTSC_M},                                             // 88
    {"Guadeloupe", 590, AnalogVideo_SECAM_K},                                       // 89
    {"Guam", 671, AnalogVideo_NTSC_M},                                              // 90
    {"Guantanamo Bay", 53, AnalogVideo_NTSC_M},                                     // 91
    {"Guatemala", 502, AnalogVideo_NTSC_M},                                         // 92
    {"Guinea", 224, AnalogVideo_SECAM_K},                                           // 93
    {"Guinea-Bissau", 245, AnalogVideo_NTSC_M},                                     // 94
    {"Guyana", 592, AnalogVideo_SECAM_K},                                           // 95
    {"INMARSAT (Atlantic-East)", 871, AnalogVideo_NTSC_M},                          // 96
    {"INMARSAT (Atlantic-West)", 874, AnalogVideo_NTSC_M},                          // 97
    {"INMARSAT (Indian)", 873, AnalogVideo_NTSC_M},                                 // 98
    {"INMARSAT (Pacific)", 872, AnalogVideo_NTSC_M},                                // 99
    {"Haiti", 509, AnalogVideo_NTSC_M},                                             // 100
    {"Honduras", 504, AnalogVideo_NTSC_M},                                          // 101
    {"Hong Kong SAR", 852, AnalogVideo_PAL_I},                                      // 102
    {"Hungary", 36, AnalogVideo_SECAM_D},                                           // 103
    {"Iceland", 354, AnalogVideo_PAL_B},                                            // 104
    {"India", 91, AnalogVideo_PAL_B},                                               // 105
    {"Indonesia", 62, AnalogVideo_PAL_B},                                           // 106
    {"Iran", 98, AnalogVideo_SECAM_B},                                              // 107
    {"Iraq", 964, AnalogVideo_SECAM_B},                                             // 108
    {"Ireland", 353, AnalogVideo_PAL_I},                                            // 109
    {"Israel", 972, AnalogVideo_PAL_B},                                             // 110
    {"Italy", 39, AnalogVideo_PAL_B},                                               // 111
    {"Jamaica", 1, AnalogVideo_NTSC_M},                                             // 112
    {"Japan", 81, AnalogVideo_NTSC_M_J},                                            // 113
    {"Jordan", 962, AnalogVideo_PAL_B},                                             // 114
    {"Kazakhstan", 7, AnalogVideo_SECAM_D},                                         // 115
    {"Kenya", 254, AnalogVideo_PAL_B},                                              // 116
    {"Kiribati Republic", 686, AnalogVideo_PAL_B},                                  // 117
    {"Korea (North)", 850, AnalogVideo_SECAM_D},                                    // 118
    {"Korea (South)", 82, AnalogVideo_NTSC_M},                                      // 119
    {"Kuwait", 965, AnalogVideo_PAL_B},                                             // 120
    {"Kyrgyzstan", 7, AnalogVideo_SECAM_D},                                         // 121
    {"Laos", 856, AnalogVideo_PAL_B},                                               // 122
    {"Latvia", 371, AnalogVideo_SECAM_D},                                           // 123
    {"Lebanon", 961, AnalogVideo_SECAM_B},                                          // 124
    {"Lesotho", 266, AnalogVideo_PAL_I},                                            // 125
    {"Libya", 218, AnalogVideo_SECAM_B},                                            // 126
    {"Liberia", 231, AnalogVideo_PAL_B},                                            // 127
    {"Liechtenstein", 41, AnalogVideo_PAL_B},                                       // 128
    {"Lithuania", 370, AnalogVideo_PAL_B},                                          // 129
    {"Luxembourg", 352, AnalogVideo_PAL_B},                                         // 130
    {"Madagascar", 261, AnalogVideo_SECAM_K},                                       // 131
    {"Macao SAR", 853, AnalogVideo_PAL_I},                                          // 132
    {"Malawi", 265, AnalogVideo_NTSC_M},                                            // 133
    {"Malaysia", 60, AnalogVideo_PAL_B},                                            // 134
    {"Maldives", 960, AnalogVideo_PAL_B},                                           // 135
    {"Mali", 223, AnalogVideo_SECAM_K},                                             // 136
    {"Malta", 356, AnalogVideo_PAL_B},                                              // 137
    {"Marshall Islands", 692, AnalogVideo_NTSC_M},                                  // 138
    {"Martinique", 596, AnalogVideo_SECAM_K},                                       // 139
    {"Mauritania", 222, AnalogVideo_SECAM_B},                                       // 140
    {"Mauritius", 230, AnalogVideo_SECAM_B},                                        // 141
    {"Mayotte Island", 269, AnalogVideo_SECAM_K},                                   // 142
    {"Mexico", 52, AnalogVideo_NTSC_M},                                             // 143
    {"Micronesia", 691, AnalogVideo_NTSC_M},                                        // 144
    {"Moldova", 373, AnalogVideo_SECAM_D},                                          // 145
    {"Monaco", 377, AnalogVideo_SECAM_G},                                           // 146
    {"Mongolia", 976, AnalogVideo_SECAM_D},                                         // 147
    {"Montserrat", 1, AnalogVideo_NTSC_M},                                          // 148
    {"Morocco", 212, AnalogVideo_SECAM_B},                                          // 149
    {"Mozambique", 258, AnalogVideo_PAL_B},                                         // 150
    {"Myanmar", 95, AnalogVideo_NTSC_M},                                            // 151
    {"Namibia", 264, AnalogVideo_PAL_I},                                            // 152
    {"Nauru", 674, AnalogVideo_NTSC_M},                                             // 153
    {"Nepal", 977, AnalogVideo_PAL_B},                                              // 154
    {"Netherlands", 31, AnalogVideo_PAL_B},                                         // 155
    {"Netherlands Antilles", 599, AnalogVideo_NTSC_M},                              // 156
    {"Nevis", 1, AnalogVideo_NTSC_M},                                               // 157
    {"New Caledonia", 687, AnalogVideo_SECAM_K},                                    // 158
    {"New Zealand", 64, AnalogVideo_PAL_B},                                         // 159
    {"Nicaragua", 505, AnalogVideo_NTSC_M},                                         // 160
    {"Niger", 227, AnalogVideo_SECAM_K},                                            // 161
    {"Nigeria", 234, AnalogVideo_PAL_B},                                            // 162
    {"Niue", 683, AnalogVideo_NTSC_M},                                              // 163
    {"Norfolk Island", 672, AnalogVideo_PAL_B},                                     // 164
    {"Norway", 47, AnalogVideo_PAL_B},                                              // 165
    {"Oman", 968, AnalogVideo_PAL_B},                                               // 166
    {"Pakistan", 92, AnalogVideo_PAL_B},                                            // 167
    {"Palau", 680, AnalogVideo_NTSC_M},                                             // 168
    {"Panama", 507, AnalogVideo_NTSC_M},                                            // 169
    {"Papua New Guinea", 675, AnalogVideo_PAL_B},                                   // 170
    {"Paraguay", 595, AnalogVideo_PAL_N},                                           // 171
    {"Peru", 51, AnalogVideo_NTSC_M},                                               // 172
    {"Philippines", 63, AnalogVideo_NTSC_M},                                        // 173
    {"Poland", 48, AnalogVideo_PAL_B},                                              // 174
    {"Portugal", 351, AnalogVideo_PAL_B},                                           // 175
    {"Puerto Rico", 1, AnalogVideo_NTSC_M},                                         // 176
    {"Qatar", 974, AnalogVideo_PAL_B},                                              // 177
    {"Reunion Island", 262, AnalogVideo_SECAM_K},                                   // 178
    {"Romania", 40, AnalogVideo_PAL_D},                                             // 179
    {"Rota Island", 670, AnalogVideo_NTSC_M},                                       // 180
    {"Russia", 7, AnalogVideo_SECAM_D},                                             // 181
    {"Rwanda", 250, AnalogVideo_PAL_B},                                             // 182
    {"Saint Lucia", 1, AnalogVideo_NTSC_M},                                         // 183
    {"Saipan Island", 670, AnalogVideo_NTSC_M},                                     // 184
    {"Samoa", 685, AnalogVideo_PAL_B},                                              // 185
    {"San Marino", 378, AnalogVideo_PAL_B},                                         // 186
    {"Sao Tome and Principe", 239, AnalogVideo_PAL_B},                              // 187
    {"Saudi Arabia", 966, AnalogVideo_SECAM_B},                                     // 188
    {"Senegal Republic", 221, AnalogVideo_SECAM_K},                                 // 189
    {"Serbia and Montenegro", 381, AnalogVideo_PAL_B},                              // 190
    {"Seychelle Islands", 248, AnalogVideo_PAL_B},                                  // 191
    {"Sierra Leone", 232, AnalogVideo_PAL_B},                                       // 192
    {"Singapore", 65, AnalogVideo_PAL_B},                                           // 193
    {"Slovak Republic", 421, AnalogVideo_PAL_B},                                    // 194
    {"Slovenia", 386, AnalogVideo_PAL_B},                                           // 195
    {"Solomon Islands", 677, AnalogVideo_NTSC_M},                                   // 196
    {"Somalia", 252, AnalogVideo_PAL_B},                                            // 197
    {"South Africa", 27, AnalogVideo_PAL_I},                                        // 198
    {"Spain", 34, AnalogVideo_PAL_B},                                               // 199
    {"Sri Lanka", 94, AnalogVideo_PAL_B},                                           // 200
    {"St. Helena", 290, AnalogVideo_NTSC_M},                                        // 201
    {"St. Kitts", 1, AnalogVideo_NTSC_M},                                           // 202
    {"St. Pierre and Miquelon", 508, AnalogVideo_SECAM_K},                          // 203
    {"St. Vincent and the Grenadines", 1, AnalogVideo_NTSC_M},                      // 204
    {"Sudan", 249, AnalogVideo_PAL_B},                                              // 205
    {"Suriname", 597, AnalogVideo_NTSC_M},                                          // 206
    {"Swaziland", 268, AnalogVideo_PAL_B},                                          // 207
    {"Sweden", 46, AnalogVideo_PAL_B},                                              // 208
    {"Switzerland", 41, AnalogVideo_PAL_B},                                         // 209
    {"Syria", 963, AnalogVideo_SECAM_B},                                            // 210
    {"Taiwan", 886, AnalogVideo_NTSC_M},                                            // 211
    {"Tajikistan", 7, AnalogVideo_SECAM_D},                                         // 212
    {"Tanzania", 255, AnalogVideo_PAL_B},                                           // 213
    {"Territory of American Samoa", 684, AnalogVideo_NTSC_M},                       // 214
    {"Thailand", 66, AnalogVideo_PAL_B},                                            // 215
    {"Tinian Island", 670, AnalogVideo_NTSC_M},                                     // 216
    {"Togo", 228, AnalogVideo_SECAM_K},                                             // 217
    {"Tokelau", 690, AnalogVideo_NTSC_M},                                           // 218
    {"Tonga", 676, AnalogVideo_NTSC_M},                                             // 219
    {"Trinidad and Tobago", 1, AnalogVideo_NTSC_M},                                 // 220
    {"Tunisia", 216, AnalogVideo_SECAM_B},                                          // 221
    {"Turkey", 90, AnalogVideo_PAL_B},                                              // 222
    {"Turkmenistan", 7, AnalogVideo_SECAM_D},                                       // 223
    {"Turks and Caicos Islands", 1, AnalogVideo_NTSC_M},                            // 224
    {"Tuvalu", 688, AnalogVideo_NTSC_M},                                            // 225
    {"Uganda", 256, AnalogVideo_PAL_B},                                             // 226
    {"Ukraine", 380, AnalogVideo_SECAM_D},                                          // 227
    {"United Arab Emirates", 971, AnalogVideo_PAL_B},                               // 228
    {"United Kingdom", 44, AnalogVideo_PAL_I},                                      // 229
    {"United States", 1, AnalogVideo_NTSC_M},                                       // 230
    {"United States Virgin Islands", 1, AnalogVideo_NTSC_M},                        // 231
    {"Uruguay", 598, AnalogVideo_PAL_N},                                            // 232
    {"Uzbekistan", 7, AnalogVideo_SECAM_D},                                         // 233
    {"Vanuatu", 678, AnalogVideo_NTSC_M},                                           // 234
    {"Vatican City", 39, AnalogVideo_PAL_B},                                        // 235
    {"Vietnam", 84, AnalogVideo_NTSC_M},                                            // 236
    {"Wallis and Futuna Islands", 681, AnalogVideo_SECAM_K},                        // 237
    {"Yemen", 967, AnalogVideo_PAL_B},                                              // 238
    {"Zambia", 260, AnalogVideo_PAL_B},                                             // 239
    {"Zimbabwe", 263, AnalogVideo_PAL_B},                                           // 240
};
// Stops the build when a row is added or dropped, because the rows behind it then shift and
// InitialCountry has to follow. With one more row at index 100 the table would hold 242 rows, and
// index 230 would be United Kingdom, now at 229, instead of United States. Only the count is
// checked: two swapped rows, or one added and another dropped, still pass, so the index notes
// beside the rows have to be kept right by hand. std::size needs only the array's type, so the
// check costs nothing at run time.
static_assert(std::size(CountryTable) == 241);
} // namespace

// Keeps the rows of AnalogVideoStandardNames whose bit is in available. A position in the result
// is neither a bit number nor a position in the full list: for AnalogVideo_NTSC_M |
// AnalogVideo_PAL_B (0x11) there are two rows, and PAL_B sits at index 1. The same index can
// therefore mean another standard when the mask differs, so a stored index holds only for the mask
// it came from. A country's standard has to be found in the result by comparing the Standard
// values, and it may be absent when the mask lacks that bit.
std::vector<AnalogVideoStandardName> VideoStandardsOf(LONG available)
{
    // Stays empty for a mask of 0 and for a mask whose bits have no named row. Neither case is
    // reported as an error, so a caller has to expect a result without a first element.
    std::vector<AnalogVideoStandardName> rows;
    // The loop walks the names and not the bits, so the result keeps the order of the list
    // whatever the mask, and a bit without a name is dropped silently. The test asks for a common
    // bit, not for equality, which lets one mask match several rows. With 0x11, AnalogVideo_NTSC_M
    // (1) gives 1 and is kept, AnalogVideo_NTSC_M_J (2) gives 0 and is skipped, and
    // AnalogVideo_PAL_B (0x10) gives 0x10 and is kept.
    for (const AnalogVideoStandardName& row : AnalogVideoStandardNames)
        if (available & row.Standard)
            rows.push_back(row);
    // The vector holds copies of the rows, so the caller may sort, extend or clear it without
    // touching AnalogVideoStandardNames, and a later call with another mask leaves it unchanged.
    return rows;
}

// Takes the first case that fits, in the order zero, TV bit, anything else, so the result has one
// row or none. A mask of 0 gives the Default row. AMTUNER_MODE_TV | AMTUNER_MODE_FM_RADIO (1 | 2 =
// 3) gives the TV row alone, because radio modes have no row of their own. AMTUNER_MODE_FM_RADIO
// by itself (2) gives an empty list. As the two possible rows carry the same Mode, only Name tells
// them apart, and code that must know whether the tuner offers TV has to look at the mask.
std::vector<TunerModeRow> TunerModesOf(LONG available)
{
    // AMTUNER_MODE_DEFAULT is 0, so it has no bit that an & could find, and the whole mask has to
    // be compared instead. Without this case a mask of 0 would fail the TV test as well and end in
    // the empty list. In the returned value the outer braces are the vector and the inner pair is
    // its single row.
    if (available == 0)
        return {{"Default", AMTUNER_MODE_DEFAULT}};
    // Looks at one bit and ignores the others, so masks 1 and 3 both end here. Comparing with ==
    // instead would lose the TV row for a tuner that reports radio modes beside TV.
    if (available & AMTUNER_MODE_TV)
        return {{"TV", AMTUNER_MODE_DEFAULT}};
    // Reached only by a nonzero mask without the TV bit, such as AMTUNER_MODE_FM_RADIO (2). The
    // list is empty instead of holding a placeholder row, so a caller has to check the size before
    // it takes row 0.
    return {};
}

// Gives a view and not a copy, so calling it repeatedly costs no allocation and the caller has
// nothing to free. CountryTable has static storage and its names are string literals, so the view,
// the rows and the Name pointers stay valid until the program ends. The table is constexpr and
// thus complete before any dynamic initialisation runs, which lets even another file's static
// initialiser call this. A caller that wants to change or reorder rows has to copy them first, as
// the view gives const access only.
std::span<const CountryRow> Countries()
{
    // The span takes its length from the array type, so there is no second count here to keep in
    // step with the table. It covers 241 rows, which makes 0 to 240 the valid indexes. Indexing a
    // span out of range is undefined behaviour and not an error result, so an index that comes
    // from outside has to be compared with size() first: 240 is Zimbabwe, and 241 is already past
    // the end.
    return CountryTable;
}
} // namespace analog
