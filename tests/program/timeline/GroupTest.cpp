// Line groups: the hit codes of a row (plain and with a wide skinned expand box), the visibility
// rule for the group's lines, expanding through the container only.

#include "TimelineTestSupport.h"

#include "platform/skin/SkinControlTestSupport.h"
#include "timeline/TQELLineGroup3.h"

using timeline_tests::TimelineFixture;

class GroupTest : public TimelineFixture
{
protected:
    std::unique_ptr<TQELLineGroup3> MakeGroup()
    {
        auto Group = std::make_unique<TQELLineGroup3>();
        Group->Param = &Param;
        Group->SetDrawRect(TRect(0, 40, 400, 60), false);
        Group->SetLineCount(1);
        return Group;
    }
    // Draws the group, which places its expand box.
    void Paint(TQELLineGroup3& Group)
    {
        TTarget Target(400, 100);
        Group.Draw(&Target.Bitmap, &Target.Graphics);
    }
};

TEST_F(GroupTest, HitCodesOfTheRow)
{
    auto Group = MakeGroup();
    Paint(*Group);
    EXPECT_EQ(Group->ExpandBox, TRect(5, 6, 14, 15));
    EXPECT_EQ(Group->HitTest(TPoint(8, 50), nullptr), 5);
    EXPECT_EQ(Group->HitTest(TPoint(22, 50), nullptr), 4);
    EXPECT_EQ(Group->HitTest(TPoint(30, 50), nullptr), 6);

    // A skinned box 32 pixels wide reaches past x 25 and is the box there.
    const String Text = "[SKINCONTROLS]\ncount=1\n0=QELGroupLine:groupline\n[QELGroupLine]\npictureindex=0\n"
                        "skinrect=" +
                        ctl_tests::BlockRect(6) +
                        "\nOpenHeaderRect=0,0,32,16\n"
                        "HeaderRect=0,0,32,16\n";
    auto Skin = ctl_tests::MakeSkin(Text);
    Container->SetSkinData(Skin.get());
    Group->NeedRedraw = true;
    Paint(*Group);
    EXPECT_EQ(Group->ExpandBox, TRect(5, 6, 37, 22));
    EXPECT_EQ(Group->HitTest(TPoint(30, 50), nullptr), 5);
    EXPECT_EQ(Group->HitTest(TPoint(40, 50), nullptr), 6);
    Container->SetSkinData(nullptr);
}

TEST_F(GroupTest, HidingRuleChangesKeepTheGroupsVisibilityAndExpandingGoesThroughTheContainer)
{
    auto Group = MakeGroup();
    std::vector<bool> Seen;
    Param.SetVisibleItem = [&](TQELDrawItem3* Item) { Seen.push_back(Item->Visible); };
    Group->SetHideLineIfHideGroup(true); // the value it has: nothing
    EXPECT_TRUE(Seen.empty());
    Group->SetHideLineIfHideGroup(false);
    EXPECT_EQ(Seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Group->Visible);

    Group->ExpandCollapse(true); // the state it has
    Group->NeedRedraw = false;
    Group->ExpandCollapse(false); // no container: only redrawn
    EXPECT_TRUE(Group->Expanded);
    EXPECT_TRUE(Group->NeedRedraw);
    std::vector<std::pair<int, bool>> Asked;
    Group->GlobalIndex = 3;
    Group->OnCollapseExpand = [&](int Global, bool Expand) { Asked.emplace_back(Global, Expand); };
    Group->MouseDown(mbLeft, TShiftState(), 10, 50); // the expand strip
    EXPECT_EQ(Asked, (std::vector<std::pair<int, bool>>{{3, false}}));
}
