/*
 * Owns one graphic of a bitmap, PNG, JPEG or icon class and replaces it as a whole. Loading and
 * assigning first build a complete new graphic, chosen by class, file extension or leading bytes,
 * and then pass it to Take, which swaps it in and notifies. An exception while building thus
 * leaves the current graphic in place. Pointers to the graphic end with the next swap.
 */
#include "vcl/TPicture.h"

#include "gdi/ImageCodecs.h"
#include "vcl/EInvalidGraphic.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/SysUtilsStrings.h"
#include "vcl/TBitmap.h"
#include "vcl/TIcon.h"
#include "vcl/TJPEGImage.h"
#include "vcl/TPngImage.h"
#include "vcl/TStream.h"

#include <array>

namespace
{
// A new, empty picture of the same class as Graphic.
std::unique_ptr<TGraphic> NewOfSameClass(const TGraphic* Graphic)
{
    // An object of a class derived from one of these gets a plain graphic of the base class.
    if (dynamic_cast<const TBitmap*>(Graphic))
        return std::make_unique<TBitmap>();
    if (dynamic_cast<const TPngImage*>(Graphic))
        return std::make_unique<TPngImage>();
    if (dynamic_cast<const TJPEGImage*>(Graphic))
        return std::make_unique<TJPEGImage>();
    if (dynamic_cast<const TIcon*>(Graphic))
        return std::make_unique<TIcon>();
    throw EInvalidGraphic("Unknown picture class " + Graphic->ClassName());
}

std::unique_ptr<TGraphic> NewForExtension(const String& FileName)
{
    String Ext = LowerCase(ExtractFileExt(FileName));
    if (Ext == ".bmp")
        return std::make_unique<TBitmap>();
    if (Ext == ".png")
        return std::make_unique<TPngImage>();
    if (Ext == ".jpg" || Ext == ".jpeg" || Ext == ".jpe" || Ext == ".jfif")
        return std::make_unique<TJPEGImage>();
    if (Ext == ".ico")
        return std::make_unique<TIcon>();
    // The message adds its own dot: ".tif" is reported as "(.tif)", a name without extension as
    // "(.)".
    if (!Ext.empty() && Ext[0] == '.')
        Ext.erase(0, 1);
    throw EInvalidGraphic("Unknown picture file extension (." + Ext + ")");
}
} // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Take(std::unique_ptr<TGraphic> NewGraphic)
{
    // Later changes inside the graphic are passed on as changes of the picture.
    if (NewGraphic)
        NewGraphic->OnChange = Bind(this, &TPicture::Changed);
    FGraphic = std::move(NewGraphic);
    Changed(this);
}

void TPicture::Changed(TObject*)
{
    if (OnChange)
        OnChange(this);
}

void TPicture::SetGraphic(TGraphic* Value)
{
    // Without this test, assigning the picture's own graphic would destroy the object the caller
    // passed in.
    if (Value == FGraphic.get())
        return;
    std::unique_ptr<TGraphic> NewGraphic;
    if (Value)
    {
        // The picture keeps a copy; Value stays with the caller.
        NewGraphic = NewOfSameClass(Value);
        NewGraphic->Assign(Value);
    }
    Take(std::move(NewGraphic));
}

TBitmap* TPicture::Bitmap()
{
    // Asking for the bitmap can change the picture: any other graphic, or none, is replaced by an
    // empty bitmap and OnChange fires.
    if (!dynamic_cast<TBitmap*>(FGraphic.get()))
        Take(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::SetBitmap(TBitmap* Value)
{
    SetGraphic(Value);
}

int TPicture::Width() const
{
    return FGraphic ? FGraphic->Width() : 0;
}

int TPicture::Height() const
{
    return FGraphic ? FGraphic->Height() : 0;
}

void TPicture::LoadFromFile(const String& FileName)
{
    std::unique_ptr<TGraphic> NewGraphic = NewForExtension(FileName);
    NewGraphic->LoadFromFile(FileName);
    Take(std::move(NewGraphic));
}

void TPicture::SaveToFile(const String& FileName)
{
    if (FGraphic)
        FGraphic->SaveToFile(FileName);
}

void TPicture::LoadFromStream(TStream* Stream)
{
    std::array<std::uint8_t, 8> Head{};
    const std::int64_t Start = Stream->Position();
    const int Got = Stream->Read(Head.data(), static_cast<int>(Head.size()));
    // The bytes were only peeked at; the graphic must read from the start of its data, so the
    // stream has to support seeking.
    Stream->SetPosition(Start);
    std::unique_ptr<TGraphic> NewGraphic;
    // A short stream passes only the bytes it had, and a negative read result counts as none.
    switch (gdi::DetectImageFormat(Head.data(), static_cast<size_t>(Got > 0 ? Got : 0)))
    {
    case gdi::ImageFormat::Bmp:
        NewGraphic = std::make_unique<TBitmap>();
        break;
    case gdi::ImageFormat::Png:
        NewGraphic = std::make_unique<TPngImage>();
        break;
    case gdi::ImageFormat::Jpeg:
        NewGraphic = std::make_unique<TJPEGImage>();
        break;
    // No case makes a TIcon: icons come in by file extension or by assignment.
    case gdi::ImageFormat::Unknown:
        throw EInvalidGraphic("Unsupported stream format");
    }
    NewGraphic->LoadFromStream(Stream);
    Take(std::move(NewGraphic));
}

void TPicture::SaveToStream(TStream* Stream)
{
    if (FGraphic)
        FGraphic->SaveToStream(Stream);
}

void TPicture::Assign(TPersistent* Source)
{
    // Null empties the picture here, whereas the inherited Assign raises an error for it.
    if (!Source)
        SetGraphic(nullptr);
    else if (auto* Picture = dynamic_cast<TPicture*>(Source))
        SetGraphic(Picture->Graphic());
    else if (auto* Graphic = dynamic_cast<TGraphic*>(Source))
        SetGraphic(Graphic);
    else
        TPersistent::Assign(Source);
}
