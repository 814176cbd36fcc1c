/*
 * Turns a tree of registry keys into hive text and back. Writing walks the tree with an explicit
 * stack, emits a header per key that needs one and picks for each value the most readable form
 * that restores its exact bytes, falling back to hex. Parsing goes line by line: the format line
 * comes first, a key header selects the current key, and the value lines after it are stored there
 * until the next header. The first error stops the parse and empties the tree, so a caller gets a
 * whole hive or none. The two directions mirror each other, so a change to an escape or a type on
 * one side needs its counterpart on the other.
 */
#include "win/HiveFormat.h"

#include "win/Registry.h"

#include <charconv>

namespace registry
{
namespace
{
// Must open the first line, followed by one blank and the version number. Hives written with
// another word here no longer parse.
constexpr std::string_view Magic = "QEL-REGISTRY-HIVE";
constexpr char HexDigits[] = "0123456789abcdef";

// Writes exactly two lower-case digits, high half first, so 0x0A becomes "0a". The readers consume
// digits in pairs and depend on the leading zero.
void AppendHexByte(std::string& out, unsigned char c)
{
    out += HexDigits[c >> 4];
    out += HexDigits[c & 0x0F];
}

// Takes both letter cases although the writer only produces lower case, so hives edited by hand
// read too. Any other character gives -1, which callers test before combining digits.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The counterpart of LineReader::Quoted. Escaping the line breaks keeps a value on one line, which
// the line-based parser needs.
void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char ch : text)
    {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control characters below; as unsigned they are written unchanged, so UTF-8 text stays
        // readable.
        const auto c = static_cast<unsigned char>(ch);
        switch (c)
        {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F)
            {
                // Always two digits, so a hex digit that follows in the text is not taken into the
                // escape: byte 0x1B followed by "a" gives \x1ba and reads back as those two bytes.
                out += "\\x";
                AppendHexByte(out, c);
            }
            else
                out += ch;
        }
    }
    out += '"';
}

// The counterpart of the %HH decoding in DecodeKeyPath. '%' itself is escaped, or a name such as
// "a%41" would read back as "aA". A backslash is not escaped here, as names are required not to
// hold one. A ']' needs no escape because the parser looks only at the last character of a header
// line.
void AppendKeyName(std::string& out, std::string_view name)
{
    for (char ch : name)
    {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '%')
        {
            out += '%';
            AppendHexByte(out, c);
        }
        else
            out += ch;
    }
}

void AppendHex(std::string& out, const std::vector<BYTE>& data)
{
    for (BYTE b : data)
        AppendHexByte(out, b);
}

// The texts of a REG_SZ value, when its data is one text and its terminating zero.
bool AsText(const std::vector<BYTE>& data, std::string_view& text)
{
    // Data without its terminating zero, empty data included, is refused here and written as hex,
    // since reading an sz value always adds one zero.
    if (data.empty() || data.back() != 0)
        return false;
    text = std::string_view(reinterpret_cast<const char*>(data.data()), data.size() - 1);
    return text.find('\0') == std::string_view::npos;
}

// The texts of a REG_MULTI_SZ value: each text with its zero, then one more zero.
std::vector<BYTE> MultiTextData(const std::vector<std::string>& texts)
{
    std::vector<BYTE> data;
    for (const auto& t : texts)
    {
        data.insert(data.end(), t.begin(), t.end());
        data.push_back(0);
    }
    data.push_back(0);
    return data;
}

// Splits the data at its zeros and succeeds only when MultiTextData would rebuild the same bytes.
// A lone zero is an empty list, two zeros are a list of one empty text, and "a" with a single zero
// is refused because the closing zero is missing.
bool AsMultiText(const std::vector<BYTE>& data, std::vector<std::string>& texts)
{
    if (data.empty() || data.back() != 0)
        return false;
    std::string_view body(reinterpret_cast<const char*>(data.data()), data.size() - 1);
    while (!body.empty())
    {
        const std::size_t zero = body.find('\0');
        if (zero == std::string_view::npos)
            return false;
        texts.emplace_back(body.substr(0, zero));
        body.remove_prefix(zero + 1);
    }
    return MultiTextData(texts) == data;
}

