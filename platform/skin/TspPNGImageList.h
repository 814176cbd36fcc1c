#pragma once
// An image list whose pictures are PNG pictures with alpha (PngImages). It draws them, by index,
// through the class library's image list: every change of PngImages rebuilds the drawn images,
// each picture placed at the top left of a Width x Height cell with its alpha kept (a larger
// picture is cut to the cell). Users that know this list read the PNG pictures themselves.

#include "skin/TspPngImages.h"
#include "vcl/TCustomImageList.h"

#include <memory>

class TspPNGImageList : public TCustomImageList
{
public:
    explicit TspPNGImageList(TComponent* AOwner);
    TspPNGImageList(TComponent* AOwner, int AWidth, int AHeight);
    ~TspPNGImageList() override;

    TspPngImages* PngImages() const { return FPngImages.get(); }
    // Adds a copy of a picture; the index of the new image.
    int AddPng(TGraphic* Image, const String& Name = String());

    // A new cell size rebuilds the drawn images from PngImages.
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;

    void Assign(TPersistent* Source) override;

protected:
    // Held back while the drawn images are rebuilt, then told once.
    void Change() override;

private:
    friend class TspPngImages;
    // Rebuilds the drawn images from PngImages (one notice to the list's users).
    void PngImagesChanged();

    std::unique_ptr<TspPngImages> FPngImages;
    bool FRebuilding = false;
};
