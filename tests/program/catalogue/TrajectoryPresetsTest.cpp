// The trajectory catalogue's presets: parseData's rules, the version rule of Load, the exact text
// of Save and a round trip, a write that fails part-way, a damaged save file kept aside, numbers in
// the C locale whatever the process's locale, and the previews.

#include "CatalogueTestSupport.h"
#include "catalogue/TOverlayTrajectoryListItem.h"
#include "catalogue/TOverlayTrajectoryListView.h"
#include "platform/vcl/ControlTestSupport.h"
#include "vcl/TImageList.h"
#include "vcl/TListItems.h"

#include <clocale>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using catalogue_tests::ComScope;
using catalogue_tests::TempFolder;
using control_tests::FormFixture;

namespace
{
// Reads in binary so that "\r\n" reaches the comparisons unchanged. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadText(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Out;
    Out << In.rdbuf();
    return Out.str();
}

void WriteFileText(const std::string& Path, const std::string& Text)
{
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before the view reads it.
    std::ofstream(Path, std::ios::binary) << Text;
}

// The default scale and angle hold one number for each of two nodes, which matches a trajectory of
// twelve numbers and two times.
std::string Element(const char* Trajectory, const char* Time, const char* Scale = "1 1", const char* Angle = "0 0")
{
    return std::string("<items trajectory=\"") + Trajectory + "\" time=\"" + Time + "\" scale=\"" + Scale +
           "\" angle=\"" + Angle + "\"/>";
}

class TrajectoryPresets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Images = new TImageList(Form.Form(), 40, 30);
        auto First = catalogue_tests::SolidBitmap(40, 30, 0x00FF00);
        // Picture 0 has to be there before Init, which uses it for the first built-in item and
        // adds further previews behind it.
        Images->Add(First.get(), nullptr);
        View = new TOverlayTrajectoryListView(Form.Form());
        View->SetParent(Form.Form());
        View->SetBounds(0, 0, 300, 200);
        View->SetLargeImages(Images);
    }
    // The cast is unchecked, so the tests assert the item count before they ask for an index.
    TOverlayTrajectoryListItem* Item(int Index) const
    {
        return static_cast<TOverlayTrajectoryListItem*>(View->Items()->Item(Index));
    }

    ComScope Com;
    FormFixture Form{320, 220};
    TempFolder Folder;
    TImageList* Images = nullptr;
    TOverlayTrajectoryListView* View = nullptr;
};

TEST_F(TrajectoryPresets, ParseDataRules)
{
    std::vector<TrajectoryNode> Nodes;
    EXPECT_FALSE(View->parseData(Nodes, "1 2 3 4 5 6", "0.5", "1", "0")) << "one time: no path";
    EXPECT_TRUE(Nodes.empty());

    // Fewer than six numbers a node: later pairs keep (0, 0); a lone trailing number is dropped.
    ASSERT_TRUE(View->parseData(Nodes, "0.1  0.2 0.3 0.4 0.5", "0 x 1", "0.5 0.6 0.7 0.8", "9"));
    ASSERT_EQ(Nodes.size(), 3u) << "a time token that is no number repeats the one before";
    EXPECT_DOUBLE_EQ(Nodes[1].time, 0);
    EXPECT_DOUBLE_EQ(Nodes[2].time, 1);
    EXPECT_DOUBLE_EQ(Nodes[0].controlIn.x, 0.1);
    EXPECT_DOUBLE_EQ(Nodes[0].controlIn.y, 0.2);
    EXPECT_DOUBLE_EQ(Nodes[0].point.x, 0.3);
    EXPECT_DOUBLE_EQ(Nodes[0].point.y, 0.4);
    EXPECT_DOUBLE_EQ(Nodes[0].controlOut.x, 0) << "0.5 alone is dropped";
    EXPECT_DOUBLE_EQ(Nodes[1].point.x, 0);
    EXPECT_DOUBLE_EQ(Nodes[2].scale, 0.7) << "scale tokens past the nodes are ignored";
    EXPECT_DOUBLE_EQ(Nodes[0].angle, 9);
    EXPECT_DOUBLE_EQ(Nodes[1].angle, 0);

    // Tabs are no separators; the C conversion reads the number at the start of a token.
    ASSERT_TRUE(View->parseData(Nodes, "1 2 3 4 5 6 7 8 9 10 11 12 13 14", "0\t2 3", "1 1", "0 0"));
    ASSERT_EQ(Nodes.size(), 2u);
    EXPECT_DOUBLE_EQ(Nodes[0].time, 0);
    EXPECT_DOUBLE_EQ(Nodes[1].controlOut.y, 12) << "pairs past the last node end the reading";
}

