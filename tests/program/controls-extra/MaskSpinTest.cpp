// The time spin edit on a headless form with the test clock: formatting by format, stepping the
// part at the caret, typing with its correction, clamping, format changes and rejected keys.

#include "controls-extra/TKVDMaskSpin.h"

#include "platform/vcl/ControlTestSupport.h"
#include "skin/TspSkinMaskEdit.h"
#include "skin/TspSkinUpDown.h"
#include "vcl/TTimer.h"
#include "vcl/VclMessages.h"
#include "win/FakeClock.h"
#include "win/Input.h"
#include "win/Sound.h"

#include <gtest/gtest.h>

#include <memory>

using control_tests::FormFixture;

namespace
{
// A shown form with one spin edit whose edit has the focus, on the test clock.
class MaskSpinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Spin = new TKVDMaskSpin(Form.Form());
        Spin->SetParent(Form.Form());
        Spin->SetBounds(10, 10, 140, 24);
        Form.Show();
        Spin->Edit()->SetFocus();
        FormFixture::Pump();
    }
    // Puts the caret on a character of the edit text, as the keys do: Ctrl+Left to the first one,
    // then Right (the separators are skipped).
    void Caret(int Steps)
    {
        FormFixture::Key(VK_LEFT, VK_CONTROL);
        for (int I = 0; I < Steps; ++I)
            FormFixture::Key(VK_RIGHT);
    }
    // What the edit shows (empty positions show 0).
    String Text() const { return Spin->Edit()->EditText(); }

    WinKernel::FakeClock Clock;
    FormFixture Form{300, 100};
    TKVDMaskSpin* Spin = nullptr;
};

TEST_F(MaskSpinTest, ShowsOneValueInEachFormat)
{
    Spin->SetValue(3723004); // 1 h 2 min 3 s 4 ms
    EXPECT_EQ(Text(), "01:02:03.004");
    struct TCase
    {
        timeFormat Format;
        const char* Text;
        int Value; // a part not shown becomes 0
    } Cases[] = {{hhmmsszz, "01:02:03.00", 3723004}, {hhmmssz, "01:02:03.0", 3723004}, {hhmmss, "01:02:03", 3723000}};
    for (const TCase& C : Cases)
    {
        Spin->SetFormat(C.Format);
        EXPECT_EQ(Text(), C.Text) << int(C.Format);
        EXPECT_EQ(Spin->Value(), C.Value) << int(C.Format);
    }
    // Formats without hours drop them; mmss also sets the largest value to 59:59.999.
    Spin->SetFormat(mmss);
    EXPECT_EQ(Text(), "02:03");
    EXPECT_EQ(Spin->MaxValue(), 3599999);
    EXPECT_EQ(Spin->Hour(), 0);
    EXPECT_EQ(Spin->Value(), 123000);
    Spin->SetValue(3723004);
    EXPECT_EQ(Text(), "59:59") << "clamped to the new largest value";
    // hhmm keeps hours and minutes, zeroes seconds and milliseconds, and allows 99 hours again.
    Spin->SetFormat(hhmm);
    EXPECT_EQ(Text(), "00:59");
    EXPECT_EQ(Spin->Value(), 59 * 60000);
    Spin->SetHour(120);
    EXPECT_EQ(Spin->Hour(), 99);
    EXPECT_EQ(Text(), "99:59");
    Spin->SetSec(30);
    EXPECT_EQ(Spin->Sec(), 0) << "a part not shown ignores writes";
}

TEST_F(MaskSpinTest, UpAndDownStepThePartAtTheCaret)
{
    Spin->SetValue(3723004);
    Caret(2); // the first minute digit
    EXPECT_EQ(Spin->Edit()->SelStart(), 3);
    FormFixture::Key(VK_UP);
    EXPECT_EQ(Spin->Value(), 3723004 + 60000);
    EXPECT_EQ(Text(), "01:03:03.004");
    EXPECT_EQ(Spin->CurrentPart(), msMin);
    FormFixture::Key(VK_DOWN);
    FormFixture::Key(VK_DOWN);
    EXPECT_EQ(Spin->Value(), 3723004 - 60000);

    // The millisecond step follows the digits shown.
    struct TCase
    {
        timeFormat Format;
        int Step;
    } Cases[] = {{hhmmsszzz, 1}, {hhmmsszz, 10}, {hhmmssz, 100}};
    for (const TCase& C : Cases)
    {
        Spin->SetFormat(C.Format);
        Spin->SetValue(5000);
        Spin->SetSelection(msMSec);
        FormFixture::Key(VK_UP);
        EXPECT_EQ(Spin->Value(), 5000 + C.Step) << int(C.Format);
    }
}

