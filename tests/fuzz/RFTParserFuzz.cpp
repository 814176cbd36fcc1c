// Feeds arbitrary bytes to the RTF reader as a document, twice on one reader as the document view
// does, laid out on fixed-width glyphs. The input's length picks the canvas's character set, so
// the words are decoded from single- and multi-byte code pages.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <streambuf>

#include "controls/RFTParser.h"

namespace
{
class TFixedLayout : public RFTParser
{
public:
    BYTE Charset = 0;
    long long Drawn = 0;

protected:
    int TextWidth(const String& Text) override { return 7 * static_cast<int>(Text.size()); }
    int TextHeight(const String&) override { return 13; }
    void TextOut(int X, int Y, const String& Text) override { Drawn += X + Y + static_cast<long long>(Text.size()); }
    int ClipWidth() override { return 300; }
    BYTE CanvasCharset() override { return Charset; }
};

constexpr BYTE Charsets[] = {0, 1, 77, 128, 134, 204, 222, 238};

// The input as a stream, read in place.
class TInputBuffer : public std::streambuf
{
public:
    TInputBuffer(const std::uint8_t* Data, std::size_t Size)
    {
        char* Begin = const_cast<char*>(reinterpret_cast<const char*>(Data));
        setg(Begin, Begin, Begin + Size);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    TFixedLayout Reader;
    Reader.Charset = Charsets[Size % std::size(Charsets)];
    for (int Pass = 0; Pass < 2; ++Pass)
    {
        TInputBuffer Buffer(Data, Size);
        std::istream Source(&Buffer);
        const TRFTParseResult Result = Reader.ParseStream(Source, nullptr);
        if (Result.Status < 0 || Result.Status > 8 || Result.Height < 0)
            __builtin_trap();
    }
    return 0;
}
