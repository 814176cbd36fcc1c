/*
 * Exercises TspSkinData against skin archives in a scratch folder and against skin texts held in
 * memory. WriteSkinFile packs SkinText through TspCompressedStoredSkin, and the loading tests then
 * look up records, areas, colours and pictures in the result, so saving and loading are checked
 * together. Recorder notes what an observer can see at each notice. The failure test loads a good
 * skin first and uses that same object for each bad file, since a failed load must leave the old
 * skin in place.
 */
#include "skin/EspSkinError.h"
#include "skin/SkinArchive.h"
#include "skin/TspCompressedStoredSkin.h"
#include "skin/TspDataSkinButtonControl.h"
#include "skin/TspDataSkinEditControl.h"
#include "skin/TspDataSkinFormFrame.h"
#include "skin/TspDataSkinMemoControl.h"
#include "skin/TspSkinControlKinds.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinDataObserver.h"
#include "support/AllocationWatch.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TMemIniFile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
// Five entries give three records: 0, 1 and 4 are kept, 2 and 3 are dropped, which is why the
// tests expect a count of 3. Section [BTN] differs in case from the entry btn and still feeds it.
const char* const SkinText = "[SKINCOLORS]\ncBtnFace=3355443\n"
                             "[AREAS]\ntimearea=10,20,80,34\nempty=0,0,0,0\n"
                             "[FORMINFO]\ncaptionrect=4,4,100,20\nminwidth=200\n"
                             "[SKINCONTROLS]\ncount=5\n0=btn:button\n1=ed:edit\n2=bad:Button\n3=nocolon\n4=btn:memo\n"
                             "[BTN]\nfontheight=11\n[ed]\nfontname=Sans\n";

// Logs a letter per notice, in upper case if "btn" can be found at that moment. A first load
// therefore gives "bC": not there before, there after.
struct Recorder : TspSkinDataObserver
{
    explicit Recorder(TspSkinData* S) : Skin(S) {}
    void BeforeChangeSkinData() override { Log += Skin->GetControlIndex("btn") < 0 ? "b" : "B"; }
    void ChangeSkinData() override { Log += Skin->GetControlIndex("btn") < 0 ? "c" : "C"; }
    TspSkinData* Skin;
    String Log;
};

TspSkinPicture SmallPicture()
{
    TspSkinPicture P(4, 3);
    P.Fill(0xFF102030);
    return P;
}

String WriteSkinFile(const String& Folder, const String& Text)
{
    TspCompressedStoredSkin Stored(nullptr);
    Stored.SetSkin(Text, {SmallPicture()});
    const String Path = Folder + "/skin.zip";
    Stored.SaveToCompressedFile(Path);
    return Path;
}
} // namespace

TEST(SkinData, ControlIndexIsMinusOneWithoutSkin)
{
    TspSkinData Skin(nullptr);
    EXPECT_TRUE(Skin.Empty());
    EXPECT_EQ(Skin.GetControlIndex("btn"), -1);
    EXPECT_EQ(Skin.GetControlIndex(""), -1);
}

