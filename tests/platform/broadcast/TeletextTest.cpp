// The teletext stream of a service as outside tools see it: ffprobe finds packets on its PID and
// FFmpeg's teletext decoder shows page 100 with the service's name and the time of the stream.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "ToolRunner.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/MultiplexSource.h"

using namespace broadcast;
using testing_support::RunTool;
using testing_support::TempFile;

TEST(TeletextTest, PageHundredCarriesNameAndTime)
{
    auto air = std::make_shared<const Air>(BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath()).Air());
    const MultiplexInfo* multiplex = nullptr;
    const ServiceInfo* service = nullptr;
    for (const MultiplexInfo& m : air->Info().Multiplexes)
        for (const ServiceInfo& s : m.Services)
            if (!service && m.Std == Standard::DVBT && s.TeletextPid)
            {
                multiplex = &m;
                service = &s;
            }
    ASSERT_NE(service, nullptr);
    // Half a second before 12:34:57 UTC.
    const auto start = std::chrono::system_clock::time_point(std::chrono::milliseconds(1704112496500));
    MultiplexSource source(air, *multiplex, start);
    const std::vector<uint8_t> stream = source.Generate(1.0);
    TempFile file(".ts");
    file.Write(stream);

    // Each picture's teletext PES packet fills exactly one transport packet, as receivers expect.
    int packets = 0;
    for (std::size_t at = 0; at + 188 <= stream.size(); at += 188)
        if (((stream[at + 1] & 0x1F) << 8 | stream[at + 2]) == service->TeletextPid)
        {
            ++packets;
            EXPECT_EQ(stream[at + 1] & 0x40, 0x40); // a PES packet starts here
            EXPECT_EQ(stream[at + 3] & 0x30, 0x10); // payload only
            EXPECT_EQ(stream[at + 4 + 8], 0x24);    // PES header data length
            EXPECT_EQ(stream[at + 4 + 45], 0x10);   // EBU teletext data
        }
    EXPECT_EQ(packets, 25);
    const std::string pid = std::to_string(service->TeletextPid);

    // A packet with every picture on the teletext PID.
    const auto probe = RunTool(
        {"ffprobe", "-v", "error", "-count_packets", "-show_streams", "-of", "xml", file.Path()});
    ASSERT_EQ(probe.ExitCode, 0) << probe.Err;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(probe.Out.c_str()));
    pugi::xml_node probed;
    for (pugi::xml_node st : doc.child("ffprobe").child("streams").children("stream"))
        if (std::stoi(st.attribute("id").as_string(), nullptr, 16) == service->TeletextPid)
            probed = st;
    ASSERT_TRUE(probed);
    EXPECT_STREQ(probed.attribute("codec_name").as_string(), "dvb_teletext");
    EXPECT_GE(probed.attribute("nb_read_packets").as_int(), 24);

    // Decoded as text: page 100 with the header row (name, time) and the rows below it, again and
    // again; the time runs with the stream.
    const auto decode = RunTool({"ffmpeg", "-v", "error", "-nostdin", "-txt_format", "text", "-txt_chop_top", "0",
                                 "-txt_page", "100", "-i", file.Path(), "-map", "0:i:" + pid, "-c:s", "srt", "-f",
                                 "srt", "-"});
    ASSERT_EQ(decode.ExitCode, 0) << decode.Err;
    EXPECT_EQ(decode.Err, "");
    std::string text = decode.Out;
    std::erase(text, '\r');
    const std::string header = "100.00 " + service->Name;
    std::size_t pages = 0;
    for (std::size_t at = text.find(header); at != std::string::npos; at = text.find(header, at + 1))
        ++pages;
    EXPECT_GE(pages, 10u) << text;
    EXPECT_NE(text.find("12:34:56\n" + service->Name + "\nText service"), std::string::npos) << text;
    EXPECT_NE(text.find("12:34:57"), std::string::npos) << text;
}
