#pragma once
// Settings in sections of "key=value" lines. Section and key names compare without case.
// Descendants store the text; this class adds typed reads and writes on top of strings.

#include "vcl/TObject.h"

class TStrings;

class TCustomIniFile : public TObject
{
public:
    explicit TCustomIniFile(const String& FileName) : FFileName(FileName) {}

    const String& FileName() const { return FFileName; }

    virtual String ReadString(const String& Section, const String& Ident, const String& Default) const = 0;
    virtual void WriteString(const String& Section, const String& Ident, const String& Value) = 0;
    // The keys of a section / the section names / the "key=value" lines of a section.
    virtual void ReadSection(const String& Section, TStrings* Strings) const = 0;
    virtual void ReadSections(TStrings* Strings) const = 0;
    virtual void ReadSectionValues(const String& Section, TStrings* Strings) const = 0;
    virtual void EraseSection(const String& Section) = 0;
    virtual void DeleteKey(const String& Section, const String& Ident) = 0;
    // Writes pending changes to the file (EIniFileException on failure).
    virtual void UpdateFile() = 0;

    // Decimal or hexadecimal ("$1F", "0x1F"); Default when missing or not a number.
    int ReadInteger(const String& Section, const String& Ident, int Default) const;
    void WriteInteger(const String& Section, const String& Ident, int Value);
    // Stored as "1"/"0"; any non-zero number reads as true.
    bool ReadBool(const String& Section, const String& Ident, bool Default) const;
    void WriteBool(const String& Section, const String& Ident, bool Value);
    // With the format settings' decimal separator; Default when missing or not a number.
    double ReadFloat(const String& Section, const String& Ident, double Default) const;
    void WriteFloat(const String& Section, const String& Ident, double Value);

    // A section with at least one key.
    bool SectionExists(const String& Section) const;
    bool ValueExists(const String& Section, const String& Ident) const;

private:
    String FFileName;
};
