/*
 * Stores a frame's properties and reports changes through OnChange, when one is set. Apart from
 * the image setter, the setters return early on an equal value, so repeating a value does not
 * notify.
 */
#include "catalogue/SBFrame.h"

void SBFrame::Changed()
{
    // Called after the field is stored, so the handler already sees the new value.
    if (OnChange)
        OnChange(nullptr);
}

void SBFrame::SetDuration(double Value)
{
    if (Value == FDuration)
        return;
    FDuration = Value;
    Changed();
}

void SBFrame::SetImage(IUnknown* Value)
{
    // Not compared with the old image: setting the same one again still notifies.
    FImage = Value;
    Changed();
}

void SBFrame::SetEffect(bool Value)
{
    if (Value == FEffect)
        return;
    FEffect = Value;
    Changed();
}

void SBFrame::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Changed();
}

void SBFrame::SetColorCorrection(bool Value)
{
    if (Value == FColorCorrection)
        return;
    FColorCorrection = Value;
    Changed();
}

void SBFrame::SetHint(const String& Value)
{
    if (Value == FHint)
        return;
    FHint = Value;
    Changed();
}

void SBFrame::SetCaption(const String& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    Changed();
}

void SBFrame::SetText(const String& Value)
{
    if (Value == FText)
        return;
    FText = Value;
    Changed();
}