TEST(SkinData, LoadsRecordsAreasColoursAndObjectsFromArchive)
{
    testing_support::ScopedTestRoot Root;
    TspSkinData Skin(nullptr);
    Recorder Rec(&Skin);
    Skin.AddObserver(&Rec);
    Skin.LoadFromCompressedFile(WriteSkinFile(Root.Path(), SkinText));
    EXPECT_EQ(Rec.Log, "bC");
    ASSERT_FALSE(Skin.Empty());
    // "Button" (letter case differs) and an entry without a colon give no record; a duplicate
    // name gives a second record that the lookup never finds.
    ASSERT_EQ(Skin.CtrlCount(), 3);
    EXPECT_EQ(Skin.GetControlIndex("btn"), 0);
    // Control names are matched with their case, unlike the area name below, where "TimeArea"
    // finds timearea.
    EXPECT_EQ(Skin.GetControlIndex("BTN"), -1);
    EXPECT_EQ(Skin.GetControlIndex("ed"), 1);
    auto* Btn = dynamic_cast<TspDataSkinButtonControl*>(Skin.CtrlList(0));
    ASSERT_NE(Btn, nullptr);
    EXPECT_EQ(Btn->FontHeight, 11);
    // Record numbers count the kept records only, so the entry with key 4 is record 2.
    EXPECT_NE(dynamic_cast<TspDataSkinMemoControl*>(Skin.CtrlList(2)), nullptr);
    EXPECT_EQ(Skin.SkinColors().cBtnFace, 3355443);
    EXPECT_EQ(Skin.SkinColors().cWindow, 0xFFFFFF);
    RECT R{};
    EXPECT_TRUE(Skin.GetAreaRect("TimeArea", R));
    EXPECT_EQ(R.right, 80);
    EXPECT_EQ(Skin.GetAreaIndex("nothere"), -1);
    ASSERT_NE(Skin.FormFrame(), nullptr);
    EXPECT_EQ(Skin.FormFrame()->MinWidth, 200);
    EXPECT_EQ(Skin.Hint(), nullptr);
    ASSERT_EQ(Skin.PictureCount(), 1);
    EXPECT_EQ(Skin.Picture(0)->Pixel(3, 2), 0xFF102030u);
    EXPECT_EQ(Skin.Picture(1), nullptr);

    Skin.ClearAll();
    EXPECT_EQ(Rec.Log, "bCbc"); // the skin is marked empty before the controls hear of the change
    EXPECT_EQ(Skin.GetControlIndex("btn"), -1);
    // Rec is declared after Skin and so destroyed first; it has to leave the observer list while
    // it still exists.
    Skin.RemoveObserver(&Rec);
}

TEST(SkinData, WriteCtrlsRoundTripsTypeNames)
{
    TMemIniFile Ini("");
    Ini.SetText(SkinText);
    TspSkinData Skin(nullptr);
    Skin.ReadCtrls(&Ini);
    TMemIniFile Out("");
    Skin.WriteCtrls(&Out);
    // Entries are numbered afresh on writing: the dropped ones leave no gap, and btn:memo moves
    // from key 4 to key 2.
    EXPECT_EQ(Out.ReadInteger("SKINCONTROLS", "count", 0), 3);
    EXPECT_EQ(Out.ReadString("SKINCONTROLS", "0", ""), "btn:button");
    EXPECT_EQ(Out.ReadString("SKINCONTROLS", "1", ""), "ed:edit");
    EXPECT_EQ(Out.ReadString("SKINCONTROLS", "2", ""), "btn:memo");
    EXPECT_EQ(Out.ReadString("ed", "fontname", ""), "Sans");
}

TEST(SkinData, EveryPackKindIsRecognisedAndWrittenUnderItsOwnName)
{
    const std::vector<String> Names = TspSkinControlKinds::Instance().TypeNames();
    ASSERT_GE(Names.size(), 33u);
    TMemIniFile Ini("");
    Ini.WriteInteger("SKINCONTROLS", "count", static_cast<int>(Names.size()));
    // The names r0, r1 and so on keep the records apart; a kind that is not recognised would lower
    // the count and shift the later records.
    for (size_t I = 0; I < Names.size(); ++I)
        Ini.WriteString("SKINCONTROLS", std::to_string(I), "r" + std::to_string(I) + ":" + Names[I]);
    TspSkinData Skin(nullptr);
    Skin.ReadCtrls(&Ini);
    ASSERT_EQ(Skin.CtrlCount(), static_cast<int>(Names.size()));
    TMemIniFile Out("");
    Skin.WriteCtrls(&Out);
    for (size_t I = 0; I < Names.size(); ++I)
        EXPECT_EQ(Out.ReadString("SKINCONTROLS", std::to_string(I), ""), "r" + std::to_string(I) + ":" + Names[I]);
}

