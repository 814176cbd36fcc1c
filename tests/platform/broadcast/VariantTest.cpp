// The alternative descriptions of the air that tests select with QEL_BROADCAST: a DVB multiplex
// without an SDT, whose services a receiver finds by number only, and an ATSC multiplex whose
// channel table lists the channels in another order than the PAT lists the programs; and the guides
// of every description, which run past the day the air starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>

#include "TableDecoder.h"
#include "ToolRunner.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/MultiplexSource.h"
#include "broadcast/ProgrammeGuide.h"

using namespace broadcast;
using namespace testing_support;

namespace
{
// Points QEL_BROADCAST at a file of the installed variants for the object's lifetime.
class ScopedVariant
{
public:
    explicit ScopedVariant(const std::string& name)
    {
        const std::string path =
            (std::filesystem::path(BroadcastDescription::DefaultPath()).parent_path() / "variants" / name).string();
        setenv("QEL_BROADCAST", path.c_str(), 1);
    }
    ~ScopedVariant() { unsetenv("QEL_BROADCAST"); }
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;
};

const MultiplexInfo& FindMultiplex(const Air& air, uint32_t frequency)
{
    for (const MultiplexInfo& m : air.Info().Multiplexes)
        if (m.FrequencyKHz == frequency)
            return m;
    throw std::runtime_error("no multiplex at " + std::to_string(frequency));
}
} // namespace

TEST(VariantTest, MultiplexWithoutSdtHasServicesButNoNames)
{
    std::shared_ptr<const Air> air;
    {
        ScopedVariant variant("dvbt-without-sdt.xml");
        air = std::make_shared<const Air>(BroadcastDescription::LoadDefault().Air());
    }
    const MultiplexInfo& bare = FindMultiplex(*air, 506000);
    const MultiplexInfo& complete = FindMultiplex(*air, 570000);
    ASSERT_FALSE(bare.SendsSdt);
    ASSERT_TRUE(complete.SendsSdt);

    const auto start = std::chrono::system_clock::now();
    MultiplexSource source(air, bare, start);
    const std::vector<uint8_t> stream = source.Generate(2.3);

    // ffprobe finds every program and its streams, but no service names or providers.
    TempFile file(".ts");
    file.Write(stream);
    const auto probe = RunTool({"ffprobe", "-v", "error", "-show_programs", "-of", "xml", file.Path()});
    ASSERT_EQ(probe.ExitCode, 0) << probe.Err;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(probe.Out.c_str()));
    std::size_t programs = 0;
    for (pugi::xml_node p : doc.child("ffprobe").child("programs").children("program"))
    {
        ++programs;
        EXPECT_FALSE(p.find_child_by_attribute("tag", "key", "service_name")) << p.attribute("program_num").value();
        EXPECT_FALSE(p.find_child_by_attribute("tag", "key", "service_provider"));
        EXPECT_GT(p.attribute("nb_streams").as_int(), 0);
    }
    EXPECT_EQ(programs, bare.Services.size());

    // Nothing at all on the SDT's PID; the PAT, NIT and programme guide are there.
    const Seen seen = DecodeTables(stream);
    EXPECT_TRUE(seen.Sdt.empty());
    EXPECT_EQ(seen.Programs.size(), bare.Services.size());
    EXPECT_EQ(seen.NetworkStreams.size(), 2u);
    EXPECT_FALSE(seen.Schedule.empty());

    // The complete multiplex of the network names its own services but cannot name the others.
    MultiplexSource other(air, complete, start);
    const Seen seenOther = DecodeTables(other.Generate(2.3));
    ASSERT_EQ(seenOther.Sdt.size(), 1u);
    EXPECT_EQ(seenOther.Sdt.begin()->first, complete.TransportStreamId);
    EXPECT_EQ(seenOther.Sdt.begin()->second.at(801).Name, "Stadt TV");
}

TEST(VariantTest, AtscChannelTableInAnotherOrderThanThePat)
{
    std::shared_ptr<const Air> air;
    {
        ScopedVariant variant("atsc-channel-order.xml");
        air = std::make_shared<const Air>(BroadcastDescription::LoadDefault().Air());
    }
    MultiplexSource source(air, FindMultiplex(*air, 587000), std::chrono::system_clock::now());
    const Seen seen = DecodeTables(source.Generate(0.5));
    EXPECT_EQ(seen.Programs, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(seen.Channels.size(), 3u);
    // Each channel still names its own program and carries its own name and numbers.
    const std::vector<std::tuple<std::string, int, int>> expected{
        {"WNYA-AU", 3, 3}, {"WNYA-HD", 1, 1}, {"WNYA-WX", 2, 2}};
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(seen.Channels[i].Name, std::get<0>(expected[i]));
        EXPECT_EQ(seen.Channels[i].Program, std::get<1>(expected[i]));
        EXPECT_EQ(seen.Channels[i].Minor, std::get<2>(expected[i]));
    }
    EXPECT_EQ(seen.Channels[0].Type, 3); // the radio channel first

    // The regular multiplex of the variant keeps the PAT's order.
    MultiplexSource regular(air, FindMultiplex(*air, 599000), std::chrono::system_clock::now());
    const Seen seenRegular = DecodeTables(regular.Generate(0.5));
    ASSERT_EQ(seenRegular.Channels.size(), 2u);
    EXPECT_EQ(seenRegular.Channels[0].Program, 1);
    EXPECT_EQ(seenRegular.Channels[1].Program, 2);
}

// Whatever the time of day the air starts at, every guide of every description has a present and a
// following event: a guide that ran out at the end of its first day left a receiver started late
// in the evening with a present event only.
TEST(VariantTest, EveryGuideHasAFollowingEventAtAnyTimeOfTheStartDay)
{
    std::vector<std::string> files{BroadcastDescription::DefaultPath()};
    const std::filesystem::path variants = std::filesystem::path(BroadcastDescription::DefaultPath()).parent_path() /
                                           "variants";
    for (const auto& entry : std::filesystem::directory_iterator(variants))
        files.push_back(entry.path().string());
    for (const std::string& file : files)
    {
        setenv("QEL_BROADCAST", file.c_str(), 1);
        const AirInfo info = BroadcastDescription::LoadDefault().Air();
        unsetenv("QEL_BROADCAST");
        ASSERT_FALSE(info.Schedules.empty()) << file;
        // The last minute of a UTC day, and the first of it.
        for (const int64_t start : {int64_t{1765756740}, int64_t{1765670400}})
            for (const ScheduleInfo& schedule : info.Schedules)
            {
                const ProgrammeGuide guide(schedule, start);
                const int present = guide.EventAt(start);
                EXPECT_GE(present, 0) << file << " " << schedule.Name << " at " << start;
                EXPECT_LT(present + 1, guide.EventCount()) << file << " " << schedule.Name << " at " << start;
            }
    }
}
