/*
 * Checks that skin records survive the trip from INI text into objects and back. Most tests look a
 * kind up by its type name, create a record, load a section, save it and compare the stored
 * strings, while a few build a record class directly to read its fields. The lookups use a shared
 * registry, so the kinds must be registered before a record is made or a control list is read. The
 * last two tests go through TspSkinData, which builds its records from the [SKINCONTROLS] list.
 * Key order matters as well as values, so sections are also compared in stored order.
 */
#include "controls/SkinDataKinds.h"
#include "controls/TKVDMultyTrimSkinData.h"
#include "controls/TKVDTreeViewSkinData.h"
#include "controls/TQELLineSkinData.h"
#include "controls/TQELSelectionSkinData.h"
#include "skin/TspCompressedStoredSkin.h"
#include "skin/TspDataSkinControl.h"
#include "skin/TspSkinControlKinds.h"
#include "skin/TspSkinData.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/SysUtilsStrings.h"
#include "vcl/TMemIniFile.h"
#include "vcl/TStringList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
// The type names put through the round-trip test. A new kind gets that coverage only once its name
// is added here.
const char* const MakerKinds[] = {
    "timeline",     "envelope",        "storyboard",    "scaleslider3",     "scaleslider",
    "diskinfo",     "multytrim",       "selection",     "audioselection",   "line",
    "groupline",    "relationTV",      "videodevice",   "thumbnailbrowser", "diskinfoview",
    "traffgraphic", "boundlessslider", "exttreeview",   "panellistview",    "qelslider",
    "formshadow",   "maskspin",        "simplediagram", "kvdtreeview",      "treecombobox"};

class SkinDataRecords : public ::testing::Test
{
protected:
    // Runs before each test. The registry is a shared instance, so in one run the same kinds are
    // registered again and again.
    void SetUp() override { RegisterQELSkinDataKinds(); }

    static std::unique_ptr<TMemIniFile> Ini(const String& Text)
    {
        auto I = std::make_unique<TMemIniFile>("");
        I->SetText(Text);
        return I;
    }

    // The keys of a section in stored order.
    static std::vector<String> Keys(TMemIniFile& I, const String& Section)
    {
        TStringList L;
        I.ReadSection(Section, &L);
        std::vector<String> R;
        for (int N = 0; N < L.Count(); ++N)
            R.push_back(L[N]);
        return R;
    }

    // Creates a record through the registry, as its caller's own object. Name is also the INI
    // section it reads and writes. An unknown type gives null, which most callers do not check, so
    // the type must be registered.
    static std::unique_ptr<TspDataSkinControl> Make(const String& Type, const String& Name)
    {
        const TspSkinControlKind* Kind = TspSkinControlKinds::Instance().Find(Type);
        return Kind ? Kind->Create(Name) : nullptr;
    }
};

// A value of the same form as Text but different from it (and from every default).
String OtherValue(const String& Key, const String& Text, int Seed)
{
    // Keys are compared in lower case because the kinds spell them differently, such as
    // "fontheight" and "FontHeight".
    const String Lower = LowerCase(Key);
    const String S = std::to_string(Seed);
    // Flags need "1": other text, such as "2" or "true", reads as false and would not be written
    // back unchanged.
    if (Lower == "leftstretch" || Lower == "topstretch" || Lower == "rightstretch" || Lower == "bottomstretch" ||
        Lower == "stretcheffect" || Lower == "vertical" || Lower == "buttontransparent")
        return "1";
    // Tested before the commas are counted, since a default style can be empty and would otherwise
    // fall through to the plain text case.
    if (Lower.find("style") != String::npos)
        return "fsbold,fsunderline";
    if (Lower == "stretchtype")
        return "stvert";
    // The number of commas in the default tells the form of the value. Three make a rectangle, so
    // seed 5 gives "5,6,7,8"; one makes a point, so seed 5 gives "5,12". The parts differ from
    // each other, so swapped edges or coordinates show up.
    const size_t Commas = std::count(Text.begin(), Text.end(), ',');
    if (Commas == 3)
        return S + "," + std::to_string(Seed + 1) + "," + std::to_string(Seed + 2) + "," + std::to_string(Seed + 3);
    if (Commas == 1)
        return S + "," + std::to_string(Seed + 7);
    int V = 0;
    // A plain number becomes 1000 + Seed, so seed 5 gives "1005" whatever the default was.
    if (TryStrToInt(Text, V))
        return std::to_string(1000 + Seed);
    // Other text gets a suffix: "Arial" with seed 3 becomes "ArialZ3".
    return Text + "Z" + S;
}
} // namespace

