#pragma once
// The text a list view shows over itself while it is empty: grey, two points larger than the
// control's font, centred in the list; with a title, the first line is drawn bold. A line wider
// than the list is broken at its blanks, so that a longer language's text shows whole; the panel
// is as wide as the widest line in the style it is drawn in.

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
    // A new area (the list's bounds after a resize): the text is laid out again in it.
    void SetArea(const TRect& Value);
    // The text up to its first line break, and the rest from the line break on (titled only),
    // both broken to the area's width; the body starts with as many line breaks as the title
    // has lines, so that it is drawn below the title.
    const String& Title() const { return FTitle; }
    const String& Body() const { return FBody; }
    // The whole text as it is laid out: every line broken to the area's width.
    const String& Lines() const { return FLines; }
    const TRect& Area() const { return FArea; }
    bool Titled() const { return FTitled; }
    void SetTitled(bool Value) { FTitled = Value; }

    // The colour of the text.
    static constexpr TColor TextColor = static_cast<TColor>(0x929292);
    // The room kept free at the area's left and right.
    static constexpr int Margin = 4;

protected:
    void Paint() override;

private:
    // Breaks the text to the area's width, sizes the panel to it and centres it.
    void LayOut();

    String FText;
    String FLines;
    String FTitle;
    String FBody;
    TRect FArea;
    bool FTitled = false;
};
