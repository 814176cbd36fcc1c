/*
 * Checks how one tuner's settings are read from and saved into an XML file that holds several
 * devices, told apart by name and type. The settings object is driven in the order open, select,
 * set, save. Saves are checked by parsing the file anew or comparing its text, so the checks show
 * what reached the disk rather than what an object remembers. The last two tests turn to the free
 * node functions on a loaded document and to the reader that follows a filtered path.
 */
#include "core/CXmlDeviceSettings.h"
#include "core/XmlDeviceNodes.h"
#include "core/__NodeInfo.h"

#include "support/ScopedTestRoot.h"
#include "vcl/EXMLDocError.h"
#include "vcl/IXMLNodeList.h"
#include "vcl/TXMLDocument.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test
{
protected:
    testing_support::ScopedTestRoot root;
    const String path = root.Path() + "/settings.xml";

    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the caller opens the file. Binary mode here and in Read lets the two be compared byte for
    // byte.
    void Write(const String& text) const { std::ofstream(path, std::ios::binary) << text; }
    String Read() const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::unique_ptr<TXMLDocument> Load() const
    {
        auto document = std::make_unique<TXMLDocument>(nullptr);
        document->LoadFromFile(path);
        return document;
    }
    // Runs the whole cycle on an object of its own. Audio values left at -1 add no element, as the
    // first test shows by finding a single child under the new device.
    void SaveDevice(const String& name, int type, int surf, int audio = -1, int input = -1) const
    {
        CXmlDeviceSettings settings;
        settings.Open(path);
        settings.SelectDevice(name, type);
        settings.SetSurfMode(surf);
        settings.SetAudioDevice(audio);
        settings.SetAudioInput(input);
        settings.Save();
    }
};

const char* const TwoDevices = "<?xml version=\"1.0\"?>\n"
                               "<settings>\n"
                               "  <device name=\"Tuner A\" type=\"1025\">\n"
                               "    <channels><group name=\"News\"><ch freq=\"474000\"/></group></channels>\n"
                               "    <scheduller><task start=\"1\"/></scheduller>\n"
                               "    <serfmode>0</serfmode>\n"
                               "  </device>\n"
                               "  <device name=\"Tuner B\" type=\"3\">\n"
                               "    <channels><group name=\"B\"/></channels>\n"
                               "    <serfmode>abc</serfmode>\n"
                               "  </device>\n"
                               "</settings>\n";

TEST_F(SettingsFileTest, NoFileReadsNothingAndFirstSaveCreatesTheFrame)
{
    CXmlDeviceSettings settings;
    settings.Open(path);
    settings.SelectDevice("Tuner A", 1025);
    EXPECT_EQ(settings.GetAudioDevice(), -1);
    EXPECT_EQ(settings.GetAudioInput(), -1);
    EXPECT_EQ(settings.GetSurfMode(), -1);

    SaveDevice("Tuner A", 1025, 2);
    auto document = Load();
    _di_IXMLNode root = document->DocumentElement();
    ASSERT_EQ(root->NodeName(), "settings");
    ASSERT_EQ(root->ChildNodes()->Count(), 1);
    _di_IXMLNode device = root->ChildNodes()->Nodes(0);
    EXPECT_EQ(device->NodeName(), "device");
    EXPECT_EQ(VarToStr(device->GetAttribute("name")), "Tuner A");
    EXPECT_EQ(VarToStr(device->GetAttribute("type")), "1025");
    ASSERT_EQ(device->ChildNodes()->Count(), 1);
    EXPECT_EQ(device->ChildNodes()->Nodes(0)->NodeName(), "serfmode");
    EXPECT_EQ(device->ChildNodes()->Nodes(0)->Text(), "2");
    EXPECT_EQ(document->Version(), "1.0");
}

