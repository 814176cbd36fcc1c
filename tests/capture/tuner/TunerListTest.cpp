// The tuner list: detection appends, arrivals go after the last tuner of their type, removals
// renumber that type and keep the current index on the same tuner, a miss is 0xF00DBAAD.
#include "tuner/CTunerList.h"
#include "tuner/IHestan4.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tuner_list_test
{
// The list as text: "type:index" per entry, '*' before the current one.
std::string Listing(const CTunerList& list)
{
    std::string text;
    for (LONG i = 0; i < list.Count(); ++i)
    {
        if (!text.empty())
            text += ' ';
        // The current index may lie outside the list; then no entry gets the star, which is how
        // the table shows that nothing is current.
        if (i == list.CurrentIndex())
            text += '*';
        text += (list.At(i).TunerType == TUNER_TYPE_ATV ? "A" : "D") + std::to_string(list.At(i).DeviceIndex);
    }
    return text;
}

// The steps run in order on one list, each starting from what the previous one left. Adding,
// moving or dropping a row therefore changes the expected text of the rows after it.
TEST(TunerList, OperationsAsATable)
{
    struct Step
    {
        const char* What;
        std::function<LONG(CTunerList&)> Do;
        LONG Result;
        const char* After;
    };
    const std::vector<Step> steps = {
        {"find on an empty list misses", [](CTunerList& l) { return l.Find(TUNER_TYPE_ATV, 0); }, CTunerList::Miss, ""},
        {"detection: two analog, one digital",
         [](CTunerList& l) {
             // The second argument is a number of tuners, not an index: 2 adds A0 and A1.
             l.Append(TUNER_TYPE_ATV, 2);
             l.Append(TUNER_TYPE_DTV, 1);
             return 0;
         },
         0, "*A0 A1 D0"},
        {"select inside the list", [](CTunerList& l) { return l.Select(2); }, TUNER_TYPE_DTV, "A0 A1 *D0"},
        {"select -1 keeps the current index", [](CTunerList& l) { return l.Select(-1); }, 0, "A0 A1 *D0"},
        {"select the list size keeps it too", [](CTunerList& l) { return l.Select(3); }, 0, "A0 A1 *D0"},
        {"find the digital tuner", [](CTunerList& l) { return l.Find(TUNER_TYPE_DTV, 0); }, 2, "A0 A1 *D0"},
        {"an analog arrival goes after the last analog", [](CTunerList& l) { return l.InsertArrived(TUNER_TYPE_ATV); },
         2, "A0 A1 A2 *D0"},
        {"a digital arrival after the last digital", [](CTunerList& l) { return l.InsertArrived(TUNER_TYPE_DTV); }, 4,
         "A0 A1 A2 *D0 D1"},
        {"select analog 1", [](CTunerList& l) { return l.Select(1); }, TUNER_TYPE_ATV, "A0 *A1 A2 D0 D1"},
        {"removing analog 0 renumbers and keeps the tuner current",
         [](CTunerList& l) {
             // Remove takes a position in the list. The current index falls from 1 to 0 along with
             // its tuner, which is renumbered from A1 to A0, so the star stays on the same device.
             l.Remove(0);
             return l.CurrentIndex();
         },
         0, "*A0 A1 D0 D1"},
        {"removing past the end changes nothing",
         [](CTunerList& l) {
             // Four entries occupy positions 0 to 3, so 4 is the first one outside.
             l.Remove(4);
             return 0;
         },
         0, "*A0 A1 D0 D1"},
        {"removing the current entry keeps the index on the next",
         [](CTunerList& l) {
             // The index stays 0 while the entries move up, so it now means the former A1,
             // renumbered to A0.
             l.Remove(0);
             return l.CurrentIndex();
         },
         0, "*A0 D0 D1"},
        {"select the last", [](CTunerList& l) { return l.Select(2); }, TUNER_TYPE_DTV, "A0 D0 *D1"},
        {"removing the current last entry leaves the index outside",
         [](CTunerList& l) {
             // The index stays 2 with only two entries left, so it points at nothing and the star
             // is gone.
             l.Remove(2);
             return l.HasCurrent() ? 1 : 0;
         },
         0, "A0 D0"},
        {"outside the list: no type, device index 0",
         [](CTunerList& l) { return l.CurrentType() + l.CurrentDeviceIndex(); }, 0, "A0 D0"},
        {"clear keeps the current index",
         [](CTunerList& l) {
             // The kept index 2 is also why the arrival in the next step is listed as "D0" without
             // a star.
             l.Clear();
             return l.CurrentIndex();
         },
         2, ""},
        {"an arrival into an empty list", [](CTunerList& l) { return l.InsertArrived(TUNER_TYPE_DTV); }, 0, "D0"},
    };
    CTunerList list;
    for (const Step& step : steps)
    {
        // The operation has to run before the listing is taken. A failed expectation does not stop
        // the loop, so one wrong step can make later ones fail too; look at the first.
        EXPECT_EQ(step.Do(list), step.Result) << step.What;
        EXPECT_EQ(Listing(list), step.After) << step.What;
    }
}
} // namespace tuner_list_test
