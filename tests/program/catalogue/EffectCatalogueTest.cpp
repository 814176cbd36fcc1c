// The effect catalogues: their tables and Fill (a category beyond the table fills nothing), and
// the video catalogue's preview scripts as a recording image-transform object receives them.

#include "CatalogueTestSupport.h"
#include "catalogue/TAudioEffectListView.h"
#include "catalogue/TVideoEffectListItem.h"
#include "catalogue/TVideoEffectListView.h"
#include "platform/vcl/ControlTestSupport.h"
#include "vcl/TImageList.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TTimer.h"
#include "win/FakeClock.h"

using catalogue_tests::ComScope;
using catalogue_tests::CRecordingTransforms;
using control_tests::FormFixture;

namespace
{
// Category -1 addresses the whole catalogue as one flat list: its 71 effects have the indexes 0 to
// 70, so 71 is the first index past the end. An index outside the range gives ID -1 or an empty
// name.
TEST(EffectTables, VideoCategoriesAndGlobalIndex)
{
    ComScope Com;
    FormFixture Form;
    TVideoEffectListView View(Form.Form());
    EXPECT_EQ(View.GetCategoriesCount(), 5);
    EXPECT_EQ(View.GetEffectsCount(-1), 71);
    EXPECT_EQ(View.GetEffectName(-1, 10), "Sepia");
    EXPECT_EQ(View.GetEffectID(-1, 71), -1);
    EXPECT_EQ(View.GetEffectID(-1, -1), -1);
    EXPECT_EQ(View.GetEffectName(4, 99), "");

    // The filter renumbers what is left. Draw becomes category 0, and its 16 effects have the
    // indexes 0 to 15, so the last four start at 12. Both counts are asserted first because the
    // loop below reads by those indexes.
    View.SetEffectsTypes({vetDraw, vetText});
    ASSERT_EQ(View.GetCategoriesCount(), 1);
    EXPECT_EQ(View.GetCategoryName(0), "Draw");
    ASSERT_EQ(View.GetEffectsCount(0), 16);
    const char* Last[] = {"Text", "Text In Rectangle", "Credits", "Image"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(View.GetEffectName(0, 12 + i), Last[i]);

    View.SetEffectsTypes({vetText});
    EXPECT_EQ(View.GetCategoriesCount(), 0) << "the text effects live only inside Draw";
    // Bits() of 1 shows that vetAdjust alone was stored, as the lowest bit. Had the 6 been taken
    // as a bit number too, the result would be 64 + 1 = 65.
    TVideoEffectsTypes Wide;
    Wide << static_cast<tagVideoEffectsType>(6) << vetAdjust;
    EXPECT_EQ(Wide.Bits(), 1) << "values above 5 are ignored";
}

TEST(EffectTables, FillAndCategoriesBeyondTheTable)
{
    ComScope Com;
    FormFixture Form;
    TVideoEffectListView Video(Form.Form());
    // A negative category other than -1 also lists the whole catalogue, and the first item ends up
    // both selected and focused.
    Video.Fill(-5);
    ASSERT_EQ(Video.Items()->Count(), 71);
    EXPECT_TRUE(Video.Items()->Item(0)->Selected());
    EXPECT_TRUE(Video.Items()->Item(0)->Focused());
    EXPECT_EQ(Video.Items()->Item(70)->Caption(), "Image");
    // A category beyond the table keeps the grand total as its count but fills nothing.
    Video.Fill(9);
    EXPECT_EQ(Video.GetEffectsCount(9), 71);
    EXPECT_EQ(Video.Items()->Count(), 0);

    TAudioEffectListView Audio(Form.Form());
    EXPECT_EQ(Audio.GetEffectName(-1, 7), "Flanger");
    EXPECT_EQ(Audio.GetEffectID(-1, 17), -1);
    Audio.Fill(5);
    EXPECT_EQ(Audio.Items()->Count(), 0);
    // Each change of the filter is followed by Fill before the count is read, so the count belongs
    // to a list built under the new filter. An empty set hides everything; it does not mean "no
    // filter".
    Audio.SetEffectsTypes({aetInvert});
    Audio.Fill(-1);
    ASSERT_EQ(Audio.Items()->Count(), 1);
    EXPECT_EQ(Audio.Items()->Item(0)->Caption(), "Invert");
    EXPECT_TRUE(Audio.Items()->Item(0)->Selected());
    Audio.SetEffectsTypes({});
    Audio.Fill(-1);
    EXPECT_EQ(Audio.Items()->Count(), 0);
}

// A video catalogue on a form with a 96 x 72 sample picture and a recording transform object.
class PreviewScripts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Images = new TImageList(Form.Form(), 96, 72);
        auto Sample = catalogue_tests::SolidBitmap(96, 72, 0x204080);
        Images->Add(Sample.get(), nullptr);
        View = new TVideoEffectListView(Form.Form());
        View->SetParent(Form.Form());
        View->SetBounds(0, 0, 400, 300);
        View->SetLargeImages(Images);
        ComObject<CRecordingTransforms>* Object = nullptr;
        ASSERT_TRUE(SUCCEEDED(ComObject<CRecordingTransforms>::CreateInstance(&Object)));
        // The fixture takes its own reference before the view gets the object, so the records stay
        // readable until TearDown whatever the view does with its reference.
        Recorder = Object;
        Recorder->AddRef();
        View->SetTransforms(Object);
        // With the settings marked as sent, scripts carry no Pindel-Set elements until a colour
        // changes. The Blur test compares a whole script and depends on this.
        View->SetPaintSettingsSent(true);
        Form.Show();
    }
    void TearDown() override
    {
        // The view goes first, while the form and the recorder it was given still exist. Images is
        // left to its owner, the form.
        delete View;
        Recorder->Release();
    }
    TVideoEffectListItem* Add(const char* Name, long Id)
    {
        // The records are emptied before each item is added, so front() and back() in the tests
        // speak of this item alone and not of earlier ones.
        Recorder->Calls.clear();
        Recorder->Scripts.clear();
        Recorder->Times.clear();
        return View->AddItem(Name, Id);
    }

