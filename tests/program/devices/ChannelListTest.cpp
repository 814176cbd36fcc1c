#include "devices/CChannelList.h"
#include "devices/CChannelMatchIndex.h"
#include "devices/_ATSC_Channel.h"
#include "devices/_DVB_T_Channel.h"
#include "devices/_tagTVChannel.h"

#include "support/ScopedTestRoot.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <typeinfo>
#include <vector>

namespace
{
constexpr std::uint32_t DvbtType = 2 | (3 << 8);
constexpr std::uint32_t AnalogType = 1 | (4 << 8);

// Adds a DVB-T record with these values to the current group.
_DVB_T_Channel* AddService(CChannelList& list, int num, int network, const char* name)
{
    auto* record = dynamic_cast<_DVB_T_Channel*>(list.NewChannel());
    record->num = num;
    record->provider = 0;
    record->network = network;
    record->name = name;
    return record;
}

class ChannelFileTest : public ::testing::Test
{
protected:
    void Write(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
    std::string Read() const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing_support::ScopedTestRoot root;
    const std::string path = root.Path() + "/settings.xml";
};

// A file with another device, this device's channels in two groups (one written after groups
// whose uid is 0, missing or beyond 32 bits, and an empty group), a scheduler child.
const char* const TwoDevicesFile = R"(<?xml version="1.0"?>
<settings>
  <device name="Analog Card" type="1025">
    <channels><group uid="1"><channel name="A" num="5" /></group></channels>
  </device>
  <device name="Digital TV Tuner" type="770">
    <serfmode>2</serfmode>
    <channels last="1">
      <group uid="3002"><channel name="S1" num="0" network="1"/><channel name="S2" num="1" network="1"/></group>
      <group uid="0"><channel name="lost" num="0"/></group>
      <group><channel name="lost too" num="0"/></group>
      <group uid="4294967296"><channel name="beyond" num="0"/></group>
      <group uid="4000"/>
      <group uid="1101"><channel name="T1" num="0" network="0"/></group>
    </channels>
    <scheduller><task name="keep me" /></scheduller>
  </device>
</settings>
)";

TEST_F(ChannelFileTest, LoadReadsThisDevicesGroupsAndSkipsUnusableOnes)
{
    Write(TwoDevicesFile);
    CChannelList list;
    list.SetDevice("Digital TV Tuner", DvbtType);
    list.FavouriteOnLoad = true;
    ASSERT_TRUE(list.LoadFromFile(path)) << list.LastError();
    EXPECT_EQ(list.Last, 1);
    ASSERT_EQ(list.GroupCount(), 2);
    std::uint32_t uid = 0;
    int count = 0;
    // Creation order follows the file; addressing over all groups follows ascending uids.
    ASSERT_TRUE(list.GetGroupInfo(0, uid, count));
    EXPECT_EQ(uid, 3002u);
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(list.GetGroupInfo(1, uid, count));
    EXPECT_EQ(uid, 1101u);
    list.SelectAllGroups();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetChannel(0)->name, "T1");
    EXPECT_EQ(list.GetChannel(0)->uid, 11011);
    EXPECT_EQ(list.GetChannel(2)->name, "S2");
    EXPECT_EQ(list.GetChannel(2)->uid, 30022);
    EXPECT_TRUE(list.GetChannel(2)->favourite);
    EXPECT_EQ(list.GetChannel(3), nullptr);
    EXPECT_EQ(list.GetChannel(-1), nullptr);
}