TEST_F(SkinDataRecords, EveryKindLoadsWritesAndLoadsBackTheSameValues)
{
    for (const char* Type : MakerKinds)
    {
        SCOPED_TRACE(Type);
        auto Record = Make(Type, "rec");
        ASSERT_NE(Record, nullptr);
        // Defaults written out give every key the record knows ...
        auto Empty = Ini("[rec]\nstranger=1\n");
        Record->LoadFromFile(Empty.get());
        Record->SaveToFile(Empty.get());
        const std::vector<String> Names = Keys(*Empty, "rec");
        // Guards against a kind that writes next to nothing, for which the comparisons below would
        // pass without proving much.
        ASSERT_GT(Names.size(), 4u);
        // The unknown key disappears because saving clears the section before writing the record's
        // own keys.
        EXPECT_FALSE(Empty->ValueExists("rec", "stranger"));
        // ... then every key changed, loaded into a fresh record and written again.
        TMemIniFile Changed("");
        // Seeds run from 1 and differ per key, so two numbers, points, rectangles or names read
        // into each other's fields are noticed. Flags and styles share one value each, so a mix-up
        // among those is not.
        for (size_t I = 0; I < Names.size(); ++I)
            Changed.WriteString("rec", Names[I],
                                OtherValue(Names[I], Empty->ReadString("rec", Names[I], ""), static_cast<int>(I) + 1));
        auto Second = Make(Type, "rec");
        Second->LoadFromFile(&Changed);
        TMemIniFile Written("");
        Second->SaveToFile(&Written);
        // Compares the order of the keys as well as their names.
        EXPECT_EQ(Keys(Written, "rec"), Names);
        // The two fallbacks differ on purpose: a key missing from both files gives "?" against "!"
        // and fails.
        for (const String& Name : Names)
            EXPECT_EQ(Written.ReadString("rec", Name, "?"), Changed.ReadString("rec", Name, "!")) << Name;
    }
}

TEST_F(SkinDataRecords, MissingKeysGiveTheDefaultsOfTheirKind)
{
    // Written is the exact text after a save: colours are signed decimal numbers, and rectangles
    // and points are comma lists.
    struct Case
    {
        const char* Type;
        const char* Key;
        const char* Written;
    } Cases[] = {
        {"formshadow", "FormImageIndex", "-1"},
        {"multytrim", "YForThumb", "0"},
        {"multytrim", "pictureindex", "-1"},
        {"multytrim", "SelectionRect", "0,0,0,0"},
        {"multytrim", "LTSelPoint", "0,0"},
        {"multytrim", "stretchtype", "stfull"},
        {"storyboard", "TextFontName", "Arial"},
        {"storyboard", "CaptionFontHeight", "14"},
        {"storyboard", "CaptionFontStyle", ""},
        {"thumbnailbrowser", "LeftButtonSkinDataName", "button"},
        {"thumbnailbrowser", "RightButtonSkinDataName", "button"},
        {"videodevice", "AspectY", "0"},
        {"diskinfo", "fontheight", "14"},
        {"traffgraphic", "AxisColor", "32768"},
        {"traffgraphic", "GridWidth", "1"},
        {"qelslider", "OrientationType", "-1"},
        {"qelslider", "MaskButtonPicture", "-1"},
        {"simplediagram", "FontColor", "16777215"},
        {"simplediagram", "BGColor", "0"},
        {"simplediagram", "GridColor", "8421504"},
        {"simplediagram", "AxisColor", "65535"},
        {"simplediagram", "ActiveSectionColor", "3289650"},
        {"simplediagram", "LineSectionColor", "12632256"},
        {"treecombobox", "SkinExtTreeViewName", "KVDExtTreeView"},
        {"treecombobox", "TriangleTransparentColor", "16711935"},
        {"exttreeview", "Transparent", "16711935"},
        {"exttreeview", "ActiveLineColor", "-16777197"},
        {"exttreeview", "fontname", "Arial"},
        {"kvdtreeview", "TransparentColor", "16711935"},
        {"kvdtreeview", "FontActiveColor", "16711680"},
        {"panellistview", "SkinCheckBoxName", "checkbox"},
        {"panellistview", "FontHeight", "12"},
        {"maskspin", "SkinUpDownName", "vupdown"},
        {"maskspin", "SkinButtonName", "resizebutton"},
        {"maskspin", "ButtonSkin", "button"},
        {"maskspin", "fontheight", "14"},
    };
    for (const Case& C : Cases)
    {
        auto Record = Make(C.Type, "r");
        auto I = Ini("[r]\n");
        Record->LoadFromFile(I.get());
        Record->SaveToFile(I.get());
        EXPECT_TRUE(I->ValueExists("r", C.Key)) << C.Type << " " << C.Key;
        // No expected value is "?", so an absent key cannot pass, not even for CaptionFontStyle,
        // whose expected text is empty.
        EXPECT_EQ(I->ReadString("r", C.Key, "?"), C.Written) << C.Type << " " << C.Key;
    }
    // Kinds on the root base have none of the custom-control keys.
    auto Tree = Make("kvdtreeview", "r");
    auto I = Ini("");
    // Saved without a load, since only the presence of the keys is checked here.
    Tree->SaveToFile(I.get());
    EXPECT_FALSE(I->ValueExists("r", "clientrect"));
    EXPECT_TRUE(I->ValueExists("r", "skinrect"));
}

