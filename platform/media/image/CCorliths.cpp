/*
 * Runs an XML list of picture effects over a source frame. SetXml parses the script into effects
 * and paint settings, SetSource and SetTime supply the frames and the moment, Transform applies
 * the effects in script order to a copy read from source 0, and GetResult hands out the finished
 * frame. The script and source 0 must be in place before Transform can succeed; source 1 is an
 * optional overlay.
 */
#include "media/image/CCorliths.h"

#include "com/ObjectMap.h"
#include "media/image/CorlithsFrames.h"

#include <pugixml.hpp>

#include <algorithm>

QEL_OBJECT_ENTRY_AUTO(CLSID_Corliths, CCorliths);

namespace
{
// The strength of an effect at a time from its timeline element (begin, end, fadein, fadeout,
// completeness): rising over the fade-in, full between the fades, falling over the fade-out, none
// outside begin..end.
double TimelineStrength(const corliths::Element::Span& T, double Time)
{
    // An effect without a timeline is always at full strength.
    if (!T.Present)
        return 1.0;
    if (Time < T.Begin || Time > T.End)
        return 0.0;
    double S = 1.0;
    // With begin 0, end 10, fadein 2 and fadeout 4, time 1 gives 0.5 and time 9 gives (10 - 9) / 4
    // = 0.25. Where the fades overlap, the lower value counts. Testing for a positive length also
    // prevents a division by zero.
    if (T.FadeIn > 0 && Time < T.Begin + T.FadeIn)
        S = (Time - T.Begin) / T.FadeIn;
    if (T.FadeOut > 0 && Time > T.End - T.FadeOut)
        S = std::min(S, (T.End - Time) / T.FadeOut);
    // Completeness scales the faded value, so 0.25 at completeness 0.5 becomes 0.125.
    return std::clamp(S * T.Completeness, 0.0, 1.0);
}

// A setting replaces its whole group: an attribute left out goes back to its default here and does
// not keep its earlier value. Unknown names change nothing.
void TakePaintSetting(const pugi::xml_node& Node, corliths::PaintSettings& Paint)
{
    const std::string Name = Node.name();
    if (Name == "Pindel-SetPen")
    {
        Paint.PenColor = corliths::ResolveColor(Node.attribute("color").as_llong(0));
        Paint.PenAlpha = Node.attribute("alpha").as_int(255);
        Paint.PenSize = Node.attribute("size").as_double(1);
    }
    else if (Name == "Pindel-SetBrush")
    {
        Paint.BrushColor = corliths::ResolveColor(Node.attribute("color1").as_llong(0));
        Paint.BrushAlpha = Node.attribute("alpha1").as_int(255);
    }
    else if (Name == "Pindel-SetFont")
    {
        Paint.FontName = Node.attribute("name").as_string("Arial");
        Paint.FontSize = Node.attribute("size").as_double(0.2);
        Paint.Bold = Node.attribute("bold").as_int(0) != 0;
        Paint.Italic = Node.attribute("italic").as_int(0) != 0;
    }
}
} // namespace