TEST_F(SettingsFileTest, SavingOneDeviceKeepsTheOtherPartsChildren)
{
    Write(TwoDevices);
    // Taken as text, since the document is gone at the end of the statement; it shows below that
    // saving B leaves A's whole element as it was.
    const String firstDevice = Load()->DocumentElement()->ChildNodes()->Nodes(0)->XML();
    const String channelsB =
        Load()->DocumentElement()->ChildNodes()->Nodes(1)->ChildNodes()->FindNode("channels")->XML();

    SaveDevice("Tuner B", 3, 1, 3, 1);
    auto document = Load();
    _di_IXMLNodeList devices = document->DocumentElement()->ChildNodes();
    ASSERT_EQ(devices->Count(), 2);
    EXPECT_EQ(devices->Nodes(0)->XML(), firstDevice);
    _di_IXMLNode b = devices->Nodes(1);
    EXPECT_EQ(b->ChildNodes()->FindNode("channels")->XML(), channelsB);
    _di_IXMLNode audio = b->ChildNodes()->FindNode("audiodevice");
    ASSERT_TRUE(audio);
    // Added at the end, after the children that were there.
    EXPECT_EQ(b->ChildNodes()->IndexOf(audio), b->ChildNodes()->Count() - 1);
    EXPECT_EQ(audio->ChildNodes()->FindNode("num")->Text(), "3");
    EXPECT_EQ(audio->ChildNodes()->FindNode("inputnum")->Text(), "1");
    EXPECT_EQ(b->ChildNodes()->FindNode("serfmode")->Text(), "1");

    CXmlDeviceSettings settings;
    settings.Open(path);
    settings.SelectDevice("Tuner B", 3);
    EXPECT_EQ(settings.GetAudioDevice(), 3);
    EXPECT_EQ(settings.GetAudioInput(), 1);
    EXPECT_EQ(settings.GetSurfMode(), 1);
}

TEST_F(SettingsFileTest, DevicesAreIdentifiedByNameAndType)
{
    Write(TwoDevices);
    {
        CXmlDeviceSettings settings;
        settings.Open(path);
        settings.SelectDevice("Tuner A", 1025);
        EXPECT_EQ(settings.GetSurfMode(), 0);
        EXPECT_EQ(settings.GetAudioDevice(), -1);
        // A surf mode that is not a number reads as 1.
        settings.SelectDevice("Tuner B", 3);
        CXmlDeviceSettings other;
        other.Open(path);
        other.SelectDevice("Tuner B", 3);
        EXPECT_EQ(other.GetSurfMode(), 1);
    }
    // Same name, other type: a new element.
    SaveDevice("Tuner A", 2, 5);
    _di_IXMLNodeList devices = Load()->DocumentElement()->ChildNodes();
    ASSERT_EQ(devices->Count(), 3);
    // The first Tuner A keeps its surf mode 0 although 5 was just saved under the same name with
    // type 2.
    EXPECT_EQ(devices->Nodes(0)->ChildNodes()->FindNode("serfmode")->Text(), "0");
    EXPECT_EQ(VarToStr(devices->Nodes(2)->GetAttribute("type")), "2");
}

// A damaged file and a well-formed one of another kind (another document element, or elements
// nested 200 000 deep) are refused naming the file and why, and are never written over: they hold
// every tuner's channels and tasks.
TEST_F(SettingsFileTest, UnusableFilesAreReportedAndKept)
{
    // Opening and closing tags match, so this text is refused for its depth, not for its syntax.
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<settings>";
    for (int i = 0; i < 200000; ++i)
        deep += "</settings>";
    const struct
    {
        String text;
        const char* reason;
    } cases[] = {
        {String(TwoDevices).substr(0, 150), "line 5"},
        {"<?xml version=\"1.0\"?><Settings><device name=\"Tuner A\" type=\"1025\"/></Settings>",
         "its document element is <Settings>, not <settings>"},
        {"<?xml version=\"1.0\"?>" + deep, "nested deeper than 256 levels"},
    };
    for (const auto& unusable : cases)
    {
        Write(unusable.text);
        CXmlDeviceSettings settings;
        try
        {
            settings.Open(path);
            ADD_FAILURE() << "an unusable file must be reported: " << unusable.reason;
        }
        catch (const EXMLDocError& error)
        {
            EXPECT_NE(error.Message().find(path), String::npos) << error.Message();
            EXPECT_NE(error.Message().find(unusable.reason), String::npos) << error.Message();
        }
        // The object can still be called after the refused Open: the getter gives -1, and Save has
        // to leave the file alone although a value was set.
        settings.SelectDevice("Tuner A", 1025);
        EXPECT_EQ(settings.GetSurfMode(), -1);
        settings.SetSurfMode(3);
        settings.Save();
        EXPECT_EQ(Read(), unusable.text) << unusable.reason;
        EXPECT_EQ(fs::directory_iterator(root.Path())->path().filename(), "settings.xml");
    }

    // The frame's writers never empty a document of another kind either.
    TXMLDocument document(nullptr);
    document.LoadFromXML("<config><device name=\"X\" type=\"1\"/></config>");
    // The last argument asks for creation, yet a document element other than settings gives a null
    // node and no new child.
    EXPECT_FALSE(xml::GetDeviceChildNode(&document, "X", 1, "channels", true));
    EXPECT_EQ(document.DocumentElement()->NodeName(), "config");
    EXPECT_EQ(document.DocumentElement()->ChildNodes()->Count(), 1);
}

