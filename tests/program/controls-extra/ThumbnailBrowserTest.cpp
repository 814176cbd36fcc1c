// The thumbnail browser on a real folder without a skin: which items it lists and in which order,
// filters, history, navigation by keys and double clicks, thumbnails in the cells, the queue
// window, and a watched folder whose files come, change and go.

#include "controls-extra/TKVDFolderWatcher.h"
#include "controls-extra/TKVDTBItem.h"
#include "controls-extra/TKVDThumbTread.h"
#include "controls-extra/TKVDThumbnailBrowser.h"

#include "gdi/ImageCodecs.h"
#include "platform/vcl/ControlTestSupport.h"
#include "skin/TspSkinScrollBar.h"
#include "support/ChildProcess.h"
#include "vcl/TApplication.h"
#include "vcl/TThread.h"
#include "win/Clock.h"
#include "win/DeviceNotification.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using control_tests::FormFixture;
namespace fs = std::filesystem;

// Outside an anonymous namespace: the test files are compiled together in batches.
namespace browser_tests
{

// A picture w x h of one colour (B, G, R) written in a format chosen by the extension.
inline void WritePicture(const std::string& Path, int W, int H, std::uint8_t B, std::uint8_t G, std::uint8_t R)
{
    gdi::RasterImage Image(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
        {
            std::uint8_t* P = Image.Row(Y) + X * 4;
            P[0] = B, P[1] = G, P[2] = R, P[3] = 255;
        }
    const std::string Ext = fs::path(Path).extension().string();
    gdi::WriteFileBytes(Path, Ext == ".png"   ? gdi::EncodePng(Image)
                              : Ext == ".bmp" ? gdi::EncodeBmp(Image, 24)
                                              : gdi::EncodeJpeg(Image, 95));
}

inline void WriteText(const std::string& Path, const std::string& Text)
{
    std::ofstream(Path, std::ios::binary) << Text;
}

inline void SetModified(const std::string& Path, std::time_t Seconds)
{
    const timespec Times[2] = {{Seconds, 0}, {Seconds, 0}};
    utimensat(AT_FDCWD, Path.c_str(), Times, 0);
}

// Runs the main thread's work (messages, synchronised steps) until Done or the time is up.
inline bool WaitUntil(const std::function<bool()>& Done, int Milliseconds = 5000)
{
    const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
    while (!Done())
    {
        if (std::chrono::steady_clock::now() > End)
            return false;
        Application->ProcessMessages();
        CheckSynchronize();
        Sleep(10);
    }
    return true;
}
} // namespace browser_tests

class ThumbnailBrowserTest : public ::testing::Test
{
protected:
    static std::string& SuiteRecording()
    {
        static std::string Path;
        return Path;
    }
    static void SetUpTestSuite()
    {
        char Folder[] = "/tmp/qel-recording-XXXXXX";
        if (!mkdtemp(Folder))
            return;
        const std::string Path = std::string(Folder) + "/clip.mpg";
        const std::string Command = "ffmpeg -loglevel error -nostdin -y -f lavfi -i testsrc=size=160x120:rate=25 -t 1 "
                                    "-c:v mpeg2video -f mpeg '" +
                                    Path + "'";
        if (std::system(Command.c_str()) == 0 && fs::exists(Path))
            SuiteRecording() = Path;
    }
    static void TearDownTestSuite()
    {
        if (!SuiteRecording().empty())
            fs::remove_all(fs::path(SuiteRecording()).parent_path());
        SuiteRecording().clear();
    }
    void SetUp() override
    {
        using namespace browser_tests;
        Root = Form.Root() + "/browse";
        fs::create_directories(Root + "/alpha");
        fs::create_directories(Root + "/beta");
        WritePicture(Root + "/red.jpg", 80, 60, 0, 0, 255);
        WritePicture(Root + "/green.png", 60, 80, 0, 255, 0);
        WritePicture(Root + "/blue.bmp", 40, 40, 255, 0, 0);
        WriteText(Root + "/broken.jpg", std::string("\xFF\xD8\xFF\xE0 not a picture"));
        WriteText(Root + "/.hidden", "h");
        WriteText(Root + "/bad\xFFname.txt", "not UTF-8");
        // A sparse file past 4 GB: its size needs all 64 bits.
        {
            std::ofstream Huge(Root + "/huge.bin", std::ios::binary);
        }
        fs::resize_file(Root + "/huge.bin", 5000000000ull);
        // A real recording, written once by ffmpeg's MPEG-2 encoder.
        Recording = Root + "/clip.mpg";
        HaveRecording = !SuiteRecording().empty();
        if (HaveRecording)
            fs::copy_file(SuiteRecording(), Recording);
        std::time_t T = 1700000000;
        for (const char* Name :
             {"huge.bin", "clip.mpg", "blue.bmp", "green.png", "red.jpg", "broken.jpg", "bad\xFFname.txt", ".hidden"})
            if (fs::exists(Root + "/" + Name))
                SetModified(Root + "/" + Name, T += 60);

        Browser = new TKVDThumbnailBrowser(Form.Form());
        Browser->SetParent(Form.Form());
        Browser->SetBounds(0, 0, 560, 400);
        Form.Show();
        Browser->OnChangeDir = [this](TObject*) { ++DirChanges; };
    }
    void TearDown() override
    {
        delete Browser;
        Browser = nullptr;
        // The watcher frees itself on its own thread: the test ends once it has gone.
        EXPECT_TRUE(browser_tests::WaitUntil([] { return TKVDFolderWatcher::Running() == 0; }));
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> Result;
        for (int I = 0; I < Browser->Viewer()->Count(); ++I)
            Result.push_back(Browser->ItemRecord(I)->Name);
        return Result;
    }
    TKVDTBItem* Find(const std::string& Name) const
    {
        for (int I = 0; I < Browser->Viewer()->Count(); ++I)
            if (Browser->ItemRecord(I)->Name == Name)
                return Browser->ItemRecord(I);
        return nullptr;
    }
    int IndexOf(const std::string& Name) const
    {
        for (int I = 0; I < Browser->Viewer()->Count(); ++I)
            if (Browser->ItemRecord(I)->Name == Name)
                return I;
        return -1;
    }
    // The viewer hands its keys (Backspace 8, Enter 13) to the browser.
    void Char(WPARAM Code) { Browser->Viewer()->Perform(CN_KEYDOWN, Code, 0); }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> Result{"bad\xFFname.txt", "blue.bmp", "broken.jpg",
                                        "green.png",       "huge.bin", "red.jpg"};
        if (HaveRecording)
            Result.push_back("clip.mpg");
        return Result;
    }

