/*
 * Paints the catalogue lists item by item and keeps them informed about their two image lists. A
 * paint request enters at CustomDrawItem, which lets an event handler take over, erases the item,
 * prepares brush and font, and passes on to DrawIconView or DrawListView by view style; both call
 * the item's virtual DrawIcon. The canvas is shared along that path, so a brush colour set in one
 * step is what the next step fills with. The view owns a change link for each image list,
 * registered and unregistered in step with the list.
 */
#include "catalogue/TStaticListView.h"

#include "catalogue/TStaticListItem.h"
#include "utils/QELUTILSGraphics.h"
#include "vcl/TCanvas.h"
#include "vcl/TChangeLink.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TFont.h"
#include "vcl/TListItems.h"
#include "vcl/TStringList.h"

TStaticListView::TStaticListView(TComponent* AOwner)
    : TspSkinCustomListView(AOwner), FLargeChangeLink(std::make_unique<TChangeLink>()),
      FSmallChangeLink(std::make_unique<TChangeLink>())
{
    SetDoubleBuffered(true);
    SetOwnerDraw(true);
    // Both links end in the virtual LargeImagesChange and SmallImagesChange, so a derived view
    // hears of changed images by overriding those.
    FLargeChangeLink->OnChange = TNotifyEvent(this, &TStaticListView::LargeLinkChange);
    FSmallChangeLink->OnChange = TNotifyEvent(this, &TStaticListView::SmallLinkChange);
}

TStaticListView::~TStaticListView()
{
    // The lists were given raw pointers to the links, and the unique_ptr members free the links
    // right after this body, so they must be unregistered first.
    if (LargeImages())
        LargeImages()->UnRegisterChanges(FLargeChangeLink.get());
    if (SmallImages())
        SmallImages()->UnRegisterChanges(FSmallChangeLink.get());
    FLargeChangeLink->OnChange = nullptr;
    FSmallChangeLink->OnChange = nullptr;
}

void TStaticListView::SetIconBorder(bool Value)
{
    if (FIconBorder == Value)
        return;
    FIconBorder = Value;
    Invalidate();
}

void TStaticListView::SetLargeImages(TCustomImageList* Value)
{
    if (Value == LargeImages())
        return;
    // Has to come before the base setter: afterwards LargeImages() returns the new list, and the
    // old one would keep the link.
    if (LargeImages())
        LargeImages()->UnRegisterChanges(FLargeChangeLink.get());
    TspSkinCustomListView::SetLargeImages(Value);
    if (LargeImages())
        LargeImages()->RegisterChanges(FLargeChangeLink.get());
    // Runs for null as well, and after the new list is in place, so that an override can read
    // LargeImages().
    LargeImagesChange(LargeImages());
}

void TStaticListView::SetSmallImages(TCustomImageList* Value)
{
    if (Value == SmallImages())
        return;
    // Same order as in SetLargeImages: leave the old list, store the new one, join it, then
    // notify.
    if (SmallImages())
        SmallImages()->UnRegisterChanges(FSmallChangeLink.get());
    TspSkinCustomListView::SetSmallImages(Value);
    if (SmallImages())
        SmallImages()->RegisterChanges(FSmallChangeLink.get());
    SmallImagesChange(SmallImages());
}

TListItem* TStaticListView::GetItem(int Index) const
{
    return Items()->Item(Index);
}

int TStaticListView::GetCount() const
{
    return Items()->Count();
}

void TStaticListView::LargeImagesChange(TObject* /*Sender*/) {}

void TStaticListView::SmallImagesChange(TObject* /*Sender*/) {}

TListItem* TStaticListView::CreateListItem()
{
    return new TStaticListItem(Items());
}

bool TStaticListView::IsCustomDrawn(TCustomDrawTarget Target, TCustomDrawStage Stage)
{
    // Claims the pre-paint stage of items and sub-items alone; for other stages CustomDrawItem
    // returns true without painting.
    return Stage == cdPrePaint && (Target == dtItem || Target == dtSubItem);
}

