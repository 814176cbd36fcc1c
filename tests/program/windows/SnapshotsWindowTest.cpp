// The snapshots window without a live picture: every request ends with the error picture in its
// own slot, Delete All keeps the picture numbering, and the dimension shown follows the aspect.
#include "ModuleFixture.h"
#include "controls/SkinDataKinds.h"
#include "core/AppActions.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/__tagFormat.h"
#include "display/Display.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinListView.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"
#include "vcl/TImageList.h"
#include "vcl/TListItems.h"
#include "win/Clock.h"
#include "windows/AppWindowTargets.h"
#include "windows/TfrmSnapshots.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace
{
TEST(SnapshotDimension, HeightFollowsTheAspect)
{
    const struct
    {
        int Width, Height, AspectX, AspectY, ShownHeight;
    } Cases[] = {{720, 576, 4, 3, 540}, {720, 576, 16, 9, 405}, {720, 576, 0, 3, 576}, {352, 288, 4, 0, 288}};
    for (const auto& C : Cases)
    {
        __tagFormat Format;
        Format.Width = C.Width;
        Format.Height = C.Height;
        Format.AspectX = C.AspectX;
        Format.AspectY = C.AspectY;
        std::int32_t W = 0, H = 0;
        TfrmSnapshots::SnapshotDimension(Format, W, H);
        EXPECT_EQ(W, C.Width);
        EXPECT_EQ(H, C.ShownHeight) << C.AspectX << ":" << C.AspectY;
    }
}

class SnapshotsWindowTest : public screen_windows_test::ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        Module->Paths.SetFolders("", Root.Path() + "/snaps", "");
        Form = std::make_unique<TfrmSnapshots>(nullptr);
        Form->MessageDlg = [](const String&, int, TMsgDlgButtons) { return mrYes; };
    }

    void TearDown() override
    {
        Form.reset();
        ModuleFixture::TearDown();
    }

    // Takes a snapshot (no live picture: the thread reports at once without one) and waits until
    // its slot holds the error picture.
    void TakeAndWait()
    {
        Form->TakeSnapshot();
        const int Slot = Pictures() - 1;
        const DWORD Start = GetTickCount();
        while (Corner(Slot) != Silver && GetTickCount() - Start < 5000)
        {
            Application->ProcessMessages();
            Sleep(2);
        }
    }

    int Pictures() { return Form->ilThumbnails->Count(); }

    // The picture's corner colour as 0xRRGGBB.
    std::uint32_t Corner(int Index)
    {
        TBitmap Picture;
        EXPECT_TRUE(Form->ilThumbnails->GetBitmap(Index, &Picture));
        Picture.SetPixelFormat(pf32bit);
        const auto* Row = static_cast<const unsigned char*>(Picture.ScanLine(1));
        return (Row[6] << 16) | (Row[5] << 8) | Row[4];
    }

    std::unique_ptr<TfrmSnapshots> Form;
    static constexpr std::uint32_t Silver = 0xC0C0C0;
};

TEST_F(SnapshotsWindowTest, AReportWithoutAPictureLeavesTheErrorPictureInItsSlot)
{
    TakeAndWait();
    TakeAndWait();
    ASSERT_EQ(Form->Snapshots.size(), 2u);
    EXPECT_EQ(Form->Snapshots[0]->FileName, "Snapshot_00001.bmp");
    EXPECT_EQ(Form->Snapshots[1]->FileName, "Snapshot_00002.bmp");
    ASSERT_EQ(Pictures(), 2);
    // No file was written, and still each slot holds the error picture (silver), not a gap that
    // would shift the later pictures.
    EXPECT_FALSE(FileExists(Form->Snapshots[0]->GetFullPath()));
    EXPECT_EQ(Corner(0), Silver);
    EXPECT_EQ(Corner(1), Silver);
    EXPECT_TRUE(Form->btnClear->Enabled());

    // A report for a slot beyond the pictures changes nothing, not even the buttons.
    Form->btnClear->SetEnabled(false);
    Form->OnSnapshotReady(2, 0);
    EXPECT_EQ(Pictures(), 2);
    EXPECT_FALSE(Form->btnClear->Enabled());
}

TEST_F(SnapshotsWindowTest, DeleteAllKeepsThePictureNumbering)
{
    TakeAndWait();
    TakeAndWait();
    std::ofstream(Form->Snapshots[0]->GetFullPath()) << "bmp";
    Form->btnClearClick(nullptr);
    EXPECT_TRUE(Form->Snapshots.empty());
    EXPECT_EQ(Form->lvSnapshots->Items()->Count(), 0);
    EXPECT_FALSE(Form->btnDelete->Enabled());
    EXPECT_FALSE(Form->btnClear->Enabled());
    ASSERT_EQ(Pictures(), 2); // the pictures stay

    TakeAndWait();
    ASSERT_EQ(Form->Snapshots.size(), 1u);
    EXPECT_EQ(Form->Snapshots[0]->ThumbIndex, 2);
    EXPECT_EQ(Pictures(), 3);
}

// The frame offers only its close button; a close request only hides the window, its list stays.
TEST_F(SnapshotsWindowTest, CloseOnlyHides)
{
    TakeAndWait();
    Form->Show();
    EXPECT_EQ(Form->SkinForm->ButtonCount(), 1);
    EXPECT_NE(Form->SkinForm->FindButton(cmClose), nullptr);
    ShowSnapshots = true;
    Form->Close();
    testing_support::PumpApplication();
    EXPECT_FALSE(Form->Visible());
    EXPECT_FALSE(ShowSnapshots);
    Form->Show();
    EXPECT_EQ(Form->lvSnapshots->Items()->Count(), 1);
}

// Delete takes the focused item when nothing is selected, with its file.
TEST_F(SnapshotsWindowTest, DeleteTakesTheFocusedItem)
{
    TakeAndWait();
    TakeAndWait();
    const String Second = Form->Snapshots[1]->GetFullPath();
    std::ofstream(Second) << "bmp";
    Form->lvSnapshots->ClearSelection();
    Form->lvSnapshots->SetItemFocused(Form->lvSnapshots->Items()->Item(1));
    Form->btnDeleteClick(nullptr);
    ASSERT_EQ(Form->Snapshots.size(), 1u);
    EXPECT_EQ(Form->Snapshots[0]->FileName, "Snapshot_00001.bmp");
    EXPECT_FALSE(FileExists(Second));
}
} // namespace