// Needs at least sizeof(T) bytes; AppendValue checks the size first. The bytes 40 77 1b 00 give
// 0x001B7740, which is 1800000.
template <class T>
T LittleEndian(const std::vector<BYTE>& data)
{
    T v = 0;
    // The byte is widened to T before the shift: as an int it could not be shifted by 32 or more
    // for a 64-bit value.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<T>(data[i]) << (8 * i);
    return v;
}

// Chooses the short form only when the data fits it exactly. REG_SZ data holding just the bytes of
// "ab", without a zero, matches none of the typed branches and ends as hex(1):6162, which keeps
// both the type and the bytes.
void AppendValue(std::string& out, const RegistryValue& value)
{
    if (value.Name.empty())
        out += '@';
    else
        AppendQuoted(out, value.Name);
    out += '=';
    std::string_view text;
    std::vector<std::string> texts;
    if ((value.Type == REG_SZ || value.Type == REG_EXPAND_SZ) && AsText(value.Data, text))
    {
        out += value.Type == REG_SZ ? "sz:" : "expand_sz:";
        AppendQuoted(out, text);
    }
    else if (value.Type == REG_MULTI_SZ && AsMultiText(value.Data, texts))
    {
        out += "multi_sz:";
        for (std::size_t i = 0; i < texts.size(); ++i)
        {
            if (i)
                out += ',';
            AppendQuoted(out, texts[i]);
        }
    }
    else if (value.Type == REG_DWORD && value.Data.size() == 4)
        out += "dword:" + std::to_string(LittleEndian<std::uint32_t>(value.Data));
    else if (value.Type == REG_QWORD && value.Data.size() == 8)
        out += "qword:" + std::to_string(LittleEndian<std::uint64_t>(value.Data));
    else if (value.Type == REG_BINARY)
    {
        out += "binary:";
        AppendHex(out, value.Data);
    }
    else if (value.Type == REG_NONE)
    {
        out += "none:";
        AppendHex(out, value.Data);
    }
    else
    {
        out += "hex(" + std::to_string(value.Type) + "):";
        AppendHex(out, value.Data);
    }
    out += '\n';
}

// The values must directly follow their header, since the parser assigns a value line to the last
// header read. The path arrives already escaped.
void AppendHeaderAndValues(std::string& out, const RegistryKey& key, const std::string& path)
{
    out += '[';
    out += path;
    out += "]\n";
    for (const auto& value : key.Values())
        AppendValue(out, value);
}

// Every key below the root, depth first in name order, without recursion. A key gets its header
// line when it holds values or has no sub-keys; a key that only leads to others is created again
// by their headers, so the text grows with the hive, not with the square of its depth.
void AppendKeys(std::string& out, const RegistryKey& root)
{
    // The root has a header only when it holds values; an empty hive is therefore just the format
    // line.
    if (!root.Values().empty())
        AppendHeaderAndValues(out, root, std::string());
    struct Level
    {
        const RegistryKey* Key;
        std::size_t Next;     // the sub-key to visit next
        std::size_t PathMark; // the length of the path before this key's name
    };
    // The stack holds the keys from the root down to the current one, and `path` is the escaped
    // path of the topmost key. The root contributes no name, so its path is empty.
    std::vector<Level> levels{{&root, 0, 0}};
    std::string path;
    while (!levels.empty())
    {
        Level& level = levels.back();
        if (level.Next == level.Key->SubKeyCount())
        {
            // Cuts this key's name and the separator before it, leaving the parent's path for the
            // next sibling.
            path.resize(level.PathMark);
            levels.pop_back();
            continue;
        }
        const RegistryKey& sub = level.Key->SubKeyAt(level.Next++);
        // Taken before the separator is added: with path "A" and sub-key "B" the mark is 1, the
        // path becomes "A\B", and cutting it to 1 restores "A".
        const std::size_t mark = path.size();
        if (!path.empty())
            path += '\\';
        AppendKeyName(path, sub.Name());
        if (!sub.Values().empty() || sub.SubKeyCount() == 0)
            AppendHeaderAndValues(out, sub, path);
        // May move the levels in memory, so `level` must not be used after this. `sub` refers to
        // the key itself and not to the stack.
        levels.push_back({&sub, 0, mark});
    }
}

// Reads the pieces of one line; every function consumes from the front of the line and sets
// `Reason` when the text does not fit.
class LineReader
{
public:
    explicit LineReader(std::string_view line) : FRest(line) {}

