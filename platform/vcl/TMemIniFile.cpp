/*
 * Keeps the ini as an ordered list of sections, each with an ordered list of keys and values, and
 * finds both by a linear search that ignores case. SetStrings is the one parser, used by the
 * constructor and by SetText, and GetStrings the one formatter, used by Text and so by UpdateFile.
 * Edits change the lists in place, so the order of sections and keys survives a round trip.
 */
#include "vcl/TMemIniFile.h"

#include "vcl/AtomicFile.h"
#include "vcl/EIniFileException.h"
#include "vcl/EStreamError.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/SysUtilsStrings.h"
#include "vcl/TStringList.h"

#include <algorithm>

TMemIniFile::TMemIniFile(const String& FileName) : TCustomIniFile(FileName)
{
    if (FileName.empty() || !FileExists(FileName))
        return;
    TStringList Lines;
    try
    {
        Lines.LoadFromFile(FileName);
    }
    catch (const EStreamError& E)
    {
        // Stream errors are rethrown as the ini exception, so callers have one type to catch for a
        // failed load.
        throw EIniFileException(E.Message());
    }
    SetStrings(&Lines);
}

const TMemIniFile::TSection* TMemIniFile::FindSection(const String& Name) const
{
    for (const TSection& S : FSections)
        if (SameText(S.Name, Name))
            return &S;
    return nullptr;
}

TMemIniFile::TSection* TMemIniFile::FindSection(const String& Name)
{
    // The const overload does the search. This object is not const here, so the constness added
    // for the call can be dropped from the result.
    return const_cast<TSection*>(static_cast<const TMemIniFile*>(this)->FindSection(Name));
}

String TMemIniFile::ReadString(const String& Section, const String& Ident, const String& Default) const
{
    // A key that exists with an empty value returns the empty string; Default is for a missing
    // section or key only.
    if (const TSection* S = FindSection(Section))
        for (const TEntry& E : S->Entries)
            if (SameText(E.Key, Ident))
                return E.Value;
    return Default;
}

void TMemIniFile::WriteString(const String& Section, const String& Ident, const String& Value)
{
    TSection* S = FindSection(Section);
    if (!S)
    {
        FSections.push_back(TSection{Section, {}});
        // Adding a section can move the others in memory, so the pointer is taken after push_back
        // and not kept beyond this call.
        S = &FSections.back();
    }
    for (TEntry& E : S->Entries)
        if (SameText(E.Key, Ident))
        {
            // The key keeps its place and its original spelling; only the value changes.
            E.Value = Value;
            return;
        }
    S->Entries.push_back(TEntry{Ident, Value});
}

void TMemIniFile::ReadSection(const String& Section, TStrings* Strings) const
{
    Strings->BeginUpdate();
    Strings->Clear();
    if (const TSection* S = FindSection(Section))
        for (const TEntry& E : S->Entries)
            Strings->Add(E.Key);
    Strings->EndUpdate();
}

void TMemIniFile::ReadSections(TStrings* Strings) const
{
    Strings->BeginUpdate();
    Strings->Clear();
    for (const TSection& S : FSections)
        Strings->Add(S.Name);
    Strings->EndUpdate();
}

void TMemIniFile::ReadSectionValues(const String& Section, TStrings* Strings) const
{
    Strings->BeginUpdate();
    Strings->Clear();
    // A key read from a line without '=' comes out with one, so "flag" is listed as "flag=".
    if (const TSection* S = FindSection(Section))
        for (const TEntry& E : S->Entries)
            Strings->Add(E.Key + "=" + E.Value);
    Strings->EndUpdate();
}

void TMemIniFile::EraseSection(const String& Section)
{
    FSections.erase(std::remove_if(FSections.begin(), FSections.end(),
                                   [&](const TSection& S) { return SameText(S.Name, Section); }),
                    FSections.end());
}

void TMemIniFile::DeleteKey(const String& Section, const String& Ident)
{
    if (TSection* S = FindSection(Section))
    {
        auto& Entries = S->Entries;
        const auto It = std::find_if(Entries.begin(), Entries.end(),
                                     [&](const TEntry& E) { return SameText(E.Key, Ident); });
        if (It != Entries.end())
            Entries.erase(It);
    }
}

void TMemIniFile::Clear()
{
    FSections.clear();
}

void TMemIniFile::GetStrings(TStrings* List) const
{
    List->BeginUpdate();
    List->Clear();
    for (const TSection& S : FSections)
    {
        List->Add("[" + S.Name + "]");
        for (const TEntry& E : S.Entries)
            List->Add(E.Key + "=" + E.Value);
        // The empty line after each section is for readability; SetStrings skips it when the text
        // is read back.
        List->Add(String());
    }
    List->EndUpdate();
}

void TMemIniFile::SetStrings(const TStrings* List)
{
    Clear();
    TSection* Current = nullptr;
    for (int I = 0; I < List->Count(); ++I)
    {
        const String Line = Trim(List->Strings(I));
        if (Line.empty() || Line[0] == ';')
            continue;
        // Line is not empty here, so front and back are valid. A lone "[" fails the test and is
        // treated as a key, while "[ Main ]" gives the name "Main".
        if (Line.front() == '[' && Line.back() == ']')
        {
            const String Name = Trim(Line.substr(1, Line.size() - 2));
            Current = FindSection(Name);
            // A header that repeats an earlier name continues that section, so its keys are added
            // after the ones already there.
            if (!Current)
            {
                FSections.push_back(TSection{Name, {}});
                // Current points into FSections and is set anew whenever a section is added, since
                // growth may move them all.
                Current = &FSections.back();
            }
            continue;
        }
        if (!Current)
            continue; // text before the first section belongs to none
        // The split is at the first '=', so "Path=a=b" gives the key "Path" and the value "a=b". A
        // line without '=' is a key with an empty value.
        const auto Equals = Line.find('=');
        const String Key = Trim(Equals == String::npos ? Line : Line.substr(0, Equals));
        const String Value = Equals == String::npos ? String() : Trim(Line.substr(Equals + 1));
        Current->Entries.push_back(TEntry{Key, Value});
    }
}

String TMemIniFile::Text() const
{
    TStringList Lines;
    GetStrings(&Lines);
    return Lines.Text();
}

void TMemIniFile::SetText(const String& Text)
{
    TStringList Lines;
    Lines.SetText(Text);
    SetStrings(&Lines);
}

void TMemIniFile::UpdateFile()
{
    // An ini without a file name lives only in memory and has nowhere to be written.
    if (FileName().empty())
        return;
    try
    {
        vcl_detail::WriteFileAtomically(FileName(), Text());
    }
    catch (const EStreamError& E)
    {
        throw EIniFileException("Unable to write to " + FileName() + ": " + E.Message());
    }
}
