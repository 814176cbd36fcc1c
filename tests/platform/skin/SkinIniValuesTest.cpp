/*
 * Pins down how single skin values and whole records pass between the ini text and memory. The
 * readers are lenient: odd, missing or oversized values give a defined result instead of an error,
 * and these tests fix which one. The writers are checked by the text they leave. The record tests
 * run LoadFromFile and SaveToFile on the same ini object, so they also show what saving does to a
 * section that already exists.
 */
#include "skin/SkinIniValues.h"
#include "skin/TspDataSkinButtonControl.h"
#include "skin/TspDataSkinEditControl.h"
#include "skin/TspDataSkinTrackBarControl.h"
#include "vcl/TMemIniFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
std::unique_ptr<TMemIniFile> IniOf(const String& Text)
{
    auto Ini = std::make_unique<TMemIniFile>("");
    Ini->SetText(Text);
    return Ini;
}

// The templates of googletest do not find an operator in this unnamed namespace, so rectangles are
// compared inside EXPECT_TRUE.
bool operator==(const RECT& A, const RECT& B)
{
    return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}
} // namespace

TEST(SkinIniValues, RectanglesAndPointsSkipEverythingButDigitsAndCommas)
{
    // Signs, blanks and letters are dropped, so "-4, 2 ,x3,4" reads as 4,2,3,4. Missing numbers
    // become 0, a fifth is ignored, and one too large stops at 0x7FFFFFFF.
    struct Case
    {
        const char* Text;
        RECT Expected;
    } Cases[] = {
        {"165,434,172,442", {165, 434, 172, 442}},
        {"-4, 2 ,x3,4", {4, 2, 3, 4}},
        {"", {0, 0, 0, 0}},
        {"7,8", {7, 8, 0, 0}},
        {"1,2,3,4,5", {1, 2, 3, 4}},
        {"99999999999,1,1,1", {0x7FFFFFFF, 1, 1, 1}},
    };
    for (const Case& C : Cases)
        EXPECT_TRUE(StrToSkinRect(C.Text) == C.Expected) << C.Text;
    const POINT P = StrToSkinPoint("-4,-2");
    EXPECT_EQ(P.x, 4);
    EXPECT_EQ(P.y, 2);
}

TEST(SkinIniValues, OddValueFormsReadAsTheFormSays)
{
    auto IniPtr = IniOf("[s]\nb1=1\nb2=2\nb3=true\nc1=16711935\nc2=$FF00FF\nc3=0xFF00FF\nc4=magenta\n"
                        "f1=fsbold,fsitalic\nf2=FSBOLD,FSITALIC\nst1=stvert\nst2=sthorz\nst3=whatever\n"
                        "sys=-16777197\n");
    TMemIniFile& Ini = *IniPtr;
    EXPECT_TRUE(ReadBoolean(&Ini, "s", "b1"));
    EXPECT_FALSE(ReadBoolean(&Ini, "s", "b2"));
    EXPECT_FALSE(ReadBoolean(&Ini, "s", "b3"));
    EXPECT_FALSE(ReadBoolean(&Ini, "s", "missing"));
    // Decimal, $ and 0x spellings of one number: 16711935 is 0xFF00FF.
    for (const char* Key : {"c1", "c2", "c3"})
        EXPECT_EQ(Ini.ReadInteger("s", Key, 7), 16711935) << Key;
    EXPECT_EQ(Ini.ReadInteger("s", "c4", 7), 7);
    EXPECT_EQ(Ini.ReadInteger("s", "sys", 0), static_cast<int>(0xFF000013));
    const TspFontStyles F1 = ReadFontStyles(&Ini, "s", "f1");
    EXPECT_TRUE(F1.Contains(TspFontStyle::Bold) && F1.Contains(TspFontStyle::Italic));
    EXPECT_FALSE(F1.Contains(TspFontStyle::Underline));
    // Upper-case style names are not recognised and add nothing.
    EXPECT_TRUE(ReadFontStyles(&Ini, "s", "f2").Empty());
    EXPECT_EQ(ReadStretchType(&Ini, "s", "st1"), spstVert);
    EXPECT_EQ(ReadStretchType(&Ini, "s", "st2"), spstHorz);
    // An unknown text gives spstHorz, while a missing key gives spstFull.
    EXPECT_EQ(ReadStretchType(&Ini, "s", "st3"), spstHorz);
    EXPECT_EQ(ReadStretchType(&Ini, "s", "missing"), spstFull);
}

TEST(SkinIniValues, WritersGiveTheTextsReadersExpect)
{
    TMemIniFile Ini("");
    // The order given here does not matter: the text comes out as bold, italic, underline,
    // strikeout.
    TspFontStyles All{TspFontStyle::StrikeOut, TspFontStyle::Bold, TspFontStyle::Underline, TspFontStyle::Italic};
    WriteFontStyles(&Ini, "s", "f", All);
    WriteFontStyles(&Ini, "s", "e", TspFontStyles());
    WriteBoolean(&Ini, "s", "b", true);
    WriteStretchType(&Ini, "s", "st", spstVert);
    WriteRect(&Ini, "s", "r", RECT{1, 2, 3, 4});
    EXPECT_EQ(Ini.ReadString("s", "f", ""), "fsbold,fsitalic,fsunderline,fsstrikeout");
    EXPECT_EQ(Ini.ReadString("s", "e", "x"), "");
    EXPECT_EQ(Ini.ReadString("s", "b", ""), "1");
    EXPECT_EQ(Ini.ReadString("s", "st", ""), "stvert");
    EXPECT_EQ(Ini.ReadString("s", "r", ""), "1,2,3,4");
}

TEST(SkinRecordBases, MissingKeysGiveDefaultsAndSaveLeavesOnlyOwnKeys)
{
    auto IniPtr = IniOf("[ed]\nforeign=1\nFONTHEIGHT=9\n");
    TMemIniFile& Ini = *IniPtr;
    TspDataSkinEditControl Edit("ed");
    Edit.LoadFromFile(&Ini);
    EXPECT_EQ(Edit.PictureIndex, -1);
    EXPECT_EQ(Edit.MaskPictureIndex, -1);
    EXPECT_EQ(Edit.CursorIndex, -1);
    EXPECT_EQ(Edit.FontName, "Arial");
    EXPECT_EQ(Edit.FontHeight, 9);
    EXPECT_EQ(Edit.ButtonSkin, "button");
    EXPECT_EQ(Edit.StretchType, spstFull);
    Edit.SaveToFile(&Ini);
    // Saving drops keys the record does not own, and writes ButtonSkin although its value was only
    // a default.
    EXPECT_FALSE(Ini.ValueExists("ed", "foreign"));
    EXPECT_EQ(Ini.ReadString("ed", "ButtonSkin", ""), "button");
}

TEST(SkinRecordBases, TrackBarWritesDisableSkinRectInItsOwnSpelling)
{
    auto IniPtr = IniOf("[tb]\ndisableskinrect=1,2,3,4\nvertical=1\n");
    TMemIniFile& Ini = *IniPtr;
    TspDataSkinTrackBarControl Track("tb");
    Track.LoadFromFile(&Ini);
    EXPECT_TRUE(Track.DisableSkinRect == (RECT{1, 2, 3, 4}));
    EXPECT_TRUE(Track.Vertical);
    Track.SaveToFile(&Ini);
    // Searches the raw text, because a key lookup ignores case and could not tell this spelling
    // from disableskinrect.
    EXPECT_NE(Ini.Text().find("disableSkinRect=1,2,3,4"), String::npos);
}
