/*
 * Checks the channel record kinds on their own, without a channel list: how each one saves to and
 * loads from an XML element, which kinds it accepts in Assign, what Matches compares, and the uid
 * and frequency text worked out from plain values. The XML tests share a document built in memory
 * by the fixture, where each save adds a new child below the root, so the last child is the record
 * written last. The other tests use no document. A table with one row per kind lets a single loop
 * put them all through the same round trip.
 */
#include "devices/_ATSC_Channel.h"
#include "devices/_DVB_C_Channel.h"
#include "devices/_DVB_S_Channel.h"
#include "devices/_DVB_T_Channel.h"
#include "devices/_tagTVChannel.h"

#include "vcl/TXMLDocument.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// One `channel` element in a fresh document, for a record to save into or load from.
class ChannelElementTest : public ::testing::Test
{
protected:
    ChannelElementTest()
    {
        document.SetActive(true);
        // The first child added is the document's root. Saved records go below it as children and
        // the round-trip test sets no attributes on it, so it can serve there as the bare element
        // that loads as defaults.
        element = document.AddChild("channel");
    }
    String XmlOf(_tagChannel& record)
    {
        _di_IXMLNode fresh = document.DocumentElement()->AddChild("channel");
        // ASSERT_TRUE would not compile here, because it returns without a value and this method
        // returns a String. A failed save is reported and the element's XML is still handed back.
        EXPECT_TRUE(record.Save(fresh.get()));
        return fresh->XML();
    }

    // Declared before `element`, because members are destroyed in reverse order: the element
    // reference is released while the document still exists.
    TXMLDocument document{nullptr};
    _di_IXMLNode element;
};

struct KindCase
{
    const char* kind;
    std::function<std::unique_ptr<_tagChannel>()> make;
    // Fills every field with a value other than its default.
    std::function<void(_tagChannel&)> fill;
    // Compared as a whole string, so a change in attribute order, in escaping or in the True/False
    // spelling fails the test as well as a wrong value.
    const char* savedXml;
};

void FillBase(_tagChannel& record)
{
    // The characters <, & and the double quote must be escaped inside an attribute, so this name
    // shows that saving escapes them and loading turns them back.
    record.name = "Spree <TV & \"1\"";
    record.num = 3;
    record.index = 0;
}

void FillDigital(_tagDTVChannel& record)
{
    FillBase(record);
    record.provider = 1;
    record.network = 2;
    record.dtype = 2;
    record.audioindex = 1;
    record.protect = false;
}

const KindCase KindCases[] = {
    {"analog", [] { return std::make_unique<_tagTVChannel>(); },
     [](_tagChannel& r) {
         // A cast to a reference throws std::bad_cast on a mismatch, so a row whose `fill` does
         // not belong to its `make` fails at once.
         auto& a = dynamic_cast<_tagTVChannel&>(r);
         FillBase(a);
         a.input = 1, a.videosource = 0, a.country = 7, a.videostandard = 2, a.videofrequency = 175250000,
         a.present = true;
     },
     R"(<channel name="Spree &lt;TV &amp; &quot;1&quot;" num="3" index="0" input="1" videosource="0" country="7" videostandard="2" videofrequency="175250000" present="True"/>)"},
    {"DVB-S", [] { return std::make_unique<_DVB_S_Channel>(); },
     [](_tagChannel& r) {
         auto& s = dynamic_cast<_DVB_S_Channel&>(r);
         FillDigital(s);
         s.lnbtype = 200, s.lnblof1 = 9750000, s.lnblof2 = 10600000, s.lnbswitch = 11700000;
     },
     R"(<channel name="Spree &lt;TV &amp; &quot;1&quot;" num="3" index="0" provider="1" network="2" audioindex="1" dtype="2" protect="False" lnbtype="200" lnblof1="9750000" lnblof2="10600000" lnbswitch="11700000"/>)"},
    {"DVB-T", [] { return std::make_unique<_DVB_T_Channel>(); },
     [](_tagChannel& r) { FillDigital(dynamic_cast<_tagDTVChannel&>(r)); },
     R"(<channel name="Spree &lt;TV &amp; &quot;1&quot;" num="3" index="0" provider="1" network="2" audioindex="1" dtype="2" protect="False"/>)"},
    {"DVB-C", [] { return std::make_unique<_DVB_C_Channel>(); },
     [](_tagChannel& r) { FillDigital(dynamic_cast<_tagDTVChannel&>(r)); },
     R"(<channel name="Spree &lt;TV &amp; &quot;1&quot;" num="3" index="0" provider="1" network="2" audioindex="1" dtype="2" protect="False"/>)"},
    {"ATSC", [] { return std::make_unique<_ATSC_Channel>(); },
     [](_tagChannel& r) {
         auto& t = dynamic_cast<_ATSC_Channel&>(r);
         FillDigital(t);
         t.rfch = 44, t.nettype = false, t.tunemode = true;
     },
     R"(<channel name="Spree &lt;TV &amp; &quot;1&quot;" num="3" index="0" provider="1" network="2" audioindex="1" dtype="2" protect="False" rfch="44" nettype="False" tunemode="True"/>)"},
};

