// The snapshots window on the simulated DVB-T air: a snapshot of the live picture through the
// screen window's tuner wrapper is written as a 720 x 576 bitmap showing the service's test card,
// and listed with its thumbnail; while a recording plays, the file player's picture is taken.
#include "LiveTunerRig.h"
#include "support/TestRecording.h"

#include "FakeAppWindows.h"
#include "core/AppActions.h"
#include "core/CEventsBase.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "devices/CDTVControlWrapper.h"
#include "digital/IVantorDTV.h"
#include "skin/TspSkinListView.h"
#include "utils/VS3.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/TBitmap.h"
#include "vcl/TForm.h"
#include "vcl/TImageList.h"
#include "vcl/TListItems.h"
#include "windows/CVFPlayerWP.h"
#include "windows/TfrmSnapshots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
using live_test::LiveTunerRig;

// Pixel (x, y) of a 32-bit bitmap as B, G, R.
struct Bgr
{
    int B, G, R;
};
Bgr PixelOf(TBitmap& Bitmap, int X, int Y)
{
    const auto* Row = static_cast<const unsigned char*>(Bitmap.ScanLine(Y));
    return {Row[X * 4], Row[X * 4 + 1], Row[X * 4 + 2]};
}

// A blue recording written to the path and played in a file player that fills a form of its own,
// past its first 200 ms.
void PlayBlueRecording(const std::string& Recording, std::unique_ptr<TForm>& Holder, CVFPlayerWP*& Panel)
{
    ASSERT_TRUE(testing_support::WriteColourRecording(Recording, 352, 288, 2.0, 41, 240, 110));
    Holder = std::make_unique<TForm>(nullptr);
    Holder->SetBounds(0, 0, 400, 330);
    Holder->Show();
    Panel = new CVFPlayerWP(Holder.get());
    Panel->SetParent(Holder.get());
    Panel->SetAlign(alClient);
    ASSERT_TRUE(Panel->OpenFile(Recording));
    Panel->Play();
    ASSERT_TRUE(LiveTunerRig::PumpUntil([&] { return Panel->GetPosition() > 200; }));
}

TEST(LiveSnapshot, WritesTheLivePictureAsABitmapAndListsItsThumbnail)
{
    LiveTunerRig Rig;
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
    Machine.WriteString("AppPath", std::string(QEL_INSTALLED_APP_DIR) + "/");
    Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
    TFakeAppWindows Windows;
    auto Module = std::make_unique<TAppDataModule>(nullptr, &Windows);
    AppDataModule = Module.get();
    Module->Paths.SetFolders("", Rig.Root() + "/snaps", "");

    ASSERT_TRUE(Rig.StartTuner("Tervane Wavelet T", 0x0302));
    std::unique_ptr<CDTVControlWrapper> Digital(Rig.Wrapper().CreateDTVWrapper());
    ASSERT_NE(Digital, nullptr);
    IDVBTSettings* Settings = Digital->GetDVBTSettings();
    ASSERT_NE(Settings, nullptr);
    Settings->put_providerNum(0);
    Settings->put_networkNum(0);
    Digital->ApplySettings();
    Digital->SelectService(0);
    CHestanWrapper& Wrapper = Rig.Wrapper();
    ASSERT_TRUE(LiveTunerRig::PumpUntil([&] { return Wrapper.GetPlayTime(true) > 500; }));
    // The thumbnail is scaled with the live stream's format: it is known once the stream was read.
    ASSERT_TRUE(LiveTunerRig::PumpUntil([&] {
        ComPtr<IUnknown> Format;
        Format.Attach(Wrapper.GetVideoFormat());
        return Format != nullptr;
    }));

    auto Form = std::make_unique<TfrmSnapshots>(nullptr);
    Form->Wrapper = &Wrapper;
    // The snapshot thread ends by telling the window its result (file written, thumbnail made or
    // not); heard after the window, which subscribed first.
    std::unique_ptr<CEventsBase> Events(Module->EventsManager->Subscribe());
    int Told = 0;
    Events->OnSnapshotSaved = [&Told](std::int32_t, std::int32_t) { ++Told; };
    // Bounds only: the snapshot thread works at its own pace, minutes on a busy machine at worst.
    constexpr int Patience = 180000;
    Form->TakeSnapshot();
    ASSERT_EQ(Form->Snapshots.size(), 1u);
    const String Path = Form->Snapshots[0]->GetFullPath();
    EXPECT_EQ(Form->Snapshots[0]->FileName, "Snapshot_00001.bmp");
    EXPECT_EQ(Form->lvSnapshots->Items()->Count(), 1);
    // The state is held while the frame is asked for, then the file and the thumbnail arrive.
    ASSERT_TRUE(LiveTunerRig::PumpUntil([&] { return Told == 1; }, Patience));
    EXPECT_EQ(Module->Actions->SnapshotCount(), 0);
    ASSERT_TRUE(FileExists(Path));

    TBitmap Saved;
    Saved.LoadFromFile(Path);
    ASSERT_EQ(Saved.Width(), 720);
    ASSERT_EQ(Saved.Height(), 576);
    Saved.SetPixelFormat(pf32bit);

    // The card's colour bars, as the live picture shows them now.
    IUnknown* Frame = Wrapper.GetSnapShot(true);
    ASSERT_NE(Frame, nullptr);
    std::unique_ptr<TBitmap> Live;
    ASSERT_TRUE(VS3::VideoDataToBitmap(Frame, Live));
    Frame->Release();
    ASSERT_EQ(Live->Width(), 720);
    int Matching = 0;
    int Colourful = 0;
    for (int Bar = 0; Bar < 8; ++Bar)
    {
        const int X = 45 + Bar * 90;
        const Bgr A = PixelOf(Saved, X, 60);
        const Bgr B = PixelOf(*Live, X, 60);
        Matching += std::abs(A.B - B.B) < 40 && std::abs(A.G - B.G) < 40 && std::abs(A.R - B.R) < 40;
        Colourful += std::max({A.B, A.G, A.R}) - std::min({A.B, A.G, A.R}) > 60;
    }
    EXPECT_GE(Matching, 7);
    EXPECT_GE(Colourful, 4);

    // The thumbnail replaced the progress picture, and it is not the error picture either.
    TBitmap Thumb;
    ASSERT_TRUE(Form->ilThumbnails->GetBitmap(0, &Thumb));
    Thumb.SetPixelFormat(pf32bit);
    for (TBitmap* Placeholder : {Form->ProgressThumbnail.get(), Form->ErrorThumbnail.get()})
    {
        TBitmap Shown;
        Shown.Assign(Placeholder);
        Shown.SetPixelFormat(pf32bit);
        int Differing = 0;
        for (int X = 5; X < 140; X += 10)
        {
            const Bgr A = PixelOf(Thumb, X, 10);
            const Bgr B = PixelOf(Shown, X, 10);
            Differing += A.B != B.B || A.G != B.G || A.R != B.R;
        }
        EXPECT_GT(Differing, 5) << (Placeholder == Form->ErrorThumbnail.get() ? "error" : "progress") << " picture";
    }

    // While a recorded file plays, the file player's picture is taken: the blue recording.
    std::unique_ptr<TForm> Holder;
    CVFPlayerWP* Panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayBlueRecording(Rig.Root() + "/blue.mpg", Holder, Panel));
    Module->Actions->IncludeState(stPlaying);
    Form->FilePlayer = Panel;
    Form->TakeSnapshot();
    ASSERT_EQ(Form->Snapshots.size(), 2u);
    const String FromFile = Form->Snapshots[1]->GetFullPath();
    ASSERT_TRUE(LiveTunerRig::PumpUntil([&] { return Told == 2; }, Patience));
    EXPECT_EQ(Module->Actions->SnapshotCount(), 0);
    ASSERT_TRUE(FileExists(FromFile));
    TBitmap Played;
    Played.LoadFromFile(FromFile);
    ASSERT_EQ(Played.Width(), 352);
    ASSERT_EQ(Played.Height(), 288);
    Played.SetPixelFormat(pf32bit);
    const Bgr Middle = PixelOf(Played, 176, 144);
    EXPECT_GT(Middle.B, 180);
    EXPECT_LT(Middle.R, 70);
    Module->Actions->ExcludeState(stPlaying, true);
    Form->FilePlayer = nullptr;
    Holder.reset();

    Module->EventsManager->Unsubscribe(Events.get());
    Form.reset();
    Digital.reset();
    Module.reset();
    AppDataModule = nullptr;
}

