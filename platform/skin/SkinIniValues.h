#pragma once
// Readers and writers of the value forms that skin records use in the skin text:
//   rectangle  "left,top,right,bottom"   point "x,y"
//   boolean    "1" true, "0" false (only the number 1 reads as true)
//   font style "fsbold,fsitalic,fsunderline,fsstrikeout" (names present, case counting)
//   stretch    "stfull", "sthorz", "stvert"
// A rectangle or point text is read digit by digit: a comma starts the next number, every other
// character is skipped, so numbers never come out negative. Numbers the text lacks read as 0.

#include "skin/SkinTypes.h"
#include "vcl/System.h"
#include "win/WinTypes.h"

class TCustomIniFile;

RECT ReadRect(const TCustomIniFile* IniFile, const String& Section, const String& Ident);
POINT ReadPoint(const TCustomIniFile* IniFile, const String& Section, const String& Ident);
bool ReadBoolean(const TCustomIniFile* IniFile, const String& Section, const String& Ident);
TspFontStyles ReadFontStyles(const TCustomIniFile* IniFile, const String& Section, const String& Ident);
TspStretchType ReadStretchType(const TCustomIniFile* IniFile, const String& Section, const String& Ident);

void WriteRect(TCustomIniFile* IniFile, const String& Section, const String& Ident, const RECT& R);
void WritePoint(TCustomIniFile* IniFile, const String& Section, const String& Ident, const POINT& P);
void WriteBoolean(TCustomIniFile* IniFile, const String& Section, const String& Ident, bool Value);
void WriteFontStyles(TCustomIniFile* IniFile, const String& Section, const String& Ident, TspFontStyles Value);
void WriteStretchType(TCustomIniFile* IniFile, const String& Section, const String& Ident, TspStretchType Value);

// The numbers of a rectangle or point text, read as described above.
RECT StrToSkinRect(const String& Text);
POINT StrToSkinPoint(const String& Text);
String SkinRectToStr(const RECT& R);
