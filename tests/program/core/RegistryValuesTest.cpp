/*
 * Checks the byte layouts of three settings kept as binary values: sound, default tuner and window
 * layout. Most tests pair Write with Read, or give one of them literal bytes, so that a change to
 * the stored form is noticed. Numbers are stored with the low byte first, and input of an unusable
 * length has to be refused or replaced by defaults. The layout tests also cover the computed
 * default places and how saved places are merged into them.
 */
#include "core/TDefaultTunerData.h"
#include "core/TLayoutData.h"
#include "core/TSoundData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

TEST(SoundDataTest, ReadsMuteAndVolumeAndFallsBackOnOtherLengths)
{
    struct Case
    {
        Bytes Value;
        bool Muted;
        int Volume;
    };
    // The first two bytes hold the mute state, where 0x0102 counts as muted just as 1 does, and
    // the next two the volume: 0x34, 0x12 is 0x1234. Three, five or no bytes give unmuted at
    // 32767, even where the first byte says muted.
    const Case Cases[] = {
        {{0x01, 0x00, 0xFF, 0xFF}, true, 65535},
        {{0x00, 0x00, 0x34, 0x12}, false, 0x1234},
        {{0x02, 0x01, 0x00, 0x00}, true, 0},
        {{0x01, 0x00, 0xFF}, false, 32767},
        {{0x01, 0x00, 0xFF, 0xFF, 0x00}, false, 32767},
        {{}, false, 32767},
    };
    for (const Case& C : Cases)
    {
        const TSoundData Sound = TSoundData::Read(C.Value);
        EXPECT_EQ(Sound.Muted, C.Muted);
        EXPECT_EQ(Sound.Volume, C.Volume);
    }
    TSoundData Sound;
    Sound.Muted = true;
    Sound.Volume = 40000;
    // 40000 is 0x9C40, so it is stored as 0x40, 0x9C.
    EXPECT_EQ(Sound.Write(), (Bytes{0x01, 0x00, 0x40, 0x9C}));
}

TEST(DefaultTunerDataTest, WritesTheNamePaddedToWholeWords)
{
    TDefaultTunerData Tuner;
    Tuner.TypeWord = 0x0302;
    Tuner.Name = "Tuner";
    // The length 5 and the type word take four bytes each. The name with its terminating zero
    // needs six bytes and is padded to eight, sixteen in all.
    EXPECT_EQ(Tuner.Write(), (Bytes{5, 0, 0, 0, 0x02, 0x03, 0, 0, 'T', 'u', 'n', 'e', 'r', 0, 0, 0}));
    // Four letters would fill a word exactly, yet the zero at byte 12 needs another one. An empty
    // name still takes one word for its zero: 8 + 4 = 12.
    Tuner.Name = "Abcd";
    EXPECT_EQ(Tuner.Write().size(), 16u);
    EXPECT_EQ(Tuner.Write()[12], 0);
    Tuner.Name.clear();
    EXPECT_EQ(Tuner.Write().size(), 12u);
}

TEST(DefaultTunerDataTest, ReadsBackAndStaysInsideTheValue)
{
    TDefaultTunerData Written;
    Written.TypeWord = 0x0401;
    Written.Name = "Analog Card";
    TDefaultTunerData Read;
    ASSERT_TRUE(Read.Read(Written.Write()));
    EXPECT_EQ(Read.TypeWord, 0x0401);
    EXPECT_EQ(Read.Name, "Analog Card");

    // A zero length word means no default tuner; a value shorter than its two words is nothing.
    TDefaultTunerData Empty;
    EXPECT_FALSE(Empty.Read(Bytes{0, 0, 0, 0, 1, 0, 0, 0, 'x', 0, 0, 0}));
    EXPECT_FALSE(Empty.Read(Bytes{5, 0, 0}));

    // A name without a terminating zero and a length word beyond the value end at the value.
    Bytes Long(2100, 'n');
    // Sets the length word to 65535, far more than the 2100 bytes present. The name must stop at
    // MaxBytes less the eight bytes of the two leading words.
    Long[0] = 0xFF;
    Long[1] = 0xFF;
    Long[2] = 0;
    Long[3] = 0;
    TDefaultTunerData Bounded;
    ASSERT_TRUE(Bounded.Read(Long));
    EXPECT_EQ(Bounded.Name.size(), TDefaultTunerData::MaxBytes - 8);
}

