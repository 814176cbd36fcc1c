#pragma once
// An ini file whose every change is written to the file at once (atomically).

#include "vcl/TMemIniFile.h"

class TIniFile : public TMemIniFile
{
public:
    using TMemIniFile::TMemIniFile;

    void WriteString(const String& Section, const String& Ident, const String& Value) override;
    void EraseSection(const String& Section) override;
    void DeleteKey(const String& Section, const String& Ident) override;
};
