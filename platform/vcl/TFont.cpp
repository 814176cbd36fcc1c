/*
 * Holds a font description together with a GDI handle that is made only when asked for. Setters
 * that alter the description drop the handle, and Handle builds a new one from the fields;
 * SetHandle works the other way and reads the fields from a given handle. The object owns its
 * handle and deletes it.
 */
#include "vcl/TFont.h"

#include "gdi/Font.h"
#include "vcl/MathUtils.h"

#include <algorithm>
#include <cstring>

TFont::TFont() = default;

TFont::~TFont()
{
    FreeHandle();
}

void TFont::FreeHandle()
{
    if (FHandle)
        DeleteObject(FHandle);
    FHandle = nullptr;
}

// The old handle goes before Changed, so a listener that calls Handle gets the new font.
void TFont::DescriptionChanged()
{
    FreeHandle();
    Changed();
}

void TFont::SetName(const String& Value)
{
    if (Value.empty() || Value == FName)
        return;
    FName = Value;
    DescriptionChanged();
}

void TFont::SetHeight(int Value)
{
    if (Value == FHeight)
        return;
    FHeight = Value;
    DescriptionChanged();
}

// Sizes in points are stored as negative heights: at 96 pixels per inch, size 9 gives height -12,
// and -12 reads back as 9. A positive height gives a negative size.
int TFont::Size() const
{
    return -MulDiv(FHeight, 72, FPixelsPerInch);
}

void TFont::SetSize(int Value)
{
    SetHeight(-MulDiv(Value, FPixelsPerInch, 72));
}

void TFont::SetStyle(TFontStyles Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    DescriptionChanged();
}

void TFont::SetColor(TColor Value)
{
    // The colour is not part of the drawing layer's font: the handle stays.
    if (Value == FColor)
        return;
    FColor = Value;
    Changed();
}

void TFont::SetCharset(TFontCharset Value)
{
    if (Value == FCharset)
        return;
    FCharset = Value;
    DescriptionChanged();
}

void TFont::SetQuality(TFontQuality Value)
{
    if (Value == FQuality)
        return;
    FQuality = Value;
    DescriptionChanged();
}

// The result stays owned by this object and is deleted at the next change of the description, so
// callers should not keep it.
HFONT TFont::Handle()
{
    if (!FHandle)
    {
        LOGFONT lf;
        lf.lfHeight = FHeight;
        lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = FStyle.Contains(fsItalic) ? 1 : 0;
        lf.lfUnderline = FStyle.Contains(fsUnderline) ? 1 : 0;
        lf.lfStrikeOut = FStyle.Contains(fsStrikeOut) ? 1 : 0;
        lf.lfCharSet = FCharset;
        lf.lfQuality = static_cast<BYTE>(FQuality);
        // A long name is cut to leave room for the terminator.
        const size_t Length = std::min(FName.size(), static_cast<size_t>(LF_FACESIZE - 1));
        std::memcpy(lf.lfFaceName, FName.data(), Length);
        lf.lfFaceName[Length] = '\0';
        FHandle = CreateFontIndirect(&lf);
    }
    return FHandle;
}

// Takes ownership of Value. The early return matters: going on with the same handle would delete
// it and then keep it. Null leaves the description as it was, and Handle later rebuilds from it.
void TFont::SetHandle(HFONT Value)
{
    if (Value == FHandle)
        return;
    LOGFONT lf;
    if (Value && GetObject(Value, sizeof lf, &lf) == sizeof lf)
    {
        FName = lf.lfFaceName[0] ? String(lf.lfFaceName) : String(gdi::DefaultFaceName);
        FHeight = lf.lfHeight;
        FStyle.Clear();
        // Weights fold into a single bold flag, so a font of weight 600 is rebuilt as FW_BOLD.
        if (lf.lfWeight >= FW_SEMIBOLD)
            FStyle << fsBold;
        if (lf.lfItalic)
            FStyle << fsItalic;
        if (lf.lfUnderline)
            FStyle << fsUnderline;
        if (lf.lfStrikeOut)
            FStyle << fsStrikeOut;
        FCharset = lf.lfCharSet;
        FQuality = static_cast<TFontQuality>(std::min<int>(lf.lfQuality, fqClearTypeNatural));
    }
    FreeHandle();
    FHandle = Value;
    Changed();
}

// Copies the description but not the handle, since two owners would delete it twice.
// FPixelsPerInch is not copied either.
void TFont::Assign(TPersistent* Source)
{
    if (auto* Font = dynamic_cast<TFont*>(Source))
    {
        if (Font == this)
            return;
        FName = Font->FName;
        FHeight = Font->FHeight;
        FStyle = Font->FStyle;
        FColor = Font->FColor;
        FCharset = Font->FCharset;
        FQuality = Font->FQuality;
        DescriptionChanged();
        return;
    }
    TGraphicsObject::Assign(Source);
}