    // Declared before the form and so destroyed after it: COM stays up until the form and the
    // controls it owns are gone.
    ComScope Com;
    FormFixture Form{420, 320};
    TImageList* Images = nullptr;
    TVideoEffectListView* View = nullptr;
    CRecordingTransforms* Recorder = nullptr;
};

TEST_F(PreviewScripts, BlurWithoutPaintSettingsIsOneExactLine)
{
    Add("Blur", 200);
    ASSERT_FALSE(Recorder->Scripts.empty());
    // The text is compared whole, so a change in attribute order or number format fails here.
    // Begin 10 plus fadein 90 gives 100, the same time that is expected at rest below.
    EXPECT_EQ(Recorder->Scripts.back(),
              "<transforms><Corlith-EffectBlur level=\"100\"><timeline type=\"1\" begin=\"10\" end=\"220\" "
              "fadein=\"90\" fadeout=\"90\" completeness=\"1.0\" /></Corlith-EffectBlur></transforms>");
    EXPECT_EQ(Recorder->Calls.front(), "SetSource(0)");
    EXPECT_EQ(Recorder->Times.back(), 100) << "at rest Blur shows time 100";
    ASSERT_NE(View->Items()->Item(0), nullptr);
    EXPECT_NE(static_cast<TVideoEffectListItem*>(View->Items()->Item(0))->VideoData(), nullptr);
}

