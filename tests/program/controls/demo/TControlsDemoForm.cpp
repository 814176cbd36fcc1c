/*
 * Builds a form of skinned controls with fixed sample data. The constructor loads two skins from
 * the installation folder first, since the bars take the screen skin, and then makes the bars, the
 * overlay page and the credits view. Showing the form starts the credits and drags their text into
 * view with mouse messages. The small shadowed form is made apart from this, on the form skin, and
 * its picture is composed pixel by pixel from two windows, so ShowShadowForm must run before
 * SaveShadowPicture can succeed.
 */
#include "TControlsDemoForm.h"

#include "controls/SkinDataKinds.h"
#include "controls/TKVDDocumentView.h"
#include "controls/TKVDFormShadow.h"
#include "controls/TKVDMultyTrim.h"
#include "controls/TQELGraphicPanel.h"
#include "display/Display.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinPicture.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TLabel.h"
#include "vcl/TPicture.h"
#include "win/WindowPlacement.h"

#include <fstream>

namespace
{
TLabel* NewLabel(TForm* Form, const char* Text, int X, int Y)
{
    // The form is owner and parent at once: as owner it frees the label, as parent it shows it.
    auto* Label = new TLabel(Form);
    Label->SetParent(Form);
    Label->SetCaption(Text);
    Label->SetBounds(X, Y, 300, 16);
    Label->Font()->SetColor(static_cast<TColor>(0xE6EDF5));
    return Label;
}

// A bar on the screen skin set up as the windows set theirs: one selection from 0, both edges
// locked, filled up to the value.
TKVDMultyTrim* SkinnedBar(TControlsDemoForm* Form, TspSkinData* Skin, const char* Record, int Y, int Max, int Value)
{
    auto* Bar = new TKVDMultyTrim(Form);
    Bar->SetParent(Form);
    Bar->SetSkinDataName(Record);
    Bar->SetSkinData(Skin);
    Bar->SetBounds(16, Y, 300, 14);
    Bar->SetMaxValue(Max);
    // The view's end goes to the maximum as well, so that the view reaches the end of the range.
    Bar->SetEndView(Max);
    // Starts empty at 0; its end is moved to the value below and later by FilledBarChange.
    TKVDMTSelection* Filled = Bar->AddSelection(0, 0);
    Filled->StartLocked = Filled->EndLocked = true;
    Bar->JumpWhenClick = false;
    // OnChange is still unbound here (BuildBars binds it afterwards), so the fill has to be set by
    // hand in the next line.
    Bar->SetValue(Value);
    Filled->SetEnd(Value);
    return Bar;
}
} // namespace

TControlsDemoForm::TControlsDemoForm(TComponent* AOwner, const std::string& AppFolder) : TForm(AOwner)
{
    // Comes before the two loads, so that the record kinds are known when the skin files are read.
    RegisterQELSkinDataKinds();
    SetName("frmControlsDemo");
    SetCaption("Skinned controls");
    SetBorderStyle(bsSingle);
    SetBounds(60, 60, 900, 560);
    SetColor(static_cast<TColor>(0x2B231C));
    FScreenSkin = new TspSkinData(this);
    FScreenSkin->LoadFromCompressedFile(AppFolder + "/Skins/skin_screen.ini");
    FFormSkin = new TspSkinData(this);
    FFormSkin->LoadFromCompressedFile(AppFolder + "/Skins/skin_main.ini");
    BuildBars();
    BuildPage();
    BuildCredits(AppFolder);
}

// Nothing is freed by hand: the controls, skins and shadowed form have this form as their owner,
// and the shadow has the shadowed form.
TControlsDemoForm::~TControlsDemoForm() = default;

// Keeps selection 0 reaching from its start to the bar's value: when Play moves from 3300 to 5000,
// the fill ends at 5000. The cast is unchecked, so bind this to TKVDMultyTrim bars only.
void TControlsDemoForm::FilledBarChange(TObject* Sender)
{
    auto* Bar = static_cast<TKVDMultyTrim*>(Sender);
    if (TKVDMTSelection* Filled = Bar->Selections()->GetSelection(0))
        Filled->SetEnd(Bar->Value());
}