    FormFixture Form{600, 420};
    TKVDThumbnailBrowser* Browser = nullptr;
    std::string Root;
    std::string Recording;
    bool HaveRecording = false;
    int DirChanges = 0;
};

TEST_F(ThumbnailBrowserTest, StartsOnTheDesktopWithTheStartValues)
{
    ASSERT_TRUE(Browser->SetUpComplete());
    ASSERT_NE(Browser->Viewer(), nullptr);
    EXPECT_EQ(Browser->Directory(), "/");
    EXPECT_EQ(Browser->ViewStyle(), tbbIconLeft);
    EXPECT_EQ(Browser->ButtonWidth(), 0);
    EXPECT_FALSE(Browser->CanExistNoSelectItem());
    // The Desktop has no Level Up item, and the virtual folders kept apart never appear.
    ASSERT_GT(Browser->Viewer()->Count(), 0);
    EXPECT_NE(Browser->ItemRecord(0)->Name, "..");
    for (const std::string& Name : Names())
        EXPECT_TRUE(Name != "Control Panel" && Name != "Recycle Bin") << Name;
    // Without a record: 40 + 4 + 40 by 40 + 2.
    EXPECT_EQ(Browser->CellWidth(), 84);
    EXPECT_EQ(Browser->CellHeight(), 42);
}

