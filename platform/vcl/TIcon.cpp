/*
 * Wraps a PNG picture as an icon, passing loading, saving and drawing on to it. FImage is created
 * with the icon and never replaced, only its content is, so the methods use it without a null
 * check. Each path that replaces the content ends in Changed.
 */
#include "vcl/TIcon.h"

#include "vcl/EInvalidGraphic.h"
#include "vcl/EInvalidGraphicOperation.h"
#include "vcl/TPngImage.h"

TIcon::TIcon() : FImage(std::make_unique<TPngImage>()) {}
TIcon::~TIcon() = default;

bool TIcon::Empty() const
{
    return FImage->Empty();
}

int TIcon::Width() const
{
    // Until a picture is there, the size reported is the one last requested; from then on the
    // picture's own size counts.
    return Empty() ? FRequestedWidth : FImage->Width();
}

int TIcon::Height() const
{
    return Empty() ? FRequestedHeight : FImage->Height();
}

void TIcon::SetWidth(int Value)
{
    if (!Empty())
        throw EInvalidGraphicOperation("Cannot change the size of an icon");
    FRequestedWidth = Value;
}

void TIcon::SetHeight(int Value)
{
    if (!Empty())
        throw EInvalidGraphicOperation("Cannot change the size of an icon");
    FRequestedHeight = Value;
}

void TIcon::Assign(TPersistent* Source)
{
    if (!Source)
    {
        // Assigning null empties the icon, and still sends a change notice.
        FImage->Assign(nullptr);
        Changed(this);
        return;
    }
    // Assigning an icon to itself does nothing and sends no notice.
    if (Source == this)
        return;
    if (auto* Icon = dynamic_cast<TIcon*>(Source))
    {
        FImage->Assign(Icon->FImage.get());
        Changed(this);
        return;
    }
    if (auto* Png = dynamic_cast<TPngImage*>(Source))
    {
        FImage->Assign(Png);
        Changed(this);
        return;
    }
    // Any other source type is left to the inherited Assign.
    TGraphic::Assign(Source);
}

void TIcon::LoadFromStream(TStream* Stream)
{
    // Decodes into a local picture first, so data that fails to load leaves the current icon as it
    // was and sends no notice.
    TPngImage Image;
    try
    {
        Image.LoadFromStream(Stream);
    }
    catch (const EInvalidGraphic& Error)
    {
        // Keeps the exception class, so handlers for EInvalidGraphic still match, and adds that an
        // icon was being read.
        throw EInvalidGraphic("Icon image is not valid: " + Error.Message());
    }
    FImage->Assign(&Image);
    Changed(this);
}

void TIcon::SaveToStream(TStream* Stream)
{
    FImage->SaveToStream(Stream);
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    DrawGraphic(FImage.get(), ACanvas, Rect);
}
