#pragma once
// The frame of a storyboard item: its picture (a video frame, one reference held), two badges,
// texts, the enabled flag and a duration. Setters store a new value and call OnChange (with a null
// sender); the same value again changes nothing, except the picture, which always notifies.

#include "com/ComPtr.h"
#include "vcl/Closure.h"
#include "vcl/System.h"

class SBItem;

class SBFrame
{
public:
    double Duration() const { return FDuration; }
    void SetDuration(double Value);
    IUnknown* Image() const { return FImage.Get(); }
    void SetImage(IUnknown* Value);
    bool Effect() const { return FEffect; }
    void SetEffect(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool ColorCorrection() const { return FColorCorrection; }
    void SetColorCorrection(bool Value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value);
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    const String& Text() const { return FText; }
    void SetText(const String& Value);

    SBItem* Item = nullptr;
    TNotifyEvent OnChange;

private:
    void Changed();

    double FDuration = 0.0;
    ComPtr<IUnknown> FImage;
    bool FEffect = false;
    bool FEnabled = true;
    bool FColorCorrection = false;
    String FHint;
    String FCaption;
    String FText;
};
