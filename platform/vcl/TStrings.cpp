/*
 * Implements the general list operations on top of virtual calls such as Count, Get, Insert and
 * Delete, which a derived list supplies or overrides. Loading runs from file to stream to SetText,
 * which splits the text and adds the lines one by one; Text joins them again for saving. Longer
 * changes are enclosed in BeginUpdate and EndUpdate, which nest through a counter, so
 * SetUpdateState is called only for the outermost pair.
 */
#include "vcl/TStrings.h"

#include "vcl/AtomicFile.h"
#include "vcl/EStringListError.h"
#include "vcl/SysUtilsStrings.h"
#include "vcl/TFileStream.h"
#include "vcl/TMemoryStream.h"

#include <vector>

int TStrings::Add(const String& text)
{
    const int index = Count();
    Insert(index, text);
    return index;
}

int TStrings::AddObject(const String& text, TObject* object)
{
    // A sorted list picks the place itself, so the object must go to the index Add returns, not to
    // the end. If Add ignored a duplicate, that is the existing entry, whose object is then
    // replaced.
    const int index = Add(text);
    PutObject(index, object);
    return index;
}

void TStrings::AddStrings(const TStrings* strings)
{
    BeginUpdate();
    for (int i = 0; i < strings->Count(); ++i)
        AddObject(strings->Get(i), strings->GetObject(i));
    EndUpdate();
}

void TStrings::InsertObject(int index, const String& text, TObject* object)
{
    Insert(index, text);
    PutObject(index, object);
}

void TStrings::Exchange(int index1, int index2)
{
    BeginUpdate();
    // The first item's text and object are saved because the next steps overwrite them.
    const String text = Get(index1);
    TObject* object = GetObject(index1);
    Put(index1, Get(index2));
    PutObject(index1, GetObject(index2));
    Put(index2, text);
    PutObject(index2, object);
    EndUpdate();
}

void TStrings::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    BeginUpdate();
    const String text = Get(curIndex);
    TObject* object = GetObject(curIndex);
    // newIndex counts in the list after the removal: moving 0 to 2 in a, b, c leaves b, c and then
    // gives b, c, a.
    Delete(curIndex);
    InsertObject(newIndex, text, object);
    EndUpdate();
}

int TStrings::CompareStrings(const String& s1, const String& s2) const
{
    return CompareText(s1, s2);
}

int TStrings::IndexOf(const String& text) const
{
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(Get(i), text) == 0)
            return i;
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == object)
            return i;
    return -1;
}

// Compares the part before the first separator, using the list's own CompareStrings. Entries
// without a separator never match, and the first match wins.
int TStrings::IndexOfName(const String& name) const
{
    for (int i = 0; i < Count(); ++i)
    {
        const String entry = Get(i);
        const auto separator = entry.find(NameValueSeparator);
        if (separator != String::npos && CompareStrings(entry.substr(0, separator), name) == 0)
            return i;
    }
    return -1;
}

String TStrings::Names(int index) const
{
    const String entry = Get(index);
    const auto separator = entry.find(NameValueSeparator);
    return separator == String::npos ? String() : entry.substr(0, separator);
}

// Splits at the first separator only: with '=' as separator, a=b=c has the name a and the value
// b=c.
String TStrings::ValueFromIndex(int index) const
{
    const String entry = Get(index);
    const auto separator = entry.find(NameValueSeparator);
    return separator == String::npos ? String() : entry.substr(separator + 1);
}

// A missing name and an entry with nothing after its separator both give an empty string.
String TStrings::Values(const String& name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? String() : ValueFromIndex(index);
}

void TStrings::SetValues(const String& name, const String& value)
{
    const int index = IndexOfName(name);
    // An empty value removes the entry, so this method never stores a name without a value.
    if (value.empty())
    {
        if (index >= 0)
            Delete(index);
        return;
    }
    const String entry = name + NameValueSeparator + value;
    if (index >= 0)
        Put(index, entry);
    else
        Add(entry);
}

String TStrings::DelimitedTextWith(char delimiter, char quote) const
{
    String result;
    for (int i = 0; i < Count(); ++i)
    {
        const String entry = Get(i);
        // A single empty entry must be quoted, or the result would be empty and read back as no
        // entries at all.
        bool needsQuotes = entry.empty() && Count() == 1;
        // Blanks and control characters need quotes because non-strict reading splits at them. The
        // cast keeps bytes above 127 from counting as negative and so as blanks.
        for (char c : entry)
            if (static_cast<unsigned char>(c) <= ' ' || c == delimiter || c == quote)
                needsQuotes = true;
        if (i > 0)
            result += delimiter;
        result += needsQuotes ? AnsiQuotedStr(entry, quote) : entry;
    }
    return result;
}

