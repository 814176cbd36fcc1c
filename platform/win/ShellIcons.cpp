/*
 * Paints the shell's icons in code and offers them through image-list and module handles. The
 * handles are addresses of static objects, so they are recognised by comparing pointers and need
 * no release. PaintSystemIcon and LoadImage both draw on an IconPainter, whose pixel buffer
 * becomes an icon in Make. The painter works on a 16-unit grid, which lets one drawing serve
 * several sizes.
 */
#include "win/ShellIcons.h"

#include "win/LastError.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

struct HIMAGELIST__
{
    int Size;
};

namespace
{
HIMAGELIST__ SmallList{16};
HIMAGELIST__ LargeList{32};
// The one system module, as a handle no real module has.
int Shell32Module;

// Must match the cases of PaintSystemIcon and the indexes IconIndexOf in ShellItemIds.cpp hands
// out; a new picture needs a change in all three.
constexpr int kSystemImageCount = 5;
constexpr int kLevelUpIcon = 255;

// Pictures drawn on a 16-unit grid scaled to the icon's size: filled rectangles and frames.
class IconPainter
{
public:
    explicit IconPainter(int Size) : FSize(Size), FPixels(static_cast<size_t>(Size) * Size, 0) {}

    void Fill(int L, int T, int R, int B, std::uint32_t Colour)
    {
        // Grid units become pixels by integer division, with the right and bottom edges excluded:
        // at size 32, units 1 to 15 cover pixels 2 to 29. Only the far edges are clipped, so L and
        // T must not be negative.
        const int S = FSize;
        for (int Y = T * S / 16; Y < std::min(B * S / 16, S); ++Y)
            for (int X = L * S / 16; X < std::min(R * S / 16, S); ++X)
                FPixels[static_cast<size_t>(Y) * S + X] = Colour;
    }
    // A filled rectangle with a frame one pixel wide.
    void Box(int L, int T, int R, int B, std::uint32_t Face, std::uint32_t Frame)
    {
        // The whole area gets the frame colour first, then the face is painted one pixel further
        // in. The frame thus stays one pixel wide at both sizes.
        Fill(L, T, R, B, Frame);
        const int S = FSize;
        for (int Y = T * S / 16 + 1; Y < std::min(B * S / 16, S) - 1; ++Y)
            for (int X = L * S / 16 + 1; X < std::min(R * S / 16, S) - 1; ++X)
                FPixels[static_cast<size_t>(Y) * S + X] = Face;
    }
    HICON Make() const
    {
        // Pixels that were never painted stay 0, whose alpha byte is 0 as well, so the background
        // is transparent without a separate mask.
        return CreateIcon(nullptr, FSize, FSize, 1, 32, nullptr, reinterpret_cast<const BYTE*>(FPixels.data()));
    }

private:
    int FSize;
    std::vector<std::uint32_t> FPixels; // 0xAARRGGBB
};

constexpr std::uint32_t kFolderFace = 0xFFF0C040, kFolderFrame = 0xFFB08020, kGrey = 0xFF808080;

void PaintFolder(IconPainter& P, bool Open)
{
    P.Box(1, 2, 7, 5, kFolderFace, kFolderFrame);
    // Order matters: the body is painted over the lower edge of the tab, and the open flap over
    // the body.
    P.Box(1, 4, 15, 14, kFolderFace, kFolderFrame);
    if (Open)
        P.Box(3, 7, 16, 14, 0xFFF8DC80, kFolderFrame);
}

HICON PaintSystemIcon(int Index, int Size)
{
    IconPainter P(Size);
    switch (Index)
    {
    case 0: // a page with lines
        P.Box(3, 1, 13, 15, 0xFFFFFFFF, kGrey);
        for (int Y = 4; Y < 13; Y += 3)
            P.Fill(5, Y, 11, Y + 1, 0xFFB0B0B0);
        break;
    case 1:
        PaintFolder(P, false);
        break;
    case 2:
        PaintFolder(P, true);
        break;
    case 3: // a program window
        P.Box(1, 2, 15, 14, 0xFFFFFFFF, 0xFF1E3A5F);
        P.Fill(1, 2, 15, 5, 0xFF2D7FD3);
        break;
    case 4: // a drive with its light
        P.Box(1, 5, 15, 12, 0xFFA0A0A0, 0xFF505050);
        P.Fill(11, 8, 13, 10, 0xFF30C030);
        break;
    default:
        return nullptr;
    }
    return P.Make();
}

bool IsShell32(LPCSTR Name)
{
    if (!Name)
        return false;
    std::string Text(Name);
    // Accepts both separators, so "C:\Windows\System32\SHELL32.DLL" and "/lib/shell32.dll" are
    // both reduced to the bare name.
    const std::size_t Slash = Text.find_last_of("/\\");
    if (Slash != std::string::npos)
        Text.erase(0, Slash + 1);
    std::transform(Text.begin(), Text.end(), Text.begin(),
                   [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
    return Text == "shell32.dll" || Text == "shell32";
}
} // namespace

HIMAGELIST SystemImageList(bool large)
{
    return large ? &LargeList : &SmallList;
}

int ImageList_GetImageCount(HIMAGELIST himl)
{
    return himl == &SmallList || himl == &LargeList ? kSystemImageCount : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    if ((himl != &SmallList && himl != &LargeList) || !cx || !cy)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *cx = *cy = himl->Size;
    return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT)
{
    if ((himl != &SmallList && himl != &LargeList) || i < 0 || i >= kSystemImageCount)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return PaintSystemIcon(i, himl->Size);
}

HMODULE LoadLibrary(LPCSTR lpLibFileName)
{
    if (!IsShell32(lpLibFileName))
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // No load count is kept: each call returns the same handle, and FreeLibrary only checks it, so
    // the handle stays usable afterwards.
    return reinterpret_cast<HMODULE>(&Shell32Module);
}

BOOL FreeLibrary(HMODULE hLibModule)
{
    if (hLibModule != reinterpret_cast<HMODULE>(&Shell32Module))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HANDLE LoadImage(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT)
{
    // The name is a resource number carried in the pointer itself; it is compared as a number and
    // must not be read as text.
    if (hInst != reinterpret_cast<HMODULE>(&Shell32Module) || type != IMAGE_ICON ||
        reinterpret_cast<ULONG_PTR>(name) != kLevelUpIcon)
    {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    // The icon is square: a positive cx decides, then a positive cy, then 16. So cx 0 with cy 32
    // gives 32 x 32.
    const int Size = cx > 0 ? cx : cy > 0 ? cy : 16;
    IconPainter P(Size);
    PaintFolder(P, false);
    // A green arrow up over the folder.
    constexpr std::uint32_t Arrow = 0xFF208020;
    // The shaft comes first, then two rows that widen downwards from its top, four units and then
    // six, to form the head.
    P.Fill(7, 6, 9, 13, Arrow);
    P.Fill(5, 8, 11, 9, Arrow);
    P.Fill(6, 7, 10, 8, Arrow);
    return P.Make();
}