TEST_F(ThumbnailBrowserTest, ListsTheFolderInTheOrderOfEachSortType)
{
    Browser->SetDirectory(Root);
    ASSERT_EQ(Browser->Directory(), Root);
    EXPECT_EQ(DirChanges, 1);
    // ".." first whatever the order, then the folders by name; hidden files are listed.
    EXPECT_EQ(Browser->FolderCount(), 2);
    EXPECT_EQ(Browser->FileCount(), static_cast<int>(Files().size()) + 1);
    const TKVDTBItem* Huge = Find("huge.bin");
    ASSERT_NE(Huge, nullptr);
    EXPECT_EQ(Huge->Size, 5000000000ll);
    // Four significant digits, as the class library formats them.
    EXPECT_EQ(TKVDThumbnailBrowser::SizeText(Huge->Size), "4768.00 Mb");
    EXPECT_EQ(Find("alpha")->TypeName, "File folder");
    EXPECT_EQ(Find("red.jpg")->TypeName, "JPEG Image");
    EXPECT_EQ(Find("huge.bin")->TypeName, "BIN File");

    struct TCase
    {
        TKVDSortFileType Sort;
        std::vector<std::string> Files;
    };
    std::vector<TCase> Cases = {
        {stName, {".hidden", "bad\xFFname.txt", "blue.bmp", "broken.jpg", "green.png", "huge.bin", "red.jpg"}},
        {stSize, {".hidden", "bad\xFFname.txt", "broken.jpg", "blue.bmp", "green.png", "red.jpg", "huge.bin"}},
        {stType, {"huge.bin", "blue.bmp", ".hidden", "broken.jpg", "red.jpg", "green.png", "bad\xFFname.txt"}},
        {stChangeData, {"huge.bin", "blue.bmp", "green.png", "red.jpg", "broken.jpg", "bad\xFFname.txt", ".hidden"}},
    };
    for (TCase& Case : Cases)
    {
        Browser->SetFileSortType(Case.Sort);
        std::vector<std::string> Got = Names();
        ASSERT_GE(Got.size(), 3u);
        EXPECT_EQ(Got[0], "..");
        EXPECT_EQ(Got[1], "alpha");
        EXPECT_EQ(Got[2], "beta");
        // The recording has its own place in each order; compare the rest.
        Got.erase(std::remove(Got.begin(), Got.end(), "clip.mpg"), Got.end());
        Got.erase(Got.begin(), Got.begin() + 3);
        // The sizes of the small pictures depend on the codecs: only the ends are fixed there.
        if (Case.Sort == stSize)
        {
            EXPECT_EQ(Got.front(), ".hidden");
            EXPECT_EQ(Got.back(), "huge.bin");
            continue;
        }
        EXPECT_EQ(Got, Case.Files) << "sort " << int(Case.Sort);
    }
}

TEST_F(ThumbnailBrowserTest, FiltersListOnlyTheActiveEntrysFiles)
{
    Browser->SetDirectory(Root);
    Browser->SetFilters("Pictures|*.jpg;*.png|All|*.*");
    EXPECT_EQ(Browser->FilterIndex(), 1);
    EXPECT_EQ(Browser->FileCount(), 3); // red.jpg, broken.jpg, green.png
    EXPECT_EQ(Browser->FolderCount(), 2);
    Browser->SetFilterIndex(2);
    EXPECT_EQ(Browser->FileCount(), static_cast<int>(Files().size()) + 1);
    Browser->SetFilterIndex(7);
    EXPECT_EQ(Browser->FilterIndex(), 1);
    EXPECT_EQ(Browser->FileCount(), 3);
}

TEST_F(ThumbnailBrowserTest, HistoryKeepsTheLastEntriesAndAMissingFolderKeepsTheListing)
{
    Browser->SetMaxHistoryCount(3);
    for (const char* Name : {"A", "B", "C", "D", "E"})
        std::filesystem::create_directories(Root + "/" + Name);
    for (const char* Name : {"A", "B", "C", "D", "E"})
        Browser->SetDirectory(Root + "/" + Name);
    ASSERT_EQ(Browser->HistoryCount(), 3);
    EXPECT_EQ(Browser->History(0), Root + "/B");
    EXPECT_EQ(Browser->History(1), Root + "/C");
    EXPECT_EQ(Browser->History(2), Root + "/D");
    EXPECT_EQ(Browser->History(3), Root + "/E");
    EXPECT_EQ(Browser->History(4), "");

    // Listing the same folder again announces it without a history entry.
    const int Changes = DirChanges;
    Browser->SetDirectory(Root + "/E");
    EXPECT_EQ(DirChanges, Changes + 1);
    EXPECT_EQ(Browser->History(2), Root + "/D");

    const int Count = Browser->Viewer()->Count();
    Browser->SetDirectory(Root + "/missing");
    EXPECT_EQ(Browser->Directory(), Root + "/E");
    EXPECT_EQ(Browser->Viewer()->Count(), Count);
}