HRESULT CCorliths::SetXml(BSTR xml, VARIANT_BOOL* success)
{
    if (!success)
        return E_POINTER;
    *success = VARIANT_FALSE;
    pugi::xml_document Document;
    const std::string Text = com::BstrToString(xml);
    // Text that does not parse, or has another root element, is reported through success alone and
    // leaves the previous script in force.
    if (!Document.load_buffer(Text.data(), Text.size()) ||
        std::string(Document.document_element().name()) != "transforms")
        return S_OK;
    std::vector<corliths::Element> Effects;
    // Works on a copy that starts from the current settings, so those the script does not mention
    // carry over from earlier scripts.
    corliths::PaintSettings Paint = FPaint;
    for (pugi::xml_node Node : Document.document_element().children())
    {
        if (Node.type() != pugi::node_element)
            continue;
        const std::string Name = Node.name();
        if (Name.rfind("Pindel-Set", 0) == 0)
        {
            TakePaintSetting(Node, Paint);
            continue;
        }
        corliths::Element Effect;
        Effect.Name = Name;
        for (pugi::xml_attribute Attribute : Node.attributes())
            Effect.Attributes[Attribute.name()] = Attribute.value();
        if (pugi::xml_node Timeline = Node.child("timeline"))
        {
            Effect.Timeline.Present = true;
            Effect.Timeline.Begin = Timeline.attribute("begin").as_double(0);
            // Without an end the effect is active only at the exact begin time.
            Effect.Timeline.End = Timeline.attribute("end").as_double(Effect.Timeline.Begin);
            Effect.Timeline.FadeIn = Timeline.attribute("fadein").as_double(0);
            Effect.Timeline.FadeOut = Timeline.attribute("fadeout").as_double(0);
            Effect.Timeline.Completeness = Timeline.attribute("completeness").as_double(1.0);
        }
        Effects.push_back(std::move(Effect));
    }
    // Members change only after the whole script has been read.
    FEffects = std::move(Effects);
    FPaint = Paint;
    FHasScript = true;
    *success = VARIANT_TRUE;
    return S_OK;
}

HRESULT CCorliths::SetTime(double time)
{
    FTime = time;
    return S_OK;
}

HRESULT CCorliths::SetSource(LONG index, VARIANT picture)
{
    if (index < 0 || index > 1)
        return E_INVALIDARG;
    if (picture.vt == VT_EMPTY)
    {
        // An empty variant clears the slot, which is how an overlay is removed.
        FSources[index] = nullptr;
        return S_OK;
    }
    if (picture.vt != VT_UNKNOWN || !picture.punkVal)
        return E_INVALIDARG;
    FSources[index] = picture.punkVal;
    return S_OK;
}

HRESULT CCorliths::GetResult(LONG index, VARIANT* picture)
{
    if (!picture)
        return E_POINTER;
    if (index != 0)
        return E_INVALIDARG;
    if (!FResult)
        return E_FAIL;
    // Releases what the variant held before, so the caller must pass an initialised one.
    VariantClear(picture);
    picture->vt = VT_UNKNOWN;
    picture->punkVal = FResult.Get();
    // The reference added here belongs to the caller's variant; FResult keeps its own.
    picture->punkVal->AddRef();
    return S_OK;
}

HRESULT CCorliths::Transform(VARIANT_BOOL* success)
{
    if (!success)
        return E_POINTER;
    *success = VARIANT_FALSE;
    corliths::Picture Picture;
    // A missing script or an unreadable source is not an error code: success stays false and any
    // earlier result remains available.
    if (!FHasScript || !FSources[0] || !corliths::ReadFrame(FSources[0], Picture))
        return S_OK;
    corliths::Picture Overlay;
    // An overlay that cannot be read counts as none, and the drawing effects then receive null.
    const bool HasOverlay = FSources[1] && corliths::ReadFrame(FSources[1], Overlay, true);
    // Iterates by copy, because strength and time are filled in for this run only and the stored
    // script must stay reusable at other times.
    for (corliths::Element Effect : FEffects)
    {
        Effect.Strength = TimelineStrength(Effect.Timeline, FTime);
        Effect.Time = FTime;
        if (Effect.Strength <= 0)
            continue;
        // An element of no family leaves the picture as it is.
        corliths::ApplyColorEffect(Effect, Picture) || corliths::ApplyFilterEffect(Effect, Picture) ||
            corliths::ApplyGeometryEffect(Effect, Picture) ||
            corliths::ApplyDrawingEffect(Effect, Picture, FPaint, HasOverlay ? &Overlay : nullptr);
    }
    IUnknown* Result = corliths::NewFrame(Picture);
    if (!Result)
        return E_OUTOFMEMORY;
    // Attach takes over the new frame's reference without adding one, and the previous result is
    // replaced.
    FResult.Attach(Result);
    *success = VARIANT_TRUE;
    return S_OK;
}
