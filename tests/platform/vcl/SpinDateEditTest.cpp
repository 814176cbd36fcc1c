/*
 * Checks a numeric spin edit and a date edit with its drop-down calendar under fixed decimal and
 * date separators. The fixture swaps the global format settings around each test and supplies the
 * form F. Helpers put a preset control on that form. Characters are then sent straight to the
 * control, while keys and clicks go through F once the form is shown and the control has the
 * focus. The tests compare value, text and the number of reported changes after such steps.
 */
#include "ControlTestSupport.h"

#include "vcl/DateUtils.h"
#include "vcl/TDateEdit.h"
#include "vcl/TDateEditCalendar.h"
#include "vcl/TFloatSpinEdit.h"
#include "vcl/TFormatSettings.h"
#include "win/Input.h"
#include "win/WindowPlacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using control_tests::FormFixture;

namespace
{
// Format settings of a locale with ',' decimals and day/month/year dates, put back afterwards.
class EditsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FSaved = FormatSettings;
        FormatSettings.DecimalSeparator = ',';
        FormatSettings.DateSeparator = '/';
        FormatSettings.ShortDateFormat = "dd/mm/yyyy";
    }
    void TearDown() override { FormatSettings = FSaved; }

    // Sends WM_CHAR straight to the control with Perform, so the test needs no focus and no
    // message loop for it. The cast to unsigned char keeps bytes from 0x80 up from being
    // sign-extended into huge values.
    static void Type(TWinControl* Control, const std::string& Text)
    {
        for (char C : Text)
            Control->Perform(WM_CHAR, static_cast<unsigned char>(C), 0);
    }

    FormFixture F;

private:
    TFormatSettings FSaved;
};

// The minimum is not set here, and the tests rely on it being 0: typing -3 must give 0. Three
// decimals are why 543.25 reads 543,250.
TFloatSpinEdit* MakeSpin(TForm* Form)
{
    auto* Spin = new TFloatSpinEdit(Form);
    Spin->SetParent(Form);
    Spin->SetBounds(10, 10, 120, 23);
    Spin->SetDecimal(3);
    Spin->SetMaxValue(1000);
    Spin->SetIncrement(1);
    return Spin;
}
} // namespace

TEST_F(EditsTest, SpinEditReadsTypedTextWithTheDecimalSeparatorAndClamps)
{
    auto* Spin = MakeSpin(F.Form());
    Spin->SetValue(543.25);
    EXPECT_EQ(Spin->Text(), "543,250");
    struct Case
    {
        std::string Text;
        bool Typed; // typed, or set by code
        double Value;
        std::string TextAfterExit;
    };
    const std::vector<Case> Cases = {
        {"12,5", true, 12.5, "12,5"},          // a sound number stays as typed
        {"2000", true, 1000, "1000,000"},      // above the maximum: clamped, written back on leaving
        {"-3", true, 0, "0,000"},              // below the minimum
        {"7,25 MHz", false, 7.25, "7,25 MHz"}, // a unit after the number is no error
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.Text);
        // Moves the value off the result of the previous case, so a text that is not read would
        // show up as 1.
        Spin->SetValue(1);
        Spin->SetText(C.Typed ? std::string() : C.Text);
        if (C.Typed)
            Type(Spin, C.Text);
        // The clamped number is due here already, before the exit; the text is brought into line
        // with it by CM_EXIT below.
        EXPECT_DOUBLE_EQ(Spin->Value(), C.Value);
        Spin->Perform(CM_EXIT, 0, 0);
        EXPECT_EQ(Spin->Text(), C.TextAfterExit);
    }
}

TEST_F(EditsTest, SpinEditStepsByKeysAndButtonsWithinTheRange)
{
    auto* Spin = MakeSpin(F.Form());
    int Changes = 0;
    Spin->OnChange = [&](TObject*) { ++Changes; };
    std::vector<WORD> EditorKeys;
    Spin->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) { EditorKeys.push_back(Key); };
    F.Show();
    Spin->SetFocus();
    Spin->SetValue(998.5);
    // Leaves out what SetValue reported, so that the count covers the three key steps below.
    Changes = 0;
    F.Key(VK_UP);
    EXPECT_DOUBLE_EQ(Spin->Value(), 999.5);
    // 999.5 + 1 would be 1000.5, which the maximum cuts to 1000.
    F.Key(VK_UP);
    EXPECT_DOUBLE_EQ(Spin->Value(), 1000);
    EXPECT_EQ(Spin->Text(), "1000,000");
    F.Key(VK_DOWN);
    EXPECT_DOUBLE_EQ(Spin->Value(), 999);
    EXPECT_EQ(Changes, 3);
    EXPECT_EQ(EditorKeys, (std::vector<WORD>{VK_UP, VK_UP, VK_DOWN}));
    // The upper and the lower half of the buttons at the right edge.
    F.Click(Spin, Spin->Width() - 8, 5);
    EXPECT_DOUBLE_EQ(Spin->Value(), 1000);
    // With a height of 23 this is y = 18, in the lower half: two clicks lead from 1000 over 999 to
    // 998.
    F.Click(Spin, Spin->Width() - 8, Spin->Height() - 5);
    F.Click(Spin, Spin->Width() - 8, Spin->Height() - 5);
    EXPECT_DOUBLE_EQ(Spin->Value(), 998);
}