TEST(SkinData, UnusableFilesRaiseClearErrorsAndKeepTheSkin)
{
    testing_support::ScopedTestRoot Root;
    TspSkinData Skin(nullptr);
    const String Good = WriteSkinFile(Root.Path(), SkinText);
    Skin.LoadFromCompressedFile(Good);
    ASSERT_EQ(Skin.CtrlCount(), 3);

    std::ifstream In(Good, std::ios::binary);
    const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    auto Write = [&](const String& Name, const std::string& Data) {
        const String Path = Root.Path() + "/" + Name;
        std::ofstream(Path, std::ios::binary) << Data;
        return Path;
    };
    // The changed byte is the fourth of the entry's data; headers and lengths stay right, so only
    // the content can give the damage away.
    std::string Flipped = Bytes;
    // The skin text is the first entry, stored after a 30-byte header and its name.
    Flipped[30 + 8 + 3] ^= 0x5A;

    skin::SkinArchiveContents NoPicture;
    NoPicture.SkinText = "[PICTURES]\ncount=1\n0=missing.png\n";
    skin::WriteSkinArchive(Root.Path() + "/nopicture.zip", NoPicture);
    skin::SkinArchiveContents BadPicture;
    BadPicture.SkinText = "[PICTURES]\ncount=1\n0=p.png\n";
    // Begins like a PNG signature and then goes on with other bytes, so the entry is found but
    // cannot be decoded.
    BadPicture.Files["p.png"] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    skin::WriteSkinArchive(Root.Path() + "/badpicture.zip", BadPicture);
    // The same archive with the skin text's name changed in both of its headers.
    std::string Renamed = Bytes;
    // The changed last letter also moves the search on: skin.inx no longer matches at At. The name
    // keeps its length, so sizes and offsets in the archive still hold.
    for (size_t At = Renamed.find("skin.ini"); At != std::string::npos; At = Renamed.find("skin.ini", At))
        Renamed[At + 7] = 'x';

    // The skin text claiming 0xFFFFFFF0 bytes in its local and its central header.
    std::string Claiming = Bytes;
    // Low byte first, as ZIP stores numbers: F0 FF FF FF.
    auto PutSize = [&](size_t At) {
        for (int I = 0; I < 4; ++I)
            Claiming[At + I] = static_cast<char>(0xFFFFFFF0u >> (8 * I));
    };
    // The uncompressed size stands at offset 22 of a ZIP local header and at 24 of a central one.
    PutSize(22);
    PutSize(Claiming.find("PK\x01\x02") + 24);

    struct Case
    {
        String Path;
        const char* Cause;
    } Cases[] = {
        {Root.Path() + "/none.zip", "does not exist"},
        {Write("cut.zip", Bytes.substr(0, Bytes.size() / 2)), "cut short"},
        {Write("text.zip", "[SKINCONTROLS]\ncount=0\n"), "not a skin archive"},
        {Write("flipped.zip", Flipped), "damaged"},
        {Root.Path() + "/nopicture.zip", "\"missing.png\" that the skin text names is missing"},
        {Root.Path() + "/badpicture.zip", "\"p.png\" is damaged"},
        {Write("notext.zip", Renamed), "the skin text \"skin.ini\" is missing"},
        {Write("claiming.zip", Claiming), "\"skin.ini\" is damaged"},
    };
    for (const Case& C : Cases)
    {
        // Nothing of a size the file cannot hold is allocated (watched with AddressSanitizer).
        testing_support::AllocationWatch Watch;
        try
        {
            Skin.LoadFromCompressedFile(C.Path);
            ADD_FAILURE() << C.Path << " loaded";
        }
        catch (const EspSkinError& E)
        {
            EXPECT_NE(E.Message().find(C.Path), String::npos) << E.Message();
            EXPECT_NE(E.Message().find(C.Cause), String::npos) << E.Message();
        }
        EXPECT_FALSE(Skin.Empty());
        EXPECT_EQ(Skin.CtrlCount(), 3);
        EXPECT_EQ(Skin.GetControlIndex("ed"), 1);
        if (Watch.Available())
        {
            // 16 MiB, far above what these small files need and far below the claimed size of
            // almost 4 GiB.
            EXPECT_LT(Watch.LargestBlock(), 16u << 20) << C.Path;
        }
    }
}

TEST(SkinData, StoredSkinLinkFollowsTheStoredSkin)
{
    testing_support::ScopedTestRoot Root;
    auto* Stored = new TspCompressedStoredSkin(nullptr);
    Stored->SetSkin(SkinText, {});
    TspSkinData Skin(nullptr);
    Skin.SetCompressedStoredSkin(Stored);
    // Setting the link loads the skin at once; no separate load call is needed.
    EXPECT_EQ(Skin.CtrlCount(), 3);
    delete Stored;
    EXPECT_EQ(Skin.CompressedStoredSkin(), nullptr);
}