TEST_F(ThumbnailBrowserTest, KeysAndDoubleClicksWalkTheFolders)
{
    Browser->SetDirectory(Root);
    Browser->Viewer()->MakeVisible(Browser->Viewer()->GetItem(IndexOf("alpha")));
    // Enter on a folder opens it; Backspace goes up; Enter on a file runs it.
    Browser->Viewer()->GetItem(IndexOf("alpha"))->SetSelected(true);
    Char(13);
    EXPECT_EQ(Browser->Directory(), Root + "/alpha");
    Char(8);
    EXPECT_EQ(Browser->Directory(), Root);
    int Runs = 0;
    Browser->OnRunFile = [&](TObject*) { ++Runs; };
    Browser->Viewer()->ClearSelection(false, nullptr);
    Browser->Viewer()->GetItem(IndexOf("red.jpg"))->SetSelected(true);
    Char(13);
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(Browser->SelectedFile(0), Root + "/red.jpg");

    // A double click on the Level Up cell opens the parent; on a folder, that folder.
    int DoubleClicks = 0;
    Browser->OnDblClick = [&](TObject*) { ++DoubleClicks; };
    Browser->SetDirectory(Root + "/beta");
    const TRect Up = Browser->Viewer()->CellRect(0);
    FormFixture::Click(Browser->Viewer(), (Up.left + Up.right) / 2, (Up.top + Up.bottom) / 2, true);
    EXPECT_EQ(Browser->Directory(), Root);
    const TRect Beta = Browser->Viewer()->CellRect(IndexOf("beta"));
    FormFixture::Click(Browser->Viewer(), (Beta.left + Beta.right) / 2, (Beta.top + Beta.bottom) / 2, true);
    EXPECT_EQ(Browser->Directory(), Root + "/beta");
    EXPECT_EQ(DoubleClicks, 2);

    // Backspace at the Desktop stays there.
    Browser->SetDirectory("");
    Char(8);
    EXPECT_EQ(Browser->Directory(), "/");
}

TEST_F(ThumbnailBrowserTest, CellsShowThePicturesColoursAndTheDamagedOneItsIcon)
{
    Browser->SetViewStyle(tbbPreviewLeft);
    Browser->SetDirectory(Root);
    TKVDTBItem* Red = Find("red.jpg");
    TKVDTBItem* Green = Find("green.png");
    TKVDTBItem* Blue = Find("blue.bmp");
    TKVDTBItem* Broken = Find("broken.jpg");
    ASSERT_TRUE(Red && Green && Blue && Broken);
    ASSERT_TRUE(browser_tests::WaitUntil([&] {
        return Red->Thumbnail && Green->Thumbnail && Blue->Thumbnail && Browser->ThumbThread()->QueueCount() == 0;
    }));
    EXPECT_FALSE(Broken->Thumbnail);
    if (TKVDTBItem* Clip = Find("clip.mpg"); Clip) // recordings keep their icon
    {
        EXPECT_FALSE(Clip->Thumbnail);
    }
    EXPECT_EQ(Red->ImageWidth, 80);
    EXPECT_EQ(Red->ImageHeight, 60);
    Browser->Viewer()->Repaint();
    FormFixture::Pump();

    struct TCase
    {
        const char* Name;
        TColor Colour;
    };
    for (const TCase& Case : {TCase{"red.jpg", clRed}, TCase{"green.png", clLime}, TCase{"blue.bmp", clBlue}})
    {
        const int Index = IndexOf(Case.Name);
        const TKVDTBItem* Rec = Browser->ItemRecord(Index);
        ASSERT_NE(Rec->ThumbRect.left, -1) << Case.Name;
        const TRect Cell = Browser->Viewer()->CellRect(Index);
        // The picture area begins one pixel inside the cell without a record.
        const int X = Cell.left + 1 + (Rec->ThumbRect.left + Rec->ThumbRect.right) / 2;
        const int Y = Cell.top + 1 + (Rec->ThumbRect.top + Rec->ThumbRect.bottom) / 2;
        const TColor Got = FormFixture::Pixel(Form.Form(), Browser->Viewer(), X, Y);
        const auto Near = [](int A, int B) { return std::abs(A - B) < 24; };
        EXPECT_TRUE(Near(Got & 0xFF, Case.Colour & 0xFF) && Near((Got >> 8) & 0xFF, (Case.Colour >> 8) & 0xFF) &&
                    Near((Got >> 16) & 0xFF, (Case.Colour >> 16) & 0xFF))
            << Case.Name << std::hex << " got " << Got;
    }
    // The picture fits its box: 80 x 60 in 40 x 40 becomes 40 x 30 at (0, 5).
    EXPECT_EQ(Red->ThumbRect, TRect(0, 5, 40, 35));
}