bool TStaticListView::CustomDrawSubItem(TListItem*, int, TCustomDrawState, TCustomDrawStage)
{
    // False suppresses the default drawing, as it does in CustomDrawItem, and nothing is painted
    // here in its place.
    return false;
}

TColor TStaticListView::ListColor(TListColorUse Use) const
{
    // Every use has a skin colour, so the system colours below serve a view without SkinData.
    if (const TspSkinData* Skin = SkinData())
    {
        const TspSkinColors& Colors = Skin->SkinColors();
        switch (Use)
        {
        case TListColorUse::FocusedHighlight:
        case TListColorUse::IconBorder:
            return Colors.cHighLight;
        case TListColorUse::UnfocusedHighlight:
            return Colors.cBtnShadow;
        case TListColorUse::SelectedCaption:
            return Colors.cHighLightText;
        case TListColorUse::Caption:
            return Colors.cWindowText;
        }
    }
    switch (Use)
    {
    case TListColorUse::FocusedHighlight:
    case TListColorUse::IconBorder:
        return clHighlight;
    case TListColorUse::UnfocusedHighlight:
        return clBtnShadow;
    case TListColorUse::SelectedCaption:
        return clHighlightText;
    case TListColorUse::Caption:
        break;
    }
    return clWindowText;
}

bool TStaticListView::CustomDrawItem(TListItem* Item, TCustomDrawState State, TCustomDrawStage Stage)
{
    if (Stage != cdPrePaint)
        return true;
    const TRect Bounds = Item->DisplayRect(drBounds);
    // An item ending more than 20 pixels above the top edge is skipped: a bottom of -21 is not
    // painted, -20 still is.
    if (Bounds.bottom < -20)
        return false;
    // The handler runs before anything is painted; by clearing DefaultDraw it becomes responsible
    // for the whole item, erasing included.
    if (OnCustomDrawItem)
    {
        bool DefaultDraw = true;
        OnCustomDrawItem(this, Item, State, DefaultDraw);
        if (!DefaultDraw)
            return false;
    }
    auto* StaticItem = dynamic_cast<TStaticListItem*>(Item);
    if (!StaticItem)
        return true;
    TCanvas* C = Canvas();
    const TRect Icon = Item->DisplayRect(drIcon);
    const TRect Label = Item->DisplayRect(drLabel);
    // Erases with the brush as it arrives, so this must precede the change to the highlight
    // colour; otherwise a selected item would be filled over its whole bounds.
    C->FillRect(Bounds);
    const TColor Fill = ListColor(Focused() ? TListColorUse::FocusedHighlight : TListColorUse::UnfocusedHighlight);
    if (Item->Selected())
    {
        C->Brush()->SetColor(Fill);
        C->Font()->SetColor(ListColor(TListColorUse::SelectedCaption));
    }
    else
        C->Font()->SetColor(ListColor(TListColorUse::Caption));
    // With HideSelection set, a selected item has no highlight while the view lacks the focus.
    const bool Shown = Item->Selected() && (!HideSelection() || Focused());
    switch (ViewStyle())
    {
    case vsSmallIcon:
        return false;
    case vsIcon:
        DrawIconView(StaticItem, Icon, Label, Shown, Fill);
        return false;
    case vsList:
    case vsReport:
        return DrawListView(StaticItem, Bounds, Icon, Label, Shown, Fill);
    }
    return false;
}

