// The storyboard: items' change notices, selection on insert and delete, the key table, hit tests
// in both orientations, a vertical strip narrower than one cell, and with a counting composer the
// hovered transition composed every tick while the static previews are composed once until their
// Type changes.

#include "catalogue/StoryBoard.h"
#include "CatalogueTestSupport.h"
#include "catalogue/TGellow3.h"
#include "media/image/QELGellow3.h"
#include "platform/vcl/ControlTestSupport.h"
#include "skin/TspSkinScrollBar.h"
#include "vcl/TTimer.h"

using catalogue_tests::ComScope;
using control_tests::FormFixture;

namespace
{
// Composes nothing real: it counts the requests and tells the two kinds apart by progress. Static
// previews ask for exactly 0.45, so the comparison needs no tolerance; any other progress counts
// as animated.
class CCountingComposer : public ComObjectRoot, public IGellow3
{
public:
    using Interfaces = InterfaceList<IGellow3>;
    HRESULT STDMETHODCALLTYPE ComposeMedia(IUnknown*, IUnknown*, IUnknown** result, double progress, LONG) override
    {
        (progress == 0.45 ? Static : Animated) += 1;
        // Four bytes for each of 2 x 2 pixels make 16. The caller gets a real picture, so a static
        // preview can be kept and the count shows whether it was used again.
        const BYTE Pixels[16] = {};
        return VS3::ByteArrayToVideoData(Pixels, 2, 2, result, false) ? S_OK : E_FAIL;
    }
    int Static = 0;
    int Animated = 0;
};

TEST(StoryBoardItems, SettersNotifyOnlyOnChange)
{
    SBItem Item;
    int Notices = 0;
    SBFrame& Frame = *Item.Frame;
    Frame.SetCaption("a");
    // The handler is attached after the first caption is set, so that change is not counted. The
    // three calls that follow repeat values the frame already has, 0.0 and true being its initial
    // ones.
    Frame.OnChange = [&Notices](TObject*) { ++Notices; };
    Frame.SetCaption("a");
    Frame.SetDuration(0.0);
    Frame.SetEnabled(true);
    EXPECT_EQ(Notices, 0);
    Frame.SetImage(nullptr);
    Frame.SetImage(nullptr);
    EXPECT_EQ(Notices, 2) << "the picture always notifies";
    ComScope Com;
    const BYTE Pixels[16] = {};
    IUnknown* Picture = nullptr;
    ASSERT_TRUE(VS3::ByteArrayToVideoData(Pixels, 2, 2, &Picture, false));
    // The test keeps its own reference until the end, so the pointer it compares stays valid even
    // after the transition has let the picture go.
    Item.Transition->SetPicture(Picture);
    Item.Transition->SetDuration(3);
    EXPECT_EQ(Item.Transition->Picture(), Picture) << "Duration keeps the preview";
    Item.Transition->SetType(5);
    EXPECT_EQ(Item.Transition->Picture(), nullptr) << "Type drops it";
    Picture->Release();
}

class StoryBoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ComObject<CCountingComposer>* Object = nullptr;
        ASSERT_TRUE(SUCCEEDED(ComObject<CCountingComposer>::CreateInstance(&Object)));
        Composer = Object;
        // This reference belongs to the fixture and keeps the counters readable while the board
        // works with the composer through the TGellow3 it is handed.
        Composer->AddRef();
        Board = new StoryBoard(Form.Form(), std::make_unique<TGellow3>(Object));
        Board->SetParent(Form.Form());
        Board->SetBounds(0, 0, 400, 200);
        Board->OnSelectItem = [this](TObject*, SBItem* Item, SBItemType Type) { Selections.push_back({Item, Type}); };
        Form.Show();
    }
    void TearDown() override
    {
        // The board is deleted while its form and the composer are still alive; only then is the
        // fixture's reference given back.
        delete Board;
        Composer->Release();
    }
    // Hands the key straight to the board's handler as the VCL's CN_KEYDOWN, so the tests need
    // neither the keyboard focus nor a message loop.
    void Key(UINT Vk)
    {
        TMessage Message;
        Message.Msg = CN_KEYDOWN;
        Message.WParam = Vk;
        Board->WMChar(Message);
    }
    SBItem* Hit(int X, int Y, SBItemType& Type)
    {
        TRect R;
        return Board->GetObjectByCoordinate(X, Y, Type, R);
    }

    ComScope Com;
    FormFixture Form{420, 220};
    StoryBoard* Board = nullptr;
    CCountingComposer* Composer = nullptr;
    std::vector<std::pair<SBItem*, SBItemType>> Selections;
};