TEST_F(SettingsFileTest, DeviceChildNodes)
{
    Write(TwoDevices);
    auto document = Load();
    // Without leave to create, an unknown device gives a null node and no new element: the count
    // stays at two.
    EXPECT_FALSE(xml::GetDeviceChildNode(document.get(), "Nobody", 1, "channels", false));
    EXPECT_EQ(document->DocumentElement()->ChildNodes()->Count(), 2);
    // B has no task element in the text, so this one was made on the spot: the false flag holds
    // back a new device, not a missing child of a device that exists.
    _di_IXMLNode tasks = xml::GetDeviceChildNode(document.get(), "Tuner B", 3, "scheduller", false);
    ASSERT_TRUE(tasks);
    EXPECT_EQ(tasks->ParentNode(), xml::FindDeviceNode(document.get(), "Tuner B", 3));
    _di_IXMLNode existing = xml::GetDeviceChildNode(document.get(), "Tuner A", 1025, "channels", false);
    ASSERT_TRUE(existing);
    EXPECT_TRUE(existing->HasChildNodes());
    // With creation allowed, both the device and its child are made, and the new device carries
    // the type asked for.
    _di_IXMLNode created = xml::GetDeviceChildNode(document.get(), "New", 8, "channels", true);
    ASSERT_TRUE(created);
    EXPECT_EQ(xml::ReadAttributeInt(created->ParentNode(), "type", -1), 8);
    EXPECT_EQ(xml::ReadAttributeText(created->ParentNode(), "missing", "dflt"), "dflt");
    EXPECT_EQ(xml::ReadAttributeInt(created->ParentNode(), "name", -1), -1);
}

TEST_F(SettingsFileTest, NodeInfoReadsAlongAFilteredPath)
{
    // B comes after another device and an unrelated element, and has its attributes the other way
    // round, so the search must neither stop early nor count on their order.
    Write("<?xml version=\"1.0\"?><settings>"
          "<device name=\"A\" type=\"1\"><tunechanneldelay>700</tunechanneldelay></device>"
          "<other/>"
          "<device type=\"2\" name=\"B\"><tunechanneldelay>1500</tunechanneldelay><bad>x</bad></device>"
          "</settings>");
    // Value holds the default before Read is called, and the failures below all give it back as
    // 5000: no device of that name, a value that is not a number, another document element, no
    // file, a file cut short. The first step has an empty filter, the second picks the device by
    // its name.
    auto read = [&](const String& file, const String& root, const String& filter, const String& key) {
        xml::__NodeInfo<long> info;
        info.FileName = file;
        info.Key = key;
        info.Value = 5000;
        info.AddStep(root, "");
        info.AddStep("device", filter);
        return info.Read();
    };
    EXPECT_EQ(read(path, "settings", "A", "tunechanneldelay"), 700);
    EXPECT_EQ(read(path, "settings", "B", "tunechanneldelay"), 1500);
    EXPECT_EQ(read(path, "settings", "C", "tunechanneldelay"), 5000);
    EXPECT_EQ(read(path, "settings", "B", "bad"), 5000);
    EXPECT_EQ(read(path, "config", "B", "tunechanneldelay"), 5000);
    EXPECT_EQ(read(root.Path() + "/none.xml", "settings", "A", "tunechanneldelay"), 5000);
    Write("<settings><device name=\"A\"");
    EXPECT_EQ(read(path, "settings", "A", "tunechanneldelay"), 5000);
}
} // namespace
