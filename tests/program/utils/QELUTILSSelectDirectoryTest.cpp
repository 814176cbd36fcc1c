/*
 * Drives the modal folder browser from inside its own message loop. SelectDirectory does not
 * return until the window closes, so a driver object with a timer is set up first; when the timer
 * finds the visible browser it runs the test's step, which inspects the window, sends input and
 * closes it. Afterwards the test checks the return value and the path, which serves as both start
 * folder and result.
 */
#include "utils/QELUTILSShell.h"

#include "display/Display.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TApplication.h"
#include "vcl/TBrowseForFolderForm.h"
#include "vcl/TDialogButton.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TListView.h"
#include "vcl/TScreen.h"
#include "vcl/TTimer.h"
#include "win/Input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace
{
using testing_support::PumpApplication;

// Runs Step against the folder browser each time a timer fires while it is open.
class BrowserDriver
{
public:
    explicit BrowserDriver(std::function<void(TBrowseForFolderForm*)> Step) : FStep(std::move(Step))
    {
        // The timer fires while the dialog pumps messages, which is the only chance to act before
        // SelectDirectory returns.
        FTimer.SetInterval(20);
        FTimer.SetOnTimer([this](TObject*) {
            for (int i = 0; i < Screen->FormCount(); ++i)
                if (auto* Browser = dynamic_cast<TBrowseForFolderForm*>(Screen->Forms(i));
                    Browser && Browser->Visible())
                {
                    // Switched off before the step runs: the step pumps messages itself, and
                    // another tick would start it a second time inside the first.
                    FTimer.SetEnabled(false);
                    FStep(Browser);
                }
        });
        FTimer.SetEnabled(true);
    }

private:
    TTimer FTimer{nullptr};
    std::function<void(TBrowseForFolderForm*)> FStep;
};

void Key(UINT Vk)
{
    // Press and release are each followed by a pump, so the key press is handled before its
    // release arrives.
    WinInput::InjectKey(Vk, true);
    PumpApplication();
    WinInput::InjectKey(Vk, false);
    PumpApplication();
}

void ClickOn(TControl* Control)
{
    // Aims at the middle of the control. Injected input takes screen coordinates, so the client
    // point is converted first.
    const TPoint P = Control->ClientToScreen(TPoint(Control->Width() / 2, Control->Height() / 2));
    WinInput::InjectMouseMove(P.x, P.y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    PumpApplication();
}

int IndexOf(TListView* List, const std::string& Caption)
{
    for (int i = 0; i < List->Items()->Count(); ++i)
        if (List->Items()->Item(i)->Caption() == Caption)
            return i;
    return -1;
}
} // namespace

TEST(SelectDirectoryTest, PreselectsChecksEverySelectionAndReturnsTheChosenFolder)
{
    display::UseHeadless();
    testing_support::ScopedTestRoot Root;
    // Resolves links in the temporary path itself, so that text comparisons with the browser's
    // paths hold.
    const std::string Base = std::filesystem::canonical(Root.Path()).string();
    std::filesystem::create_directories(Base + "/pick/alpha");
    std::filesystem::create_directories(Base + "/pick/beta");
    std::filesystem::create_directory_symlink(Base + "/pick/alpha", Base + "/pick/link");
    QELUTILS::QELSelDirParam Settings;
    for (int Member : {1, 2, 3, 5, 6})
        Settings.set(static_cast<size_t>(Member));

    // The expectations in the step count for nothing if it never runs, so this flag is checked
    // after the dialog closes.
    bool Checked = false;
    BrowserDriver Driver([&](TBrowseForFolderForm* Browser) {
        // Preselected and accepted: OK on, the path as status text.
        EXPECT_EQ(Browser->SelectedPath(), Base + "/pick/alpha");
        EXPECT_TRUE(Browser->OkEnabled());
        EXPECT_EQ(Browser->StatusText(), Base + "/pick/alpha");
        TListView* List = Browser->FolderList();
        // The link is refused: OK goes off.
        const int Link = IndexOf(List, "link");
        ASSERT_GE(Link, 0);
        // Walks down by keyboard, one row at a time, so the refusal is tested on the selection
        // changes a user would cause.
        while (List->ItemFocused()->Index() < Link)
            Key(VK_DOWN);
        EXPECT_EQ(Browser->SelectedPath(), Base + "/pick/link");
        EXPECT_FALSE(Browser->OkEnabled());
        // beta is accepted again; OK closes with it.
        List->Items()->Item(IndexOf(List, "beta"))->SetSelected(true);
        // A refusal is not final: OK is worked out again for each new selection.
        EXPECT_TRUE(Browser->OkEnabled());
        EXPECT_EQ(Browser->StatusText(), Base + "/pick/beta");
        Checked = true;
        ClickOn(Browser->OkButton());
    });
    // The trailing slash is deliberate; the browser is expected to preselect the folder without
    // it.
    std::string Path = Base + "/pick/alpha/";
    EXPECT_TRUE(QELUTILS::SelectDirectory("Record folder", Path, Settings, nullptr));
    EXPECT_TRUE(Checked);
    EXPECT_EQ(Path, Base + "/pick/beta");
}

TEST(SelectDirectoryTest, CancelAndRefusedRootGiveFalseAndKeepThePath)
{
    display::UseHeadless();
    testing_support::ScopedTestRoot Root;
    QELUTILS::QELSelDirParam NoRoot;
    NoRoot.set(QELUTILS::sdpNoRoot);
    bool Seen = false;
    BrowserDriver Driver([&](TBrowseForFolderForm* Browser) {
        // The start folder is selected even though it is refused, and only OK is turned off.
        // Escape is then the way out.
        EXPECT_EQ(Browser->SelectedPath(), "/");
        EXPECT_FALSE(Browser->OkEnabled()) << "the root of its drive is refused";
        Seen = true;
        Key(VK_ESCAPE);
    });
    std::string Path = "/";
    EXPECT_FALSE(QELUTILS::SelectDirectory("Folder", Path, NoRoot, nullptr));
    EXPECT_TRUE(Seen);
    // On cancel the caller's path stays as it was, so it can be used further without a saved copy.
    EXPECT_EQ(Path, "/");

    // A folder longer than the record holds is refused at once, not cut short.
    std::string Long(300, 'x');
    Long = "/" + Long;
    const std::string Before = Long;
    // The driver's timer is already off, so nothing would close a window here; the call has to
    // return by itself. The 301 characters must also come back uncut.
    EXPECT_FALSE(QELUTILS::SelectDirectory("Folder", Long, QELUTILS::QELSelDirParam(), nullptr));
    EXPECT_EQ(Long, Before);
}