TEST_F(StoryBoardTest, SelectionOnInsertAndDelete)
{
    SBItemType Type = sbiNone;
    EXPECT_EQ(Hit(30, 30, Type), Board->TailItem()) << "an empty storyboard shows the trailing cell";
    // Index -1 appends. The count goes from 0 to 3 in one call, and the automatic selection comes
    // only when the list holds exactly one item, as after the single insert below.
    Board->Insert(-1, 3);
    EXPECT_TRUE(Selections.empty()) << "the list never held exactly one item";
    Board->Clear();
    Selections.clear();
    SBItem* First = Board->Insert(0, 1);
    ASSERT_EQ(Selections.size(), 1u);
    EXPECT_EQ(Selections[0], std::make_pair(First, sbiFrame));
    EXPECT_EQ(Board->SelectedFrame(), First->Frame);

    SBItem* Last = Board->Insert(-1, 2);
    Board->SetSelectedFrame(Last->Frame);
    Selections.clear();
    // The items are 0 to 2. Removing index 2 moves the selection to index 1 and reports that once.
    Board->Delete(2, 1);
    ASSERT_EQ(Selections.size(), 1u);
    EXPECT_EQ(Selections[0].first, Board->GetItems(1)) << "the previous item";
    // Two items are left, so the count of 5 is cut to what exists. Emptying the list is reported
    // as a null item with sbiNone.
    Board->Delete(0, 5);
    EXPECT_EQ(Selections.back(), std::make_pair(static_cast<SBItem*>(nullptr), sbiNone));
    EXPECT_EQ(Board->GetCount(), 0);

    Board->Insert(-1, 5);
    SBItem* Moved = Board->GetItems(0);
    // A target past the end is cut to the last place: with five items 99 becomes 4.
    Board->MoveItem(0, 99);
    EXPECT_EQ(Board->GetItems(4), Moved);
}

TEST_F(StoryBoardTest, KeyTable)
{
    Board->Insert(-1, 8);
    Board->SetSelectedFrame(Board->GetItems(0)->Frame);
    // A page is as many items as fit the width, so the selection goes from 0 to 5. A second page
    // would reach 10, past the eight items, and stops at the trailing cell.
    Key(VK_NEXT);
    EXPECT_EQ(Board->SelectedFrame(), Board->GetItems(5)->Frame) << "400 px / 80 px cells: five items";
    Key(VK_NEXT);
    EXPECT_EQ(Board->SelectedFrame(), Board->TailItem()->Frame) << "never past the trailing item";
    Key(VK_HOME);
    EXPECT_EQ(Board->SelectedFrame(), Board->GetItems(0)->Frame);
    Key(VK_RIGHT);
    EXPECT_EQ(Board->SelectedTransition(), Board->GetItems(0)->Transition) << "a frame's own transition";
    Key(VK_RIGHT);
    EXPECT_EQ(Board->SelectedFrame(), Board->GetItems(1)->Frame);
    Key(VK_END);
    EXPECT_EQ(Board->SelectedFrame(), Board->GetItems(7)->Frame);
    Key(VK_RIGHT);
    EXPECT_EQ(Board->SelectedFrame(), Board->TailItem()->Frame) << "the last transition leads to the trailing cell";
    // Left is not the mirror of Right here: from the trailing cell it goes to the last frame and
    // passes over that item's transition.
    Key(VK_LEFT);
    EXPECT_EQ(Board->SelectedFrame(), Board->GetItems(7)->Frame);
    // The bound leaves room for one notice from the SetSelectedFrame call above; the eight key
    // presses must add none.
    EXPECT_TRUE(Selections.size() <= 1u) << "keys fire no OnSelectItem";
}

TEST_F(StoryBoardTest, HitTestsInBothOrientations)
{
    Board->Insert(-1, 5);
    const int Band = Board->CaptionHeight() + 5;
    struct TCase
    {
        int X, Y;
        int Index; // -1 none, 99 the trailing item
        SBItemType Type;
    };
    // Cells are 80 px wide, so 110 is 30 px into cell 1 and 390 is 70 px into cell 4. A frame ends
    // at y = 50 and the caption band below it still counts as the frame, up to 50 + Band - 1. The
    // points at x = 55 and y = 45 fall in the gaps beside the frame and below the transition.
    const TCase Horizontal[] = {
        {30, 30, 0, sbiFrame},  {30, 50 + Band - 1, 0, sbiFrame}, {70, 30, 0, sbiTransition}, {55, 30, -1, sbiNone},
        {110, 30, 1, sbiFrame}, {390, 30, 4, sbiTransition},      {70, 45, -1, sbiNone},
    };
    for (const TCase& C : Horizontal)
    {
        SBItemType Type = sbiNone;
        SBItem* Item = Hit(C.X, C.Y, Type);
        SBItem* Expected = C.Index == 99 ? Board->TailItem() : C.Index < 0 ? nullptr : Board->GetItems(C.Index);
        EXPECT_EQ(Item, Expected) << C.X << "," << C.Y;
        EXPECT_EQ(Type, C.Type) << C.X << "," << C.Y;
    }
    Board->SetScrollType(Vertical);
    ASSERT_EQ(Board->ItemsPerRow(), 4);
    // Top of the second row's frames: margin 10, frame 40, the caption band, then margin 10 again.
    // Adding 20 gives the same spot inside a frame as y = 30 in the first row. With four cells a
    // row, item 4 opens this row and the trailing cell follows it.
    const int Row2 = 10 + 40 + 10 + Band;
    SBItemType Type = sbiNone;
    EXPECT_EQ(Hit(30, Row2 + 20, Type), Board->GetItems(4));
    EXPECT_EQ(Type, sbiFrame);
    EXPECT_EQ(Hit(70, Row2 + 20, Type), Board->GetItems(4));
    EXPECT_EQ(Type, sbiTransition);
    EXPECT_EQ(Hit(110, Row2 + 20, Type), Board->TailItem());
    EXPECT_EQ(Hit(270, 30, Type), Board->GetItems(3));
    // Down moves a row.
    Board->SetSelectedFrame(Board->GetItems(0)->Frame);
    Key(VK_DOWN);
    EXPECT_EQ(Board->SelectedFrame(), Board->GetItems(4)->Frame);

    // Narrower than one cell: still one cell a row, nothing divides by zero.
    Board->SetBounds(0, 0, 50, 200);
    // 50 / 80 is 0 in whole numbers, so the count has to be raised to 1. Down then moves one item,
    // from 4 to the trailing cell.
    EXPECT_EQ(Board->ItemsPerRow(), 1);
    Key(VK_DOWN);
    EXPECT_EQ(Board->SelectedFrame(), Board->TailItem()->Frame) << "a row is one cell";
}