// Saving rewrites the groups the list read, in uid order; the groups it could not read stay as
// they were with their channels, and the other devices and children are kept.
TEST_F(ChannelFileTest, SaveKeepsOtherDevicesAndOtherChildrenAndWritesGroupsByUid)
{
    Write(TwoDevicesFile);
    CChannelList list;
    list.SetDevice("Digital TV Tuner", DvbtType);
    ASSERT_TRUE(list.LoadFromFile(path));
    list.Last = -1;
    list.SelectGroup(4000); // stays empty: not written
    ASSERT_TRUE(list.SaveToFile(""));
    const std::string text = Read();
    EXPECT_NE(text.find(R"(<device name="Analog Card" type="1025">)"), std::string::npos);
    EXPECT_NE(text.find(R"(<channel name="A" num="5" />)"), std::string::npos);
    EXPECT_NE(text.find(R"(<task name="keep me" />)"), std::string::npos);
    EXPECT_NE(text.find("<serfmode>2</serfmode>"), std::string::npos);
    EXPECT_EQ(text.find("last="), std::string::npos);
    for (const char* unread : {R"(<group uid="0">)", R"(<channel name="lost" num="0" />)", "<group>",
                               R"(<channel name="lost too" num="0" />)", R"(<group uid="4294967296">)",
                               R"(<channel name="beyond" num="0" />)"})
        EXPECT_NE(text.find(unread), std::string::npos) << unread << "\n" << text;
    EXPECT_EQ(text.find(R"(uid="4000")"), std::string::npos);
    EXPECT_EQ(text.find(" index="), std::string::npos);
    EXPECT_LT(text.find(R"(uid="1101")"), text.find(R"(uid="3002")"));

    // A device the file does not hold yet loads empty and is added beside the others.
    CChannelList other;
    other.SetDevice("New Tuner", DvbtType);
    ASSERT_TRUE(other.LoadFromFile(path));
    EXPECT_EQ(other.Count(), 0);
    other.SelectGroup(7);
    AddService(other, 0, 0, "N");
    ASSERT_TRUE(other.SaveToFile(path));
    CChannelList again;
    again.SetDevice("Digital TV Tuner", DvbtType);
    ASSERT_TRUE(again.LoadFromFile(path));
    again.SelectAllGroups();
    EXPECT_EQ(again.Count(), 3);
    EXPECT_NE(Read().find(R"(<device name="New Tuner" type="770">)"), std::string::npos);
}

TEST_F(ChannelFileTest, FavouritesWriteIndexesAndLastOtherListsKeepTheIndexInMemory)
{
    CChannelList list;
    list.SetDevice("Digital TV Tuner", DvbtType);
    list.SelectGroup(1101);
    AddService(list, 0, 0, "T1")->index = 4;
    list.WriteIndexes = true;
    list.Last = 0;
    ASSERT_TRUE(list.SaveToFile(path));
    EXPECT_NE(Read().find(R"(<channels last="0">)"), std::string::npos);
    EXPECT_NE(Read().find(R"(index="4")"), std::string::npos);

    list.WriteIndexes = false;
    list.Last = -1;
    ASSERT_TRUE(list.SaveToFile(path));
    EXPECT_EQ(Read().find(" index="), std::string::npos);
    EXPECT_EQ(Read().find("last="), std::string::npos);
    EXPECT_EQ(list.GetChannel(0)->index, 4);
}

TEST_F(ChannelFileTest, AUidBeyond32BitsGivesThatChannelUidZeroAndTheGroupIsReadOn)
{
    Write(R"(<settings><device name="Digital TV Tuner" type="770"><channels><group uid="4001">
        <channel name="before" num="1"/><channel name="huge" num="999999"/><channel name="after" num="2"/>
        </group></channels></device></settings>)");
    CChannelList list;
    list.SetDevice("Digital TV Tuner", DvbtType);
    ASSERT_TRUE(list.LoadFromFile(path));
    list.SelectAllGroups();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetChannel(0)->uid, 40012);
    EXPECT_EQ(list.GetChannel(1)->uid, 0);
    EXPECT_EQ(list.GetChannel(2)->name, "after");
    EXPECT_EQ(list.GetChannel(2)->uid, 40013);
}

// A damaged file, or a well-formed one of another kind, is reported (the file and why) and never
// written over.
TEST_F(ChannelFileTest, AnUnusableFileIsReportedAndNeverWrittenOver)
{
    for (const std::string unusable :
         {"<settings><device name=\"Digital TV Tuner\" type=\"770\"><channels>",
          "<Settings><device name=\"Digital TV Tuner\" type=\"770\"><channels><group uid=\"1101\"><channel "
          "name=\"T0\" num=\"0\"/></group></channels></device></Settings>"})
    {
        Write(unusable);
        CChannelList list;
        list.SetDevice("Digital TV Tuner", DvbtType);
        EXPECT_FALSE(list.LoadFromFile(path)) << unusable;
        EXPECT_NE(list.LastError().find(path), String::npos) << list.LastError();
        EXPECT_EQ(list.Count(), 0);
        list.SelectGroup(1101);
        AddService(list, 0, 0, "T1");
        EXPECT_FALSE(list.SaveToFile(path)) << unusable;
        EXPECT_NE(list.LastError().find(path), String::npos) << list.LastError();
        EXPECT_EQ(Read(), unusable);
    }

    // Without a known path nothing is written; a missing file loads as false with an empty list.
    CChannelList fresh;
    EXPECT_FALSE(fresh.SaveToFile(""));
    EXPECT_FALSE(fresh.LoadFromFile(root.Path() + "/missing.xml"));
}