// The whole value is split before the list is cleared. With comma, double quote and strict off,
// the text a , b c, gives a, b, c and an empty entry.
void TStrings::SetDelimitedTextWith(const String& value, char delimiter, char quote, bool strict)
{
    std::vector<String> entries;
    std::size_t i = 0;
    // In strict mode nothing counts as blank, so spaces stay in the entries. A delimiter that is
    // itself a blank, such as a tab, is never skipped as one.
    auto isBlank = [&](char c) { return !strict && static_cast<unsigned char>(c) <= ' ' && c != delimiter; };
    while (i < value.size() && isBlank(value[i]))
        ++i;
    bool pending = i < value.size();
    while (pending)
    {
        String entry;
        if (value[i] == quote)
        {
            ++i;
            while (i < value.size())
            {
                if (value[i] == quote)
                {
                    // A doubled quote inside quotes stands for one quote character. Without a
                    // closing quote the entry runs to the end of the value.
                    if (i + 1 < value.size() && value[i + 1] == quote)
                    {
                        entry += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                entry += value[i++];
            }
        }
        // Reads an unquoted entry, and also appends text that directly follows a closing quote:
        // "a"b becomes ab.
        while (i < value.size() && value[i] != delimiter && !isBlank(value[i]))
            entry += value[i++];
        entries.push_back(entry);
        while (i < value.size() && isBlank(value[i]))
            ++i;
        pending = false;
        if (i < value.size() && value[i] == delimiter)
        {
            ++i;
            while (i < value.size() && isBlank(value[i]))
                ++i;
            pending = true; // a delimiter at the end leaves one empty entry
        }
        else if (i < value.size())
            pending = true; // separated by blanks
    }
    BeginUpdate();
    // EndUpdate must run on failure too, or the counter would stay raised and later changes would
    // go unreported.
    try
    {
        Clear();
        for (const String& entry : entries)
            Add(entry);
    }
    catch (...)
    {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

String TStrings::DelimitedText() const
{
    return DelimitedTextWith(Delimiter, QuoteChar);
}

void TStrings::SetDelimitedText(const String& value)
{
    SetDelimitedTextWith(value, Delimiter, QuoteChar, StrictDelimiter);
}

String TStrings::CommaText() const
{
    return DelimitedTextWith(',', '"');
}

void TStrings::SetCommaText(const String& value)
{
    // Comma text is read as non-strict whatever StrictDelimiter says.
    SetDelimitedTextWith(value, ',', '"', false);
}

String TStrings::Text() const
{
    String result;
    // The last line gets a LineBreak too; SetText adds no empty entry for a break at the very end.
    for (int i = 0; i < Count(); ++i)
        result += Get(i) + LineBreak;
    return result;
}

void TStrings::SetText(const String& value)
{
    BeginUpdate();
    try
    {
        Clear();
        std::size_t start = 0;
        while (start < value.size())
        {
            const auto end = value.find_first_of("\r\n", start);
            if (end == String::npos)
            {
                Add(value.substr(start));
                break;
            }
            Add(value.substr(start, end - start));
            // A carriage return followed by a line feed is one break of two characters; either one
            // alone is a break of one. So a, two line feeds and b give a, an empty line and b.
            start = end + (value[end] == '\r' && end + 1 < value.size() && value[end + 1] == '\n' ? 2 : 1);
        }
    }
    catch (...)
    {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::LoadFromStream(TStream* stream)
{
    // Loads from the current position to the end, not the whole stream. A position past the end
    // counts as nothing to read.
    const std::int64_t size = stream->Size() - stream->Position();
    String text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (!text.empty())
        stream->ReadBuffer(text.data(), static_cast<int>(text.size()));
    // A UTF-8 byte order mark is removed so that it does not become part of the first line.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    SetText(text);
}

void TStrings::SaveToStream(TStream* stream) const
{
    const String text = Text();
    stream->WriteBuffer(text.data(), static_cast<int>(text.size()));
}

void TStrings::LoadFromFile(const String& fileName)
{
    // Other programs may still read the file while it is open here, but not write to it.
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TStrings::SaveToFile(const String& fileName) const
{
    vcl_detail::WriteFileAtomically(fileName, Text());
}

// Compares the texts exactly, case included, even if the list's searches ignore case. Objects and
// settings such as Delimiter are not compared.
bool TStrings::Equals(const TStrings* strings) const
{
    if (Count() != strings->Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != strings->Get(i))
            return false;
    return true;
}

void TStrings::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TStrings*>(source);
    if (!other)
    {
        TPersistent::Assign(source);
        return;
    }
    // Clearing the list would also empty the source if both are the same object.
    if (other == this)
        return;
    BeginUpdate();
    try
    {
        Clear();
        NameValueSeparator = other->NameValueSeparator;
        Delimiter = other->Delimiter;
        QuoteChar = other->QuoteChar;
        StrictDelimiter = other->StrictDelimiter;
        AddStrings(other);
    }
    catch (...)
    {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::Put(int index, const String& text)
{
    BeginUpdate();
    // Deleting the item drops its link to the object, so the object is saved and inserted again
    // with the new text.
    TObject* object = GetObject(index);
    Delete(index);
    InsertObject(index, text, object);
    EndUpdate();
}

void TStrings::BeginUpdate()
{
    // Two nested brackets raise the counter to 2, yet SetUpdateState is called once with true and
    // once with false.
    if (FUpdateCount++ == 0)
        SetUpdateState(true);
}

void TStrings::EndUpdate()
{
    // A surplus EndUpdate does nothing, so the counter never goes below 0.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::ListIndexError(int index)
{
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}
