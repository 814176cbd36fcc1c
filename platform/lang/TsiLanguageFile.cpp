/*
 * Converts a table of texts, addressed by section, key and language column, to and from a text
 * form and a compact binary form, and answers lookups in it. LoadFromFile reads the bytes and
 * picks the parser by the file's extension, and SaveToFile picks the writer the same way. The text
 * parser passes over lines it cannot use, whereas the compact parser throws on the first
 * inconsistency. A text belongs to a language purely by its column index, so the order of the
 * language names and of the columns must agree.
 */
#include "lang/TsiLanguageFile.h"

#include "vcl/EFOpenError.h"
#include "vcl/EReadError.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/SysUtilsStrings.h"
#include "vcl/TFileStream.h"
#include "win/RegularFile.h"

#include <cstdint>
#include <fstream>
#include <sstream>

namespace
{
const char* const LanguagesSection = "Languages";
const char Magic[8] = {'Q', 'E', 'L', 'S', 'I', 'B', '1', '\0'};

// Cuts at raw TABs and undoes Escape in the same pass, so an escaped TAB stays inside its column.
// An unknown escape yields the character after the backslash, a lone backslash at the very end is
// kept, and an empty value gives one empty column.
std::vector<String> SplitColumns(const String& Value)
{
    std::vector<String> Columns;
    String Current;
    for (size_t I = 0; I < Value.size(); ++I)
    {
        const char C = Value[I];
        if (C == '\t')
        {
            Columns.push_back(Current);
            Current.clear();
        }
        else if (C == '\\' && I + 1 < Value.size())
        {
            const char N = Value[++I];
            Current += N == 't' ? '\t' : N == 'n' ? '\n' : N;
        }
        else
            Current += C;
    }
    Columns.push_back(Current);
    return Columns;
}

// Backslashes are doubled so that SplitColumns can tell a literal backslash followed by t from an
// escaped TAB. Carriage returns are dropped, so a CRLF inside a text comes back as a plain line
// feed.
String Escape(const String& Text)
{
    String Out;
    for (char C : Text)
    {
        if (C == '\t')
            Out += "\\t";
        else if (C == '\n')
            Out += "\\n";
        else if (C == '\\')
            Out += "\\\\";
        else if (C != '\r')
            Out += C;
    }
    return Out;
}

// Writes the lowest byte first whatever the machine's byte order: 0x0102 becomes 02 01 00 00.
void PutU32(String& Out, std::uint32_t V)
{
    for (int I = 0; I < 4; ++I)
        Out += static_cast<char>((V >> (8 * I)) & 0xFF);
}

void PutString(String& Out, const String& S)
{
    PutU32(Out, static_cast<std::uint32_t>(S.size()));
    Out += S;
}

// A cursor over the compact bytes. Each read calls Need before it advances, so FPos never passes
// the end and the subtraction size - FPos cannot wrap. Only a reference is kept, so the bytes must
// outlive the reader.
class CompactReader
{
public:
    explicit CompactReader(const String& Bytes) : FBytes(Bytes) {}
    std::uint32_t U32()
    {
        Need(4);
        std::uint32_t V = 0;
        // Without the step through unsigned char, a byte above 0x7F could be sign-extended and set
        // all the higher bits of V.
        for (int I = 0; I < 4; ++I)
            V |= static_cast<std::uint32_t>(static_cast<unsigned char>(FBytes[FPos + I])) << (8 * I);
        FPos += 4;
        return V;
    }
    // A count of items that each take at least MinSize bytes: never more than the rest can hold.
    std::uint32_t Count(size_t MinSize)
    {
        const std::uint32_t N = U32();
        // Stops an absurd count before a loop starts on it. The bound is rounded up: with 10 bytes
        // left and MinSize 4 a count of 3 passes and 4 throws. A count that is slightly too high
        // then fails in Need while its items are read.
        if (N > (FBytes.size() - FPos) / MinSize + 1)
            throw EReadError("Language file is damaged");
        return N;
    }
    String Str()
    {
        const std::uint32_t N = U32();
        Need(N);
        String S = FBytes.substr(FPos, N);
        FPos += N;
        return S;
    }
    void Need(size_t N) const
    {
        // Compares against the bytes left instead of adding N to FPos, so a huge length from the
        // file cannot overflow the sum.
        if (FBytes.size() - FPos < N)
            throw EReadError("Language file is cut short");
    }
    void Skip(size_t N)
    {
        Need(N);
        FPos += N;
    }
    bool AtEnd() const { return FPos == FBytes.size(); }

private:
    const String& FBytes;
    size_t FPos = 0;
};
} // namespace

