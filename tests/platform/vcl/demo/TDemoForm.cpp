/*
 * Builds a form of fixed size and fills it with sample controls, one area after the other. The
 * actions and the popup menu come first, because the toolbar button takes the hello action and the
 * channel list takes the menu. Two helpers create most controls, give them a parent and position
 * them. The hello button, the menu item and the shortcut all lead through one shared action to one
 * handler, which counts its runs and writes the number into the toolbar's status label.
 */
#include "TDemoForm.h"

#include "vcl/ShortCuts.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TBevel.h"
#include "vcl/TBitmap.h"
#include "vcl/TBrush.h"
#include "vcl/TButton.h"
#include "vcl/TCanvas.h"
#include "vcl/TCheckBox.h"
#include "vcl/TComboBox.h"
#include "vcl/TEdit.h"
#include "vcl/TGauge.h"
#include "vcl/TGroupBox.h"
#include "vcl/TImage.h"
#include "vcl/TLabel.h"
#include "vcl/TListBox.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TListView.h"
#include "vcl/TMaskEdit.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPageControl.h"
#include "vcl/TPanel.h"
#include "vcl/TPen.h"
#include "vcl/TPicture.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TProgressBar.h"
#include "vcl/TRadioButton.h"
#include "vcl/TScrollBar.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TStrings.h"
#include "vcl/TTabSheet.h"
#include "vcl/TTrackBar.h"
#include "vcl/TUpDown.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{
// Owner frees the control later, so callers must not delete it. Parent decides where it appears,
// and Left and Top count from the parent's corner: the hello button at (8, 7) in the toolbar at
// (8, 8) lands at (16, 15) on the form.
template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, int Left, int Top, int Width, int Height)
{
    auto* Control = new T(Owner);
    Control->SetParent(Parent);
    Control->SetBounds(Left, Top, Width, Height);
    return Control;
}

// Takes no width or height, since a label sizes itself to its caption.
TLabel* PlaceLabel(TComponent* Owner, TWinControl* Parent, int Left, int Top, const String& Caption)
{
    auto* Label = new TLabel(Owner);
    Label->SetParent(Parent);
    Label->SetLeft(Left);
    Label->SetTop(Top);
    Label->SetCaption(Caption);
    return Label;
}
} // namespace

// X and Y run from 0 to 63, so the largest product is 63 * 4 = 252 and still fits a byte. For
// example (2, 1) gives RGB(40, 4, 8), which is 0x00080428.
TColor TDemoForm::PictureColor(int X, int Y)
{
    // Blue rising to the right, green rising downwards, a fixed touch of red.
    return static_cast<TColor>(RGB(40, Y * 4, X * 4));
}

TDemoForm::TDemoForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Controls demo");
    SetBorderStyle(bsSingle);
    // Only the position lasts. The 100 by 100 size is replaced by the client sizes that follow,
    // which leave the title bar and border out of the count.
    SetBounds(80, 60, 100, 100);
    // Leaves a margin of 8 beside the toolbar, which ends at 8 + 644 = 652. The height does the
    // same below the picture frame, which ends at 380 + 88 = 468.
    SetClientWidth(660);
    SetClientHeight(476);
    BuildActions();
    BuildToolbar();
    BuildLeftColumn();
    BuildPages();
    BuildIndicators();
    // Still to come in this form once the controls exist: a float spin edit and a date edit
    // (left column, below the combo box), buttons for the colour, open and save dialogs (toolbar)
    // and the tray icon.
}

void TDemoForm::BuildActions()
{
    FActions = new TActionList(this);
    FHelloAction = new TAction(this);
    FHelloAction->SetActionList(FActions);
    FHelloAction->SetCaption("Say hello");
    FHelloAction->SetHint("Greets you in the status line");
    FHelloAction->SetShortCut(TextToShortCut("Ctrl+H"));
    FHelloAction->OnExecute = Bind(this, &TDemoForm::HelloExecute);

    FChannelMenu = new TPopupMenu(this);
    // Owned by the menu and not by the form, so the item goes when the menu does.
    FHelloItem = new TMenuItem(FChannelMenu);
    // Caption, hint, shortcut and click handler come from the action, which is why none of them is
    // set on the item.
    FHelloItem->SetAction(FHelloAction);
    FChannelMenu->Items()->Add(FHelloItem);
    auto* Line = new TMenuItem(FChannelMenu);
    // A caption of a single dash makes the item a separator line.
    Line->SetCaption("-");
    FChannelMenu->Items()->Add(Line);
    auto* Grid = new TMenuItem(FChannelMenu);
    Grid->SetCaption("Show grid");
    Grid->SetChecked(true);
    // A click flips the check mark without any handler. The mark is not tied to the "Show grid"
    // check box in the left column.
    Grid->SetAutoCheck(true);
    FChannelMenu->Items()->Add(Grid);
}