TEST_F(MaskSpinTest, TypedMinutesAreCutTo59ByTheCorrection)
{
    int Changes = 0;
    Spin->OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Spin);
        ++Changes;
    };
    Spin->SetSelection(msMin);
    FormFixture::Type("75");
    EXPECT_EQ(Text(), "00:75:00.000");
    EXPECT_EQ(Changes, 0) << "no change while typed text waits";
    Clock.Advance(250);
    FormFixture::Pump();
    EXPECT_EQ(Text(), "00:59:00.000");
    EXPECT_GE(Changes, 1);
    EXPECT_FALSE(Spin->CorrectionTimer()->Enabled());
    EXPECT_EQ(Spin->Value(), 59 * 60000);
}

TEST_F(MaskSpinTest, ReadingTheValueTakesTypingOverAtOnce)
{
    Spin->SetSelection(msSec);
    FormFixture::Type("42");
    Clock.Advance(100);
    EXPECT_TRUE(Spin->CorrectionTimer()->Enabled());
    EXPECT_EQ(Spin->Value(), 42000);
    EXPECT_FALSE(Spin->CorrectionTimer()->Enabled());
    // The wheel does nothing while typing waits.
    FormFixture::Type("1");
    const int Position = Spin->UpDown()->Position();
    Spin->Perform(CM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(Spin->UpDown()->Position(), Position);
}

TEST_F(MaskSpinTest, ValuesStayInTheirRangeAndSteppingSaysWhenClamped)
{
    Spin->SetMaxValue(5000);
    EXPECT_FALSE(Spin->IncrementHour(1));
    EXPECT_EQ(Spin->Value(), 5000);
    EXPECT_EQ(Text(), "00:00:05.000");
    EXPECT_TRUE(Spin->IncrementMSec(-1000));
    EXPECT_EQ(Spin->Value(), 4000);
    Spin->SetMinValue(2000);
    EXPECT_FALSE(Spin->IncrementSec(-10));
    EXPECT_EQ(Spin->Value(), 2000);
    Spin->SetValue(-5);
    Spin->SetMinValue(-1);
    Spin->SetMaxValue(-1);
    EXPECT_EQ(Spin->Value(), 2000);
    EXPECT_EQ(Spin->MinValue(), 2000);
    EXPECT_EQ(Spin->GetDuration(0), "00:00:02.000") << "a negative duration shows the minimum";

    // A typed value below the minimum is clamped even when the minimum is the remembered value.
    Spin->SetSelection(msSec);
    FormFixture::Type("01");
    Clock.Advance(250);
    FormFixture::Pump();
    EXPECT_EQ(Text(), "00:00:02.000");
    EXPECT_EQ(Spin->Value(), 2000);
}

TEST_F(MaskSpinTest, RejectedCharactersBeepAndChangeNothing)
{
    Caret(0);
    const unsigned Before = WinUser::MessageBeepCount();
    FormFixture::Type("x");
    EXPECT_EQ(WinUser::MessageBeepCount(), Before + 1);
    EXPECT_EQ(Text(), "00:00:00.000");
    EXPECT_FALSE(Spin->CorrectionTimer()->Enabled());
    FormFixture::Type("1");
    EXPECT_EQ(WinUser::MessageBeepCount(), Before + 1);
    EXPECT_TRUE(Spin->CorrectionTimer()->Enabled());
}

TEST_F(MaskSpinTest, ArrowKeysWithCtrlAndShiftSelectByTheTable)
{
    Spin->SetSelection(msMin);
    FormFixture::Key(VK_RIGHT, VK_CONTROL);
    EXPECT_EQ(Spin->Edit()->SelStart(), 11);
    EXPECT_EQ(Spin->Edit()->SelLength(), 1);
    FormFixture::Key(VK_LEFT, VK_SHIFT);
    EXPECT_EQ(Spin->Edit()->SelStart(), 11) << "Shift+Left is swallowed";
    Spin->SetSelection(msMin);
    FormFixture::Key(VK_RIGHT);
    EXPECT_EQ(Spin->Edit()->SelStart(), 6) << "to the first digit after the separator";
    EXPECT_EQ(Spin->CurrentPart(), msSec);
}
} // namespace