// Expects the brush to hold Fill when Shown is true, as CustomDrawItem leaves it for a selected
// item. The layers overlap, so their order matters: highlight or border, background, icon,
// caption.
void TStaticListView::DrawIconView(TStaticListItem* Item, TRect Icon, const TRect& Label, bool Shown, TColor Fill)
{
    TCanvas* C = Canvas();
    if (TCustomImageList* Images = LargeImages())
    {
        // Centres an image-sized rectangle in the icon area: with left 10, right 110 and an image
        // width of 32 it runs from (120 - 32) / 2 = 44 to (120 + 32) / 2 = 76.
        const int W = Images->Width(), H = Images->Height();
        Icon = TRect((Icon.left + Icon.right - W) / 2, (Icon.top + Icon.bottom - H) / 2,
                     (Icon.left + Icon.right + W) / 2, (Icon.top + Icon.bottom + H) / 2);
    }
    if (Shown)
        C->FillRect(TRect(Icon.left - 2, Icon.top - 2, Icon.right + 2, Icon.bottom + 2));
    else if (FIconBorder)
    {
        const TColor Saved = C->Brush()->Color();
        C->Brush()->SetColor(ListColor(TListColorUse::IconBorder));
        C->FrameRect(TRect(Icon.left - 1, Icon.top - 1, Icon.right + 1, Icon.bottom + 1));
        C->Brush()->SetColor(Saved);
    }
    // Covers the inside again in the view's own colour, so only a two-pixel ring of the highlight
    // remains and transparent icon pixels do not show it.
    const TColor Saved = C->Brush()->Color();
    C->Brush()->SetColor(Color());
    C->FillRect(Icon);
    C->Brush()->SetColor(Saved);
    Item->DrawIcon(C, Icon);
    if (!FShowCaption)
        return;
    if (Shown)
    {
        // DrawIcon is virtual and may have left another brush colour, so the fill colour is set
        // again.
        C->Brush()->SetColor(Fill);
        C->FillRect(Label);
    }
    // Counts the whole lines that fit: a label 40 high with lines of 13 gives 3. A text height of
    // zero counts as no lines, which avoids the division and takes the one-line path.
    const int LineHeight = C->TextHeight("Height");
    const int Lines = LineHeight > 0 ? Label.Height() / LineHeight : 0;
    String Text;
    if (Lines <= 1)
        Text = QELUTILS::ClipString(Item->Caption(), C, Label.Width());
    else
    {
        TStringList List;
        QELUTILS::ClipString(&List, Item->Caption(), C, Label.Width(), Lines);
        for (int i = 0; i < List.Count(); ++i)
            Text += (i > 0 ? "\n" : "") + List.Strings(i);
    }
    // The clear style lets the highlight show behind the text; the solid style must return because
    // later FillRect calls use the same brush.
    C->Brush()->SetStyle(bsClear);
    TRect TextRect = Label;
    C->TextRect(TextRect, Text, TTextFormat{tfCenter, tfWordBreak, tfNoPrefix});
    C->Brush()->SetStyle(bsSolid);
    if (Item->Focused() && Focused())
        C->DrawFocusRect(Label);
}

bool TStaticListView::DrawListView(TStaticListItem* Item, const TRect& Bounds, const TRect& Icon, const TRect& Label,
                                   bool Shown, TColor Fill)
{
    TCanvas* C = Canvas();
    // A column too narrow for the icon gets neither icon nor caption.
    if (Icon.right > Bounds.right)
        return false;
    Item->DrawIcon(C, Icon);
    if (!FShowCaption)
        return false;
    // The highlight keeps two pixels around the text. For a label from 20 to 120 the text may use
    // 24 to 118; a caption 50 wide pulls the highlight in to 22 to 76, while a longer one, or row
    // selection in report view, keeps it up to 120.
    TRect Highlight(Label.left + 2, Label.top, Label.right, Label.bottom);
    TRect Text(Label.left + 4, Label.top, Label.right - 2, Label.bottom);
    const int TextWidth = C->TextWidth(Item->Caption());
    if (!(ViewStyle() == vsReport && RowSelect()) && TextWidth < Text.Width())
        Highlight.right = Text.left + TextWidth + 2;
    // Reached with a label at most two pixels wide, which has no room for a highlight or text.
    if (Highlight.right <= Highlight.left)
        return false;
    if (Shown)
    {
        C->Brush()->SetColor(Fill);
        C->FillRect(Highlight);
    }
    const String Clipped = QELUTILS::ClipString(Item->Caption(), C, Text.Width());
    C->Brush()->SetStyle(bsClear);
    C->TextRect(Text, Clipped, TTextFormat{tfSingleLine, tfVerticalCenter, tfNoClip, tfNoPrefix});
    C->Brush()->SetStyle(bsSolid);
    if (Item->Focused() && Focused())
        C->DrawFocusRect(Highlight);
    return false;
}