TEST_F(ThumbnailBrowserTest, AJpegDamagedPastItsHeaderKeepsItsIcon)
{
    // Its header reads well, so the file opens; its data does not, so no thumbnail is made of it.
    const std::string Folder = Root + "/alpha";
    browser_tests::WritePicture(Folder + "/whole.jpg", 200, 120, 0, 0, 255);
    const std::vector<std::uint8_t> Bytes = gdi::ReadFileBytes(Folder + "/whole.jpg");
    gdi::WriteFileBytes(Folder + "/cut.jpg",
                        std::vector<std::uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() / 2));
    Browser->SetDirectory(Folder);
    TKVDTBItem* Whole = Find("whole.jpg");
    TKVDTBItem* Cut = Find("cut.jpg");
    ASSERT_TRUE(Whole && Cut);
    ASSERT_TRUE(
        browser_tests::WaitUntil([&] { return Whole->Thumbnail && Browser->ThumbThread()->QueueCount() == 0; }));
    EXPECT_FALSE(Cut->Thumbnail);
    EXPECT_EQ(Whole->ImageWidth, 200);
    EXPECT_EQ(Whole->ImageHeight, 120);
}

// In a process of its own: lists args[0] and makes the thumbnails; 0 when "c.png" got its
// thumbnail and the browser then went away, 1 when it did not within the time.
QEL_CHILD_MAIN(ThumbnailsPastSpecialFiles)
{
    FormFixture Form{600, 420};
    auto* Browser = new TKVDThumbnailBrowser(Form.Form());
    Browser->SetParent(Form.Form());
    Browser->SetBounds(0, 0, 560, 400);
    Form.Show();
    Browser->SetDirectory(args.at(0));
    TKVDTBItem* Picture = nullptr;
    for (int I = 0; I < Browser->Viewer()->Count(); ++I)
        if (Browser->ItemRecord(I)->Name == "c.png")
            Picture = Browser->ItemRecord(I);
    const bool Made = Picture &&
                      browser_tests::WaitUntil(
                          [&] { return Picture->Thumbnail && Browser->ThumbThread()->QueueCount() == 0; }, 20000);
    delete Browser;
    browser_tests::WaitUntil([] { return TKVDFolderWatcher::Running() == 0; });
    return Made ? 0 : 1;
}

