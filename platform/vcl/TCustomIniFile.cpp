/*
 * Converts numbers and flags to text and back on top of the string and section calls that
 * descendants supply.
 */
#include "vcl/TCustomIniFile.h"

#include "vcl/SysUtilsConvert.h"
#include "vcl/TStringList.h"

int TCustomIniFile::ReadInteger(const String& Section, const String& Ident, int Default) const
{
    return StrToIntDef(ReadString(Section, Ident, String()), Default);
}

void TCustomIniFile::WriteInteger(const String& Section, const String& Ident, int Value)
{
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const String& Section, const String& Ident, bool Default) const
{
    // Any non-zero number counts, so "5" reads as true, while a word such as "yes" is no number
    // and gives Default.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& Section, const String& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const String& Section, const String& Ident, double Default) const
{
    double Value = Default;
    return TryStrToFloat(ReadString(Section, Ident, String()), Value) ? Value : Default;
}

void TCustomIniFile::WriteFloat(const String& Section, const String& Ident, double Value)
{
    WriteString(Section, Ident, FloatToStr(Value));
}

bool TCustomIniFile::SectionExists(const String& Section) const
{
    TStringList Keys;
    ReadSection(Section, &Keys);
    return Keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const String& Section, const String& Ident) const
{
    TStringList Keys;
    ReadSection(Section, &Keys);
    // Looks in the section's key list and not at the value, so a key with an empty value still
    // exists.
    return Keys.IndexOf(Ident) >= 0;
}
