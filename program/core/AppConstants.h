#pragma once
// Constants that every unit of the program shares.

namespace AppConstants
{
// The program's registry key, under both the user's and the machine's settings.
inline constexpr const char* ProgramKey = "Software\\NORVANE\\Hestan\\2.00\\";
// The maker's key of the machine's settings (fallback for the help settings).
inline constexpr const char* MakerKey = "Software\\NORVANE\\";
// The program's folder below the application-data and the documents folders.
inline constexpr const char* ProgramSubFolder = "/NORVANE/QELMorvik";
// The application's title.
inline constexpr const char* ApplicationTitle = "QEL Morvik";
// The maker's web page (splash, popup menu) and support mail address (About box, popup menu).
// Placeholders of this build: the example domain reaches nobody.
inline constexpr const char* HomePage = "https://www.norvane.example/hestan/";
inline constexpr const char* SupportMail = "support@norvane.example";
} // namespace AppConstants
