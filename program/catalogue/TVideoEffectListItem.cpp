/*
 * Renders one effect preview per item by driving the view's shared image-transform object. A
 * change of effect, parameter or progress ends in UpdateImage, which hands over the source frame,
 * builds an XML script, sets the time, then transforms and fetches the result, in that order. The
 * old picture is dropped at the start, so a failed step leaves the item without one. Items also
 * share the view's paint-settings flag: once a script carrying the settings is accepted, later
 * scripts omit them.
 */
#include "catalogue/TVideoEffectListItem.h"

#include "catalogue/TVideoEffectListView.h"
#include "catalogue/VideoEffectScripts.h"
#include "media/image/QELHarnet3.h"
#include "vcl/TCustomImageList.h"

#include <cmath>
#include <exception>
#include <utility>

void TVideoEffectListItem::SetEffectID(long Value)
{
    FEffectID = Value;
    UpdateImage();
}

void TVideoEffectListItem::SetParam(long Value)
{
    FParam = Value;
    UpdateImage();
}

void TVideoEffectListItem::UpdateProgress()
{
    FProgress += 0.01;
    if (FProgress > 2.3)
        FProgress = 0;
    UpdateImage();
}

namespace
{
VARIANT UnknownVariant(IUnknown* Object)
{
    // Borrows the pointer without AddRef, so VariantClear on such a value would release a
    // reference that belongs to the caller.
    VARIANT Value;
    VariantInit(&Value);
    Value.vt = VT_UNKNOWN;
    Value.punkVal = Object;
    return Value;
}
} // namespace

void TVideoEffectListItem::UpdateImage()
{
    FVideoData = nullptr;
    auto* View = dynamic_cast<TVideoEffectListView*>(ListView());
    if (!View)
        return;
    ICorliths* Transforms = View->Transforms();
    if (!Transforms || !View->LargeImages() || !View->SourceVideoData())
        return;
    if (FEffectID <= 0)
    {
        // Without an effect the item shows the source frame itself, shared with the view.
        FVideoData = View->SourceVideoData();
        return;
    }
    // The variants lend the view's frames: the component adds its own references.
    if (FAILED(Transforms->SetSource(0, UnknownVariant(View->SourceVideoData()))))
        return;
    const bool SendPaint = !View->PaintSettingsSent();
    std::string Script = "<transforms>";
    if (SendPaint)
        Script += VideoEffectScripts::PaintSettings(View->DrawEffectsColor());
    std::string Tag;
    if (FEffectID == 515)
    {
        TspPngImage* Picture = View->Image();
        // Effect 515 alone needs a second input. If there is no overlay frame, the tag stays empty
        // and the script carries no effect element.
        if (View->ImageVideoData() && SUCCEEDED(Transforms->SetSource(1, UnknownVariant(View->ImageVideoData()))))
            Tag = VideoEffectScripts::ImageTag(View->LargeImages()->Width(), View->LargeImages()->Height(),
                                               Picture->Width(), Picture->Height());
    }
    else
        Tag = VideoEffectScripts::OpeningTag(FEffectID, FParam);
    if (!Tag.empty())
        Script += Tag + VideoEffectScripts::TimelineElement() + "</" + VideoEffectScripts::ElementName(FEffectID) + ">";
    Script += "</transforms>";
    try
    {
        // Time goes over in whole steps: a progress of 0.5 becomes 50.
        if (FAILED(Transforms->SetTime(std::floor(FProgress * 100))))
            return;
        BSTR Text = com::StringToBstr(Script);
        VARIANT_BOOL Accepted = VARIANT_FALSE;
        const HRESULT Hr = Transforms->SetXml(Text, &Accepted);
        SysFreeString(Text);
        if (FAILED(Hr) || Accepted != VARIANT_TRUE)
            return;
        // The paint settings count as sent only once a script carrying them was accepted.
        if (SendPaint)
            View->SetPaintSettingsSent(true);
        VARIANT_BOOL Done = VARIANT_FALSE;
        if (FAILED(Transforms->Transform(&Done)) || Done != VARIANT_TRUE)
            return;
        VARIANT Result = UnknownVariant(nullptr);
        if (FAILED(Transforms->GetResult(0, &Result)))
        {
            VariantClear(&Result);
            return;
        }
        // Attach takes over the reference that came with the result; emptying punkVal keeps
        // VariantClear from releasing it as well.
        if (Result.vt == VT_UNKNOWN && Result.punkVal)
            FVideoData.Attach(std::exchange(Result.punkVal, nullptr));
        VariantClear(&Result);
    }
    catch (const std::exception&)
    {
        FVideoData = nullptr;
    }
}