TEST_F(PreviewScripts, PaintSettingsGoOnlyWithTheFirstAcceptedScriptAfterAColourChange)
{
    TVideoEffectListItem* Line = Add("Line", 500);
    Add("Rectangle", 501);
    Recorder->Scripts.clear();
    // The colour goes into the script as the signed decimal it was given, with no conversion to
    // RGB first. Two items are listed, so one change sends two scripts, and only the first carries
    // the pen.
    View->SetDrawEffectsColor(-16777203);
    ASSERT_EQ(Recorder->Scripts.size(), 2u);
    EXPECT_EQ(Recorder->Scripts[0].rfind("<transforms><Pindel-SetPen color=\"-16777203\" alpha=\"255\" size=\"3\">", 0),
              0u);
    EXPECT_EQ(Recorder->Scripts[1].find("Pindel-Set"), std::string::npos);
    Recorder->Scripts.clear();
    View->SetDrawEffectsColor(-16777203);
    EXPECT_TRUE(Recorder->Scripts.empty()) << "the same colour sends nothing";

    // A refused script does not count as sent: the next one carries the settings again.
    Recorder->AcceptScripts = false;
    Recorder->Scripts.clear();
    View->SetDrawEffectsColor(255);
    EXPECT_EQ(Line->VideoData(), nullptr);
    Recorder->AcceptScripts = true;
    Line->UpdateImage();
    // Three scripts: one refused for each of the two items at the colour change, then the accepted
    // one from UpdateImage. All carry the pen, because a refusal leaves the settings unsent.
    ASSERT_EQ(Recorder->Scripts.size(), 3u);
    for (const std::string& Script : Recorder->Scripts)
        EXPECT_NE(Script.find("<Pindel-SetPen color=\"255\""), std::string::npos);
    Line->UpdateImage();
    EXPECT_EQ(Recorder->Scripts.back().find("Pindel-Set"), std::string::npos);
}

TEST_F(PreviewScripts, CreditsImageAndNoEffect)
{
    TVideoEffectListItem* Credits = Add("Credits", 514);
    EXPECT_NE(Recorder->Scripts.back().find("<Pindel-DrawCredits type=\"6101\" text=\"Credits\" metric=\"3\">"),
              std::string::npos);
    EXPECT_EQ(Recorder->Times.back(), 50);
    // SetParam sends a new script at once, in which its value takes the place of the default type
    // 6101.
    Credits->SetParam(7);
    EXPECT_NE(Recorder->Scripts.back().find("<Pindel-DrawCredits type=\"7\" "), std::string::npos);

    Add("Image", 515);
    EXPECT_EQ(Recorder->Scripts.back(), "<transforms></transforms>") << "no picture: no element";
    for (const std::string& Call : Recorder->Calls)
        EXPECT_NE(Call, "SetSource(1)");

    // With ID -1 the transform object is not called at all, and the item shares the view's source
    // data by pointer.
    TVideoEffectListItem* None = Add("", -1);
    EXPECT_TRUE(Recorder->Calls.empty());
    EXPECT_EQ(None->VideoData(), View->SourceVideoData()) << "the sample itself";
}

TEST_F(PreviewScripts, HoveringOnTheTestClockRunsTheTimes)
{
    // Time moves only through Advance below, so the number of timer ticks does not depend on the
    // machine's speed.
    WinKernel::FakeClock Clock;
    Add("Blur", 200);
    TListItem* Item = View->Items()->Item(0);
    const TRect R = Item->DisplayRect(drIcon);
    // The injected move takes screen coordinates, so the centre of the icon is converted from the
    // view's client area.
    const TPoint P = View->ClientToScreen(TPoint((R.left + R.right) / 2, (R.top + R.bottom) / 2));
    WinInput::InjectMouseMove(P.x, P.y);
    FormFixture::Pump();
    ASSERT_TRUE(View->Timer()->Enabled()) << "the pointer came into the control";
    Recorder->Times.clear();
    // From 100 up to 229 takes 129 single steps and the return to 0 one more, so 140 ticks pass
    // the wrap and leave some over for the check of the value after it.
    for (int i = 0; i < 140; ++i)
    {
        Clock.Advance(15);
        FormFixture::Pump();
    }
    ASSERT_GE(Recorder->Times.size(), 3u);
    EXPECT_EQ(Recorder->Times[0], 100) << "the start progress";
    EXPECT_EQ(Recorder->Times[1], 101);
    const auto Wrap = std::find(Recorder->Times.begin() + 1, Recorder->Times.end(), 0);
    ASSERT_NE(Wrap, Recorder->Times.end());
    EXPECT_EQ(*(Wrap - 1), 229);
    // A difference of 2 is let through, so one missed value does not fail the test, but a larger
    // jump does.
    for (auto It = Recorder->Times.begin() + 2; It != Wrap; ++It)
        EXPECT_LE(*It - *(It - 1), 2) << "one step a tick";
    EXPECT_EQ(*(Wrap + 1), 1);
}
} // namespace
