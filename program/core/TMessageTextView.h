#pragma once
// The read-only text of the message box: plain text wrapped at word breaks to the control's width
// ("\n" breaks a line; a word longer than a line, such as a path, is broken at the line's end,
// after a '/' when it has one), in which web, mail and file addresses are recognised and shown as
// links.
// After the text is set or wrapped anew it asks its owner for the height the text needs
// (OnResizeRequest); a left-button press on a link reports the link's character range (OnLink).

#include "vcl/Closure.h"
#include "vcl/TCustomControl.h"

#include <vector>

using TResizeRequestEvent = TClosure<void(TObject* Sender, const TRect& Rect)>;
using TLinkEvent = TClosure<void(TObject* Sender, int Start, int Length)>;

class TMessageTextView : public TCustomControl
{
public:
    explicit TMessageTextView(TComponent* AOwner);

    // Number of lines the text takes at the current width.
    int LineCount() const { return static_cast<int>(FLineCount); }
    // Width of the widest line and height of all lines, in pixels.
    int TextWidth() const { return FTextWidth; }
    int TextHeight() const { return FTextHeight; }

    // The selection, in bytes of the text.
    int SelStart() const { return FSelStart; }
    int SelLength() const { return FSelLength; }
    void SetSelStart(int Value);
    void SetSelLength(int Value);
    String SelText() const;

    struct TLink
    {
        int Start;
        int Length;
    };
    // The addresses found in the text, in text order.
    const std::vector<TLink>& Links() const { return FLinks; }
    // The client rectangle of the first piece of a link (for clicking it).
    TRect LinkRect(int Index) const;

    TResizeRequestEvent OnResizeRequest;
    TLinkEvent OnLink;

protected:
    void Paint() override;
    void Resize() override;
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;

private:
    // One piece of text on one line: a word, or the part of a link on that line.
    struct TRun
    {
        int Start;
        int Length;
        int X;
        int Line;
        int Link; // index into FLinks, or -1
    };
    void FindLinks();
    // Wraps the text at the current width and asks for the height it needs.
    void Relayout();
    int RunAt(int X, int Y) const;

    std::vector<TLink> FLinks;
    std::vector<TRun> FRuns;
    size_t FLineCount = 0;
    int FLineHeight = 13;
    int FTextWidth = 0;
    int FTextHeight = 0;
    int FLaidOutWidth = -1;
    int FSelStart = 0;
    int FSelLength = 0;
};
