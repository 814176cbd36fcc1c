#include "vcl/CharsetCodePage.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <string>

namespace
{
struct TCharsetEntry
{
    TFontCharset Charset;
    unsigned CodePage;
};

// The platform's character sets and the code pages they stand for.
constexpr TCharsetEntry Charsets[] = {
    {0, 1252},   // ANSI_CHARSET
    {1, 1252},   // DEFAULT_CHARSET
    {2, 1252},   // SYMBOL_CHARSET: no symbol code page here; read as Western
    {77, 10000}, // MAC_CHARSET
    {128, 932},  // SHIFTJIS_CHARSET
    {129, 949},  // HANGEUL_CHARSET
    {130, 1361}, // JOHAB_CHARSET
    {134, 936},  // GB2312_CHARSET
    {136, 950},  // CHINESEBIG5_CHARSET
    {161, 1253}, // GREEK_CHARSET
    {162, 1254}, // TURKISH_CHARSET
    {163, 1258}, // VIETNAMESE_CHARSET
    {177, 1255}, // HEBREW_CHARSET
    {178, 1256}, // ARABIC_CHARSET
    {186, 1257}, // BALTIC_CHARSET
    {204, 1251}, // RUSSIAN_CHARSET
    {222, 874},  // THAI_CHARSET
    {238, 1250}, // EASTEUROPE_CHARSET
    {255, 437},  // OEM_CHARSET
};

std::string IconvName(unsigned CodePage)
{
    return CodePage == 10000 ? "MACINTOSH" : "CP" + std::to_string(CodePage);
}

// One conversion descriptor per code page and thread (a descriptor is not shared between threads).
class TConverters
{
public:
    ~TConverters()
    {
        for (auto& [CodePage, Cd] : FOpen)
            if (Cd != reinterpret_cast<iconv_t>(-1))
                iconv_close(Cd);
    }
    iconv_t Get(unsigned CodePage)
    {
        auto It = FOpen.find(CodePage);
        if (It == FOpen.end())
            It = FOpen.emplace(CodePage, iconv_open("UTF-8", IconvName(CodePage).c_str())).first;
        return It->second;
    }

private:
    std::map<unsigned, iconv_t> FOpen;
};

constexpr char Replacement[] = "\xEF\xBF\xBD"; // U+FFFD
} // namespace

unsigned CharsetCodePage(TFontCharset Charset)
{
    for (const TCharsetEntry& E : Charsets)
        if (E.Charset == Charset)
            return E.CodePage;
    return 1252;
}

String CharsetTextToUtf8(std::string_view Bytes, TFontCharset Charset)
{
    bool Ascii = true;
    for (unsigned char C : Bytes)
        Ascii = Ascii && C < 0x80;
    if (Ascii)
        return String(Bytes);

    thread_local TConverters Converters;
    iconv_t Cd = Converters.Get(CharsetCodePage(Charset));
    String Out;
    if (Cd == reinterpret_cast<iconv_t>(-1))
    {
        // No converter for the code page: the ASCII part stays, the rest is unreadable.
        for (unsigned char C : Bytes)
            Out += C < 0x80 ? String(1, static_cast<char>(C)) : String(Replacement);
        return Out;
    }
    iconv(Cd, nullptr, nullptr, nullptr, nullptr);
    char* In = const_cast<char*>(Bytes.data());
    size_t InLeft = Bytes.size();
    char Buffer[1024];
    while (InLeft > 0)
    {
        char* Dst = Buffer;
        size_t DstLeft = sizeof Buffer;
        const size_t Done = iconv(Cd, &In, &InLeft, &Dst, &DstLeft);
        Out.append(Buffer, static_cast<size_t>(Dst - Buffer));
        if (Done != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        // An unmapped byte is replaced and skipped; an incomplete character at the end likewise.
        Out += Replacement;
        if (errno == EINVAL)
            break;
        ++In;
        --InLeft;
        iconv(Cd, nullptr, nullptr, nullptr, nullptr);
    }
    return Out;
}