    // Holds the first failure only (see Fail), so the message names the original cause.
    std::string Reason;

    bool AtEnd() const { return FRest.empty(); }
    void SkipBlanks()
    {
        while (!FRest.empty() && (FRest.front() == ' ' || FRest.front() == '\t'))
            FRest.remove_prefix(1);
    }
    bool Expect(char c)
    {
        if (FRest.empty() || FRest.front() != c)
            return Fail(std::string("'") + c + "' expected");
        FRest.remove_prefix(1);
        return true;
    }
    bool Peek(char c) const { return !FRest.empty() && FRest.front() == c; }

    // Appends to `out` without clearing it. Succeeds only at an unescaped closing quote; a line
    // that ends earlier, even right after a backslash, is unterminated text.
    bool Quoted(std::string& out)
    {
        if (!Expect('"'))
            return false;
        while (!FRest.empty())
        {
            const char c = FRest.front();
            FRest.remove_prefix(1);
            if (c == '"')
                return true;
            if (c != '\\')
            {
                out += c;
                continue;
            }
            if (FRest.empty())
                break;
            const char e = FRest.front();
            FRest.remove_prefix(1);
            switch (e)
            {
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x':
            {
                // Both digits are checked for presence before either is read; a missing one counts
                // as a bad digit.
                const int hi = FRest.size() >= 2 ? HexValue(FRest[0]) : -1;
                const int lo = FRest.size() >= 2 ? HexValue(FRest[1]) : -1;
                if (hi < 0 || lo < 0)
                    return Fail("bad \\x escape");
                out += static_cast<char>(hi * 16 + lo);
                FRest.remove_prefix(2);
                break;
            }
            default:
                return Fail(std::string("unknown escape \\") + e);
            }
        }
        return Fail("unterminated text");
    }

    // The text up to (not including) `stop`, which is consumed.
    bool Until(char stop, std::string_view& out)
    {
        // `out` is a view into the line, not a copy, and is valid only as long as the text being
        // parsed.
        const std::size_t at = FRest.find(stop);
        if (at == std::string_view::npos)
            return Fail(std::string("'") + stop + "' expected");
        out = FRest.substr(0, at);
        FRest.remove_prefix(at + 1);
        return true;
    }

    // Takes plain decimal digits, without sign or leading blanks. It stops at the first other
    // character, so callers add End() to refuse "12ab". For a dword, 4294967295 is the largest
    // number accepted.
    template <class T>
    bool Number(T& out)
    {
        const char* begin = FRest.data();
        const char* end = begin + FRest.size();
        if (begin == end || *begin < '0' || *begin > '9')
            return Fail("number expected");
        auto [ptr, ec] = std::from_chars(begin, end, out);
        if (ec != std::errc())
            return Fail("number out of range");
        FRest.remove_prefix(static_cast<std::size_t>(ptr - begin));
        return true;
    }

    // Reads to the end of the line, so it needs no End() after it. Blanks may stand between bytes
    // but not inside one: "0a 14" is two bytes, while "0 a" and an odd digit at the end fail. No
    // digits at all give empty data.
    bool Hex(std::vector<BYTE>& out)
    {
        while (true)
        {
            SkipBlanks();
            if (FRest.empty())
                return true;
            const int hi = HexValue(FRest[0]);
            const int lo = FRest.size() >= 2 ? HexValue(FRest[1]) : -1;
            if (hi < 0 || lo < 0)
                return Fail("hex bytes expected");
            out.push_back(static_cast<BYTE>(hi * 16 + lo));
            FRest.remove_prefix(2);
        }
    }

    bool End()
    {
        SkipBlanks();
        return FRest.empty() ? true : Fail("unexpected text at the end of the line");
    }

    // Returns false so that a caller can record the reason and leave in one statement. A later
    // failure does not replace the reason already kept.
    bool Fail(std::string reason)
    {
        if (Reason.empty())
            Reason = std::move(reason);
        return false;
    }

private:
    std::string_view FRest;
};

