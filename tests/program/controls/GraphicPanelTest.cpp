// The graphic panel: the layout of its items as a table, the caption markup as a table, clicks
// and statuses (also with the items cleared under the mouse), and what it paints.

#include "controls/TQELGraphicPanel.h"
#include "controls/TStringColor.h"

#include "platform/vcl/ControlTestSupport.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TPicture.h"

#include <gtest/gtest.h>

#include <vector>

using control_tests::FormFixture;

namespace
{
// The form is passed as both owner and parent, so the tests never delete the panel. Its origin is
// the form's, so panel and form coordinates agree.
TQELGraphicPanel* NewPanel(TForm* Form, int W, int H)
{
    auto* Panel = new TQELGraphicPanel(Form);
    Panel->SetParent(Form);
    Panel->SetBounds(0, 0, W, H);
    return Panel;
}

// The last two arguments are a width and a height, not a right and bottom edge. They are in
// reference units; the panel's scale and offset turn them into ItemRect.
TQELGraphicControl* NewItem(TQELGraphicPanel* Panel, int L, int T, int W, int H)
{
    TQELGraphicControl* Item = Panel->GraphicControls()->Add();
    Item->StartRect()->SetBounds(L, T, W, H);
    return Item;
}

// Perform runs the handler before it returns, so a test can check the outcome on the next line
// without pumping messages. Moves carry MK_LBUTTON as well, so each one sent here looks like a
// move with the button held.
void Send(TControl* C, UINT Msg, int X, int Y)
{
    C->Perform(Msg, Msg == WM_LBUTTONDOWN || Msg == WM_MOUSEMOVE ? MK_LBUTTON : 0, MAKELPARAM(X, Y));
}

// TColor keeps red in its low byte. The limits accept red text blended lightly into a black
// ground, but reject white, whose green and blue are high.
bool IsRed(TColor C)
{
    return (C & 0xFF) > 150 && ((C >> 8) & 0xFF) < 90 && ((C >> 16) & 0xFF) < 90;
}
} // namespace