TEST_F(TrajectoryPresets, VersionRuleAndSkippedElements)
{
    View->SetSavePresetPath(Folder.File("save.xml"));
    View->SetLoadPresetPath(Folder.File("load.xml"));
    // The save file has version 1 and the other version 2, so the items must come from the second,
    // whatever its root is called. The points 0.1 and 0.2 show which file was read.
    WriteFileText(Folder.File("save.xml"),
                  "<items version=\"1\">" + Element("0 0 0.1 0.1 0 0 0 0 0.9 0.9 0 0", "0 1") + "</items>");
    WriteFileText(Folder.File("load.xml"), "<x version=\"2\">" + Element("0 0 0.2 0.2 0 0 0 0 0.8 0.8 0 0", "0 1") +
                                               Element("0 0 0.5 0.5 0 0", "0 1") + "</x>");
    ASSERT_TRUE(View->Load());
    ASSERT_EQ(View->Items()->Count(), 4) << "the two built-ins and the higher version's two";
    EXPECT_DOUBLE_EQ(Item(2)->nodes[0].point.x, 0.2);

    // Equal versions: the save file; a root without version counts as 0.
    WriteFileText(Folder.File("load.xml"), "<x version=\"1\">" + Element("1 1 1 1 1 1 1 1 1 1 1 1", "0 1") + "</x>");
    ASSERT_TRUE(View->Load());
    EXPECT_DOUBLE_EQ(Item(2)->nodes[0].point.x, 0.1);
    // Both versions count as 0 here, so the save file wins again. Of its two elements the blank
    // one is skipped, which gives two built-ins and one item.
    WriteFileText(Folder.File("save.xml"),
                  "<items>" + Element("1 1 1 1 1 1", "0") +
                      "<items trajectory=\"   \" time=\"0 1\" scale=\"1\" angle=\"0\"/></items>");
    WriteFileText(Folder.File("load.xml"), "<x version=\"0\"></x>");
    ASSERT_TRUE(View->Load());
    ASSERT_EQ(View->Items()->Count(), 3) << "a one-time path stays as an item; an all-blank attribute is skipped";
    EXPECT_TRUE(Item(2)->nodes.empty());
    EXPECT_EQ(Item(2)->ImageIndex(), -1) << "no other item's picture";

    View->SetSavePresetPath("");
    View->SetLoadPresetPath("");
    // Without a file to read Load answers false, yet it still puts the two built-in items in the
    // list.
    EXPECT_FALSE(View->Load());
    EXPECT_EQ(View->Items()->Count(), 2);
}

TEST_F(TrajectoryPresets, SaveWritesTheExactTextAndRoundTrips)
{
    View->Init();
    View->SetSavePresetPath(Folder.File("sub/dir/presets.xml"));
    ASSERT_TRUE(View->Save());
    // The two built-in items are never written, so a catalogue with nothing else saves as an empty
    // root. Save also creates the missing folders sub and dir.
    EXPECT_EQ(ReadText(Folder.File("sub/dir/presets.xml")), "<items version=\"1\">\r\n</items>");

    std::vector<TrajectoryNode> Nodes;
    ASSERT_TRUE(View->parseData(Nodes, "0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0 1.1 1.25", "0 2.5", "0.3 1", "-90 0"));
    // Whatever the process's locale, numbers are written with a point.
    const char* Previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    View->AddItem(Nodes);
    ASSERT_TRUE(View->Save());
    if (Previous)
        std::setlocale(LC_NUMERIC, "C");
    // The whole text is fixed: the order of the attributes, six decimals, "\r\n" after each line
    // but the last.
    EXPECT_EQ(ReadText(Folder.File("sub/dir/presets.xml")),
              "<items version=\"1\">\r\n"
              "\t<items trajectory=\"0.100000 0.200000 0.300000 0.400000 0.500000 0.600000 0.700000 0.800000 "
              "0.900000 1.000000 1.100000 1.250000\" scale=\"0.300000 1.000000\" angle=\"-90.000000 0.000000\" "
              "time=\"0.000000 2.500000\"/>\r\n"
              "</items>");
    // With no load path the save file is the only source, so the values read back are those just
    // written. They need at most two decimals, so six lose nothing.
    View->SetLoadPresetPath("");
    ASSERT_TRUE(View->Load());
    ASSERT_EQ(View->Items()->Count(), 3);
    EXPECT_DOUBLE_EQ(Item(2)->nodes[1].controlOut.y, 1.25);
    EXPECT_DOUBLE_EQ(Item(2)->nodes[0].angle, -90);

    View->SetSavePresetPath("bare.xml");
    EXPECT_FALSE(View->Save()) << "no folder part";
}