TEST_F(EditsTest, SpinEditWithoutEditorRefusesTypingButSteps)
{
    auto* Spin = MakeSpin(F.Form());
    Spin->SetEditorEnabled(false);
    Spin->SetValue(5);
    F.Show();
    Spin->SetFocus();
    Type(Spin, "9");
    F.Key(VK_DELETE);
    F.Key(VK_BACK);
    EXPECT_EQ(Spin->Text(), "5,000");
    F.Key(VK_UP);
    EXPECT_DOUBLE_EQ(Spin->Value(), 6);
    // Letters are no part of a number even with the editor on.
    Spin->SetEditorEnabled(true);
    // Selects 6,000 so that the typed text replaces it; the x is dropped and 4,5 remains.
    Spin->SelectAll();
    Type(Spin, "4x,5");
    EXPECT_EQ(Spin->Text(), "4,5");
}

namespace
{
TDateEdit* MakeDateEdit(TForm* Form)
{
    auto* Edit = new TDateEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 120, 23);
    // The mask has two places for the year, so the text is 15/05/24 although ShortDateFormat asks
    // for four digits.
    Edit->SetEditMask("!99/99/00;1; ");
    Edit->SetDate(EncodeDate(2024, 5, 15));
    return Edit;
}

TPoint Center(const TRect& R)
{
    return TPoint((R.left + R.right) / 2, (R.top + R.bottom) / 2);
}
} // namespace

TEST_F(EditsTest, DateEditShowsItsDateAndReadsATypedOne)
{
    auto* Edit = MakeDateEdit(F.Form());
    EXPECT_EQ(Edit->Text(), "15/05/24");
    // The day comes first, so this is 1 February, and the year 99 is read as 1999.
    Edit->SetText("01/02/99");
    EXPECT_EQ(Edit->Date(), EncodeDate(1999, 2, 1));
    Edit->SetText("31/02/24"); // no such day: the date stays
    EXPECT_EQ(Edit->Date(), EncodeDate(1999, 2, 1));
}

TEST_F(EditsTest, DateEditCalendarPicksADayByClick)
{
    auto* Edit = MakeDateEdit(F.Form());
    int Changes = 0;
    Edit->OnChange = [&](TObject*) { ++Changes; };
    F.Show();
    Edit->SetFocus();
    // The button that drops the calendar lies at the right edge; 8 pixels in from it hits the
    // button.
    F.Click(Edit, Edit->Width() - 8, Edit->Height() / 2);
    TDateEditCalendar* Calendar = Edit->Calendar();
    ASSERT_NE(Calendar, nullptr);
    EXPECT_TRUE(IsWindowVisible(Calendar->Handle()));
    // To June and its 1st.
    const TPoint Next = Center(Calendar->NextButtonRect());
    F.Click(Calendar, Next.x, Next.y);
    EXPECT_EQ(Calendar->ShownMonth(), 6);
    // Paging to another month chooses nothing yet; the one change comes with the click on a day.
    EXPECT_EQ(Changes, 0);
    const TPoint Day = Center(Calendar->DayRect(1));
    F.Click(Calendar, Day.x, Day.y);
    EXPECT_EQ(Edit->Date(), EncodeDate(2024, 6, 1));
    EXPECT_EQ(Edit->Text(), "01/06/24");
    EXPECT_EQ(Changes, 1);
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_FALSE(IsWindowVisible(Calendar->Handle()));
    EXPECT_TRUE(Edit->Focused());
}

TEST_F(EditsTest, DateEditCalendarFollowsTheKeys)
{
    auto* Edit = MakeDateEdit(F.Form());
    int Changes = 0;
    Edit->OnChange = [&](TObject*) { ++Changes; };
    F.Show();
    Edit->SetFocus();
    F.Key(VK_F4);
    ASSERT_TRUE(Edit->DroppedDown());
    F.Key(VK_RIGHT); // 16th
    F.Key(VK_DOWN);  // 23rd
    F.Key(VK_NEXT);  // 23 June
    F.Key(VK_LEFT);  // 22 June
    // The keys have moved the choice within the calendar alone: the edit keeps 15 May until Enter
    // takes it over.
    EXPECT_EQ(Edit->Date(), EncodeDate(2024, 5, 15));
    F.Key(VK_RETURN);
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(Edit->Date(), EncodeDate(2024, 6, 22));
    EXPECT_EQ(Changes, 1);
    // Escape closes without a change.
    F.Key(VK_F4);
    // Moves the choice away from 22 June, so that Escape has something to discard.
    F.Key(VK_UP);
    F.Key(VK_ESCAPE);
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(Edit->Date(), EncodeDate(2024, 6, 22));
    EXPECT_EQ(Changes, 1);
}