TEST_F(StoryBoardTest, MouseSelectionRules)
{
    Board->Insert(-1, 3);
    Selections.clear();
    // With 80 px cells, x = 110 is the frame of item 1, 230 the transition of item 2 and 70 the
    // transition of item 0. Only the last of these clicks may report a selection.
    Board->GetItems(1)->Frame->SetEnabled(false);
    Board->MouseDown(mbLeft, TShiftState(), 110, 30);
    EXPECT_TRUE(Selections.empty()) << "a disabled frame is not selected";
    Board->MouseDown(mbLeft, TShiftState(), 230, 30);
    EXPECT_TRUE(Selections.empty()) << "the last item's transition leads nowhere";
    Board->MouseDown(mbLeft, TShiftState(), 70, 30);
    ASSERT_EQ(Selections.size(), 1u);
    EXPECT_EQ(Selections[0], std::make_pair(Board->GetItems(0), sbiTransition));
}

TEST_F(StoryBoardTest, HoveredTransitionComposedEveryTickStaticOnce)
{
    auto A = catalogue_tests::SolidBitmap(8, 6, 0x0000FF);
    auto B = catalogue_tests::SolidBitmap(8, 6, 0xFF0000);
    TspPngImage PngA, PngB;
    PngA.Assign(A.get());
    PngB.Assign(B.get());
    Board->SetTransImageA(&PngA);
    Board->SetTransImageB(&PngB);
    Board->Insert(-1, 3);
    int TailDrawn = 0;
    // Counts only draws of the trailing cell, so the zero checked at the end covers every redraw
    // of this test.
    Board->OnDrawItem = [&](TObject*, SBItem* Item, SBItemType, TCanvas*, const TRect&) {
        TailDrawn += Item == Board->TailItem();
    };
    for (int i = 0; i < 3; ++i)
    {
        Board->GetItems(i)->Transition->SetType(i);
        // The duration must not be zero, or the hovered transition would not animate.
        Board->GetItems(i)->Transition->SetDuration(1.0);
    }
    Board->Redraw(true);
    EXPECT_EQ(Composer->Static, 3);
    Board->Redraw(true);
    EXPECT_EQ(Composer->Static, 3) << "kept until Type changes";

    Board->MouseMove(TShiftState(), 70, 30);
    ASSERT_EQ(Board->HoverTransition(), Board->GetItems(0)->Transition);
    EXPECT_TRUE(Board->AnimTimer()->Enabled());
    // The hover itself may already have composed a picture, so the ticks are counted from here.
    // OnTimer is called directly, which makes four ticks exactly four calls.
    const int Before = Composer->Animated;
    for (int i = 0; i < 4; ++i)
        Board->OnTimer(nullptr);
    EXPECT_EQ(Composer->Animated - Before, 4) << "every tick";
    EXPECT_NEAR(Board->Phase(), 0.48, 1e-9);
    EXPECT_EQ(Composer->Static, 3);

    // A new type drops the preview of this item alone, so the static count rises by one, from 3 to
    // 4, and not by three.
    Board->GetItems(1)->Transition->SetType(7);
    Board->Redraw(true);
    EXPECT_EQ(Composer->Static, 4);
    EXPECT_EQ(TailDrawn, 0) << "the trailing cell fires no OnDrawItem";

    // A transition of duration 0 does not animate.
    Board->GetItems(2)->Transition->SetDuration(0);
    // The pointer goes from an animated transition to that of item 2 (2 x 80 + 70 = 230), so the
    // timer that was running has to stop.
    Board->MouseMove(TShiftState(), 230, 30);
    EXPECT_FALSE(Board->AnimTimer()->Enabled());
}
} // namespace