// Writing stops short (the process may write no file longer than 64 bytes, as on a full disk;
// this holds for the superuser too): the save fails and the old file stays as it was.
TEST_F(ChannelFileTest, AFailedWriteLeavesTheOldFileWhole)
{
    Write(TwoDevicesFile);
    CChannelList list;
    list.SetDevice("Digital TV Tuner", DvbtType);
    ASSERT_TRUE(list.LoadFromFile(path));
    list.SelectGroup(9);
    AddService(list, 0, 0, "new");

    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = list.SaveToFile(path);
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(list.LastError().empty());
    EXPECT_EQ(Read(), TwoDevicesFile);
}

TEST(ChannelList, NewChannelFollowsTheTypeWordAndNeedsACurrentGroup)
{
    CChannelList list;
    list.SetDevice("x", DvbtType);
    EXPECT_EQ(list.NewChannel(), nullptr);
    list.SelectGroup(1);
    EXPECT_NE(dynamic_cast<_DVB_T_Channel*>(list.NewChannel()), nullptr);
    list.SetDevice("x", AnalogType);
    EXPECT_NE(dynamic_cast<_tagTVChannel*>(list.NewChannel()), nullptr);
    list.SetDevice("x", 2 | (5 << 8));
    EXPECT_EQ(list.NewChannel(), nullptr);
    list.SetDevice("x", 3);
    EXPECT_EQ(list.NewChannel(), nullptr);
    EXPECT_EQ(list.Count(), 2);
}

TEST(ChannelList, AddressingOverAllGroupsFollowsAscendingUids)
{
    CChannelList list;
    list.SetDevice("x", DvbtType);
    list.SelectGroup(3002);
    AddService(list, 0, 1, "S1");
    AddService(list, 1, 1, "S2");
    list.SelectGroup(1101);
    AddService(list, 0, 0, "T1");
    AddService(list, 1, 0, "T2");
    EXPECT_EQ(list.Count(), 2);
    _DVB_T_Channel probe;
    probe.num = 1, probe.provider = 0, probe.network = 1;
    EXPECT_EQ(list.IndexOf(&probe), -1); // not in the current group
    list.SelectAllGroups();
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.IndexOf(&probe), 3);
    EXPECT_EQ(list.IndexOf(nullptr), -1);

    // Deleting over all groups removes what GetChannel shows there, also in a later group.
    EXPECT_EQ(list.GetChannel(2)->name, "S1");
    list.DeleteChannel(2);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetChannel(2)->name, "S2");
    list.DeleteChannel(7);
    list.DeleteChannel(-1);
    EXPECT_EQ(list.Count(), 3);

    std::uint32_t uid = 0;
    int count = 0;
    EXPECT_FALSE(list.GetGroupInfo(-1, uid, count));
    list.SelectGroup(1101);
    ASSERT_TRUE(list.GetGroupInfo(-1, uid, count));
    EXPECT_EQ(uid, 1101u);
    EXPECT_EQ(count, 2);

    // After Clear the formerly current uid selects a new, empty group that takes records.
    list.Clear();
    EXPECT_FALSE(list.HasCurrentGroup());
    EXPECT_EQ(list.GroupCount(), 0);
    list.SelectGroup(1101);
    EXPECT_TRUE(list.HasCurrentGroup());
    EXPECT_NE(list.NewChannel(), nullptr);
}

TEST(ChannelList, MergeFromCopiesMatchingRecordsAndKeepsBothSelections)
{
    CChannelList scanned, favourites;
    scanned.SetDevice("x", DvbtType);
    favourites.SetDevice("x", DvbtType);
    scanned.SelectGroup(1101);
    AddService(scanned, 0, 0, "scan 0");
    AddService(scanned, 1, 0, "scan 1");
    scanned.SelectGroup(2);
    favourites.MergeFrom(&scanned); // this list has no records: nothing is taken
    favourites.SelectAllGroups();
    EXPECT_EQ(favourites.Count(), 0);

    CChannelList empty;
    scanned.MergeFrom(&empty);
    EXPECT_EQ(scanned.CurrentUid(), 2u);

    favourites.SelectGroup(1101);
    auto* favourite = AddService(favourites, 1, 0, "My channel");
    favourite->index = 0;
    favourite->favourite = true;
    favourites.SelectGroup(5);
    scanned.MergeFrom(&favourites);
    EXPECT_EQ(scanned.CurrentUid(), 2u);
    EXPECT_EQ(favourites.CurrentUid(), 5u);
    scanned.SelectGroup(1101);
    EXPECT_EQ(scanned.GetChannel(0)->name, "scan 0");
    EXPECT_EQ(scanned.GetChannel(1)->name, "My channel");
    EXPECT_EQ(scanned.GetChannel(1)->index, 0);
    EXPECT_TRUE(scanned.GetChannel(1)->favourite);
}

