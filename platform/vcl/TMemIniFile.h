#pragma once
// An ini file held in memory: read from the file (if there is one) when created, changed in
// memory, written back by UpdateFile, atomically. Also works over text without a file
// (SetStrings/GetStrings). Blank lines and ';' comments are not kept; blanks around keys and
// values are ignored; the first of two equal keys counts.

#include "vcl/TCustomIniFile.h"

#include <vector>

class TMemIniFile : public TCustomIniFile
{
public:
    // A missing file gives an empty ini; an unreadable one raises EIniFileException.
    explicit TMemIniFile(const String& FileName);

    String ReadString(const String& Section, const String& Ident, const String& Default) const override;
    void WriteString(const String& Section, const String& Ident, const String& Value) override;
    void ReadSection(const String& Section, TStrings* Strings) const override;
    void ReadSections(TStrings* Strings) const override;
    void ReadSectionValues(const String& Section, TStrings* Strings) const override;
    void EraseSection(const String& Section) override;
    void DeleteKey(const String& Section, const String& Ident) override;
    void UpdateFile() override;

    void Clear();
    // The whole ini as lines / replaced by lines.
    void GetStrings(TStrings* List) const;
    void SetStrings(const TStrings* List);
    String Text() const;
    void SetText(const String& Text);

private:
    struct TEntry
    {
        String Key;
        String Value;
    };
    struct TSection
    {
        String Name;
        std::vector<TEntry> Entries;
    };
    const TSection* FindSection(const String& Name) const;
    TSection* FindSection(const String& Name);

    std::vector<TSection> FSections;
};
