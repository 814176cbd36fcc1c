/*
 * Builds a dialog from COM property pages, with a tab for each page and a label and edit for the
 * fields read from it. What the user types goes to the page at once, and a text the page refuses
 * is only flagged. OK and Apply share ApplyPages, which stops at a flagged field, and otherwise
 * applies the pages that report changes and reads their fields back. FFilling tells the form's own
 * writes to the edits from the user's.
 */
#include "vcl/TPropertyFrameForm.h"

#include "com/Bstr.h"
#include "com/TaskMemory.h"
#include "vcl/TDialogButton.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"
#include "vcl/TPageControl.h"
#include "vcl/TTabSheet.h"
#include "win/Sound.h"
#include "win/WindowLifetime.h"
#include "win/WindowPlacement.h"

#include <algorithm>

namespace
{
constexpr int FrameMargin = 8;
constexpr int FrameTabHeight = 24;
constexpr int FrameRowHeight = 28;
constexpr int FrameButtonWidth = 75;
constexpr int FrameButtonHeight = 25;
constexpr int FrameLabelWidth = 150;

// Takes over the string: it is copied and then freed. Null gives an empty text, and SysFreeString
// accepts null.
String TakeBstr(BSTR Text)
{
    String Result = Text ? String(Text) : String();
    SysFreeString(Text);
    return Result;
}
} // namespace

TPropertyFrameForm::TPropertyFrameForm(HWND Owner, int X, int Y, const String& Caption,
                                       std::vector<ComPtr<IPropertyPage>> Pages,
                                       const std::function<void(TForm&)>& Look)
    : TForm(nullptr), FOwner(Owner)
{
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poDesigned);
    SetCaption(Caption.empty() ? String("Properties") : Caption);
    SetColor(clBtnFace);
    if (Look)
        Look(*this);

    // The frame is as large as its largest page.
    int PageWidth = 260, PageHeight = 120;
    // Sizes are collected before any control is created, because the tabs and buttons are placed
    // from them.
    for (const ComPtr<IPropertyPage>& Page : Pages)
    {
        PROPPAGEINFO Info{};
        if (SUCCEEDED(Page->GetPageInfo(&Info)))
        {
            PageWidth = std::max<int>(PageWidth, Info.size.cx);
            PageHeight = std::max<int>(PageHeight, Info.size.cy);
        }
        TFramePage Entry;
        Entry.Page = Page;
        FPages.push_back(std::move(Entry));
        CoTaskMemFree(Info.pszTitle);
    }
    SetClientWidth(PageWidth + 2 * FrameMargin);
    // The three margins lie above the tabs, between tabs and buttons, and below the buttons: the
    // minimum page height gives 120 + 24 + 24 + 25 = 193.
    SetClientHeight(PageHeight + FrameTabHeight + 3 * FrameMargin + FrameButtonHeight);

    FPageControl = new TPageControl(this);
    FPageControl->SetParent(this);
    FPageControl->SetBounds(FrameMargin, FrameMargin, PageWidth, PageHeight + FrameTabHeight);
    for (TFramePage& Page : FPages)
    {
        PROPPAGEINFO Info{};
        // Info is zeroed first, so after a failed call the title is null, the caption is empty and
        // freeing does nothing.
        Page.Page->GetPageInfo(&Info);
        Page.Sheet = new TTabSheet(this);
        Page.Sheet->SetPageControl(FPageControl);
        Page.Sheet->SetCaption(Info.pszTitle ? String(Info.pszTitle) : String());
        CoTaskMemFree(Info.pszTitle);
        ShowFields(Page);
    }
    if (FPageControl->PageCount() > 0)
        FPageControl->SetActivePageIndex(0);

    const int ButtonTop = ClientHeight() - FrameMargin - FrameButtonHeight;
    auto MakeButton = [this, ButtonTop](const char* Text, int Slot) {
        auto* Button = new TDialogButton(this);
        Button->SetParent(this);
        Button->SetCaption(Text);
        // Slots count from the left but are placed from the right edge: at a client width of 276
        // the buttons start at 27, 110 and 193.
        Button->SetBounds(ClientWidth() - (3 - Slot) * (FrameButtonWidth + FrameMargin), ButtonTop, FrameButtonWidth,
                          FrameButtonHeight);
        return Button;
    };
    // OK gets no modal result here, as OkClick must be able to keep the dialog open.
    FOk = MakeButton("OK", 0);
    FOk->OnClick = Bind(this, &TPropertyFrameForm::OkClick);
    FCancel = MakeButton("Cancel", 1);
    FCancel->SetModalResult(mrCancel);
    FApply = MakeButton("Apply", 2);
    FApply->OnClick = Bind(this, &TPropertyFrameForm::ApplyClick);
    FApply->SetEnabled(false);

    // At x, y of the owner's client area (inside the frame a form draws itself).
    TPoint At(X, Y);
    // Without an owner, X and Y are taken as screen coordinates.
    if (TWinControl* OwnerControl = FOwner ? FindControl(FOwner) : nullptr)
        At = OwnerControl->ClientToScreen(At);
    else if (FOwner && IsWindow(FOwner))
    {
        POINT P{X, Y};
        ::ClientToScreen(FOwner, &P);
        At = TPoint(P.x, P.y);
    }
    SetLeft(At.x);
    SetTop(At.y);
}

