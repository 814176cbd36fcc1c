// What a group with two lines looks like, plain and from the generated form skin: the expand box,
// heads and time areas, a selected clip with fade lines and one envelope of each type (the
// selected one red with point discs), and two clips overlapping in spInsertIn blended.

#include "TimelineTestSupport.h"

#include "platform/vcl/GraphicsTestSupport.h"
#include "skin/TspSkinData.h"
#include "timeline/TQELLineGroup3.h"
#include "utils/QELUTILSGraphics.h"

using graphics_test::Near;
using timeline_tests::TimelineFixture;

namespace
{
constexpr TColor ClipRed = static_cast<TColor>(0x0000FF);
constexpr TColor ClipBlue = static_cast<TColor>(0xFF0000);

int Red(TColor C)
{
    return ColorToRGB(C) & 0xFF;
}
int Green(TColor C)
{
    return (ColorToRGB(C) >> 8) & 0xFF;
}
int Blue(TColor C)
{
    return (ColorToRGB(C) >> 16) & 0xFF;
}
} // namespace

class TimelinePixelsTest : public TimelineFixture
{
protected:
    // Group rows 0..20, line 1 at 20..80 with clip A (2..12, fades 2 and 3, selected, four
    // envelopes), line 2 at 80..140 in spInsertIn with clips B (2..12, red) and C (8..18, blue)
    // painted by an OnBeginDraw handler. Both lines are indented by 5 in the group.
    void Paint()
    {
        Group.Param = &Param;
        Group.GlobalIndex = 0;
        Group.SetCaption("Group");
        Group.SetDrawRect(TRect(0, 0, 400, 20), false);
        Items = {&Group, &First, &Second};
        Param.Items = &Items;
        int Row = 20;
        for (TQELLine3* Line : {&First, &Second})
        {
            Line->Param = &Param;
            Line->GlobalIndex = Row / 60 + 1;
            Line->Group = &Group;
            Line->SetParagraph(5);
            Line->LineToGroup(0);
            Line->SetDrawRect(TRect(0, Row, 400, Row + 60), false);
            Row += 60;
        }
        Group.SetLineCount(2);
        First.SetCaption("Line 1");

        TQELSelection3* A = AddClip(First, 2, 12);
        A->SetFadeIn(2);
        A->SetFadeOut(3);
        A->AddEnvelope(etConst, 0.2, 0.2);
        A->AddEnvelope(etLine, 0, 1);
        TQELEnvelope3* Curve = A->AddEnvelope(etBezier, 0.1, 0.1);
        Curve->AddPoint(5, 0.6);
        TQELEnvelope3* Poly = A->AddEnvelope(etPolyline, 0.5, 0.5);
        Poly->AddPoint(5, 0.9);
        A->SetSelected(true);

        Second.Superposition = spInsertIn;
        TQELSelection3* B = AddClip(Second, 2, 12);
        TQELSelection3* C = AddClip(Second, 8, 18);
        Param.OnBeginDraw = [B, C](TObject*, TQELDrawItem3* Item, TCanvas* Canvas, TRect rc, bool& Accept) {
            if (Item != B && Item != C)
                return;
            Canvas->Brush()->SetColor(Item == B ? ClipRed : ClipBlue);
            Canvas->FillRect(rc);
            Accept = false;
        };
        for (TQELDrawItem3* Item : std::initializer_list<TQELDrawItem3*>{&Group, &First, &Second})
            Item->Draw(&Target.Bitmap, &Target.Graphics);
    }

    TQELLineGroup3 Group;
    TQELLine3 First, Second;
    std::vector<TQELBaseLine3*> Items;
    TTarget Target{400, 150};
};

TEST_F(TimelinePixelsTest, PlainLook)
{
    Paint();
    const auto Face = static_cast<TColor>(ColorToRGB(clBtnFace));
    const auto Shadow = static_cast<TColor>(ColorToRGB(clBtnShadow));
    EXPECT_EQ(Group.ExpandBox, TRect(5, 6, 14, 15));
    EXPECT_TRUE(Near(Target.At(9, 10), Shadow, 8));                                    // the expand box
    EXPECT_TRUE(Near(Target.At(390, 10), Face, 8));                                    // the group row
    EXPECT_TRUE(Near(Target.At(20, 50), Face, 8));                                     // line head
    EXPECT_TRUE(Near(Target.At(300, 50), QELUTILS::ColorChannelsChange(Face, 30), 8)); // time area
    EXPECT_TRUE(Near(Target.At(185, 50), QELUTILS::ColorChannelsChange(Face, 30), 8)); // selected clip
    EXPECT_TRUE(Near(Target.At(121, 50), Shadow, 8));                                  // fade-in line
    EXPECT_TRUE(Near(Target.At(170, 50), Shadow, 8));                                  // fade-out line
    const TColor Disc = Target.At(151, 30);                                            // inner point, selected
    EXPECT_GT(Red(Disc), 200);
    EXPECT_LT(Green(Disc), 60);
    const TColor Level = Target.At(136, 64); // the constant envelope
    EXPECT_GT(Green(Level), 90);
    EXPECT_LT(Red(Level), 60);
    EXPECT_TRUE(Near(Target.At(130, 110), ClipRed, 8));
    EXPECT_TRUE(Near(Target.At(230, 110), ClipBlue, 8));
    const TColor Both = Target.At(180, 110); // overlapping clips show through each other
    EXPECT_GT(Red(Both), 40);
    EXPECT_LT(Red(Both), 215);
    EXPECT_GT(Blue(Both), 40);
    EXPECT_LT(Blue(Both), 215);
}

TEST_F(TimelinePixelsTest, GeneratedFormSkin)
{
    TspSkinData Skin(nullptr);
    Skin.LoadFromCompressedFile(String(QEL_SKINS_DIR) + "/skin_main.ini");
    Container->SetSkinData(&Skin);
    Paint();
    EXPECT_EQ(Group.ExpandBox, TRect(5, 6, 16, 17));                         // the open box image
    EXPECT_TRUE(Near(Target.At(9, 11), static_cast<TColor>(0x886E5A), 24));  // its minus bar
    EXPECT_TRUE(Near(Target.At(300, 50), static_cast<TColor>(0xF6F2EE), 8)); // line time area
    const TColor Head = Target.At(20, 50);
    EXPECT_LT(Red(Head), 0x90);
    EXPECT_LT(Blue(Head), 0xA0);
    const TColor Body = Target.At(185, 50); // the selected clip's picture (orange)
    EXPECT_GT(Red(Body), 200);
    EXPECT_GT(Red(Body), Blue(Body) + 60);
    EXPECT_TRUE(Near(Target.At(121, 50), static_cast<TColor>(0x004B8A), 8)); // selected fade colour
    const TColor Disc = Target.At(151, 30);
    EXPECT_GT(Red(Disc), 150);
    EXPECT_LT(Green(Disc), 90);
    const TColor Level = Target.At(136, 64);
    EXPECT_GT(Green(Level), Red(Level) + 40);
    Container->SetSkinData(nullptr);
}