// Splits at backslashes and undoes %HH. An empty path gives no names and so means the root. A
// leading, trailing or doubled backslash makes an empty name and is refused.
bool DecodeKeyPath(std::string_view path, std::vector<std::string>& names, std::string& reason)
{
    if (path.empty())
        return true;
    std::string name;
    // Runs one step past the end, so the last name, which no separator follows, is finished by the
    // same branch as the others.
    for (std::size_t i = 0; i <= path.size(); ++i)
    {
        if (i == path.size() || path[i] == '\\')
        {
            if (name.empty())
            {
                reason = "empty key name in the key path";
                return false;
            }
            // Measured after decoding, so "%41" counts as one character.
            if (name.size() > MaxKeyNameLength)
            {
                reason = "a key name longer than " + std::to_string(MaxKeyNameLength) + " characters";
                return false;
            }
            if (names.size() == MaxKeyDepth)
            {
                reason = "keys deeper than " + std::to_string(MaxKeyDepth) + " levels";
                return false;
            }
            names.push_back(std::move(name));
            name.clear();
            continue;
        }
        if (path[i] == '%')
        {
            // Needs two characters after the '%': in "a%2" the index is 1, 1 + 2 is not below the
            // size 3, and the escape is refused without reading past the end.
            const int hi = i + 2 < path.size() ? HexValue(path[i + 1]) : -1;
            const int lo = i + 2 < path.size() ? HexValue(path[i + 2]) : -1;
            if (hi < 0 || lo < 0)
            {
                reason = "bad %HH escape in the key path";
                return false;
            }
            // A name cannot hold a backslash: it would be written back as a separator.
            if (hi * 16 + lo == '\\')
            {
                reason = "a key name cannot hold a backslash (%5C in the key path)";
                return false;
            }
            name += static_cast<char>(hi * 16 + lo);
            i += 2;
            continue;
        }
        name += path[i];
    }
    return true;
}

// Reads the whole line before touching the key: SetValue is reached only when the syntax and the
// bounds hold. `ok` carries the result through the steps, and data built after a failure is
// dropped.
bool ParseValue(std::string_view line, RegistryKey& key, std::string& reason)
{
    LineReader in(line);
    std::string name;
    if (in.Peek('@'))
        in.Expect('@');
    else if (!in.Quoted(name))
    {
        reason = in.Reason;
        return false;
    }
    in.SkipBlanks();
    std::string_view typeName;
    bool ok = in.Expect('=');
    if (ok)
    {
        in.SkipBlanks();
        // The type name is taken literally up to the colon, so "sz :" is an unknown type. After
        // the colon, blanks are accepted before hex bytes and multi_sz lists but not before a
        // quoted sz text or a number.
        ok = in.Until(':', typeName);
    }
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (ok)
    {
        if (typeName == "sz" || typeName == "expand_sz")
        {
            type = typeName == "sz" ? REG_SZ : REG_EXPAND_SZ;
            std::string text;
            ok = in.Quoted(text) && in.End();
            // An escape \x00 can put a zero into the text, which would no longer be one text with
            // its terminator. AppendValue writes such data as hex.
            if (ok && text.find('\0') != std::string::npos)
                ok = in.Fail("a text holds a zero character; use hex(N)");
            data.assign(text.begin(), text.end());
            data.push_back(0);
        }
        else if (typeName == "multi_sz")
        {
            type = REG_MULTI_SZ;
            std::vector<std::string> texts;
            in.SkipBlanks();
            // No text at all is a valid empty list. After the first text a comma is required, and
            // a comma must be followed by another text, so a trailing one fails.
            while (ok && !in.AtEnd())
            {
                if (!texts.empty())
                {
                    ok = in.Expect(',');
                    in.SkipBlanks();
                }
                std::string text;
                if (ok && (ok = in.Quoted(text)))
                {
                    // A zero inside would split this text in two when the data is read as a list.
                    if (text.find('\0') != std::string::npos)
                        ok = in.Fail("a text holds a zero character; use hex(N)");
                    texts.push_back(std::move(text));
                    in.SkipBlanks();
                }
            }
            data = MultiTextData(texts);
        }
        else if (typeName == "dword")
        {
            type = REG_DWORD;
            std::uint32_t v = 0;
            ok = in.Number(v) && in.End();
            // Lowest byte first, the reverse of LittleEndian, whatever the byte order of the
            // machine.
            for (int i = 0; i < 4; ++i)
                data.push_back(static_cast<BYTE>(v >> (8 * i)));
        }
        else if (typeName == "qword")
        {
            type = REG_QWORD;
            std::uint64_t v = 0;
            ok = in.Number(v) && in.End();
            for (int i = 0; i < 8; ++i)
                data.push_back(static_cast<BYTE>(v >> (8 * i)));
        }
        else if (typeName == "binary" || typeName == "none")
        {
            type = typeName == "binary" ? REG_BINARY : REG_NONE;
            ok = in.Hex(data);
        }
        else if (typeName.size() > 5 && typeName.substr(0, 4) == "hex(" && typeName.back() == ')')
        {
            // Cuts "hex(" and ")": for "hex(11)" this is seven characters less five, leaving "11".
            // All of it must be digits, so "hex(1x)" is refused.
            const std::string_view digits = typeName.substr(4, typeName.size() - 5);
            auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), type);
            ok = ec == std::errc() && ptr == digits.data() + digits.size() ? in.Hex(data)
                                                                           : in.Fail("bad type number in hex(N)");
        }
        else
            ok = in.Fail("unknown value type \"" + std::string(typeName) + "\"");
    }
    if (ok && name.size() > MaxValueNameLength)
        ok = in.Fail("a value name longer than " + std::to_string(MaxValueNameLength) + " characters");
    if (ok && data.size() > MaxValueDataSize)
        ok = in.Fail("value data larger than " + std::to_string(MaxValueDataSize) + " bytes");
    if (!ok)
    {
        reason = in.Reason;
        return false;
    }
    key.SetValue(name, type, std::move(data));
    return true;
}
} // namespace

