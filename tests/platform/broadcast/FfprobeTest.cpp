// Generated multiplexes as a tool no one here wrote sees them: ffprobe lists the services, their
// names and streams, and decodes the free services' pictures and sound without complaint.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "ToolRunner.h"
#include "broadcast/AnalogSource.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/MultiplexSource.h"

using namespace broadcast;
using testing_support::RunTool;
using testing_support::TempFile;

namespace
{
// Loads the description on the first call and hands out the same Air afterwards, so the test cases
// don't parse the file again.
std::shared_ptr<const Air> SharedDefaultAir()
{
    static std::shared_ptr<const Air> air = std::make_shared<const Air>(
        BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath()).Air());
    return air;
}

// The reference points into the given Air, so the caller has to keep that alive. An unknown
// standard and frequency throws, which fails the test at once.
const MultiplexInfo& FindMultiplex(const Air& air, Standard std, uint32_t frequency)
{
    for (const MultiplexInfo& m : air.Info().Multiplexes)
        if (m.Std == std && m.FrequencyKHz == frequency)
            return m;
    throw std::runtime_error("no such multiplex");
}

// One multiplex to probe, with the picture size expected of its free services that have video.
struct Case
{
    Standard Std;
    uint32_t FrequencyKHz;
    int Width, Height;
};

class FfprobeMultiplex : public ::testing::TestWithParam<Case>
{};
} // namespace

TEST_P(FfprobeMultiplex, ListsServicesAndDecodesFreeOnes)
{
    const Case c = GetParam();
    auto air = SharedDefaultAir();
    const MultiplexInfo& m = FindMultiplex(*air, c.Std, c.FrequencyKHz);
    MultiplexSource source(air, m, std::chrono::system_clock::now());
    TempFile file(".ts");
    file.Write(source.Generate(2.0));

    const auto probe = RunTool({"ffprobe", "-v", "error", "-show_programs", "-of", "xml", file.Path()});
    ASSERT_EQ(probe.ExitCode, 0) << probe.Err;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(probe.Out.c_str()));
    // Keyed by program number: two programs listed under one number would collapse into one entry,
    // and the size check below would then fall short.
    std::map<int, pugi::xml_node> programs;
    for (pugi::xml_node p : doc.child("ffprobe").child("programs").children("program"))
        programs[p.attribute("program_num").as_int()] = p;
    ASSERT_EQ(programs.size(), m.Services.size());
    for (const ServiceInfo& s : m.Services)
    {
        SCOPED_TRACE(s.Name);
        ASSERT_TRUE(programs.count(s.ServiceId));
        pugi::xml_node p = programs[s.ServiceId];
        EXPECT_EQ(p.attribute("pmt_pid").as_int(), s.PmtPid);
        EXPECT_EQ(p.attribute("pcr_pid").as_int(), s.PcrPid);
        // The name and provider tags come from DVB's service description table, which ATSC does
        // not use, so they are compared for the DVB standards only.
        if (c.Std != Standard::ATSC)
        {
            std::map<std::string, std::string> tags;
            for (pugi::xml_node t : p.children("tag"))
                tags[t.attribute("key").as_string()] = t.attribute("value").as_string();
            EXPECT_EQ(tags["service_name"], s.Name);
            EXPECT_EQ(tags["service_provider"], s.Provider);
        }
        std::map<int, std::pair<std::string, std::string>> streams; // pid -> codec, language
        for (pugi::xml_node st : p.child("streams").children("stream"))
        {
            std::string language;
            for (pugi::xml_node t : st.children("tag"))
                if (std::string(t.attribute("key").as_string()) == "language")
                    language = t.attribute("value").as_string();
            // The id is hexadecimal text; base 16 accepts the 0x prefix, so "0x101" becomes PID
            // 257.
            streams[static_cast<int>(std::stol(st.attribute("id").as_string(), nullptr, 16))] = {
                st.attribute("codec_name").as_string(), language};
        }
        // A PID of 0 means the service has no such stream. For a PID ffprobe did not list,
        // operator[] adds an empty entry, so the comparison fails instead of crashing.
        if (s.VideoPid)
        {
            EXPECT_EQ(streams[s.VideoPid].first, "mpeg2video");
        }
        // Languages runs parallel to AudioPids: entry i is the language of sound track i. The
        // language is checked even on scrambled services, the codec only on free ones.
        for (std::size_t i = 0; i < s.AudioPids.size(); ++i)
        {
            ASSERT_TRUE(streams.count(s.AudioPids[i]));
            EXPECT_EQ(streams[s.AudioPids[i]].second, s.Languages[i]);
            if (!s.Scrambled)
            {
                EXPECT_EQ(streams[s.AudioPids[i]].first, "mp2");
            }
        }
        if (s.TeletextPid)
        {
            EXPECT_EQ(streams[s.TeletextPid].first, "dvb_teletext");
        }
        // The size is read from the first stream listed, so the video has to come first in the
        // program. It is known only from the picture data itself, which a scrambled service does
        // not show.
        if (!s.Scrambled && s.VideoPid)
        {
            EXPECT_EQ(p.child("streams").child("stream").attribute("width").as_int(), c.Width);
            EXPECT_EQ(p.child("streams").child("stream").attribute("height").as_int(), c.Height);
        }
    }

    // Decode every free service's pictures and sound; the decoders must not complain.
    for (const ServiceInfo& s : m.Services)
    {
        if (s.Scrambled || s.Kind == ServiceKind::Data)
            continue;
        SCOPED_TRACE(s.Name);
        // The map "0:p:17" would take all streams of program 17; -sn and -dn then drop subtitles
        // and data, and the null output decodes the rest and discards it.
        const auto decode = RunTool({"ffmpeg", "-v", "error", "-nostdin", "-i", file.Path(), "-map",
                                     "0:p:" + std::to_string(s.ServiceId), "-sn", "-dn", "-f", "null", "-"});
        EXPECT_EQ(decode.ExitCode, 0);
        // ffmpeg can meet decoding errors and still exit with 0, so its error text has to be empty
        // too.
        EXPECT_EQ(decode.Err, "");
    }
}