TEST(GraphicPanel, LaysTheReferenceLayoutOutInTheClientArea)
{
    // Keeping the aspect takes the smaller of the two ratios and centres the rest: 908/454 = 2 and
    // 394/394 = 1 give factor 1 and a left band of (908 - 454) / 2 = 227, so the item's 10 becomes
    // 237. The proportional style scales each axis by itself: 10 becomes 20 and 100 becomes 200,
    // while the heights stay.
    struct TCase
    {
        const char* Name;
        int ClientW, ClientH, StartW, StartH;
        TShowStyle Style;
        Gdiplus::RectF Work;
        double FX, FY;
        Gdiplus::RectF Item; // of an item at reference (10, 10, 100, 50)
    } Cases[] = {
        {"keep aspect, wide", 908, 394, 454, 394, ssKeepAspect, {227, 0, 454, 394}, 1, 1, {237, 10, 100, 50}},
        {"proportional", 908, 394, 454, 394, ssProportional, {0, 0, 908, 394}, 2, 1, {20, 10, 200, 50}},
        {"keep aspect, tall", 454, 788, 454, 394, ssKeepAspect, {0, 197, 454, 394}, 1, 1, {10, 207, 100, 50}},
        {"normal", 908, 394, 454, 394, ssNormal, {0, 0, 908, 394}, 1, 1, {10, 10, 100, 50}},
        // A reference size that was never set keeps the factor at 1.
        {"keep aspect unset", 908, 394, -1, -1, ssKeepAspect, {0, 0, 908, 394}, 1, 1, {10, 10, 100, 50}},
        {"proportional unset", 908, 394, -1, 394, ssProportional, {0, 0, 908, 394}, 1, 1, {10, 10, 100, 50}},
    };
    for (const TCase& C : Cases)
    {
        FormFixture F(C.ClientW, C.ClientH);
        TQELGraphicPanel* Panel = NewPanel(F.Form(), C.ClientW, C.ClientH);
        // The item is added before the reference size and style are set, so the checks below also
        // show that those setters lay out existing items again.
        TQELGraphicControl* Item = NewItem(Panel, 10, 10, 100, 50);
        Panel->SetStartWidth(C.StartW);
        Panel->SetStartHeight(C.StartH);
        Panel->SetShowStyle(C.Style);
        const Gdiplus::RectF& W = Panel->WorkRect();
        // The comparison is exact; the cases use factors and bands that floats hold without
        // rounding.
        EXPECT_EQ((std::vector<float>{W.X, W.Y, W.Width, W.Height}),
                  (std::vector<float>{C.Work.X, C.Work.Y, C.Work.Width, C.Work.Height}))
            << C.Name;
        double FX = 0, FY = 0;
        Panel->GetProportionSize(FX, FY);
        EXPECT_NEAR(FX, C.FX, 1e-6) << C.Name;
        EXPECT_NEAR(FY, C.FY, 1e-6) << C.Name;
        const Gdiplus::RectF& R = Item->ItemRect();
        EXPECT_EQ((std::vector<float>{R.X, R.Y, R.Width, R.Height}),
                  (std::vector<float>{C.Item.X, C.Item.Y, C.Item.Width, C.Item.Height}))
            << C.Name;
        // An item added later takes the same scale and offset.
        EXPECT_EQ(NewItem(Panel, 10, 10, 100, 50)->ItemRect().X, C.Item.X) << C.Name;
    }

    // Item rectangles: scale and offset, and the icon and caption rectangles kept inside the item.
    FormFixture F;
    TQELGraphicPanel* Panel = NewPanel(F.Form(), 100, 100);
    TQELGraphicControl* Item = NewItem(Panel, 0, 0, 50, 50);
    // Index 0 is the horizontal axis and 1 the vertical: 50 x 50 becomes 100 x 75. The offset 9.5
    // comes out as a whole 10.
    Item->SetAspect(0, 2.0);
    Item->SetAspect(1, 1.5);
    Item->SetOffset(0, 9.5);
    Item->SetOffset(1, 20);
    const Gdiplus::RectF& R = Item->ItemRect();
    EXPECT_EQ((std::vector<float>{R.X, R.Y, R.Width, R.Height}), (std::vector<float>{10, 20, 100, 75}));
    // A negative left edge is moved to 0 and the width stays 25; the rectangle is shifted, not
    // cut.
    Item->IconStartRect()->SetBounds(-5, 0, 25, 20);
    EXPECT_EQ((std::vector<int>{Item->IconStartRect()->Left(), Item->IconStartRect()->Width()}),
              (std::vector<int>{0, 25}));
    // Too far right, the width is cut instead: 50 - 40 leaves 10. The limit is the item's
    // reference width of 50, not its scaled 100.
    Item->IconStartRect()->SetBounds(40, 0, 30, 20);
    EXPECT_EQ(Item->IconStartRect()->Width(), 10);
}

TEST(GraphicPanel, CaptionMarkupGivesRunsAndPlainText)
{
    // Run starts count from 1 in the plain text, in characters and not bytes: the two-byte letter
    // before the last tagged one still puts that run at 2. A stray closing tag stays as seven
    // characters of text, so the y after it and the x is number 9. An opening tag that is never
    // closed is dropped without a run, and an unreadable colour leaves a white run with HasColor
    // false.
    struct TCase
    {
        const char* Caption;
        const char* Plain;
        std::vector<TStringColor> Runs;
    } Cases[] = {
        {"<font color=\"#FF0000\">Rec</font> 00:10", "Rec 00:10", {{1, 3, 0xFFFF0000, true, false}}},
        {"<FONT COLOR = \"#00FF00\" STYLE=\"text-decoration: underline\">Go</FONT>!",
         "Go!",
         {{1, 2, 0xFF00FF00, true, true}}},
        {"a<font style=\"text-decoration:underline\">b</font>", "ab", {{2, 1, 0xFFFFFFFF, false, true}}},
        {"x<font color=\"#FF0000>y</font>", "x<font color=\"#FF0000>y</font>", {}},
        {"<font color=\"#0000FF\">rest", "rest", {}},
        {"<font color=\"#FF0000\">a</font>b<font color=\"#0000FF\">c</font>",
         "abc",
         {{1, 1, 0xFFFF0000, true, false}, {3, 1, 0xFF0000FF, true, false}}},
        {"<font color=\"#zz\">q</font>", "q", {{1, 1, 0xFFFFFFFF, false, false}}},
        {"</font>x<font color=\"#FF0000\">y</font>", "</font>xy", {{9, 1, 0xFFFF0000, true, false}}},
        {"\xC3\xA9<font color=\"#FF0000\">\xC3\xBC</font>", "\xC3\xA9\xC3\xBC", {{2, 1, 0xFFFF0000, true, false}}},
        {"plain < text", "plain < text", {}},
        {"", "", {}},
    };
    for (const TCase& C : Cases)
    {
        String Plain;
        std::vector<TStringColor> Runs;
        ParseColorRuns(C.Caption, Plain, Runs);
        EXPECT_EQ(Plain, C.Plain) << C.Caption;
        // The loop below indexes the expected runs by the size of the parsed ones, so unequal
        // sizes have to end the test here.
        ASSERT_EQ(Runs.size(), C.Runs.size()) << C.Caption;
        for (size_t I = 0; I < Runs.size(); ++I)
        {
            EXPECT_EQ(Runs[I].CharStart, C.Runs[I].CharStart) << C.Caption;
            EXPECT_EQ(Runs[I].CharCount, C.Runs[I].CharCount) << C.Caption;
            EXPECT_EQ(Runs[I].RunColor, C.Runs[I].RunColor) << C.Caption;
            EXPECT_EQ(Runs[I].HasColor, C.Runs[I].HasColor) << C.Caption;
            EXPECT_EQ(Runs[I].Underline, C.Runs[I].Underline) << C.Caption;
        }
    }
}