// Before the live stream's format is read (no tuner started here; in the program the first seconds
// after a start or a channel change) a snapshot still gets its thumbnail: the played recording's
// blue, neither placeholder.
TEST(LiveSnapshot, AThumbnailIsMadeBeforeTheLiveFormatIsKnown)
{
    LiveTunerRig Rig;
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
    Machine.WriteString("AppPath", std::string(QEL_INSTALLED_APP_DIR) + "/");
    Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
    TFakeAppWindows Windows;
    auto Module = std::make_unique<TAppDataModule>(nullptr, &Windows);
    AppDataModule = Module.get();
    // A folder not made yet, as at a first start.
    Module->Paths.SetFolders("", Rig.Root() + "/new/snaps", "");
    ComPtr<IUnknown> LiveFormat;
    LiveFormat.Attach(Rig.Wrapper().GetVideoFormat());
    ASSERT_EQ(LiveFormat, nullptr);

    std::unique_ptr<TForm> Holder;
    CVFPlayerWP* Panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayBlueRecording(Rig.Root() + "/blue.mpg", Holder, Panel));
    Module->Actions->IncludeState(stPlaying);

    auto Form = std::make_unique<TfrmSnapshots>(nullptr);
    Form->Wrapper = &Rig.Wrapper();
    Form->FilePlayer = Panel;
    std::unique_ptr<CEventsBase> Events(Module->EventsManager->Subscribe());
    int Told = 0;
    Events->OnSnapshotSaved = [&Told](std::int32_t, std::int32_t) { ++Told; };
    Form->TakeSnapshot();
    ASSERT_EQ(Form->Snapshots.size(), 1u);
    ASSERT_TRUE(LiveTunerRig::PumpUntil([&] { return Told == 1; }, 180000));
    EXPECT_TRUE(FileExists(Form->Snapshots[0]->GetFullPath()));
    TBitmap Thumb;
    ASSERT_TRUE(Form->ilThumbnails->GetBitmap(0, &Thumb));
    Thumb.SetPixelFormat(pf32bit);
    ASSERT_EQ(Thumb.Width(), TfrmSnapshots::ThumbWidth);
    const Bgr Middle = PixelOf(Thumb, TfrmSnapshots::ThumbWidth / 2, TfrmSnapshots::ThumbHeight / 2);
    EXPECT_GT(Middle.B, 180) << "the recording's blue, not the error picture's grey";
    EXPECT_LT(Middle.R, 70);

    Module->Actions->ExcludeState(stPlaying, true);
    Form->FilePlayer = nullptr;
    Module->EventsManager->Unsubscribe(Events.get());
    Form.reset();
    Holder.reset();
    Module.reset();
    AppDataModule = nullptr;
}
} // namespace
