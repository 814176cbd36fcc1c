// The line container used alone (no timeline: queries answer their input): the five numberings
// of A(a1, a2) f B(b1), fixed rows, and a table of structural operations after each of which the
// shown rows stay stacked from the top without gaps or overlaps.

#include "platform/vcl/ControlTestSupport.h"
#include "timeline/TQELLineContainer3.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// Starts each test with six rows: group A at global index 0 with a1 and a2 at 1 and 2, the free
// line f at 3, group B at 4 with b1 at 5. The members are public because the table's lambdas reach
// them through a LineContainerTest reference, which protected access would refuse inside the class
// that TEST_F derives.
class LineContainerTest : public ::testing::Test
{
public:
    LineContainerTest()
    {
        C = new TQELLineContainer3(Form.Form());
        C->SetParent(Form.Form());
        C->SetBounds(0, 0, 500, 600);
        A = C->AddGroup();
        a1 = C->AddLine(A);
        a2 = C->AddLine(A);
        f = C->AddLine(nullptr);
        B = C->AddGroup();
        b1 = C->AddLine(B);
        Form.Show();
    }

    // Rows shown on their own (not folded into a collapsed group) in global order: each starts
    // where the previous one ends, the first at 0. Returns a description of the first fault.
    std::string StackFault() const
    {
        int Expected = 0;
        for (TQELBaseLine3* Row : C->Items())
        {
            // A row that is not shown takes no space, so it is neither checked nor moves Expected
            // on. With A collapsed, a1 and a2 are passed over and f must start at 20.
            if (!C->ItemIsVisible(Row))
                continue;
            if (Row->DrawRect.top != Expected)
                return "row " + std::to_string(Row->GlobalIndex) + " top " + std::to_string(Row->DrawRect.top) +
                       " expected " + std::to_string(Expected);
            // Has to come before Expected takes this row's bottom: a rectangle of the wrong height
            // would shift the expected top of the next row too and hide the fault.
            if (Row->DrawRect.Height() != Row->Height)
                return "row " + std::to_string(Row->GlobalIndex) + " height " + std::to_string(Row->DrawRect.Height());
            Expected = Row->DrawRect.bottom;
        }
        // Empty means no fault, so the tests compare with "" and a failure prints the row
        // concerned.
        return {};
    }

    control_tests::FormFixture Form{500, 600};
    TQELLineContainer3* C = nullptr;
    TQELLineGroup3 *A = nullptr, *B = nullptr;
    TQELLine3 *a1 = nullptr, *a2 = nullptr, *f = nullptr, *b1 = nullptr;
};

TEST_F(LineContainerTest, FiveNumberingsAndFixedRows)
{
    TQELBaseLine3* Order[] = {A, a1, a2, f, B, b1};
    for (int G = 0; G < 6; ++G)
        EXPECT_EQ(Order[G]->GlobalIndex, G);
    // Lines are numbered straight through the groups, without the group rows; groups have a count
    // of their own.
    EXPECT_EQ(a1->Index, 0);
    EXPECT_EQ(a2->Index, 1);
    EXPECT_EQ(f->Index, 2);
    EXPECT_EQ(b1->Index, 3);
    EXPECT_EQ(A->Index, 0);
    EXPECT_EQ(B->Index, 1);
    // Draw indexes count top-level entries, a group with its lines being one: A, f, B. Index 3,
    // one past the last, answers the row count 6.
    EXPECT_EQ(C->DrawIndexToGlobalIndex(0), 0);
    EXPECT_EQ(C->DrawIndexToGlobalIndex(1), 3);
    EXPECT_EQ(C->DrawIndexToGlobalIndex(2), 4);
    EXPECT_EQ(C->DrawIndexToGlobalIndex(3), 6);
    EXPECT_EQ(C->LineIndexToGlobalIndex(3), 5);
    EXPECT_EQ(C->LineIndexToGlobalIndex(2), 3);
    EXPECT_EQ(C->GroupIndexToGlobalIndex(1), 4);
    // Row 4 is group B, which has no line index.
    EXPECT_EQ(C->GlobalIndexToLineIndex(4), -1);
    // 99 is past A's two lines and is cut to the place after a2, global index 3.
    EXPECT_EQ(C->IndexInGroupToGlobalIndex(A, 99), 3);
    EXPECT_EQ(a2->Group, A);
    EXPECT_EQ(f->Group, nullptr);
    EXPECT_EQ(StackFault(), "");

    C->SetFixedLines(1);
    // One fixed entry is all of A, so its head and two lines make 3 fixed rows.
    EXPECT_EQ(C->FixedCount(), 3);
    EXPECT_EQ(C->GetFixedLines(), 1);
    // Clearing keeps the number of fixed entries for the rows added next.
    C->Clear();
    EXPECT_EQ(C->ItemCount(), 0);
    EXPECT_EQ(C->GetFixedLines(), 1);
    TQELLineGroup3* G = C->AddGroup();
    C->AddLine(G);
    C->AddLine(nullptr);
    // The first entry is now G with one line, hence 2 rows; the free line after it is not fixed.
    EXPECT_EQ(C->FixedCount(), 2);
    EXPECT_EQ(C->GetFixedLines(), 1);
}