void TPropertyFrameForm::CreateParams(TCreateParams& Params)
{
    TForm::CreateParams(Params);
    if (FOwner && IsWindow(FOwner))
        Params.WndParent = FOwner;
}

void TPropertyFrameForm::ShowFields(TFramePage& Page)
{
    ULONG Count = 0;
    Page.Page->GetFieldCount(&Count);
    // SetText can fire OnChange; while this is set, EditChange does not send the page's own value
    // back to it.
    FFilling = true;
    for (ULONG I = 0; I < Count; ++I)
    {
        BSTR Label = nullptr, Value = nullptr;
        BOOL Editable = FALSE;
        if (FAILED(Page.Page->GetField(I, &Label, &Value, &Editable)))
        {
            SysFreeString(Label);
            SysFreeString(Value);
            continue;
        }
        // The controls are made on the first fill; the refill after Apply reuses them.
        if (I >= Page.Edits.size())
        {
            const int Top = FrameMargin + static_cast<int>(I) * FrameRowHeight;
            auto* Caption = new TLabel(this);
            Caption->SetParent(Page.Sheet);
            Caption->SetBounds(FrameMargin, Top + 4, FrameLabelWidth, 18);
            auto* Edit = new TEdit(this);
            Edit->SetParent(Page.Sheet);
            Edit->SetBounds(FrameMargin + FrameLabelWidth + 4, Top, 120, 22);
            Edit->Tag = static_cast<int>(I);
            Edit->OnChange = Bind(this, &TPropertyFrameForm::EditChange);
            Page.Labels.push_back(Caption);
            Page.Edits.push_back(Edit);
            Page.Refused.push_back(false);
        }
        Page.Labels[I]->SetCaption(TakeBstr(Label));
        Page.Edits[I]->SetReadOnly(!Editable);
        Page.Edits[I]->SetText(TakeBstr(Value));
        Page.Refused[I] = false;
    }
    FFilling = false;
}

TEdit* TPropertyFrameForm::FieldEdit(const String& Label) const
{
    for (const TFramePage& Page : FPages)
        for (std::size_t I = 0; I < Page.Labels.size(); ++I)
            if (Page.Labels[I]->Caption() == Label)
                return Page.Edits[I];
    return nullptr;
}

void TPropertyFrameForm::PageChanged()
{
    // The button is the last control made, so a change reported during construction finds none
    // yet.
    if (FApply)
        FApply->SetEnabled(true);
}

void TPropertyFrameForm::EditChange(TObject* Sender)
{
    if (FFilling)
        return;
    auto* Edit = static_cast<TEdit*>(Sender);
    for (TFramePage& Page : FPages)
    {
        auto It = std::find(Page.Edits.begin(), Page.Edits.end(), Edit);
        if (It == Page.Edits.end())
            continue;
        const auto Index = static_cast<std::size_t>(It - Page.Edits.begin());
        if (Edit->ReadOnly())
            return;
        // Set anew at each change, so correcting the text clears the flag. A half-typed value may
        // be refused, with no message until OK or Apply.
        Page.Refused[Index] = FAILED(Page.Page->SetFieldValue(static_cast<ULONG>(Index), Edit->Text().c_str()));
        return;
    }
}

bool TPropertyFrameForm::ApplyPages()
{
    // Flags are checked on all pages before the first is applied, so a refused field leaves every
    // page unapplied.
    for (TFramePage& Page : FPages)
        for (std::size_t I = 0; I < Page.Refused.size(); ++I)
            if (Page.Refused[I])
            {
                FPageControl->SetActivePage(Page.Sheet);
                if (Showing())
                    Page.Edits[I]->SetFocus();
                MessageBeep(0);
                return false;
            }
    for (TFramePage& Page : FPages)
    {
        // S_FALSE, the answer of an unchanged page, is also a success code, so the test is for
        // S_OK itself.
        if (Page.Page->IsPageDirty() != S_OK)
            continue;
        if (FAILED(Page.Page->Apply()))
        {
            FPageControl->SetActivePage(Page.Sheet);
            MessageBeep(0);
            return false;
        }
        // Shows what the page made of the values, which may differ from what was typed.
        ShowFields(Page);
    }
    FApply->SetEnabled(false);
    return true;
}

void TPropertyFrameForm::OkClick(TObject*)
{
    // On failure the dialog stays open with the page concerned in front.
    if (ApplyPages())
        SetModalResult(mrOk);
}

void TPropertyFrameForm::ApplyClick(TObject*)
{
    ApplyPages();
}