// Needs FStatus, which BuildToolbar creates after the action exists, so the action must not run
// before that. The count goes up first, so the first run shows "Hello number 1".
void TDemoForm::HelloExecute(TObject*)
{
    ++FHellos;
    FStatus->SetCaption("Hello number " + std::to_string(FHellos));
}

void TDemoForm::BuildToolbar()
{
    FToolbar = Place<TPanel>(this, this, 8, 8, 644, 40);
    FToolbar->SetBevelOuter(bvRaised);
    FHelloButton = Place<TButton>(this, FToolbar, 8, 7, 100, 25);
    FHelloButton->SetAction(FHelloAction);

    // Freed when this method ends: SetGlyph is lent the pointer and does not take ownership.
    auto Glyph = std::make_unique<TBitmap>();
    Glyph->SetSize(16, 16);
    Glyph->Canvas()->Brush()->SetColor(clFuchsia);
    Glyph->Canvas()->FillRect(Rect(0, 0, 16, 16));
    Glyph->Canvas()->Brush()->SetColor(clGreen);
    Glyph->Canvas()->Pen()->SetColor(clBlack);
    // The circle keeps 2 pixels away from the edges, so the corners stay fuchsia. The bottom-left
    // one decides which colour is transparent.
    Glyph->Canvas()->Ellipse(2, 2, 14, 14);
    Glyph->SetTransparent(true); // the bottom-left fuchsia is left out
    FSpeedButton = Place<TSpeedButton>(this, FToolbar, 116, 7, 25, 25);
    FSpeedButton->SetGlyph(Glyph.get());
    FSpeedButton->SetHint("A speed button with a glyph");
    FSpeedButton->SetShowHint(true);

    FStatus = PlaceLabel(this, FToolbar, 152, 13, "Right-click the channel list for its menu");
}

void TDemoForm::BuildLeftColumn()
{
    FOptions = Place<TGroupBox>(this, this, 8, 56, 200, 96);
    FOptions->SetCaption("Options");
    FShowGrid = Place<TCheckBox>(this, FOptions, 10, 20, 180, 19);
    FShowGrid->SetCaption("Show grid");
    FShowGrid->SetChecked(true);
    FAutoRefresh = Place<TCheckBox>(this, FOptions, 10, 42, 180, 19);
    FAutoRefresh->SetCaption("Refresh by itself");
    // Both radio buttons have the group box as parent, so checking one clears the other.
    FSmall = Place<TRadioButton>(this, FOptions, 10, 66, 80, 19);
    FSmall->SetCaption("Small");
    FSmall->SetChecked(true);
    FLarge = Place<TRadioButton>(this, FOptions, 100, 66, 80, 19);
    FLarge->SetCaption("Large");

    PlaceLabel(this, this, 8, 166, "Name:");
    FNameEdit = Place<TEdit>(this, this, 60, 162, 148, 23);
    FNameEdit->SetText("Sample text");
    PlaceLabel(this, this, 8, 195, "Time:");
    FTimeEdit = Place<TMaskEdit>(this, this, 60, 191, 148, 23);
    // The 1 in the second part keeps the colons in the text, so the time is set with them. The
    // last part is the character shown for an empty place.
    FTimeEdit->SetEditMask("!90:00:00;1;_");
    FTimeEdit->SetText("12:34:56");
    PlaceLabel(this, this, 8, 224, "Count:");
    // The edit is 131 wide and the up-down 17, together 148 like the other fields. The edit ends
    // at 60 + 131 = 191, where the up-down begins.
    FCountEdit = Place<TEdit>(this, this, 60, 220, 131, 23);
    FCountUpDown = Place<TUpDown>(this, this, 191, 220, 17, 23);
    FCountUpDown->SetMax(99);
    FCountUpDown->SetPosition(5);
    // Linked last, once range and position are set. The edit gets no text of its own here: it
    // shows the up-down's position, 5.
    FCountUpDown->SetAssociate(FCountEdit);

    PlaceLabel(this, this, 8, 253, "Colour:");
    FColours = Place<TComboBox>(this, this, 60, 249, 148, 23);
    FColours->SetStyle(csDropDownList);
    for (const char* Colour : {"Red", "Green", "Blue", "Yellow"})
        FColours->Items()->Add(Colour);
    // Indexes start at 0, so this selects "Green", and the 2 for the list below selects "Films".
    FColours->SetItemIndex(1);

    FGenres = Place<TListBox>(this, this, 8, 280, 200, 92);
    for (const char* Genre : {"News", "Sport", "Films", "Music", "Children", "Documentaries"})
        FGenres->Items()->Add(Genre);
    FGenres->SetItemIndex(2);

    FPictureFrame = Place<TBevel>(this, this, 8, 380, 200, 88);
    FPictureFrame->SetShape(bsBox);
    FPictureFrame->SetStyle(bsLowered);
    auto Bitmap = std::make_unique<TBitmap>();
    Bitmap->SetSize(PictureSize, PictureSize);
    for (int Y = 0; Y < PictureSize; ++Y)
    {
        // The row is written as raw memory with four bytes a pixel, so the bitmap must have 32
        // bits a pixel.
        auto* Row = static_cast<std::uint8_t*>(Bitmap->ScanLine(Y));
        for (int X = 0; X < PictureSize; ++X)
        {
            const TColor C = PictureColor(X, Y);
            // TColor keeps red in its lowest byte while the row wants blue first, so the order is
            // turned round: 0x00080428 is stored as 8, 4, 40, 255.
            Row[X * 4 + 0] = static_cast<std::uint8_t>((C >> 16) & 0xFF);
            Row[X * 4 + 1] = static_cast<std::uint8_t>((C >> 8) & 0xFF);
            Row[X * 4 + 2] = static_cast<std::uint8_t>(C & 0xFF);
            Row[X * 4 + 3] = 255;
        }
    }
    // Centres the picture in the frame: left 8 + (200 - 64) / 2 = 76, top 380 + (88 - 64) / 2 =
    // 392.
    FPicture = Place<TImage>(this, this, 8 + (200 - PictureSize) / 2, 380 + (88 - PictureSize) / 2, PictureSize,
                             PictureSize);
    FPicture->Picture()->SetBitmap(Bitmap.get());
}