// Every kind writes its attributes in the documented order and reads back what it wrote; a bare
// element reads as the kind's defaults.
TEST_F(ChannelElementTest, EveryKindRoundTripsAndReadsDefaultsFromABareElement)
{
    for (const KindCase& c : KindCases)
    {
        SCOPED_TRACE(c.kind);
        auto saved = c.make();
        c.fill(*saved);
        EXPECT_EQ(XmlOf(*saved), c.savedXml);

        // Fetch this before the next XmlOf call, which adds another child and would make that one
        // the last.
        _di_IXMLNode written = document.DocumentElement()->ChildNodes()->Last();
        auto loaded = c.make();
        ASSERT_TRUE(loaded->Load(written.get()));
        EXPECT_EQ(XmlOf(*loaded), c.savedXml);

        auto bare = c.make();
        // Values other than the defaults go in first, so the load passes only if it resets fields
        // whose attributes are absent.
        bare->name = "x", bare->num = 5, bare->index = 2;
        ASSERT_TRUE(bare->Load(element.get()));
        auto fresh = c.make();
        EXPECT_EQ(XmlOf(*bare), XmlOf(*fresh));
        // Needs its own check: a negative index is not written, so the XML comparison above cannot
        // tell -1 from another negative value.
        EXPECT_EQ(bare->index, -1);
    }
}

TEST_F(ChannelElementTest, UnconvertibleAttributesTakeTheirDefaults)
{
    element->SetAttribute("num", Variant("seven"));
    element->SetAttribute("provider", Variant("2147483648")); // beyond 32 bits
    element->SetAttribute("protect", Variant("maybe"));
    // One past what a byte holds: 256 falls back to 0, while the 200 used in the round-trip table
    // is kept.
    element->SetAttribute("lnbtype", Variant("256"));
    element->SetAttribute("lnblof1", Variant("9750000"));
    _DVB_S_Channel record;
    ASSERT_TRUE(record.Load(element.get()));
    EXPECT_EQ(record.num, -1);
    EXPECT_EQ(record.provider, -1);
    EXPECT_TRUE(record.protect);
    EXPECT_EQ(record.lnbtype, 0);
    EXPECT_EQ(record.lnblof1, 9750000);
}

TEST_F(ChannelElementTest, IndexIsWrittenOnlyFromZeroOn)
{
    _DVB_T_Channel record;
    EXPECT_EQ(XmlOf(record).find(" index="), String::npos);
    record.index = 0;
    EXPECT_NE(XmlOf(record).find(R"(index="0")"), String::npos);
}

TEST(ChannelRecords, AssignTakesOnlyTheKindsItRequires)
{
    _tagTVChannel analog;
    _DVB_S_Channel satellite;
    _DVB_T_Channel terrestrial;
    _DVB_C_Channel cable;
    _ATSC_Channel atsc;
    _tagChannel base;
    const _tagChannel* const sources[] = {nullptr, &analog, &satellite, &terrestrial, &cable, &atsc};
    struct Row
    {
        const char* target;
        _tagChannel* record;
        // The order must match `sources`, since both are read with the same index. Where a kind
        // meets itself the source is the very same object, so assigning a record to itself has to
        // succeed too.
        bool accepts[6]; // null, analog, DVB-S, DVB-T, DVB-C, ATSC
    };
    const Row rows[] = {
        {"base", &base, {false, true, true, true, true, true}},
        {"analog", &analog, {false, true, false, false, false, false}},
        {"DVB-S", &satellite, {false, false, true, false, false, false}},
        {"DVB-T", &terrestrial, {false, false, false, true, false, false}},
        {"DVB-C", &cable, {false, false, true, true, true, true}},
        {"ATSC", &atsc, {false, false, false, false, false, true}},
    };
    for (const Row& row : rows)
        for (int i = 0; i < 6; ++i)
        {
            SCOPED_TRACE(std::string(row.target) + " from source " + std::to_string(i));
            EXPECT_EQ(row.record->Assign(sources[i]), row.accepts[i]);
        }
}