// An empty text has no lines and gives an empty hive. The error line and reason are set only on
// failure.
bool HiveFormat::Parse(std::string_view text, RegistryKey& root, int& errorLine, std::string& errorReason)
{
    root.Clear();
    RegistryKey* current = nullptr;
    int lineNumber = 0;
    bool headerSeen = false;
    while (!text.empty())
    {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // A last line without a line break takes all that is left, which ends the loop.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        // Emptying the root discards the keys read before the bad line, so no partial hive is
        // left. `current` would then refer to a removed key, which is why every use returns at
        // once.
        auto fail = [&](std::string reason) {
            errorLine = lineNumber;
            errorReason = std::move(reason);
            root.Clear();
            return false;
        };

        if (!headerSeen)
        {
            headerSeen = true;
            // The length is checked before the character after the word is read, and also
            // guarantees at least one character for the version.
            if (line.substr(0, Magic.size()) != Magic || line.size() < Magic.size() + 2 || line[Magic.size()] != ' ')
                return fail("not a registry hive (the first line must be \"" + std::string(Magic) + " " +
                            std::to_string(Version) + "\")");
            int version = 0;
            const std::string_view digits = line.substr(Magic.size() + 1);
            auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), version);
            if (ec != std::errc() || ptr != digits.data() + digits.size())
                return fail("bad format version \"" + std::string(digits) + "\"");
            if (version != Version)
                return fail("unsupported format version " + std::to_string(version));
            continue;
        }
        // Comment lines are not stored in the tree, so they are gone once the hive is written
        // back. They still count for the line number.
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[')
        {
            if (line.back() != ']' || line.size() < 2)
                return fail("key header without its closing ']'");
            std::vector<std::string> names;
            std::string reason;
            if (!DecodeKeyPath(line.substr(1, line.size() - 2), names, reason))
                return fail(reason);
            // Each header starts again from the root, as paths are absolute. The writer may give
            // [A] and later [A\B], so this walk relies on CreateSubKey returning a key that
            // already exists.
            current = &root;
            for (const auto& name : names)
                current = &current->CreateSubKey(name);
            continue;
        }
        if (line.front() == '"' || line.front() == '@')
        {
            // Values of the root also need their header, "[]", before them.
            if (!current)
                return fail("value before the first key header");
            std::string reason;
            if (!ParseValue(line, *current, reason))
                return fail(reason);
            continue;
        }
        return fail("unrecognised line");
    }
    return true;
}

// The result starts with the line that Parse demands and ends with a line break. Names and sizes
// are not checked against the bounds here, although Parse refuses a text beyond them.
std::string HiveFormat::Write(const RegistryKey& root)
{
    std::string out = std::string(Magic) + " " + std::to_string(Version) + "\n";
    AppendKeys(out, root);
    return out;
}
} // namespace registry
