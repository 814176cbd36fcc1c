// The settings dialog's parts that need no tuner: the format texts, combo selection from code and
// the time-shift length edit's keys.
#include "core/__tagFormat.h"
#include "devices/TfrmSettings.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinMaskEdit.h"
#include "vcl/TStrings.h"
#include "win/Input.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
// Without HasVideo or HasAudio the matching function falls back to Format.Text, so one format can
// give a real video text and a placeholder for audio.
TEST(SettingsDialog, FormatTexts)
{
    __tagFormat Format;
    Format.Text = "(not ready)";
    EXPECT_EQ(TfrmSettings::VideoFormatText(Format), "(not ready)");
    EXPECT_EQ(TfrmSettings::AudioFormatText(Format), "(not ready)");
    Format.HasVideo = true;
    Format.VideoCodec = "MPEG-2";
    // Chosen to tell truncation from rounding: 6000999 / 1000 must show as 6000, not 6001.
    Format.VideoBitrate = 6000999;
    Format.Width = 720;
    Format.Height = 576;
    Format.FrameRate = 29.97;
    EXPECT_EQ(TfrmSettings::VideoFormatText(Format), "MPEG-2 - 6000 kbps, 720x576, 29.97 fps");
    // A whole frame rate is shown without decimals, "25" and not "25.00".
    Format.FrameRate = 25;
    EXPECT_EQ(TfrmSettings::VideoFormatText(Format), "MPEG-2 - 6000 kbps, 720x576, 25 fps");
    Format.HasAudio = true;
    Format.AudioCodec = "MP2";
    Format.AudioBitrate = 224000;
    Format.SampleRate = 48000;
    // The field is a code rather than a plain count: 9 stands for 5.1 and 12 for 7.1. Values
    // without a text, here 0 and 13, give "-".
    const std::pair<int, const char*> Channels[] = {{1, "1 (Mono)"}, {2, "2 (Stereo)"}, {3, "2.1"}, {9, "5.1"},
                                                    {10, "3.0"},     {12, "7.1"},       {0, "-"},   {13, "-"}};
    for (const auto& [Count, Text] : Channels)
    {
        Format.Channels = Count;
        EXPECT_EQ(TfrmSettings::AudioFormatText(Format), std::string("MP2 - 224 kbps, 48000 Hz, ") + Text) << Count;
    }
}

// The last argument picks the event that the selection raises: false leads to OnClick without
// OnChange, true to OnChange.
TEST(SettingsDialog, SetComboIndexFromCode)
{
    TfrmSettings Dialog(nullptr);
    TspSkinComboBox* Combo = Dialog.cmbSerfingMode;
    int Changes = 0;
    int Clicks = 0;
    Combo->OnChange = [&](TObject*) { ++Changes; };
    Combo->OnClick = [&](TObject*) { ++Clicks; };
    TfrmSettings::SetComboIndex(Combo, 1, false);
    EXPECT_EQ(Combo->ItemIndex(), 1);
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(Clicks, 1);
    // An index past the list selects entry 0 instead of leaving the combo empty; -1 below is
    // treated the same way.
    TfrmSettings::SetComboIndex(Combo, 7, true);
    EXPECT_EQ(Combo->ItemIndex(), 0);
    EXPECT_EQ(Changes, 1);
    TfrmSettings::SetComboIndex(Combo, -1, false);
    EXPECT_EQ(Combo->ItemIndex(), 0);
    Combo->Items()->Clear();
    // With no entries there is nothing to fall back to, so the combo is disabled.
    TfrmSettings::SetComboIndex(Combo, 0, true);
    EXPECT_FALSE(Combo->Enabled());
}

// Handlers are called directly, not through the window, so an accepted digit is not typed into the
// edit: the text stays the same and only Key tells whether it was let through.
TEST(SettingsDialog, TimeshiftLengthKeys)
{
    TfrmSettings Dialog(nullptr);
    TspSkinMaskEdit* Edit = Dialog.txtTimeshiftMaxTime;
    struct TCase
    {
        const char* Text;
        int SelStart;
        int SelLength;
        char Key;
        char After; // the key as the handler leaves it (0: dropped)
        const char* EditText;
    };
    // Each digit is judged by the time it would produce: '5' at position 3 makes 50 minutes and
    // passes, '6' would make 60 and is dropped.
    const TCase Cases[] = {
        {"00:30:00", 0, 1, '1', '1', "00:30:00"}, // a digit over one character
        {"00:30:00", 3, 1, '5', '5', "00:30:00"},   {"00:30:00", 3, 1, '6', 0, "00:30:00"}, // 60 minutes
        {"00:30:00", 6, 1, '7', 0, "00:30:00"},                                             // 70 seconds
        {"00:30:00", 0, 2, '1', 0, "00:30:00"},                                             // over two characters
        {"00:30:00", 0, 1, 'x', 0, "00:30:00"},                                             // not a digit
        {"00:3_:__", 3, 0, '\b', '\b', "00:30:00"}, // Backspace fills the blanks after the caret
        {"00:30:00", 3, 0, '\b', 0, "00:30:00"},    // nothing to fill
    };
    for (const TCase& C : Cases)
    {
        SCOPED_TRACE(std::string(C.Text) + " key " + C.Key);
        // Text and selection are set anew for each case, because a Backspace case changes the
        // text.
        Edit->SetEditText(C.Text);
        Edit->SetSelStart(C.SelStart);
        Edit->SetSelLength(C.SelLength);
        char Key = C.Key;
        // Key is passed by reference, so the handler's verdict is read from the same variable
        // afterwards.
        Dialog.txtTimeshiftMaxTimeKeyPress(Edit, Key);
        EXPECT_EQ(Key, C.After);
        EXPECT_EQ(Edit->EditText(), C.EditText);
    }
    WORD Delete = VK_DELETE;
    Dialog.txtTimeshiftMaxTimeKeyDown(Edit, Delete, {});
    // Delete is turned into the key '0', so that removing a digit writes a zero rather than
    // leaving a gap in the time.
    EXPECT_EQ(Delete, '0');
}
} // namespace