TEST_F(LineContainerTest, OperationsKeepShownRowsStacked)
{
    struct TCase
    {
        const char* Name;
        // The lambdas capture nothing and read the rows through T when called, so they see the
        // rows rebuilt for their case.
        std::function<void(LineContainerTest&)> Act;
        std::function<void(LineContainerTest&)> Check;
    };
    const TCase Cases[] = {
        {"insert first in a group", [](auto& T) { T.C->InsertLine(T.A, 0); },
         [](auto& T) { EXPECT_EQ(T.a1->GlobalIndex, 2); }},
        {"delete the free line", [](auto& T) { T.C->DeleteLine(T.f->Index); },
         [](auto& T) { EXPECT_EQ(T.B->GlobalIndex, 3); }},
        {"delete a group keeping its lines", [](auto& T) { T.C->DeleteGroup(0, false); },
         [](auto& T) {
             EXPECT_EQ(T.a1->Group, nullptr);
             EXPECT_EQ(T.a1->Index, 0);
             EXPECT_EQ(T.C->GetGroupCount(), 1);
         }},
        {"collapse", [](auto& T) { T.C->CollapseExpand(0, false); },
         [](auto& T) {
             EXPECT_FALSE(T.A->Expanded);
             EXPECT_EQ(T.f->DrawRect.top, 20);
         }},
        {"collapse and expand again",
         [](auto& T) {
             T.C->CollapseExpand(0, false);
             T.C->CollapseExpand(0, true);
         },
         [](auto& T) { EXPECT_EQ(T.f->DrawRect.top, 140); }},
        {"collapse refused",
         [](auto& T) {
             // The handler stays set after this case; the loop removes it, or later collapses
             // would be refused too.
             T.C->OnGroupExpanding = [](TObject*, TQELLineGroup3*, bool, bool& Accept) { Accept = false; };
             T.C->CollapseExpand(0, false);
         },
         [](auto& T) {
             EXPECT_TRUE(T.A->Expanded);
             EXPECT_EQ(T.f->DrawRect.top, 140);
         }},
        {"hide a group with its lines", [](auto& T) { T.A->SetVisible(false); },
         [](auto& T) {
             EXPECT_FALSE(T.a1->Visible);
             EXPECT_EQ(T.f->DrawRect.top, 0);
         }},
        {"hide a group, keep its lines",
         [](auto& T) {
             // Must precede the hiding, which otherwise takes the lines along as in the case
             // above.
             T.A->SetHideLineIfHideGroup(false);
             T.A->SetVisible(false);
         },
         [](auto& T) {
             EXPECT_TRUE(T.C->ItemIsVisible(T.a1));
             EXPECT_EQ(T.a1->OffsetX, 0);
         }},
        {"taller line", [](auto& T) { T.a2->SetHeight(90); }, [](auto& T) { EXPECT_EQ(T.f->DrawRect.top, 170); }},
        {"line into another group", [](auto& T) { T.C->MoveLine(T.a1, T.B, 0); },
         [](auto& T) {
             EXPECT_EQ(T.a1->Group, T.B);
             EXPECT_EQ(T.B->LineCount, 2);
             EXPECT_EQ(T.A->LineCount, 1);
         }},
        {"line first and last in its own group",
         [](auto& T) {
             T.C->MoveLine(T.a2, T.A, 0);
             // a1 is already last after the first move, so the oversized place 99 leaves it at
             // global index 2.
             T.C->MoveLine(T.a1, T.A, 99);
         },
         [](auto& T) { EXPECT_EQ(T.a1->GlobalIndex, 2); }},
        {"free line to a group's top-level place", [](auto& T) { T.C->MoveLine(T.f, nullptr, 2); },
         [](auto& T) { EXPECT_EQ(T.f->GlobalIndex, 5); }},
        {"group down past the free line", [](auto& T) { T.C->MoveGroup(T.A, 1); },
         [](auto& T) {
             // Place 1 counts top-level entries, so A lands behind f and brings a1 and a2 along.
             EXPECT_EQ(T.f->GlobalIndex, 0);
             EXPECT_EQ(T.A->GlobalIndex, 1);
         }},
        {"group to the top", [](auto& T) { T.C->MoveGroup(T.B, 0); },
         [](auto& T) {
             EXPECT_EQ(T.B->GlobalIndex, 0);
             EXPECT_EQ(T.b1->GlobalIndex, 1);
         }},
        {"shown line into a collapsed group",
         [](auto& T) {
             // CollapseExpand takes a global index: 4 is B, whose group index is 1.
             T.C->CollapseExpand(4, false);
             T.C->MoveLine(T.f, T.B, 0);
         },
         [](auto& T) {
             EXPECT_FALSE(T.f->Expanded);
             // B stood at 200; f, folded away inside it, gives up its 60.
             EXPECT_EQ(T.B->DrawRect.top, 140);
         }},
        {"line to the end of a group", [](auto& T) { EXPECT_EQ(T.C->AddLineToGroup(2, 1), 0); },
         [](auto& T) { EXPECT_EQ(T.f->Group, T.B); }},
        {"no such group", [](auto& T) { EXPECT_EQ(T.C->AddLineToGroup(0, 2), -1); },
         [](auto& T) { EXPECT_EQ(T.a1->Group, T.A); }},
    };
    for (const TCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        LineContainerTest& Fresh = *this;
        Fresh.C->OnGroupExpanding = nullptr;
        // Each case starts from the fixture's layout.
        Fresh.C->Clear();
        // The fields must be set again, since Clear has emptied the container of the rows they
        // pointed to.
        Fresh.A = Fresh.C->AddGroup();
        Fresh.a1 = Fresh.C->AddLine(Fresh.A);
        Fresh.a2 = Fresh.C->AddLine(Fresh.A);
        Fresh.f = Fresh.C->AddLine(nullptr);
        Fresh.B = Fresh.C->AddGroup();
        Fresh.b1 = Fresh.C->AddLine(Fresh.B);
        Case.Act(Fresh);
        Case.Check(Fresh);
        EXPECT_EQ(StackFault(), "");
    }
}
} // namespace