TEST(ChannelRecords, AssignCopiesTheFieldsAndARefusedOneChangesNothing)
{
    _DVB_T_Channel source;
    FillDigital(source);
    source.uid = 11014;
    source.favourite = true;
    _DVB_C_Channel cable;
    ASSERT_TRUE(cable.Assign(&source));
    EXPECT_EQ(cable.name, source.name);
    EXPECT_EQ(cable.uid, 11014);
    EXPECT_TRUE(cable.favourite);
    EXPECT_EQ(cable.provider, 1);
    EXPECT_EQ(cable.network, 2);
    EXPECT_FALSE(cable.protect);

    _DVB_T_Channel target;
    // The cable record now holds num 3 and a name, so the defaults still found in the target show
    // that a refusal happens before anything is copied.
    EXPECT_FALSE(target.Assign(&cable));
    EXPECT_EQ(target.num, -1);
    EXPECT_TRUE(target.name.empty());

    _tagTVChannel analog;
    analog.num = 3;
    EXPECT_FALSE(target.Assign(&analog));
    EXPECT_EQ(target.num, -1);
}

TEST(ChannelRecords, MatchingComparesNumAndTheKindsPlace)
{
    _tagTVChannel a, b;
    a.num = b.num = 5;
    a.input = b.input = 1;
    a.videosource = b.videosource = 1;
    a.country = b.country = 3;
    a.videofrequency = 175250000;
    // The frequencies differ on purpose: an analog match ignores them, while a different country
    // is enough to break it.
    b.videofrequency = 176000000;
    EXPECT_TRUE(a.Matches(&b));
    b.country = 4;
    EXPECT_FALSE(a.Matches(&b));
    EXPECT_FALSE(a.Matches(nullptr));

    _ATSC_Channel x, y;
    x.num = y.num = 2;
    x.rfch = y.rfch = 44;
    x.provider = 0, y.provider = 1;
    // Provider and network differ here and the records still match, because ATSC records are
    // compared by num, rfch and nettype.
    x.network = 3, y.network = 5;
    EXPECT_TRUE(x.Matches(&y));
    y.nettype = false;
    EXPECT_FALSE(x.Matches(&y));

    _DVB_T_Channel t;
    _DVB_C_Channel c;
    t.num = c.num = 1;
    t.provider = c.provider = 0;
    t.network = c.network = 0;
    EXPECT_TRUE(t.Matches(&c)); // any two digital records at the same place
    c.protect = false;
    EXPECT_FALSE(t.Matches(&c));
    EXPECT_FALSE(t.Matches(&a));
    y.num = 1, y.provider = 0, y.network = 0;
    EXPECT_TRUE(t.Matches(&y));  // the digital comparison takes an ATSC record
    EXPECT_FALSE(y.Matches(&t)); // the ATSC one wants an ATSC record
}

TEST(ChannelRecords, UidJoinsGroupAndNumPlusOneAndIsZeroBeyond32Bits)
{
    // The uid is the group's decimal digits followed by those of num + 1: group 4001 with num 11
    // gives 4001 and 12, so 400112. The limit is the signed 32-bit maximum: 214748364 with num 6
    // gives exactly 2147483647, and num 7 goes one over and yields 0. A num of -1 appends a 0,
    // while -3 would append a negative number and yields 0.
    struct
    {
        std::uint32_t group;
        std::int32_t num;
        std::int32_t uid;
    } const cases[] = {
        {1101, 0, 11011},  {4001, 11, 400112},  {2101, 9, 210110},          {2101, 10, 210111}, {1101, -1, 11010},
        {4001, 999999, 0}, {2147483647u, 0, 0}, {214748364, 6, 2147483647}, {214748364, 7, 0},  {1101, -3, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.num));
        EXPECT_EQ(_tagChannel::MakeUid(c.group, c.num), c.uid);
    }
}

TEST(ChannelRecords, FrequencyTextHasAtMostTwoDecimals)
{
    _tagTVChannel record;
    // The value is rounded, not cut: 48249999 Hz becomes 48.25 MHz. Trailing zeros and a bare
    // decimal point are dropped, so 200000000 Hz reads 200 MHz.
    const std::pair<std::int32_t, const char*> cases[] = {
        {175250000, "175.25 MHz"}, {200000000, "200 MHz"}, {48249999, "48.25 MHz"}, {55250000, "55.25 MHz"}};
    for (const auto& [hz, text] : cases)
    {
        record.videofrequency = hz;
        EXPECT_EQ(record.FrequencyText(), text);
    }
}
} // namespace
