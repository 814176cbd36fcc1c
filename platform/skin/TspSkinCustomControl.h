#pragma once
// A skinned control that paints itself through an off-screen bitmap: without a usable record
// CreateControlDefaultImage draws the control's plain look, with one CreateControlSkinImage
// builds the record's picture at the control's size by the nine-part rule; the bitmap then goes
// onto the canvas in one copy (blended by AlphaBlendValue when AlphaBlend is set). What lies
// behind the control (its parent's picture) shows through the transparent parts of the skin. A record
// whose picture cannot be resized (no corner points) gives the control its size (CalcSize).
// Captions use the record's font when UseSkinFont is set, DefaultFont otherwise.

#include "skin/SkinTypes.h"
#include "skin/TspSkinControl.h"

#include <memory>

class TBitmap;
class TFont;
class TspDataSkinCustomControl;

class TspSkinCustomControl : public TspSkinControl
{
public:
    explicit TspSkinCustomControl(TComponent* AOwner);
    ~TspSkinCustomControl() override;

    // The font of the unskinned look (and of a skinned one without UseSkinFont).
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value);
    // Whether a record of fixed size gives the control its size.
    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value);
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value);
    // 0 (invisible) .. 255 (opaque).
    int AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(int Value);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void ChangeSkinData() override;

    // The size the skin gives the control; leaves W and H as they are when it gives none.
    virtual void CalcSize(int& W, int& H);

    // The mouse is over the control.
    bool MouseIn() const { return FMouseIn; }

    // Whether a window shows the skin's face where nothing is drawn over it: a skinned container,
    // a container whose plain look shows its parent lying on such a face, or a window the skin
    // gave its face colour (a skinned form's client area).
    static bool ShowsSkinFace(const TWinControl* Window, const TspSkinData* Skin);

protected:
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void Paint() override;
    // The control's look without a skin, on a bitmap of the control's size.
    virtual void CreateControlDefaultImage(TBitmap* B);
    // Whether that look shows what lies behind the control (FillBackground) rather than a face of
    // the control's own colour.
    virtual bool PlainLookShowsParent() const { return true; }
    // The control's look from its record, on a bitmap of the control's size.
    virtual void CreateControlSkinImage(TBitmap* B);
    // The record's picture ("skinrect" of its skin picture) fitted to W x H onto B at (X, Y);
    // false when the record has no picture.
    bool DrawSkinRectImage(TBitmap* B, const TspDataSkinCustomControl& Record, const RECT& SkinRect, int X, int Y,
                           int W, int H);
    // Fills B with what lies behind the control: the parent's own picture (a skinned container's
    // image, or the parent's background) and the parent's window-less controls, so that the
    // transparent parts of a skin picture show them.
    void FillBackground(TBitmap* B);
    // The control's own picture without its children: skinned or default.
    void PaintControlImage(TBitmap* B);
    // The colour behind the control: the parent's, or the skin's button face on a skinned parent.
    TColor ParentBackground() const;
    // Sets the canvas font for a caption of the plain look drawn over what lies behind the
    // control: DefaultFont, in the skin's text colour when that is the skin's face (a skinned
    // parent, or a form whose skin gave it the face colour), so that it reads on a dark skin too.
    void ApplyPlainCaptionFont(TCanvas* Canvas) const;
    // Sets the canvas font for a caption: the record's font when skinned and UseSkinFont, else
    // DefaultFont.
    void ApplyCaptionFont(TCanvas* Canvas, const String& Name, int Height, TspFontStyles Style, int Color);
    // Makes the control's size fit the skin.
    void UpdateSkinSize();
    // Controls with a mouse-over look repaint when the mouse comes and goes.
    void SetRepaintOnMouseOver(bool Value) { FRepaintOnMouseOver = Value; }
    void CMMouseEnter(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;
    // Forgets that the mouse is over the control (a disabled control shows no mouse-over look).
    void ForgetMouseIn() { FMouseIn = false; }

private:
    std::unique_ptr<TFont> FDefaultFont;
    bool FUseSkinFont = true;
    bool FUseSkinSize = true;
    bool FAlphaBlend = false;
    int FAlphaBlendValue = 255;
    bool FSizing = false;
    bool FMouseIn = false;
    bool FRepaintOnMouseOver = false;
};
