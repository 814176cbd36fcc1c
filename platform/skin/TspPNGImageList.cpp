/*
 * Keeps one drawn cell per PNG picture, in the same order, so an image index is also a picture
 * index. A changed picture or a new cell size leads to PngImagesChanged, which clears the cells
 * and builds them all again. FRebuilding is shared by these paths: while it is set, no nested
 * rebuild starts and Change stays silent.
 */
#include "skin/TspPNGImageList.h"

#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

#include <cstdint>
#include <cstring>

TspPNGImageList::TspPNGImageList(TComponent* AOwner)
    : TCustomImageList(AOwner), FPngImages(std::make_unique<TspPngImages>(this))
{}

TspPNGImageList::TspPNGImageList(TComponent* AOwner, int AWidth, int AHeight)
    : TCustomImageList(AOwner, AWidth, AHeight), FPngImages(std::make_unique<TspPngImages>(this))
{}

TspPNGImageList::~TspPNGImageList()
{
    // The pictures go first and quietly: the list is being freed, nothing is rebuilt.
    FRebuilding = true;
    FPngImages.reset();
}

int TspPNGImageList::AddPng(TGraphic* Image, const String& Name)
{
    // The item joins with an empty picture; SetPngImage then reports a change through the item, so
    // the cells are rebuilt with the real pixels.
    TspPngImageItem* Item = FPngImages->Add();
    Item->SetName(Name);
    Item->SetPngImage(Image);
    return Item->Index();
}

void TspPNGImageList::SetWidth(int Value)
{
    // The base takes the new size first, because the rebuild reads Width() and Height().
    TCustomImageList::SetWidth(Value);
    PngImagesChanged();
}

void TspPNGImageList::SetHeight(int Value)
{
    TCustomImageList::SetHeight(Value);
    PngImagesChanged();
}

void TspPNGImageList::Assign(TPersistent* Source)
{
    if (auto* List = dynamic_cast<TspPNGImageList*>(Source))
    {
        // Assigning a list to itself would clear the pictures before they could be copied.
        if (List == this)
            return;
        // The size changes quietly through the base setters, since the old pictures are about to
        // be replaced.
        FRebuilding = true;
        TCustomImageList::SetWidth(List->Width());
        TCustomImageList::SetHeight(List->Height());
        FRebuilding = false;
        // Between BeginUpdate and EndUpdate the removal and the additions count as one change, so
        // the cells are rebuilt once.
        FPngImages->BeginUpdate();
        FPngImages->Clear();
        for (int I = 0; I < List->PngImages()->Count(); ++I)
            FPngImages->Add()->Assign(List->PngImages()->Items(I));
        FPngImages->EndUpdate();
        return;
    }
    TCustomImageList::Assign(Source);
}

void TspPNGImageList::Change()
{
    if (!FRebuilding)
        TCustomImageList::Change();
}

void TspPNGImageList::PngImagesChanged()
{
    // FPngImages is null until the constructor has stored the collection, and again while reset()
    // frees it.
    if (FRebuilding || !FPngImages)
        return;
    FRebuilding = true;
    Clear();
    for (int I = 0; I < FPngImages->Count(); ++I)
    {
        TspPngImage* Png = FPngImages->Items(I)->PngImage();
        TBitmap Cell;
        Cell.Assign(Png);
        // An image list takes a wider bitmap as a strip of several images: 40 pixels in a 16-pixel
        // cell would add two and shift the later indexes.
        if (Cell.Width() > Width())
            Cell.SetWidth(Width());
        // Whether any pixel shows: a picture that is empty or wholly transparent still takes its
        // index, as a cell that draws nothing.
        bool AnyVisible = false;
        for (int Y = 0; Y < Cell.Height() && !AnyVisible; ++Y)
        {
            const auto* Row = static_cast<const std::uint8_t*>(Cell.ScanLine(Y));
            for (int X = 0; X < Cell.Width() && !AnyVisible; ++X)
                AnyVisible = Row[X * 4 + 3] != 0;
        }
        if (AnyVisible)
        {
            Add(&Cell, nullptr);
            continue;
        }
        // A white mask marks the entire cell as transparent.
        TBitmap Blank(Width(), Height());
        TBitmap Mask(Width(), Height());
        Mask.Canvas()->Brush()->SetColor(clWhite);
        Mask.Canvas()->FillRect(TRect(0, 0, Width(), Height()));
        Add(&Blank, &Mask);
    }
    // The flag drops first, or Change would hold back this one notice too.
    FRebuilding = false;
    Change();
}