void TControlsDemoForm::BuildBars()
{
    NewLabel(this, "Volume (\"slvolume\")", 16, 16);
    Volume = SkinnedBar(this, FScreenSkin, "slvolume", 36, 65535, 42000);
    Volume->OnChange = Bind(this, &TControlsDemoForm::FilledBarChange);
    NewLabel(this, "Play position (\"slplay\")", 16, 60);
    Play = SkinnedBar(this, FScreenSkin, "slplay", 80, 10000, 3300);
    Play->OnChange = Bind(this, &TControlsDemoForm::FilledBarChange);

    NewLabel(this, "Zoom strip, markers and fades", 16, 106);
    Zoom = new TKVDMultyTrim(this);
    Zoom->SetParent(this);
    Zoom->SetBounds(16, 126, 400, 72);
    Zoom->SetMaxValue(10000);
    Zoom->SetShowZoom(true);
    Zoom->SetUseFade(true);
    Zoom->SetShowBoundaryThumb(true);
    // The view leaves out parts of the data on purpose of showing a zoom: the selection from 1000
    // begins left of 2000, and the marker at 7000 lies right of 6000.
    Zoom->SetView(2000, 6000);
    // Start and end, then two inner points for the fades, in rising order 1000, 1500, 2500, 3000.
    Zoom->AddSelection(1000, 3000)->Set(1000, 3000, 1500, 2500);
    Zoom->AddSelection(4000, 5500)->Set(4000, 5500, 4300, 5200);
    const int Marks[] = {2500, 4500, 7000};
    for (int I = 0; I < 3; ++I)
    {
        TKVDMTMarker* M = Zoom->Markers()->Insert(I);
        M->SetValue(Marks[I]);
        // Only the first marker, at 2500, is fixed; the other two are not.
        M->SetFixed(I == 0);
    }
    Zoom->SetValue(4700);
}

void TControlsDemoForm::BuildPage()
{
    // An overlay page as the screen window makes them: black, reference 454 x 394, aspect kept.
    Page = new TQELGraphicPanel(this);
    // Items are placed in reference units, not pixels. The largest scale that fits 454 x 394 into
    // 440 x 380 is 380/394, about 0.96.
    Page->SetParent(this);
    Page->SetBounds(440, 16, 440, 380);
    Page->SetColor(clBlack);
    Page->SetStartWidth(454);
    Page->SetStartHeight(394);
    Page->SetShowStyle(ssKeepAspect);
    // The items are added between BeginUpdate and EndUpdate as one change; the two calls must stay
    // paired.
    Page->BeginUpdate();
    auto Item = [&](int L, int T, int W, int H, const String& Text, int FontHeight, TColor Fill) {
        TQELGraphicControl* I = Page->GraphicControls()->Add();
        // The item's place is in page units, while the text rectangle below is relative to the
        // item and covers it whole until a caller narrows it.
        I->StartRect()->SetBounds(L, T, W, H);
        I->TextStartRect()->SetBounds(0, 0, W, H);
        I->SetColor(Fill);
        I->Font()->SetName("DejaVu Sans");
        I->Font()->SetHeight(FontHeight);
        I->Font()->SetColor(clWhite);
        I->SetCaption(Text);
        I->SetTextAntiAlias(true);
        return I;
    };
    Item(0, 24, 454, 40, "Choose a tuner", -22, clNone)->Font()->SetStyle(TFontStyles{fsBold});
    const char* Tuners[] = {"Tuner 1\n(DVB-T)", "Tuner 2\n(DVB-S)", "Tuner 3\n(Analogue TV)"};
    for (int I = 0; I < 3; ++I)
    {
        // Items 130 wide at steps of 140 start at 22, 162 and 302 with gaps of 10; the bottom row
        // uses the same columns.
        TQELGraphicControl* T = Item(22 + I * 140, 90, 130, 170, Tuners[I], -14, static_cast<TColor>(0x3A2F25));
        T->IconStartRect()->SetBounds(25, 14, 80, 80);
        T->SetIconColor(static_cast<TColor>(I == 1 ? 0xD39B2D : 0x8C6F4E));
        // Replaces the full-size text rectangle: the icon ends at 14 + 80 = 94, so the text starts
        // below it at 100.
        T->TextStartRect()->SetBounds(0, 100, 130, 60);
        T->SetCursor(crHandPoint);
        T->Tag = I + 1;
    }
    Item(22, 290, 130, 30, "<font style=\"text-decoration:underline\">Previous</font>", -15, clNone);
    Item(162, 290, 130, 30, "Page 1 of 2", -15, clNone);
    Item(302, 290, 130, 30, "<font style=\"text-decoration:underline\">Next</font>", -15, clNone);
    Item(22, 340, 410, 34, "<font color=\"#FF3030\">Rec</font> 00:10  <font color=\"#5CC8F0\">Live</font>", -20,
         clNone);
    Page->EndUpdate();
    Page->Invalidate();
}

