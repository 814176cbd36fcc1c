#pragma once
// A font: face name, height, style, colour, character set and quality, and the drawing layer's
// font made from them. Height follows the platform's sign rule: negative is the character height
// in pixels, positive the cell height. Size is in points at PixelsPerInch (96):
// Size = -MulDiv(Height, 72, PixelsPerInch), and setting Size sets Height = -MulDiv(Size,
// PixelsPerInch, 72), so a negative Height reads as a positive Size and the other way round.

#include "gdi/GdiTypes.h"
#include "vcl/GraphicsTypes.h"
#include "vcl/TGraphicsObject.h"

class TFont : public TGraphicsObject
{
public:
    TFont();
    ~TFont() override;

    const String& Name() const { return FName; }
    void SetName(const String& Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    int Size() const;
    void SetSize(int Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    TFontQuality Quality() const { return FQuality; }
    void SetQuality(TFontQuality Value);
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value > 0 ? Value : 96; }

    // The drawing layer's font for the current description; made on first use, owned by the
    // font and replaced when the description changes.
    HFONT Handle();
    // Takes over a font made elsewhere: the description is read from it and the font owns it.
    void SetHandle(HFONT Value);

    // Copies name, height, style, colour, character set and quality of another font, with one
    // change notice.
    void Assign(TPersistent* Source) override;

private:
    void FreeHandle();
    void DescriptionChanged();

    String FName = "Tahoma";
    int FHeight = -11;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    TFontCharset FCharset = DEFAULT_CHARSET;
    TFontQuality FQuality = fqDefault;
    int FPixelsPerInch = 96;
    HFONT FHandle = nullptr;
};
