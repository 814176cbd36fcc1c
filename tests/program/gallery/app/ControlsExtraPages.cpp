// The sample pages of the additional skinned controls: time spin edits in four formats, disk
// gauges, disk bars measuring the installation folder's disk, progress and running sliders,
// a column of animate buttons with pictures painted here, gradient panels and the selector.

#include "GalleryPages.h"

#include "controls-extra/TKVDAnimateButton.h"
#include "controls-extra/TKVDAnimateButtons.h"
#include "controls-extra/TKVDBoundlessSlider.h"
#include "controls-extra/TKVDDiskInfo.h"
#include "controls-extra/TKVDDiskInfoView.h"
#include "controls-extra/TKVDGradientPanel.h"
#include "controls-extra/TKVDGradientSelector.h"
#include "controls-extra/TKVDMaskSpin.h"
#include "skin/TspPNGImageList.h"
#include "vcl/TBitmap.h"
#include "vcl/TWinControl.h"

#include <cmath>
#include <cstdint>

namespace
{
// Side in pixels of the painted icons. The bitmap, the image lists and the text offset of the
// animate buttons all take it, so they stay in step when it changes.
constexpr int ExtraIconSize = 48;

// A null Skin means the gallery's switch is off; the control is then left without skin data.
void SkinIt(TspSkinControl* Control, const TGalleryContext& Context)
{
    if (Context.Skin)
        Control->SetSkinData(Context.Skin);
}

// Values are milliseconds in every format: 3723004 is 3600000 + 120000 + 3000 + 4, and 45240000 is
// 12 * 3600000 + 34 * 60000, shown as 12:34.
void BuildMaskSpinPage(TComponent* Made, const TGalleryContext& Context)
{
    struct TSample
    {
        timeFormat Format;
        int Value;
        const char* Text;
    };
    const TSample Samples[] = {
        {hhmmsszzz, 3723004, "hhmmsszzz: 1 h 2 min 3 s 4 ms"},
        {hhmmsszz, 3723004, "hhmmsszz: the same value in hundredths"},
        {mmss, 123000, "mmss: 2 min 3 s (up to 59:59)"},
        {hhmm, 45240000, "hhmm: 12:34"},
    };
    int Y = 20;
    for (const TSample& S : Samples)
    {
        // The control from the factory takes the hhmmsszzz row and the other rows get new ones
        // owned by the page. Just one row may have that format, or the same control would be set
        // up twice and end at the later row's place.
        auto* Spin = S.Format == hhmmsszzz ? static_cast<TKVDMaskSpin*>(Made) : new TKVDMaskSpin(Context.Page);
        AddGalleryLabel(Context.Page, S.Text, 20, Y);
        Spin->SetParent(Context.Page);
        Spin->SetBounds(20, Y + 20, 160, 22);
        Spin->SetFormat(S.Format);
        Spin->SetValue(S.Value);
        SkinIt(Spin, Context);
        Y += 64;
    }
}

// The first gauge is the factory's control, the other two are created here. Columns start at X =
// 20, 170 and 320, so a label of 140 leaves 10 pixels before the next.
void BuildDiskInfoViewPage(TComponent* Made, const TGalleryContext& Context)
{
    const double Values[] = {25, 60, 90};
    for (int I = 0; I < 3; ++I)
    {
        auto* View = I == 0 ? static_cast<TKVDDiskInfoView*>(Made) : new TKVDDiskInfoView(Context.Page);
        const int X = 20 + I * 150;
        AddGalleryLabel(Context.Page, String("Value ") + std::to_string(static_cast<int>(Values[I])), X, 20, 140);
        View->SetParent(Context.Page);
        // The gauge has the size of the skin's picture; the bar without a skin fills the control.
        View->SetBounds(X, 40, Context.Skin ? 64 : 130, Context.Skin ? 64 : 20);
        View->SetValue(Values[I]);
        SkinIt(View, Context);
    }
}

// The first bar reserves part of the free space of the installation folder's disk; the second
// shows the root folder's disk without a reserve.
void BuildDiskInfoPage(TComponent* Made, const TGalleryContext& Context)
{
    auto* Disk = static_cast<TKVDDiskInfo*>(Made);
    AddGalleryLabel(Context.Page, "The installation folder's disk, a quarter of its free space to remain", 20, 20);
    Disk->SetParent(Context.Page);
    Disk->SetBounds(20, 40, 520, 70);
    SkinIt(Disk, Context);
    // The folder comes before the reserve, because the quarter is worked out from FreeSize, which
    // has to describe this folder's disk: with 200 GB free, 50 GB would be set to remain.
    Disk->SetDiskLitter(Context.AppFolder);
    Disk->SetEnableRemaining(true);
    Disk->setRemainingSpace(Disk->FreeSize() / 4);

    auto* Plain = new TKVDDiskInfo(Context.Page);
    AddGalleryLabel(Context.Page, "The root folder's disk, used and free", 20, 130);
    Plain->SetParent(Context.Page);
    Plain->SetBounds(20, 150, 520, 70);
    SkinIt(Plain, Context);
    Plain->SetDiskLitter("/");
}

// Shows one control with a fixed position and two that run by themselves. The factory's control is
// the progress sample; the running ones belong to the page and go with it.
void BuildBoundlessSliderPage(TComponent* Made, const TGalleryContext& Context)
{
    auto* Progress = static_cast<TKVDBoundlessSlider*>(Made);
    AddGalleryLabel(Context.Page, "Progress: 100 in 50..150", 20, 20);
    Progress->SetParent(Context.Page);
    Progress->SetBounds(20, 40, 400, 24);
    Progress->SetCaption("Half way");
    // The limits are in place before the position is set. Position 100 in 50..150 is (100 - 50) /
    // (150 - 50), one half, which the caption states.
    Progress->SetMax(150);
    Progress->SetMin(50);
    Progress->SetProgress(true);
    Progress->SetPosition(100);
    SkinIt(Progress, Context);

    AddGalleryLabel(Context.Page, "Running thumb, round corners", 20, 90);
    auto* Running = new TKVDBoundlessSlider(Context.Page);
    Running->SetParent(Context.Page);
    Running->SetBounds(20, 110, 400, 24);
    Running->SetBorderStyle(sFlatRoundRect);
    Running->SetThumbLength(80);
    Running->SetCaption("Working");
    Running->SetRun(true);
    SkinIt(Running, Context);

    AddGalleryLabel(Context.Page, "Running small thumbs", 20, 160);
    auto* Thumbs = new TKVDBoundlessSlider(Context.Page);
    Thumbs->SetParent(Context.Page);
    Thumbs->SetBounds(20, 180, 400, 24);
    Thumbs->SetBorderStyle(sFlatRect);
    Thumbs->SetSliderStyle(bsThumbs);
    Thumbs->SetInterval(4);
    Thumbs->SetRun(true);
    SkinIt(Thumbs, Context);
}

// A round icon of ExtraIconSize in Fill with a white symbol (0 play, 1 pause, 2 stop, 3 record),
// transparent around the disc.
void PaintGalleryIcon(TspPNGImageList* List, int Symbol, TColor Fill)
{
    // Marks the pixels outside the disc. No fill, rim or symbol colour may equal it, or those
    // pixels would turn transparent as well.
    const TColor Key = static_cast<TColor>(0xFF00FF);
    TBitmap Icon(ExtraIconSize, ExtraIconSize);
    // The centre lies between two pixels: for 48 pixels C is 23.5 and R is 23. Offsets are
    // therefore halves such as -0.5 and 0.5, which makes the shapes symmetric.
    const double C = (ExtraIconSize - 1) / 2.0, R = ExtraIconSize / 2.0 - 1;
    const int Rgb = ColorToRGB(Fill);
    for (int Y = 0; Y < ExtraIconSize; ++Y)
    {
        auto* Row = static_cast<std::uint8_t*>(Icon.ScanLine(Y));
        for (int X = 0; X < ExtraIconSize; ++X)
        {
            const double DX = X - C, DY = Y - C, D = std::sqrt(DX * DX + DY * DY);
            bool White = false;
            switch (Symbol)
            {
            case 0:
                // A triangle pointing right. Its half height shrinks with DX: at -6.5 it is 15.5 *
                // 0.6 = 9.3, at 7.5 it is 0.9, which leaves the two pixels of the tip.
                White = DX > -7 && DX < 9 && std::abs(DY) < (9 - DX) * 0.6;
                break;
            case 1:
                // Two bars, each 6 pixels wide (offsets 2.5 to 7.5 on either side) and 18 high.
                White = std::abs(DY) < 9 && ((DX > -8 && DX < -2) || (DX > 2 && DX < 8));
                break;
            case 2:
                White = std::abs(DX) < 8 && std::abs(DY) < 8;
                break;
            default:
                White = D < 8;
                break;
            }
            // The tests run from the outside in: key colour beyond R, then the symbol, then a dark
            // rim 2 pixels wide, then the fill. In column 23, row 0 has D of about 23.5 and is
            // transparent, while row 1 has about 22.5 and belongs to the rim.
            int Col = D > R ? ColorToRGB(Key) : White ? 0xFFFFFF : D > R - 2 ? 0x303030 : Rgb;
            // A TColor holds blue in its high byte and red in its low one, while the row stores
            // blue, green, red, alpha. 0xD37F2D becomes D3 7F 2D FF. Alpha stays 255 even outside
            // the disc; the key colour does the cutting out.
            Row[X * 4 + 0] = static_cast<std::uint8_t>((Col >> 16) & 0xFF);
            Row[X * 4 + 1] = static_cast<std::uint8_t>((Col >> 8) & 0xFF);
            Row[X * 4 + 2] = static_cast<std::uint8_t>(Col & 0xFF);
            Row[X * 4 + 3] = 255;
        }
    }
    Icon.SetTransparentColor(Key);
    Icon.SetTransparent(true);
    List->AddPng(&Icon);
}

// Paints one image list for each button state, with the four symbols in the same order in all of
// them, so that an index means the same symbol in every state.
void BuildAnimateButtonsPage(TComponent* Made, const TGalleryContext& Context)
{
    auto* Buttons = static_cast<TKVDAnimateButtons*>(Made);
    // Normal grey, highlighted blue, pressed dark blue.
    const TColor Colours[] = {static_cast<TColor>(0x8A7F76), static_cast<TColor>(0xD37F2D),
                              static_cast<TColor>(0x7A4A1B)};
    TspPNGImageList* Lists[3];
    for (int L = 0; L < 3; ++L)
    {
        // The page owns the lists, so they last as long as the buttons that use them and are freed
        // with the page.
        Lists[L] = new TspPNGImageList(Context.Page, ExtraIconSize, ExtraIconSize);
        for (int Symbol = 0; Symbol < 4; ++Symbol)
            PaintGalleryIcon(Lists[L], Symbol, Colours[L]);
    }
    AddGalleryLabel(Context.Page, "Move the mouse over a button, click to select it", 20, 20);
    Buttons->SetParent(Context.Page);
    Buttons->SetBounds(20, 40, 140, 400);
    SkinIt(Buttons, Context);
    Buttons->SetSmallImage(Lists[0]);
    Buttons->SetSelectImage(Lists[1]);
    Buttons->SetDownImage(Lists[2]);
    Buttons->SetBtnInterval(36);
    // Half the icon plus 2 pixels: 48 / 2 + 2 = 26.
    Buttons->SetTextOffset(ExtraIconSize / 2 + 2);
    Buttons->SetHint("Transport");
    Buttons->SetShowHint(true);
    const char* Captions[] = {"Play", "Pause", "Stop", "Record"};
    // The count comes from the control and also indexes Captions, so a change in the number of
    // symbols needs a matching change to the captions.
    for (int I = 0; I < Buttons->ButtonsCount(); ++I)
    {
        Buttons->GetButton(I)->Caption = Captions[I];
        Buttons->GetButton(I)->Hint = String(Captions[I]) + " the recording";
    }
    // Index 3 is Record, the last of the four symbols; it shows how a disabled button looks.
    Buttons->GetButton(3)->Enabled = false;
}

// The first panel follows the skin switch; the second gets no skin and keeps its own red either
// way.
void BuildGradientPanelPage(TComponent* Made, const TGalleryContext& Context)
{
    auto* Panel = static_cast<TKVDGradientPanel*>(Made);
    AddGalleryLabel(Context.Page, "Horizontal, white to blue (the skin's highlight and window colours with the skin)",
                    20, 20, 540);
    Panel->SetParent(Context.Page);
    Panel->SetBounds(20, 40, 400, 60);
    Panel->SetStartColor(clWhite);
    Panel->SetEndColor(static_cast<TColor>(0xD37F2D));
    if (Context.Skin)
        Panel->SetSkinData(Context.Skin);

    AddGalleryLabel(Context.Page, "Vertical, red fading to transparent", 20, 120);
    auto* Fading = new TKVDGradientPanel(Context.Page);
    Fading->SetParent(Context.Page);
    Fading->SetBounds(20, 140, 400, 100);
    Fading->SetStartColor(clRed);
    // Both ends have the same red, so the visible change along the panel comes from the
    // transparency and not from a blend of colours.
    Fading->SetEndColor(clRed);
    Fading->SetVertical(true);
    Fading->SetTransporent(true);
}

// Neither selector is given the skin, so the switch makes no difference to the samples here.
void BuildGradientSelectorPage(TComponent* Made, const TGalleryContext& Context)
{
    auto* Selector = static_cast<TKVDGradientSelector*>(Made);
    AddGalleryLabel(Context.Page, "From the top right: click an arrow to choose a direction", 20, 20);
    Selector->SetParent(Context.Page);
    Selector->SetBounds(20, 40, 100, 80);
    Selector->SetGradientType(fromTopRight);

    AddGalleryLabel(Context.Page, "A larger one, from the left", 20, 140);
    auto* Large = new TKVDGradientSelector(Context.Page);
    Large->SetParent(Context.Page);
    Large->SetBounds(20, 160, 200, 140);
    Large->SetStartColor(static_cast<TColor>(0x3A70E8));
    Large->SetEndColor(static_cast<TColor>(0x50AF4C));
    // The direction repaints nothing of its own.
    Large->SetGradientType(fromLeft);
    // Needed because the direction is set last; without it the control could keep showing the
    // earlier one.
    Large->Invalidate();
}
} // namespace

// Each name given to RegisterGalleryPage must match the class name on the palette exactly, since
// the form looks the builder up by it. With a mismatch the class stays in the list, but its
// control stands alone without sample data.
void RegisterControlsExtraGallery()
{
    Kvdmaskspin::Register();
    Kvddiskinfoview::Register();
    Kvddiskinfo::Register();
    Kvdboundlessslider::Register();
    Kvdanimatebuttons::Register();
    Kvdgradientpanel::Register();
    Kvdgradientselector::Register();
    RegisterGalleryPage("TKVDMaskSpin", BuildMaskSpinPage);
    RegisterGalleryPage("TKVDDiskInfoView", BuildDiskInfoViewPage);
    RegisterGalleryPage("TKVDDiskInfo", BuildDiskInfoPage);
    RegisterGalleryPage("TKVDBoundlessSlider", BuildBoundlessSliderPage);
    RegisterGalleryPage("TKVDAnimateButtons", BuildAnimateButtonsPage);
    RegisterGalleryPage("TKVDGradientPanel", BuildGradientPanelPage);
    RegisterGalleryPage("TKVDGradientSelector", BuildGradientSelectorPage);
}