// Test names may hold only letters, digits and underscores, and erase(3, 1) takes out the fourth
// character: "DVB-T" would become "DVBT". The four names have to stay distinct after that.
INSTANTIATE_TEST_SUITE_P(EachStandard, FfprobeMultiplex,
                         ::testing::Values(Case{Standard::DVBT, 506000, 720, 576},
                                           Case{Standard::DVBS, 11494000, 720, 576},
                                           Case{Standard::DVBC, 306000, 720, 576},
                                           Case{Standard::ATSC, 587000, 720, 480}),
                         [](const auto& info) { return std::string(StandardName(info.param.Std)).erase(3, 1); });

// Each analog device type delivers its kind of stream: ffprobe reads the program and transport
// streams; raw devices hand out whole YUY2 pictures and, with audio of their own, PCM.
TEST(AnalogSourceTest, DeliversWhatTheDeviceTypeDelivers)
{
    auto air = SharedDefaultAir();
    const auto devices = BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath()).Devices();
    for (const DeviceInfo& d : devices)
    {
        if (d.Kind != DeviceKind::AnalogTuner)
            continue;
        SCOPED_TRACE(d.FriendlyName);
        AnalogSource source(air, d, std::chrono::system_clock::now());
        // A station of the device's country.
        for (const AnalogChannelInfo& ch : air->Info().AnalogChannels)
            if (ch.CountryCode == d.CountryCode)
            {
                // The first station listed for the country is enough; with none, the signal check
                // below stops the test.
                source.SetFrequency(ch.CountryCode, ch.VideoFrequencyHz);
                break;
            }
        ASSERT_TRUE(source.Signal().Present);
        // Three seconds: ffprobe names a program stream's video from what it reads first, and one
        // second of a plain test card can leave it calling the MPEG-2 video "mpeg1video".
        constexpr int Seconds = 3;
        // Gathered over all steps, since the same output object is passed to each GenerateStep.
        // Only the stream device types have it probed; the raw ones are judged by the two counts.
        std::vector<unsigned char> stream;
        std::size_t frames = 0, samples = 0;
        AnalogOutput out;
        while (source.StreamTimeMicroseconds() < Seconds * 1000000)
        {
            source.GenerateStep(out);
            stream.insert(stream.end(), out.Stream.begin(), out.Stream.end());
            if (!out.Frame.empty())
            {
                // YUY2 takes two bytes a pixel, so a 720 by 576 picture is 829440 bytes.
                EXPECT_EQ(out.Frame.size(), static_cast<std::size_t>(source.Width() * source.Height() * 2));
                ++frames;
            }
            samples += out.Pcm.size() / 2;
        }
        switch (d.AnalogType)
        {
        case AnalogDeviceType::MPEG2_PS:
        case AnalogDeviceType::MPEG2_TS:
        {
            TempFile file(d.AnalogType == AnalogDeviceType::MPEG2_PS ? ".mpg" : ".ts");
            file.Write(stream);
            const auto probe = RunTool(
                {"ffprobe", "-v", "error", "-show_format", "-show_streams", "-of", "xml", file.Path()});
            ASSERT_EQ(probe.ExitCode, 0) << probe.Err;
            // The closing quote is part of the text searched for: without it, "mpeg" would also
            // match "mpegts".
            EXPECT_NE(probe.Out.find(d.AnalogType == AnalogDeviceType::MPEG2_PS ? "format_name=\"mpeg\""
                                                                                : "format_name=\"mpegts\""),
                      std::string::npos)
                << probe.Out;
            EXPECT_NE(probe.Out.find("codec_name=\"mpeg2video\""), std::string::npos) << probe.Out << probe.Err;
            EXPECT_NE(probe.Out.find("codec_name=\"mp2\""), std::string::npos) << probe.Out << probe.Err;
            break;
        }
        case AnalogDeviceType::NOSTREAM_AUDIO_NORMAL:
            // Exactly 25 * 3 = 75 pictures, one for each picture period.
            EXPECT_EQ(frames, static_cast<std::size_t>(25 * Seconds));
            // 48000 * 3 = 144000 samples, give or take 1920, which is the sound of one picture at
            // 25 a second (48000 / 25).
            EXPECT_NEAR(static_cast<double>(samples), 48000.0 * Seconds, 1920.0);
            break;
        case AnalogDeviceType::NOSTREAM_AUDIO_NONE:
            // At 29.97 pictures a second, three seconds hold about 89.9, so the bound of 29 * 3 =
            // 87 leaves room for the fraction. This type must deliver no sound at all.
            EXPECT_GE(frames, static_cast<std::size_t>(29 * Seconds));
            EXPECT_EQ(samples, 0u);
            break;
        // An analog tuner of any other type fails here, so a type added to the description needs a
        // case of its own.
        default:
            ADD_FAILURE();
        }
    }
}