TEST_F(TrajectoryPresets, AWriteFailingPartWayLeavesTheOldFile)
{
    const std::string Path = Folder.File("presets.xml");
    const std::string Old = "<items version=\"1\">\r\n</items>";
    WriteFileText(Path, Old);
    View->Init();
    std::vector<TrajectoryNode> Nodes(2);
    // Each item writes twelve coordinates of eight characters, so one element alone is longer than
    // the 100 bytes allowed below, and the write cannot finish.
    for (int i = 0; i < 20; ++i)
        View->AddItem(Nodes);
    View->SetSavePresetPath(Path);
    // The file-size limit makes the write fail after its first bytes.
    rlimit Saved{};
    getrlimit(RLIMIT_FSIZE, &Saved);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error, which is
    // what Save has to handle.
    const auto PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Saved;
    // Only the soft limit is lowered. An unprivileged process may raise it again up to the hard
    // limit, but could not restore a lowered hard limit.
    Small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    // The result is kept and checked only after the limit is lifted, because the limit holds for
    // the whole process, including a test report written to a file.
    const bool Written = View->Save();
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, PreviousHandler);
    // A report written to a standard error that goes to a file failed under the small limit and
    // left the stream failed: later reports would be lost.
    std::cerr.clear();
    EXPECT_FALSE(Written);
    EXPECT_EQ(ReadText(Path), Old) << "byte for byte";
    int Files = 0;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder.Path()))
        ++Files, (void)Entry;
    EXPECT_EQ(Files, 1) << "no temporary file left";
}

TEST_F(TrajectoryPresets, ADamagedSaveFileIsKeptAside)
{
    const std::string Damaged = "<items version=\"1\"><items trajectory=\"1 2";
    WriteFileText(Folder.File("save.xml"), Damaged);
    WriteFileText(Folder.File("load.xml"), "<items>" + Element("0 0 0.5 0.5 0 0 0 0 0.6 0.6 0 0", "0 1") + "</items>");
    View->SetSavePresetPath(Folder.File("save.xml"));
    View->SetLoadPresetPath(Folder.File("load.xml"));
    testing::internal::CaptureStderr();
    // Load still succeeds, because the presets come from the other file: two built-ins and its one
    // item.
    ASSERT_TRUE(View->Load());
    const std::string Reason = testing::internal::GetCapturedStderr();
    EXPECT_NE(Reason.find(Folder.File("save.xml")), std::string::npos) << Reason;
    EXPECT_NE(Reason.find("line 1"), std::string::npos) << Reason;
    EXPECT_EQ(View->Items()->Count(), 3);
    // Save moves the damaged text to a name of its own before it writes. The new file then holds
    // the item that came from load.xml, whose 0.5 is written as 0.500000.
    ASSERT_TRUE(View->Save());
    EXPECT_EQ(ReadText(Folder.File("save.xml.damaged")), Damaged);
    EXPECT_NE(ReadText(Folder.File("save.xml")).find("0.500000"), std::string::npos);
}