void TsiLanguageFile::Clear()
{
    FLanguages.clear();
    FSections.clear();
}

void TsiLanguageFile::LoadFromText(const String& Text)
{
    Clear();
    std::istringstream In(Text);
    String Line;
    String Section;
    bool First = true;
    while (std::getline(In, Line))
    {
        // A byte order mark left in place would keep the first line from being recognised as a
        // comment or a section header.
        if (First && Line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            Line.erase(0, 3);
        First = false;
        // getline removes only the line feed, so files with CRLF endings still carry the carriage
        // return here.
        if (!Line.empty() && Line.back() == '\r')
            Line.pop_back();
        if (Line.empty() || Line[0] == ';')
            continue;
        if (Line[0] == '[')
        {
            // Without a closing bracket the rest of the line is the name; anything after the
            // bracket is ignored.
            const size_t Close = Line.find(']');
            Section = Line.substr(1, Close == String::npos ? String::npos : Close - 1);
            continue;
        }
        // Only the first equals sign splits the line, so A=b=c gives key A and text b=c. Keys are
        // taken as they stand, without trimming or unescaping.
        const size_t Eq = Line.find('=');
        if (Eq == String::npos)
            continue;
        const String Key = Line.substr(0, Eq);
        std::vector<String> Columns = SplitColumns(Line.substr(Eq + 1));
        // Other keys in the languages section are stored like ordinary texts. Lines before the
        // first header are dropped, and a repeated key replaces the earlier one.
        if (Section == LanguagesSection && Key == "Names")
            FLanguages = std::move(Columns);
        else if (!Section.empty())
            FSections[Section][Key] = std::move(Columns);
    }
}

// Sections and keys come out in map order, not in the order they were read, and comments of a
// loaded file are not kept.
String TsiLanguageFile::SaveToText() const
{
    String Out = "; Language file: every language in one file, one TAB-separated column per language.\n";
    Out += String("[") + LanguagesSection + "]\nNames=";
    for (size_t I = 0; I < FLanguages.size(); ++I)
        Out += (I ? "\t" : "") + Escape(FLanguages[I]);
    Out += "\n";
    for (const auto& [Section, Keys] : FSections)
    {
        Out += "\n[" + Section + "]\n";
        for (const auto& [Key, Texts] : Keys)
        {
            Out += Key + "=";
            for (size_t I = 0; I < Texts.size(); ++I)
                Out += (I ? "\t" : "") + Escape(Texts[I]);
            Out += "\n";
        }
    }
    return Out;
}

// Parses into local containers and moves them over only at the end, so an exception leaves the
// current table untouched.
void TsiLanguageFile::LoadFromCompact(const String& Bytes)
{
    CompactReader R(Bytes);
    R.Need(sizeof Magic);
    if (Bytes.compare(0, sizeof Magic, String(Magic, sizeof Magic)) != 0)
        throw EReadError("Language file has an unknown format");
    R.Skip(sizeof Magic);
    std::vector<String> Languages;
    std::map<String, std::map<String, std::vector<String>>> Sections;
    const std::uint32_t LanguageCount = R.Count(4);
    for (std::uint32_t I = 0; I < LanguageCount; ++I)
        Languages.push_back(R.Str());
    // A section takes at least 8 bytes, the length of its name and its key count; a language name
    // or a key takes at least the 4 bytes of its length.
    const std::uint32_t SectionCount = R.Count(8);
    for (std::uint32_t S = 0; S < SectionCount; ++S)
    {
        auto& Keys = Sections[R.Str()];
        const std::uint32_t KeyCount = R.Count(4);
        for (std::uint32_t K = 0; K < KeyCount; ++K)
        {
            auto& Texts = Keys[R.Str()];
            for (std::uint32_t L = 0; L < LanguageCount; ++L)
                Texts.push_back(R.Str());
        }
    }
    // Bytes left over mean that the counts do not match the contents.
    if (!R.AtEnd())
        throw EReadError("Language file is damaged");
    FLanguages = std::move(Languages);
    FSections = std::move(Sections);
}

String TsiLanguageFile::SaveToCompact() const
{
    String Out(Magic, sizeof Magic);
    PutU32(Out, static_cast<std::uint32_t>(FLanguages.size()));
    for (const String& L : FLanguages)
        PutString(Out, L);
    PutU32(Out, static_cast<std::uint32_t>(FSections.size()));
    for (const auto& [Section, Keys] : FSections)
    {
        PutString(Out, Section);
        PutU32(Out, static_cast<std::uint32_t>(Keys.size()));
        for (const auto& [Key, Texts] : Keys)
        {
            PutString(Out, Key);
            // The reader expects exactly one text per language for each key, so short rows are
            // padded with empty strings and columns beyond the language count are left out.
            for (size_t L = 0; L < FLanguages.size(); ++L)
                PutString(Out, L < Texts.size() ? Texts[L] : String());
        }
    }
    return Out;
}

void TsiLanguageFile::LoadFromFile(const String& FileName)
{
    Files::RegularFile File = Files::RegularFile::Read(FileName, MaxFileSize);
    if (File.GetStatus() == Files::RegularFile::Status::Missing)
        throw EFOpenError("Cannot open file \"" + FileName + "\". " + File.Reason());
    if (!File.Ok())
        throw EReadError("Language file \"" + FileName + "\" cannot be read: " + File.Reason());
    const String Bytes = File.TakeBytes();
    // SameText ignores case, so .SIB selects the compact form too.
    if (SameText(ExtractFileExt(FileName), ".sib"))
        LoadFromCompact(Bytes);
    else
        LoadFromText(Bytes);
}

void TsiLanguageFile::SaveToFile(const String& FileName) const
{
    // Built before the stream is created, so a failure while building does not truncate an
    // existing file.
    const String Bytes = SameText(ExtractFileExt(FileName), ".sib") ? SaveToCompact() : SaveToText();
    TFileStream Stream(FileName, fmCreate);
    Stream.WriteBuffer(Bytes.data(), static_cast<int>(Bytes.size()));
}

// Text is written only on success, so a caller can put a fallback in it beforehand. An empty
// column counts as no text: with only column 0 filled, Language 1 returns false.
bool TsiLanguageFile::Find(const String& Section, const String& Key, int Language, String& Text) const
{
    const auto S = FSections.find(Section);
    if (S == FSections.end() || Language < 0)
        return false;
    const auto K = S->second.find(Key);
    if (K == S->second.end() || static_cast<size_t>(Language) >= K->second.size() || K->second[Language].empty())
        return false;
    Text = K->second[Language];
    return true;
}

void TsiLanguageFile::SetText(const String& Section, const String& Key, int Language, const String& Text)
{
    if (Language < 0)
        return;
    // Creates the section and key when they are new. Skipped columns become empty strings, which
    // Find reports as missing: Language 2 on a new key makes three columns, the first two empty.
    auto& Texts = FSections[Section][Key];
    if (Texts.size() <= static_cast<size_t>(Language))
        Texts.resize(static_cast<size_t>(Language) + 1);
    Texts[static_cast<size_t>(Language)] = Text;
}

std::vector<String> TsiLanguageFile::Sections() const
{
    std::vector<String> Names;
    for (const auto& S : FSections)
        Names.push_back(S.first);
    return Names;
}

std::vector<String> TsiLanguageFile::Keys(const String& Section) const
{
    std::vector<String> Names;
    // Uses find, since a const map has no operator[]; an unknown section gives an empty list.
    const auto S = FSections.find(Section);
    if (S != FSections.end())
        for (const auto& K : S->second)
            Names.push_back(K.first);
    return Names;
}
