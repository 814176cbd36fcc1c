#pragma once
// A list of equally sized images (Width x Height, 16 x 16 by default) with transparency, drawn
// by index onto a canvas, greyed when drawn disabled. Users follow changes through change links
// (RegisterChanges) or OnChange; every change tells each registered link once.
//
// Add takes a bitmap wider than Width as several images side by side. Transparency comes from
// the mask (white mask pixels are transparent), from the mask colour (AddMasked), or, without
// either, from the alpha of a 32-bit bitmap whose alpha varies; otherwise the image is opaque.

#include "gdi/RasterImage.h"
#include "vcl/Closure.h"
#include "vcl/GraphicsDraw.h"
#include "vcl/GraphicsTypes.h"
#include "vcl/TComponent.h"

#include <vector>

class TBitmap;
class TCanvas;
class TChangeLink;

class TCustomImageList : public TComponent
{
public:
    explicit TCustomImageList(TComponent* AOwner);
    TCustomImageList(TComponent* AOwner, int AWidth, int AHeight);
    ~TCustomImageList() override;

    int Width() const { return FWidth; }
    // A new size clears the list (a derived list may rebuild its images from its own pictures).
    virtual void SetWidth(int Value) { SetSize(Value, FHeight); }
    int Height() const { return FHeight; }
    virtual void SetHeight(int Value) { SetSize(FWidth, Value); }
    int Count() const { return static_cast<int>(FImages.size()); }

    // The index of the first image added.
    int Add(TBitmap* Image, TBitmap* Mask);
    int AddMasked(TBitmap* Image, TColor MaskColor);
    // An icon (CreateIcon) as one image, cut or padded to Width x Height; -1 for no icon.
    int AddIcon(HICON Icon);
    // The images of a system image list (the handle SHGetFileInfo gives for SHGFI_SYSICONINDEX),
    // copied at this list's size, replacing the list's own; nothing for another handle.
    void ShareSystemImages(DWORD_PTR Handle);
    // EInvalidOperation for an index outside 0..Count.
    void Insert(int Index, TBitmap* Image, TBitmap* Mask);
    void InsertMasked(int Index, TBitmap* Image, TColor MaskColor);
    // EInvalidOperation for an index outside the list.
    void Delete(int Index);
    void Clear();

    // Draws image Index with its top-left corner at (X, Y); disabled images are drawn grey.
    // An index outside the list draws nothing.
    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
    // Sizes Image to Width x Height and draws image Index onto it; false for a bad index.
    bool GetBitmap(int Index, TBitmap* Image);

    void RegisterChanges(TChangeLink* Value);
    void UnRegisterChanges(TChangeLink* Value);

    // From another image list: size and images.
    void Assign(TPersistent* Source) override;

    TNotifyEvent OnChange;

protected:
    // Tells every registered link, then OnChange.
    virtual void Change();

private:
    struct TImageEntry
    {
        gdi::RasterImage Image; // straight alpha, Width x Height
        vcl_graphics::OwnedBitmap Normal;
        vcl_graphics::OwnedBitmap Disabled;
    };

    void SetSize(int AWidth, int AHeight);
    // The images a bitmap holds, with transparency from the mask bitmap or the mask colour.
    std::vector<TImageEntry> Split(TBitmap* Image, TBitmap* Mask, const TColor* MaskColor) const;
    void InsertEntries(int Index, std::vector<TImageEntry> Entries);
    void CheckIndex(int Index, int Limit) const;

    int FWidth = 16;
    int FHeight = 16;
    std::vector<TImageEntry> FImages;
    std::vector<TChangeLink*> FLinks;
};