TEST(GraphicPanel, ClicksAndStatusesFollowTheMouse)
{
    FormFixture F(300, 100);
    TQELGraphicPanel* Panel = NewPanel(F.Form(), 300, 100);
    TQELGraphicControl* A = NewItem(Panel, 10, 10, 50, 50);
    TQELGraphicControl* B = NewItem(Panel, 100, 10, 50, 50);
    TQELGraphicControl* Hidden = NewItem(Panel, 200, 10, 50, 50);
    // The item is disabled, not invisible: a point inside its bounds counts as empty space for the
    // mouse.
    Hidden->SetEnabled(false);
    std::vector<TQELGraphicControl*> Clicked;
    // The handler is also called when no item was clicked, with a null item, so each release adds
    // an entry.
    Panel->OnClick = [&](TObject*, TQELGraphicControl* Item) { Clicked.push_back(Item); };
    F.Show();

    // Three press and release pairs: both on A, which clicks A; pressed on A but released on B;
    // and both on the disabled item. The last two report null.
    Send(Panel, WM_LBUTTONDOWN, 20, 20);
    Send(Panel, WM_LBUTTONUP, 20, 20);
    Send(Panel, WM_LBUTTONDOWN, 20, 20);
    Send(Panel, WM_LBUTTONUP, 120, 20);
    Send(Panel, WM_LBUTTONDOWN, 210, 20);
    Send(Panel, WM_LBUTTONUP, 210, 20);
    EXPECT_EQ(Clicked, (std::vector<TQELGraphicControl*>{A, nullptr, nullptr}));
    EXPECT_FALSE(Hidden->Statuses.Contains(ctsHot));
    // The press on the disabled item was a press on empty space: A is no longer selected.
    EXPECT_FALSE(A->Statuses.Contains(ctsSelected));
    // Selection stays with the item pressed, while the hot status goes to the item under the
    // release, even with no move message in between.
    Send(Panel, WM_LBUTTONDOWN, 20, 20);
    Send(Panel, WM_LBUTTONUP, 120, 20);
    EXPECT_TRUE(A->Statuses.Contains(ctsSelected));
    EXPECT_TRUE(B->Statuses.Contains(ctsHot));

    // The items go while one is hovered and pressed (a page clears its items), also from a
    // status handler; the panel forgets them.
    Send(Panel, WM_MOUSEMOVE, 20, 20);
    Send(Panel, WM_LBUTTONDOWN, 20, 20);
    ASSERT_EQ(Panel->GetActiveControl(), A);
    ASSERT_EQ(Panel->PressedControl(), A);
    // After this, A, B and Hidden must not be dereferenced; Clicked still holds A, but only as a
    // value to compare.
    Panel->GraphicControls()->Clear();
    EXPECT_EQ(Panel->GetActiveControl(), nullptr);
    EXPECT_EQ(Panel->PressedControl(), nullptr);
    Send(Panel, WM_MOUSEMOVE, 25, 20);
    Send(Panel, WM_LBUTTONUP, 25, 20);
    EXPECT_EQ(Clicked.back(), nullptr);
    TQELGraphicControl* C = NewItem(Panel, 10, 10, 50, 50);
    NewItem(Panel, 10, 10, 50, 50);
    // The handler empties the collection while the panel is still handling the move that caused
    // the status change. The panel must not touch the item once the handler returns, and a second
    // item at the same place is still in the list at that moment.
    Panel->OnChangeStatus = [&](TObject*, TQELGraphicControl*, TControlStatuses) { Panel->GraphicControls()->Clear(); };
    Send(Panel, WM_MOUSEMOVE, 20, 20);
    EXPECT_EQ(Panel->GraphicControls()->Count(), 0);
    EXPECT_EQ(Panel->GetActiveControl(), nullptr);
    Send(Panel, WM_LBUTTONDOWN, 20, 20);
    Send(Panel, WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(Clicked.back(), nullptr);
    (void)C;
}

TEST(GraphicPanel, PaintsColouredRunsAndLetterboxBands)
{
    FormFixture F(908, 394);
    TQELGraphicPanel* Panel = NewPanel(F.Form(), 908, 394);
    Panel->SetColor(clNavy);
    Panel->SetStartWidth(454);
    Panel->SetStartHeight(394);
    Panel->SetShowStyle(ssKeepAspect);
    // A single colour keeps the check simple: however the picture is scaled over the work area, a
    // pixel of it is green.
    TBitmap Green(10, 10);
    Green.Canvas()->Brush()->SetColor(clGreen);
    Green.Canvas()->FillRect(TRect(0, 0, 10, 10));
    TPicture Back;
    Back.SetGraphic(&Green);
    Panel->SetBackgroundImage(&Back);
    TQELGraphicControl* Item = NewItem(Panel, 20, 20, 300, 80);
    // Black under the text keeps blended glyph edges dark red or grey, so they don't pass for
    // another colour.
    Item->SetColor(clBlack);
    Item->TextStartRect()->SetBounds(0, 0, 300, 80);
    // The text has to start at the left edge of its rectangle, because the limit for red pixels
    // below is measured from there.
    Item->SetAlign(0, Gdiplus::StringAlignmentNear);
    Item->Font()->SetName("DejaVu Sans");
    Item->Font()->SetHeight(-40);
    Item->Font()->SetStyle(TFontStyles{fsBold});
    Item->Font()->SetColor(clWhite);
    Item->SetCaption("<font color=\"#FF0000\">Rec</font> 00:10");
    F.Show();
    F.Pump();

    Gdiplus::RectF Rec;
    // The width of the tagged word alone marks where red has to end; without a measurement that
    // limit would mean nothing.
    ASSERT_TRUE(Panel->NeedTextRect(Item, "Rec", Rec));
    const Gdiplus::RectF& Text = Item->TextRect();
    int Red = 0, White = 0, RedOutside = 0;
    // Every second row is sampled but every column, so the right edge of the red run is checked to
    // the pixel.
    for (int Y = static_cast<int>(Text.Y); Y < Text.GetBottom(); Y += 2)
        for (int X = static_cast<int>(Text.X); X < Text.GetRight(); ++X)
        {
            const TColor C = FormFixture::Pixel(F.Form(), Panel, X, Y);
            if (IsRed(C))
            {
                ++Red;
                // One pixel of tolerance is left for the smoothed edge of the last letter.
                RedOutside += X > Text.X + Rec.Width + 1;
            }
            White += (C & 0xFF) > 200 && ((C >> 8) & 0xFF) > 200 && ((C >> 16) & 0xFF) > 200;
        }
    EXPECT_GT(Red, 50);
    EXPECT_EQ(RedOutside, 0);
    EXPECT_GT(White, 50);
    // The bands beside the kept aspect show the panel colour, the work area the picture.
    EXPECT_EQ(FormFixture::Pixel(F.Form(), Panel, 100, 200), static_cast<TColor>(clNavy));
    EXPECT_EQ(FormFixture::Pixel(F.Form(), Panel, 800, 200), static_cast<TColor>(clNavy));
    // The work area spans x 227 to 681, so 100 and 800 fall in the bands and 450 inside. Row 300
    // lies below the item, which ends at 100.
    EXPECT_EQ(FormFixture::Pixel(F.Form(), Panel, 450, 300), static_cast<TColor>(clGreen));
}
