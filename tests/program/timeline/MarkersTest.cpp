// The marker list: order, index rules and, in one table, which operation tells OnChange and with
// which marker.

#include "timeline/TQELMarkers3.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Rows of a table run in order against one shared list: the test loop empties its log of
// notifications, calls Do, then compares the log's length with Told and its last entry with the
// marker Do returned. Each row starts from the state the rows before it left, so moving or
// inserting a row shifts the indexes later rows use. The returned marker is compared only when
// Told is not zero; a null there means the notification itself must carry null.
struct TMarkerStep
{
    const char* Name;
    std::function<TQELMarker3*(TQELMarkers3&)> Do; // answers the marker the notification must carry
    int Told;                                      // notifications expected
};
} // namespace

TEST(MarkersTest, OperationsTellTheListCallbackAsTheTableSays)
{
    std::vector<TQELMarker3*> Told; // outlives the list, which tells once more when destroyed
    TQELMarkers3 List;
    List.SetOnChange([&](TQELMarker3* M) { Told.push_back(M); });
    TQELMarker3* Nil = nullptr;
    const TMarkerStep Steps[] = {
        {"add at 5", [](TQELMarkers3& L) { return L.AddMarker(5); }, 1},
        {"add at 2 (appended, not sorted)", [](TQELMarkers3& L) { return L.AddMarker(2); }, 1},
        {"insert at 0 goes first", [](TQELMarkers3& L) { return L.InsertMarker(0, 9); }, 1},
        {"insert at Count appends", [](TQELMarkers3& L) { return L.InsertMarker(L.GetCount(), 7); }, 1},
        {"insert at -1 appends", [](TQELMarkers3& L) { return L.InsertMarker(-1, 8); }, 1},
        {"same value tells nobody",
         [](TQELMarkers3& L) {
             // Index 1 is the marker added at 5, since 9 was inserted in front of it: the list is
             // 9, 5, 2, 7, 8 here.
             L.GetMarker(1)->SetValue(5);
             return nullptr;
         },
         0},
        {"new value tells with the marker",
         [](TQELMarkers3& L) {
             L.GetMarker(1)->SetValue(6);
             return L.GetMarker(1);
         },
         1},
        {"same caption tells nobody",
         [](TQELMarkers3& L) {
             L.GetMarker(1)->SetCaption("");
             return nullptr;
         },
         0},
        {"visible and full draw tell",
         [](TQELMarkers3& L) {
             L.GetMarker(0)->SetFullDraw(true);
             return L.GetMarker(0);
         },
         1},
        {"move tells nobody",
         [](TQELMarkers3& L) {
             L.Move(0, 2);
             return nullptr;
         },
         0},
        {"move out of range does nothing",
         [](TQELMarkers3& L) {
             // With five markers 9 is no valid target; the order check after the loop would show a
             // marker that moved anyway.
             L.Move(0, 9);
             return nullptr;
         },
         0},
        {"active marker tells with null",
         [](TQELMarkers3& L) {
             // 40 is kept as given although the list holds only five markers, so it is not checked
             // as an index.
             L.SetActivedMarker(40);
             return nullptr;
         },
         1},
        {"same active marker tells nobody",
         [](TQELMarkers3& L) {
             L.SetActivedMarker(40);
             return nullptr;
         },
         0},
    };
    for (const TMarkerStep& Step : Steps)
    {
        Told.clear();
        TQELMarker3* Expected = Step.Do(List);
        // Must stop the test on a mismatch, because back() on an empty log is undefined.
        ASSERT_EQ(static_cast<int>(Told.size()), Step.Told) << Step.Name;
        if (Step.Told)
        {
            EXPECT_EQ(Told.back(), Expected) << Step.Name;
        }
    }
    // Order after the steps: 9 was inserted first, then 5(now 6), 2, 7, 8; 9 moved to index 2.
    std::vector<double> Values;
    for (int I = 0; I < List.GetCount(); ++I)
        Values.push_back(List.GetMarker(I)->Value);
    EXPECT_EQ(Values, (std::vector<double>{6, 2, 9, 7, 8}));
    EXPECT_EQ(List.ActivedMarker(), 40);

    Told.clear();
    List.DeleteMarker(7); // out of range
    List.DeleteMarker(0);
    // One entry covers both calls: the refused delete is silent, the real one tells once with
    // null.
    EXPECT_EQ(Told, (std::vector<TQELMarker3*>{Nil}));
    Told.clear();
    TQELMarker3 Stranger;
    EXPECT_EQ(List.IndexOf(&Stranger), -1);
    // Four markers remain, so 3 is the last index and 4 is already outside.
    EXPECT_EQ(List.IndexOf(List.GetMarker(3)), 3);
    EXPECT_EQ(List.GetMarker(4), nullptr);
    // Four markers go, yet the list tells once, not per marker.
    List.Clear();
    List.Clear(); // an empty list still tells once
    EXPECT_EQ(Told, (std::vector<TQELMarker3*>{Nil, Nil}));
    EXPECT_EQ(List.ActivedMarker(), 40);
}

TEST(MarkersTest, MarkersCarryTheListCallbackAndTheListTellsOnceMoreWhenDestroyed)
{
    int First = 0, Second = 0, Destroyed = 0;
    {
        // The inner scope destroys the list before Destroyed is checked.
        TQELMarkers3 List;
        TQELMarker3* Early = List.AddMarker(1);
        List.SetOnChange([&](TQELMarker3*) { ++First; });
        // Early was added before any callback was set, so this shows that setting one reaches
        // markers already in the list.
        Early->SetCaption("a");
        EXPECT_EQ(First, 1);
        List.SetOnChange([&](TQELMarker3*) { ++Second; });
        TQELMarker3* Late = List.AddMarker(3);
        Early->SetVisible(false);
        Late->SetValue(4);
        EXPECT_EQ(First, 1);
        // The add, the visibility change and the new value make three.
        EXPECT_EQ(Second, 3);
        List.SetOnChange([&](TQELMarker3* M) { Destroyed += M == nullptr; });
    }
    EXPECT_EQ(Destroyed, 1);
}
