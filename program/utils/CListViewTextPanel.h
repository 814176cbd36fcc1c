#pragma once
// The text a list view shows over itself while it is empty: grey, two points larger than the
// control's font, centred in the list; with a title, the first line is drawn bold.

#include "utils/CListViewExtension.h"
#include "vcl/TCustomControl.h"
#include "vcl/Types.h"

class CListViewExtension::TTextPanel : public TCustomControl
{
public:
    // The area it centres itself in is the owner's bounds rectangle at this moment.
    explicit TTextPanel(TComponent* AOwner);

    // Stores the text when it differs, sizes the panel to it and centres it in its area.
    void SetPanelText(const String& Value);
    const String& PanelText() const { return FText; }
    // The text up to its first line break, and the rest from the line break on (titled only).
    const String& Title() const { return FTitle; }
    const String& Body() const { return FBody; }
    const TRect& Area() const { return FArea; }
    bool Titled() const { return FTitled; }
    void SetTitled(bool Value) { FTitled = Value; }

    // The colour of the text.
    static constexpr TColor TextColor = static_cast<TColor>(0x929292);

protected:
    void Paint() override;

private:
    String FText;
    String FTitle;
    String FBody;
    TRect FArea;
    bool FTitled = false;
};