TEST_F(SkinDataRecords, ExtTreeViewReadsTransparentNotTransparentColor)
{
    auto I = Ini("[t]\nTransparentColor=255\n[k]\nTransparentColor=255\n");
    // Built directly instead of through Make, so that the Transparent field can be read.
    TKVDTreeViewSkinData Ext("t");
    Ext.LoadFromFile(I.get());
    // This is the default, which shows that the 255 stored under TransparentColor was ignored. The
    // "kvdtreeview" record below does read that key and keeps 255.
    EXPECT_EQ(Ext.Transparent, 16711935);
    auto Kvd = Make("kvdtreeview", "k");
    Kvd->LoadFromFile(I.get());
    Kvd->SaveToFile(I.get());
    EXPECT_EQ(I->ReadString("k", "TransparentColor", ""), "255");
}

TEST_F(SkinDataRecords, WriteOrderMovesKeysWhereTheKindSaysSo)
{
    auto I = Ini("");
    auto Slider = Make("scaleslider3", "s");
    Slider->SaveToFile(I.get());
    const std::vector<String> K = Keys(*I, "s");
    // Gives the position of a key in the section. A missing name gives K.size(), so a pair of
    // missing keys still fails the "+ 1" checks.
    const auto At = [&](const char* Name) { return std::find(K.begin(), K.end(), Name) - K.begin(); };
    EXPECT_EQ(At("CursorRect"), At("RBSAPoint") + 1);
    EXPECT_EQ(At("SmallCursorRect"), At("RBSAPoint") + 2);
    EXPECT_EQ(At("YForSmallCursor"), At("RBSAPoint") + 3);
    EXPECT_EQ(At("BigSelectAreaRect"), At("RBSAPoint") + 4);
    EXPECT_EQ(At("MoveCursorRect"), At("CriticalLabelRect") + 1);
    for (const char* Type : {"storyboard", "simplediagram", "kvdtreeview", "treecombobox"})
    {
        // The type also serves as the section name, which keeps the four records apart in the one
        // INI.
        auto R = Make(Type, Type);
        R->SaveToFile(I.get());
        const std::vector<String> W = Keys(*I, Type);
        // The empty prefix stands for the plain FontHeight and FontStyle pair.
        for (const char* Prefix : {"", "Text", "Caption", "RootItem"})
        {
            const auto H = std::find(W.begin(), W.end(), String(Prefix) + "FontHeight");
            const auto S = std::find(W.begin(), W.end(), String(Prefix) + "FontStyle");
            // Not every kind has every prefix, so a pair is checked only when both of its keys
            // were found.
            if (H != W.end() && S != W.end())
            {
                // The style must come directly after the height, not just somewhere later.
                EXPECT_EQ(H + 1, S) << Type << " " << Prefix;
            }
        }
    }
    // "traffgraphic" writes in reading order: style before height.
    auto Traff = Make("traffgraphic", "g");
    Traff->SaveToFile(I.get());
    const std::vector<String> G = Keys(*I, "g");
    EXPECT_LT(std::find(G.begin(), G.end(), "FontStyle"), std::find(G.begin(), G.end(), "FontHeight"));
}

TEST_F(SkinDataRecords, LineKeepsItsSixLinePicturesApart)
{
    // Each rectangle has its own digit, so a value loaded into or saved from the wrong field shows
    // which key it came from.
    auto I = Ini("[l]\nRightLineRect=1,1,1,1\nDisRightLineRect=2,2,2,2\nSelRightLineRect=3,3,3,3\n"
                 "LeftLineRect=4,4,4,4\nDisLeftLineRect=5,5,5,5\nSelLeftLineRect=6,6,6,6\nActivedRect=7,7,7,7\n");
    TQELLineSkinData Line("l");
    Line.LoadFromFile(I.get());
    // A separate output file, so the values compared below come from the record and not from the
    // input text.
    TMemIniFile Out("");
    Line.SaveToFile(&Out);
    // Inside this test the array hides the fixture's Keys function.
    const char* Keys[] = {"RightLineRect",   "DisRightLineRect", "SelRightLineRect", "LeftLineRect",
                          "DisLeftLineRect", "SelLeftLineRect",  "ActivedRect"};
    for (const char* K : Keys)
        EXPECT_EQ(Out.ReadString("l", K, ""), I->ReadString("l", K, "")) << K;
}