// Records of three kinds (DVB-T, DVB-C, ATSC) in group 1101, values from few choices so that
// many records match several others; the list then makes DVB-T records.
void FillMixed(CChannelList& list, std::mt19937 random, int count)
{
    const std::uint32_t kinds[] = {DvbtType, 2 | (4 << 8), 2 | (1 << 8)};
    list.SelectGroup(1101);
    for (int i = 0; i < count; ++i)
    {
        list.SetDevice("x", kinds[random() % 5 == 0 ? 1 + random() % 2 : 0]);
        auto* record = dynamic_cast<_tagDTVChannel*>(list.NewChannel());
        record->name = std::to_string(count) + "." + std::to_string(i);
        record->num = static_cast<int>(random() % 4);
        record->provider = static_cast<int>(random() % 2);
        record->network = static_cast<int>(random() % 3);
        record->protect = random() % 4 != 0;
        record->favourite = random() % 2 == 0;
        if (auto* atsc = dynamic_cast<_ATSC_Channel*>(record))
        {
            atsc->rfch = static_cast<int>(random() % 3);
            atsc->nettype = random() % 2 == 0;
        }
    }
    list.SetDevice("x", DvbtType);
}

std::vector<std::string> Describe(CChannelList& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i)
    {
        const auto* record = dynamic_cast<const _tagDTVChannel*>(list.GetChannel(i));
        lines.push_back(std::string(typeid(*record).name()) + " " + record->name + " " + std::to_string(record->num) +
                        " " + std::to_string(record->network) + (record->favourite ? " *" : ""));
    }
    return lines;
}

// The lookup answers as IndexOf does, step by step, while records are updated, removed and
// appended through it: the favourites' take-over of a list and the merge, each done once with
// IndexOf on every record and once with the lookup, leave the same lists.
TEST(ChannelList, MatchIndexAnswersAsIndexOfWhileTheGroupChanges)
{
    int updated = 0, removed = 0, appended = 0;
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        SCOPED_TRACE(seed);
        const std::mt19937 random(seed);
        CChannelList all, searched, indexed;
        for (CChannelList* list : {&all, &searched, &indexed})
            list->SetDevice("x", DvbtType);
        FillMixed(all, std::mt19937(seed + 1000), 300);
        FillMixed(searched, random, 200);
        FillMixed(indexed, random, 200);

        for (int i = 0; i < all.Count(); ++i)
        {
            _tagChannel* channel = all.GetChannel(i);
            const int found = searched.IndexOf(channel);
            if (found >= 0 && channel->favourite)
            {
                searched.GetChannel(found)->Assign(channel);
                ++updated;
            }
            else if (found >= 0)
            {
                searched.DeleteChannel(found);
                ++removed;
            }
            else if (channel->favourite)
            {
                searched.NewChannel()->Assign(channel);
                ++appended;
            }
        }
        CChannelMatchIndex index(indexed);
        for (int i = 0; i < all.Count(); ++i)
        {
            _tagChannel* channel = all.GetChannel(i);
            _tagChannel* found = index.Find(channel);
            if (found && channel->favourite)
                found->Assign(channel);
            else if (found)
                index.Remove(found);
            else if (channel->favourite)
                index.Append(channel);
        }
        index.Commit();
        ASSERT_EQ(Describe(indexed), Describe(searched));

        // The merge: every record of the other list overwrites the first match here.
        CChannelList merged, reference;
        for (CChannelList* list : {&merged, &reference})
        {
            list->SetDevice("x", DvbtType);
            FillMixed(*list, random, 200);
        }
        merged.MergeFrom(&all);
        for (int i = 0; i < all.Count(); ++i)
            if (const int found = reference.IndexOf(all.GetChannel(i)); found >= 0)
                reference.GetChannel(found)->Assign(all.GetChannel(i));
        EXPECT_EQ(Describe(merged), Describe(reference));
    }
    // Every branch of the take-over ran many times.
    EXPECT_GT(std::min({updated, removed, appended}), 100);
}

TEST(SafeList, PutAndDeleteFreeTheRecordsAndIgnorePositionsOutside)
{
    QELSafeList<_tagChannel> list;
    list.Add(new _tagChannel);
    list.Add(new _tagChannel);
    auto* replacement = new _tagChannel;
    list.Put(1, replacement);
    EXPECT_EQ(list.Get(1), replacement);
    auto* stray = new _tagChannel;
    list.Put(2, stray); // outside: nothing stored
    delete stray;
    list.Delete(5);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0), replacement);
    EXPECT_EQ(list.Get(1), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
}
} // namespace