TEST_F(TrajectoryPresets, ADamagedSaveFileNeverReplacesACopyKeptBefore)
{
    const std::string Path = Folder.File("save.xml");
    View->SetSavePresetPath(Path);
    // Each round puts damaged text over the file the round before had saved. The copies are
    // numbered in order of arrival, the first without a number, so the oldest keeps its name.
    for (const std::string Damaged : {"<items version=\"1\"><items", "<first copy kept", "<second"})
    {
        WriteFileText(Path, Damaged);
        testing::internal::CaptureStderr();
        View->Load();
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(View->Save());
    }
    EXPECT_EQ(ReadText(Folder.File("save.xml.damaged")), "<items version=\"1\"><items");
    EXPECT_EQ(ReadText(Folder.File("save.xml.damaged-2")), "<first copy kept");
    EXPECT_EQ(ReadText(Folder.File("save.xml.damaged-3")), "<second");
}

// A save file that cannot be read is not damaged: it is reported with the system's reason, kept
// where it is, and not written over (its presets were never read).
TEST_F(TrajectoryPresets, AnUnreadableSaveFileIsLeftAloneAndNotWrittenOver)
{
    // Make puts the obstacle at the given path; Reason is the part of the message that shows why
    // the file could not be read.
    struct Case
    {
        const char* Name;
        std::function<void(const std::string&)> Make;
        const char* Reason;
    };
    const Case Cases[] = {
        {"a folder in its place", [](const std::string& P) { std::filesystem::create_directories(P + "/inside"); },
         "not a regular file"},
        {"a file without access",
         [](const std::string& P) {
             WriteFileText(P, "<items version=\"1\"></items>");
             chmod(P.c_str(), 0);
         },
         "Permission denied"},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        // Root reads a file whatever its mode: the folder case stands for it there.
        if (std::string(C.Reason) == "Permission denied" && geteuid() == 0)
            continue;
        // The place of C in the array gives the paths save-0.xml and save-1.xml, so the second
        // case does not meet what the first one left.
        const std::string Path = Folder.File(std::string("save-") + std::to_string(&C - Cases) + ".xml");
        C.Make(Path);
        View->SetSavePresetPath(Path);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(View->Load());
        const std::string Loaded = testing::internal::GetCapturedStderr();
        EXPECT_NE(Loaded.find(C.Reason), std::string::npos) << Loaded;
        // A file that was never parsed has no line to report, so a position in the message would
        // mean it was treated as damaged.
        EXPECT_EQ(Loaded.find("line 0"), std::string::npos) << Loaded;
        // The new item gives Save something to write, so its refusal comes from the unread file
        // and not from an empty list.
        View->AddItem(std::vector<TrajectoryNode>(2));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(View->Save());
        EXPECT_NE(testing::internal::GetCapturedStderr().find("not written"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(Path + ".damaged"));
        EXPECT_TRUE(std::filesystem::exists(Path));
        chmod(Path.c_str(), 0644);
    }
}

TEST_F(TrajectoryPresets, PreviewsAndInitWithoutImages)
{
    View->Init();
    // SetUp added one picture, which serves the first built-in. Init draws only the line's
    // preview, and that becomes picture 1.
    ASSERT_EQ(Images->Count(), 2) << "picture 0 kept and the line's preview";
    EXPECT_EQ(Item(0)->ImageIndex(), 0);
    EXPECT_EQ(Item(1)->ImageIndex(), 1);
    TBitmap Preview;
    ASSERT_TRUE(Images->GetBitmap(1, &Preview));
    auto Rgb = [&Preview](int X, int Y) { return ColorToRGB(Preview.Canvas()->Pixels(X, Y)); };
    // (20, 15) is the middle of the 40 x 30 picture, where the line passes; (20, 5) is ten pixels
    // above it, on the plain fill.
    EXPECT_EQ(Rgb(20, 15), 0x4B4B4B) << "on the path";
    EXPECT_EQ(Rgb(20, 5), 0xE5E5E5) << "beside it";
    // The fill stops at W - 1 and H - 1 (pixel centres on whole coordinates, so the last column and
    // row are covered at most half) and the picture lies on black.
    EXPECT_LE(Rgb(39, 5) & 0xFF, 229 / 2 + 1) << "the last column is not filled";
    EXPECT_LE(Rgb(5, 29) & 0xFF, 229 / 2 + 1) << "the last row is not filled";

    // This view has no image list, so no preview can be stored; Init must still add both built-in
    // items.
    TOverlayTrajectoryListView Bare(Form.Form());
    Bare.Init();
    EXPECT_EQ(Bare.Items()->Count(), 2);
}
} // namespace
