/*
 * Each change is first made in memory by TMemIniFile and then written out by UpdateFile, so the
 * order matters.
 */
#include "vcl/TIniFile.h"

void TIniFile::WriteString(const String& Section, const String& Ident, const String& Value)
{
    TMemIniFile::WriteString(Section, Ident, Value);
    UpdateFile();
}

void TIniFile::EraseSection(const String& Section)
{
    TMemIniFile::EraseSection(Section);
    UpdateFile();
}

void TIniFile::DeleteKey(const String& Section, const String& Ident)
{
    TMemIniFile::DeleteKey(Section, Ident);
    UpdateFile();
}