TEST_F(ThumbnailBrowserTest, SpecialFilesNamedAsPicturesNeitherBlockNorRunAway)
{
    // A pipe named like a picture (its open would wait for a writer), a link to an endless device,
    // and a picture after them: the thumbnail thread passes the first two and ends when asked.
    const std::string Folder = Root + "/special";
    fs::create_directories(Folder);
    ASSERT_EQ(mkfifo((Folder + "/a.jpg").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", Folder + "/a.bmp");
    browser_tests::WritePicture(Folder + "/c.png", 30, 20, 0, 255, 0);
    const pid_t Child = testing_support::SpawnChild("ThumbnailsPastSpecialFiles", {Folder});
    ASSERT_GT(Child, 0);
    EXPECT_EQ(testing_support::WaitChildFor(Child, 90), 0);
}

TEST(ThumbnailBrowserFit, FitsPicturesAndIconsIntoTheBox)
{
    FormFixture Form;
    auto* Browser = new TKVDThumbnailBrowser(Form.Form());
    struct TCase
    {
        int W, H;
        bool Enlarge;
        TRect Expected;
    };
    for (const TCase& Case : {TCase{400, 200, true, TRect(0, 10, 40, 30)}, TCase{16, 16, false, TRect(12, 12, 28, 28)},
                              TCase{64, 32, false, TRect(0, 10, 40, 30)}, TCase{10, 20, true, TRect(10, 0, 30, 40)}})
        EXPECT_EQ(Browser->FitRect(Case.W, Case.H, Case.Enlarge), Case.Expected) << Case.W << "x" << Case.H;
    for (const auto& [Size, Text] : std::vector<std::pair<std::int64_t, std::string>>{
             {1023, "1023b"}, {1024, "1.00 Kb"}, {1048576, "1.00 Mb"}, {-5, "-5b"}})
        EXPECT_EQ(TKVDThumbnailBrowser::SizeText(Size), Text);
    delete Browser;
    EXPECT_TRUE(browser_tests::WaitUntil([] { return TKVDFolderWatcher::Running() == 0; }));
}

TEST_F(ThumbnailBrowserTest, TheQueueWindowFollowsTheViewWithoutRequeuingItsEdge)
{
    const std::string Many = Root + "/many";
    fs::create_directories(Many);
    gdi::RasterImage Tiny(4, 4);
    const auto Png = gdi::EncodePng(Tiny);
    for (int I = 0; I < 100; ++I)
    {
        char Name[16];
        std::snprintf(Name, sizeof Name, "/p%03d.png", I);
        gdi::WriteFileBytes(Many + Name, Png);
    }
    // One column of 42-pixel cells every 52 pixels, ten rows in view.
    Browser->SetShowLevelUp(false);
    Browser->SetViewStyle(tbbPreviewTopWithoutInfo);
    Browser->SetBounds(0, 0, 100, 520);
    Browser->SetDirectory(Many);
    ASSERT_EQ(Browser->Viewer()->Count(), 100);
    ASSERT_EQ(Browser->CellHeight(), 42);
    TKVDThumbTread* Thread = Browser->ThumbThread();
    auto Window = [&] {
        std::set<int> Indexes;
        for (TKVDTBItem* Rec : Thread->Queue())
            for (int I = 0; I < 100; ++I)
                if (Browser->ItemRecord(I) == Rec)
                    Indexes.insert(I);
        return Indexes;
    };
    auto Range = [](int From, int To) {
        std::set<int> Result;
        for (int I = From; I <= To; ++I)
            Result.insert(I);
        return Result;
    };
    auto ScrollToRow = [&](int Row) { Browser->Viewer()->ScrollBar()->SetPosition(52 * Row); };

    ScrollToRow(20);
    ASSERT_EQ(Browser->Viewer()->FirstVisibleItem()->Index, 20);
    ASSERT_EQ(Browser->Viewer()->LastVisibleItem()->Index, 29);
    Browser->UpdateThumbnailWindow(true);
    EXPECT_EQ(Window(), Range(10, 39));
    struct TCase
    {
        int Row;
        int First, Last;
    };
    for (const TCase& Case : {TCase{25, 15, 44}, TCase{20, 10, 39}, TCase{0, 0, 19}, TCase{90, 80, 99}})
    {
        ScrollToRow(Case.Row);
        // Item 39 stays queued once, at its place; nothing outside the window is left.
        Browser->UpdateThumbnailWindow(false);
        EXPECT_EQ(Window(), Range(Case.First, Case.Last)) << "row " << Case.Row;
        EXPECT_EQ(Thread->QueueCount(), Case.Last - Case.First + 1);
        EXPECT_EQ(Browser->ThumbWindowFirst(), Case.First);
        EXPECT_EQ(Browser->ThumbWindowLast(), Case.Last);
    }
}

TEST_F(ThumbnailBrowserTest, FollowsTheWatchedFolder)
{
    using browser_tests::WaitUntil;
    const std::string Watched = Root + "/alpha";
    browser_tests::WritePicture(Watched + "/old.png", 20, 20, 0, 0, 255);
    Browser->SetViewStyle(tbbPreviewLeft);
    Browser->SetDirectory(Watched);
    Browser->Viewer()->Repaint();
    ASSERT_TRUE(WaitUntil([&] { return Browser->FolderWatcher()->Watching(); }));
    int Notices = 0;
    Browser->OnFolderWatcher = [&](TObject*) { ++Notices; };

    // A copied file appears.
    fs::copy_file(Root + "/red.jpg", Watched + "/copy.jpg");
    EXPECT_TRUE(WaitUntil([&] { return Find("copy.jpg") != nullptr; }));
    // A new name replaces the old one.
    fs::rename(Watched + "/copy.jpg", Watched + "/renamed.jpg");
    EXPECT_TRUE(WaitUntil([&] { return Find("renamed.jpg") && !Find("copy.jpg"); }));
    // A picture written anew gets a new thumbnail.
    TKVDTBItem* Old = Find("old.png");
    ASSERT_TRUE(WaitUntil([&] { return Old->Thumbnail != nullptr; }));
    browser_tests::WritePicture(Watched + "/old.png.tmp", 30, 10, 255, 0, 0);
    fs::rename(Watched + "/old.png.tmp", Watched + "/old.png");
    EXPECT_TRUE(WaitUntil([&] {
        TKVDTBItem* Rec = Find("old.png");
        return Rec && Rec->Thumbnail && Rec->ImageWidth == 30;
    }));
    // A deleted file goes.
    fs::remove(Watched + "/renamed.jpg");
    EXPECT_TRUE(WaitUntil([&] { return !Find("renamed.jpg"); }));
    EXPECT_GT(Notices, 0);

    // The shown folder is removed; a removal notice lists the Desktop.
    fs::remove_all(Watched);
    WinDevices::BroadcastDeviceInterfaceChange(DBT_DEVICEREMOVECOMPLETE, GUID{}, "/dev/test");
    EXPECT_TRUE(WaitUntil([&] { return Browser->Directory() == "/"; }));
    Browser->OnFolderWatcher = nullptr; // Notices lives no longer than this test
}

TEST_F(ThumbnailBrowserTest, LostChangesRelistTheFolder)
{
    Browser->SetDirectory(Root);
    Browser->Viewer()->Repaint();
    FormFixture::Pump();
    browser_tests::WriteText(Root + "/late.txt", "x");
    const int Changes = DirChanges;
    // A change without a name: the watcher's report of an overflowed queue.
    SendMessage(Browser->Handle(), WM_FOLDERITEMCHANGED, 0, 0);
    EXPECT_NE(Find("late.txt"), nullptr);
    EXPECT_EQ(DirChanges, Changes + 1);
}

TEST_F(ThumbnailBrowserTest, MyComputerListsTheMountedFileSystems)
{
    Browser->SetDirectory("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
    EXPECT_EQ(Browser->Directory(), "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
    ASSERT_GE(Browser->FolderCount(), 1);
    EXPECT_EQ(Browser->Folders(0), "/");
    for (int I = 0; I < Browser->FolderCount(); ++I)
        EXPECT_TRUE(Browser->Folders(I).rfind("/proc", 0) != 0 && Browser->Folders(I).rfind("/sys", 0) != 0)
            << Browser->Folders(I);
    // A drive opens its folder; Backspace returns to My Computer.
    const int Root = IndexOf("/");
    ASSERT_GE(Root, 0);
    Browser->Viewer()->GetItem(Root)->SetSelected(true);
    Char(13);
    EXPECT_EQ(Browser->Directory(), "/");
    Char(8);
    EXPECT_EQ(Browser->Directory(), "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
}

TEST_F(ThumbnailBrowserTest, LevelUpLeavesAMultipleSelectionAndTheGridRefusesItsOwnDrag)
{
    Browser->SetDirectory(Root);
    TKVDListViewer* Viewer = Browser->Viewer();
    int Selections = 0;
    Browser->OnChangeSelection = [&](TObject*) { ++Selections; };
    Viewer->GetItem(0)->SetSelected(true);
    Viewer->OnChangeSelection(Viewer);
    EXPECT_TRUE(Viewer->GetItem(0)->Selected); // alone it stays
    Viewer->GetItem(IndexOf("red.jpg"))->SetSelected(true);
    Viewer->OnChangeSelection(Viewer);
    EXPECT_FALSE(Viewer->GetItem(0)->Selected);
    EXPECT_EQ(Selections, 2);
    EXPECT_EQ(Browser->SelectFileCount(), 1);
    EXPECT_EQ(Browser->SelectFolderCount(), 0);

    bool Accept = true;
    Viewer->OnDragOver(Viewer, Viewer, 5, 5, dsDragMove, Accept);
    EXPECT_FALSE(Accept);
    int Asked = 0;
    Browser->OnDragOver = [&](TObject* Sender, TObject*, int, int, TDragState, bool&) {
        EXPECT_EQ(Sender, Browser);
        ++Asked;
    };
    Accept = true;
    Viewer->OnDragOver(Viewer, Form.Form(), 5, 5, dsDragMove, Accept);
    EXPECT_EQ(Asked, 1);
}