void TDemoForm::BuildPages()
{
    FPages = Place<TPageControl>(this, this, 220, 56, 432, 250);
    FChannelsSheet = new TTabSheet(this);
    FChannelsSheet->SetCaption("Channels");
    // Joining the page control is what makes the sheet a page. Channels joins first and so gets
    // the first tab.
    FChannelsSheet->SetPageControl(FPages);
    FSettingsSheet = new TTabSheet(this);
    FSettingsSheet->SetCaption("Settings");
    FSettingsSheet->SetPageControl(FPages);
    PlaceLabel(this, FSettingsSheet, 12, 12, "The second page.");

    // Created without the helper, because the client alignment takes the size from the sheet and
    // fixed bounds would be pointless.
    FChannels = new TListView(this);
    FChannels->SetParent(FChannelsSheet);
    FChannels->SetAlign(alClient);
    FChannels->SetViewStyle(vsReport);
    FChannels->SetRowSelect(true);
    // Keeps the selected row marked while another control has the focus.
    FChannels->SetHideSelection(false);
    FChannels->SetPopupMenu(FChannelMenu);
    struct Column
    {
        const char* Caption;
        int Width;
        TAlignment Alignment;
    };
    for (const Column& C : {Column{"Channel", 160, taLeftJustify}, Column{"Number", 70, taRightJustify},
                            Column{"Provider", 150, taLeftJustify}})
    {
        TListColumn* Added = FChannels->Columns()->Add();
        Added->SetCaption(C.Caption);
        Added->SetWidth(C.Width);
        Added->SetAlignment(C.Alignment);
    }
    struct Row
    {
        const char* Name;
        const char* Number;
        const char* Provider;
    };
    for (const Row& R : {Row{"First One", "1", "Public"}, Row{"Second Two", "2", "Public"},
                         Row{"City News", "17", "Cable Co"}, Row{"Film Channel", "23", "Cable Co"}})
    {
        // In report view the caption fills the first column and the subitems fill the rest in the
        // order they are added, so the number must go in before the provider.
        TListItem* Item = FChannels->Items()->Add();
        Item->SetCaption(R.Name);
        Item->SubItems()->Add(R.Number);
        Item->SubItems()->Add(R.Provider);
    }
    FChannels->Items()->Item(1)->SetSelected(true);
    SetActiveControl(FChannels);
}

void TDemoForm::BuildIndicators()
{
    PlaceLabel(this, this, 220, 324, "Volume:");
    // The bars share the right edge of the toolbar and the pages: 280 + 372 = 652.
    FVolume = Place<TTrackBar>(this, this, 280, 316, 372, 32);
    FVolume->SetMax(10);
    FVolume->SetPosition(6);

    PlaceLabel(this, this, 220, 360, "Progress:");
    // No maximum is set, so 60 counts against the default range of 0 to 100.
    FProgress = Place<TProgressBar>(this, this, 280, 358, 372, 18);
    FProgress->SetPosition(60);

    PlaceLabel(this, this, 220, 390, "Gauge:");
    FGauge = Place<TGauge>(this, this, 280, 386, 372, 22);
    FGauge->SetForeColor(clNavy);
    FGauge->SetProgress(75);

    PlaceLabel(this, this, 220, 420, "Scroll:");
    FScrollBar = Place<TScrollBar>(this, this, 280, 418, 372, 17);
    // The arguments are position, minimum and maximum, so the thumb starts at 30 between 0 and
    // 100.
    FScrollBar->SetParams(30, 0, 100);
    FScrollBar->SetPageSize(20);
}