void TControlsDemoForm::BuildCredits(const std::string& AppFolder)
{
    NewLabel(this, "Credits (\"About.rtf\")", 16, 210);
    Credits = new TKVDDocumentView(this);
    Credits->SetParent(this);
    Credits->SetBounds(16, 230, 400, 300);
    // A soft gradient behind the text.
    TBitmap Back(400, 300);
    for (int Y = 0; Y < 300; ++Y)
    {
        // Falls from 235 in the top row to 196 in the last (299 * 40 / 300 gives 39). A TColor
        // holds red in the low byte, so the constant 255 in the high one is blue.
        const int V = 235 - Y * 40 / 300;
        Back.Canvas()->Pen()->SetColor(static_cast<TColor>(V | (V - 8) << 8 | 255 << 16));
        Back.Canvas()->MoveTo(0, Y);
        // LineTo leaves out its end point, so 400 paints up to column 399, the last one.
        Back.Canvas()->LineTo(400, Y);
    }
    TPicture Picture;
    Picture.SetGraphic(&Back);
    Credits->SetPictureBack(&Picture);
    Credits->Font()->SetName("DejaVu Sans");
    Credits->Font()->SetHeight(-13);
    Credits->Font()->SetColor(clBlack);
    Credits->ScrollSpeed = 16;
    Credits->SetFileName(AppFolder + "/About.rtf");
}

void TControlsDemoForm::DoShow()
{
    // The inherited part runs first, then the credits start and take the drag.
    TForm::DoShow();
    Credits->Execute();
    // The text starts below the view; a drag from the bottom edge to the top brings it in.
    const int Bottom = Credits->Height() - 1;
    // Press at the bottom, move to the top, release: the order makes it one drag of 299 pixels
    // upwards in a view 300 high.
    Credits->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, Bottom));
    Credits->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 0));
    Credits->Perform(WM_LBUTTONUP, 0, MAKELPARAM(20, 0));
}

void TControlsDemoForm::ShowShadowForm()
{
    // A second call keeps the form already made.
    if (ShadowForm)
        return;
    ShadowForm = new TForm(this);
    ShadowForm->SetName("frmShadowed");
    ShadowForm->SetBorderStyle(bsNone);
    // Placed once from the main form's right and bottom edges; at 900 x 560 that is 600 right and
    // 410 down from its corner. It does not follow later moves.
    ShadowForm->SetBounds(Left() + Width() - 300, Top() + Height() - 150, 240, 110);
    auto* SkinForm = new TspDynamicSkinForm(ShadowForm);
    SkinForm->SetSkinData(FFormSkin);
    auto* Label = new TLabel(ShadowForm);
    Label->SetParent(ShadowForm);
    Label->SetCaption("A form with its shadow");
    Label->SetBounds(20, 50, 200, 18);
    Shadow = new TKVDFormShadow(ShadowForm);
    Shadow->SetSkinData(FFormSkin);
    ShadowForm->Show();
}

// Takes the shadow window's size for the picture, blends the shadow over a plain colour, then lays
// the form's own pixels on top. Gives false without a shadow window, with an empty one, or when
// writing fails.
bool TControlsDemoForm::SaveShadowPicture(const std::string& Path) const
{
    if (!ShadowForm || !Shadow || !Shadow->ShadowWindow())
        return false;
    const HWND ShadowWnd = Shadow->ShadowWindow()->Handle();
    RECT S{}, F{};
    GetWindowRect(ShadowWnd, &S);
    GetWindowRect(ShadowForm->Handle(), &F);
    const int W = S.right - S.left, H = S.bottom - S.top;
    if (W <= 0 || H <= 0)
        return false;
    TspSkinPicture Picture(W, H);
    const std::uint32_t Desk = 0xE4E8EC;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
        {
            // Zero means fully transparent, so a pixel left unfilled by the call comes out as the
            // desk colour.
            std::uint32_t Argb = 0;
            display::WindowPixelArgb(ShadowWnd, X, Y, Argb);
            const std::uint32_t A = Argb >> 24;
            // Colour is already multiplied by alpha, so only the desk is weighted: black at A =
            // 128 over 228 gives 0 + 228 * 127 / 255 = 113. No channel exceeds 255, so none spills
            // into the next.
            std::uint32_t Out = 0xFF000000u;
            // The premultiplied shadow over the desktop colour.
            for (int Shift : {0, 8, 16})
                Out |= (((Argb >> Shift) & 0xFF) + ((Desk >> Shift) & 0xFF) * (255 - A) / 255) << Shift;
            Picture.SetPixel(X, Y, Out);
        }
    // X and Y are screen coordinates, turned into window ones by F and picture ones by S: with
    // F.left 100 and S.left 90 the form starts in column 10.
    for (int Y = F.top; Y < F.bottom; ++Y)
        for (int X = F.left; X < F.right; ++X)
        {
            std::uint32_t Rgb = 0;
            if (display::WindowPixel(ShadowForm->Handle(), X - F.left, Y - F.top, Rgb))
                Picture.SetPixel(X - S.left, Y - S.top, 0xFF000000u | Rgb);
        }
    const std::vector<std::uint8_t> Png = Picture.ToPng();
    std::ofstream Out(Path, std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Png.data()), static_cast<std::streamsize>(Png.size()));
    // A file that could not be opened also ends here as false, since the write on it fails.
    return static_cast<bool>(Out);
}