TEST_F(SkinDataRecords, SkinControlListReadsAndWritesTheMakerKinds)
{
    // Two of the nine entries are dropped: "Multytrim", because type names are matched with their
    // case, and "b:line:x", because of its extra part. Section and key names ignore case, so
    // [SLPLAY] and YFORTHUMB still serve the record named "slplay".
    auto I = Ini("[SKINCONTROLS]\ncount=9\n0=slplay:multytrim\n1=a:Multytrim\n2=b:line:x\n3=c:line\n"
                 "4=d:selection\n5=e:exttreeview\n6=slplay:formshadow\n7=f:maskspin\n8=g:treecombobox\n"
                 "[SLPLAY]\nYFORTHUMB=6\nSmallButtonRect=28,434,94,442\nButtonTransparentColor=$10\n"
                 "vertical=2\nbuttontransparent=true\n");
    TspSkinData Skin(nullptr);
    Skin.ReadCtrls(I.get());
    ASSERT_EQ(Skin.CtrlCount(), 7);
    auto* Trim = dynamic_cast<TKVDMultyTrimSkinData*>(Skin.CtrlList(0));
    ASSERT_NE(Trim, nullptr);
    EXPECT_EQ(Trim->IDName, "slplay");
    EXPECT_EQ(Trim->YForThumb, 6);
    EXPECT_EQ(Trim->SmallButtonRect.left, 28);
    EXPECT_EQ(Trim->SmallButtonRect.bottom, 442);
    // The $ prefix marks a hexadecimal number, so $10 reads as 16.
    EXPECT_EQ(Trim->ButtonTransparentColor, 16);
    // The stored texts are "2" and "true"; neither counts as set.
    EXPECT_FALSE(Trim->Vertical);
    EXPECT_FALSE(Trim->ButtonTransparent);
    // Dropped entries leave no gap in the list: entry 3, "c:line", is at index 1.
    EXPECT_NE(dynamic_cast<TQELLineSkinData*>(Skin.CtrlList(1)), nullptr);
    auto* Sel = Skin.CtrlList(2);
    EXPECT_NE(dynamic_cast<TQELSelectionSkinData*>(Sel), nullptr);
    // A selection record must not pass for a line record, so code that tells the kinds apart by
    // dynamic_cast can rely on it.
    EXPECT_EQ(dynamic_cast<TQELLineSkinData*>(Sel), nullptr);

    TMemIniFile Out("");
    Skin.WriteCtrls(&Out);
    const char* Expected[] = {"slplay:multytrim",  "c:line",     "d:selection",   "e:exttreeview",
                              "slplay:formshadow", "f:maskspin", "g:treecombobox"};
    // Entries are numbered afresh from 0 to 6 and keep their reading order.
    for (int N = 0; N < 7; ++N)
        EXPECT_EQ(Out.ReadString("SKINCONTROLS", std::to_string(N), ""), Expected[N]);
    // Both records named "slplay" write the one section; the later one erases it first.
    EXPECT_TRUE(Out.ValueExists("slplay", "FormImageIndex"));
    EXPECT_FALSE(Out.ValueExists("slplay", "YForThumb"));
}

TEST_F(SkinDataRecords, DuplicateNamesServeTheFirstAndEmptySkinsServeNone)
{
    auto I = Ini("[SKINCONTROLS]\ncount=2\n0=slplay:multytrim\n1=slplay:formshadow\n");
    TspSkinData Skin(nullptr);
    // Before a skin is loaded a lookup gives -1, the same answer as for an unknown name.
    EXPECT_EQ(Skin.GetControlIndex("slplay"), -1);
    TspCompressedStoredSkin Stored(nullptr);
    Stored.SetSkin(I->Text(), {});
    Skin.LoadCompressedStoredSkin(&Stored);
    // Both entries have this name, and the search returns the first, the "multytrim" record at
    // index 0.
    EXPECT_EQ(Skin.GetControlIndex("slplay"), 0);
    EXPECT_EQ(Skin.GetControlIndex("FormNoShadow"), -1);
    auto J = Ini("[SKINCONTROLS]\ncount=1\n0=x:nosuchkind\n");
    Stored.SetSkin(J->Text(), {});
    Skin.LoadCompressedStoredSkin(&Stored);
    // Loading again replaces the old list, and the unknown kind adds no record. The skin still
    // does not count as empty, so Empty() must not be used to ask whether there are controls.
    EXPECT_EQ(Skin.CtrlCount(), 0);
    EXPECT_FALSE(Skin.Empty());
}