TEST(LayoutDataTest, RoundTripKeepsNegativePlacesAndFlags)
{
    TLayoutData Layout;
    Layout.ScreenWidth = 1920;
    Layout.ScreenHeight = 1080;
    Layout.Main = TRect(-100, -20, 354, 374);
    Layout.Control = TRect(10, 400, 464, 476);
    Layout.Channels = TRect(500, 0, 702, 500);
    // The two sizes and sixteen coordinates share the 36 bytes before the flags, room for two
    // bytes apiece; -30000 is close to the lowest signed 16-bit number, -32768.
    Layout.Snapshots = TRect(-30000, 5, -29798, 505);
    Layout.ShowControls = false;
    Layout.ShowFavorites = true;
    Layout.ShowSnapshots = true;
    const Bytes Value = Layout.Write();
    ASSERT_EQ(Value.size(), 40u);
    // Word 9: bit 0 always set, then favourites (4) and snapshots (8).
    EXPECT_EQ(Value[36], 1 | 4 | 8);

    TLayoutData Read;
    ASSERT_TRUE(Read.Read(Value));
    EXPECT_EQ(Read.ScreenWidth, 1920);
    EXPECT_EQ(Read.ScreenHeight, 1080);
    EXPECT_EQ(Read.Main, Layout.Main);
    EXPECT_EQ(Read.Snapshots, Layout.Snapshots);
    EXPECT_FALSE(Read.ShowControls);
    EXPECT_TRUE(Read.ShowFavorites);
    EXPECT_TRUE(Read.ShowSnapshots);

    // Bit 0 is ignored when read; another length is not read at all.
    Bytes NoBitZero = Value;
    // Sets the controls flag alone, so ShowControls turns true and the snapshots flag from the
    // earlier read must be cleared.
    NoBitZero[36] = 2;
    ASSERT_TRUE(Read.Read(NoBitZero));
    EXPECT_TRUE(Read.ShowControls);
    EXPECT_FALSE(Read.ShowSnapshots);
    Bytes Short(Value.begin(), Value.end() - 1);
    TLayoutData Untouched;
    EXPECT_FALSE(Untouched.Read(Short));
    EXPECT_EQ(Untouched.ScreenWidth, 0);
}

TEST(LayoutDataTest, DefaultsCentreTheMainWindowByTheWorkAreaSize)
{
    // The work area's own origin is not added.
    const TLayoutData Layout = TLayoutData::Defaults(TRect(100, 50, 1124, 818), 454, 76);
    // The area is 1024 by 768 and the main window 454 by 394: left is (1024 - 454) / 2 = 285 and
    // top is (768 - 394) / 2 - 76 = 111. The control window starts 2 below it, at 507. The side
    // windows are 202 wide, 2 away from the main window, and reach down to the control window's
    // bottom at 583.
    EXPECT_EQ(Layout.Main, TRect(285, 111, 739, 505));
    EXPECT_EQ(Layout.Control, TRect(285, 507, 739, 583));
    EXPECT_EQ(Layout.Channels, TRect(741, 111, 943, 583));
    EXPECT_EQ(Layout.Snapshots, TRect(81, 111, 283, 583));
    EXPECT_TRUE(Layout.ShowControls);
    EXPECT_TRUE(Layout.ShowFavorites);
    EXPECT_FALSE(Layout.ShowSnapshots);
}

TEST(LayoutDataTest, SavedPlacesCountOnlyAtTheSameScreenSizeAndOnScreen)
{
    const TLayoutData Defaults = TLayoutData::Defaults(TRect(0, 0, 1024, 768), 454, 76);
    TLayoutData Saved = Defaults;
    Saved.ScreenWidth = 1024;
    Saved.ScreenHeight = 768;
    Saved.Main = TRect(10, 10, 464, 404);
    Saved.Channels = TRect(2000, 10, 2202, 500); // wholly off the screen
    Saved.ShowSnapshots = true;

    TLayoutData Same = Defaults;
    // Places are judged window by window: Main is taken over, while Channels, starting at 2000 on
    // a screen 1024 wide, keeps its default.
    Same.TakeSaved(Saved, 1024, 768, TRect(0, 0, 1024, 768));
    EXPECT_EQ(Same.Main, Saved.Main);
    EXPECT_EQ(Same.Channels, Defaults.Channels);
    EXPECT_TRUE(Same.ShowSnapshots);

    // Saved for another screen size: the flags come back, the places do not.
    TLayoutData Other = Defaults;
    Other.TakeSaved(Saved, 1280, 1024, TRect(0, 0, 1280, 1024));
    EXPECT_EQ(Other.Main, Defaults.Main);
    EXPECT_TRUE(Other.ShowSnapshots);
}
} // namespace
