/*
 * Reads an event section in two steps: ReadEventSectionHeader takes the identifying fields, then
 * ReadEventSectionEvents walks the events and hands each one's descriptors to ReadEventTexts. The
 * header must be read first and succeed, because its size check also covers the subtraction of the
 * CRC size in the second step. Lengths taken from the bytes are compared with the enclosing block
 * before the data they describe is read. Texts are stored per language, already in UTF-8.
 */
#include "media/ts/EventSection.h"

#include <algorithm>
#include <string>

#include "media/ts/DvbText.h"
#include "mpeg/DvbTime.h"
#include "mpeg/MpegNumbers.h"

namespace media
{
namespace
{
constexpr std::size_t EitHeaderSize = 14; // long section header, stream ids, segment and last table
constexpr std::size_t EventHeaderSize = 12;

// Reads exactly three bytes. Unprintable ones are left out, so the code can be shorter than three
// letters or empty.
std::string Language(const uint8_t* p)
{
    std::string code;
    for (int i = 0; i < 3; ++i)
        if (p[i] >= 0x20 && p[i] < 0x7F)
            code.push_back(static_cast<char>(p[i]));
    return code;
}

// Reads the descriptors of one event at p[0..n).
void ReadEventTexts(const uint8_t* p, std::size_t n, TSEvent& ev)
{
    std::vector<std::string> extendedLanguages; // languages whose extended text has begun
    for (std::size_t at = 0; at + 2 <= n;)
    {
        const uint8_t tag = p[at];
        const std::size_t length = p[at + 1];
        const uint8_t* d = p + at + 2;
        // Advanced before the content is examined, so each continue below lands on the next
        // descriptor. One that runs past the block ends the loop.
        at += 2 + length;
        if (at > n)
            break;
        if (tag == mpeg::DescShortEvent && length >= 5)
        {
            // ISO 639 code, name length, name, text length, text.
            const std::size_t nameLength = d[3];
            // The text length byte must lie inside the descriptor. With a 5-byte name it is d[9]
            // and the text starts at d[10], so at least 10 bytes are needed.
            if (4 + nameLength + 1 > length)
                continue;
            const std::size_t textLength = d[4 + nameLength];
            if (5 + nameLength + textLength > length)
                continue;
            TSEventText text;
            text.Language = Language(d);
            text.Title = DecodeDvbText(d + 4, nameLength);
            text.Description = DecodeDvbText(d + 5 + nameLength, textLength);
            ev.Texts.push_back(std::move(text));
        }
        else if (tag == mpeg::DescExtendedEvent && length >= 6)
        {
            // Numbers, ISO 639 code, items, text: the text continues the description of that
            // language (the items are left out).
            const std::size_t itemsLength = d[4];
            if (5 + itemsLength + 1 > length)
                continue;
            const std::size_t textLength = d[5 + itemsLength];
            if (6 + itemsLength + textLength > length)
                continue;
            const std::string language = Language(d + 1);
            const std::string more = DecodeDvbText(d + 6 + itemsLength, textLength);
            auto it = std::find_if(ev.Texts.begin(), ev.Texts.end(),
                                   [&](const TSEventText& t) { return t.Language == language; });
            // No text in this language yet, so the extended text starts an entry with an empty
            // title.
            if (it == ev.Texts.end())
            {
                ev.Texts.push_back({language, "", ""});
                it = ev.Texts.end() - 1;
            }
            // The extended text follows the short description after a blank; its parts in
            // successive descriptors continue one another directly, as broadcast.
            const bool first = std::find(extendedLanguages.begin(), extendedLanguages.end(), language) ==
                               extendedLanguages.end();
            if (first)
            {
                // Recorded even when this part is empty, so a later part is joined without a
                // blank.
                extendedLanguages.push_back(language);
                if (!more.empty() && !it->Description.empty())
                    it->Description += ' ';
            }
            it->Description += more;
        }
    }
}
} // namespace

bool ReadEventSectionHeader(const uint8_t* s, std::size_t size, EventSectionHeader& h)
{
    // Guarantees the fixed header bytes read below as well as the CRC. Numbers of two bytes are
    // big endian.
    if (size < EitHeaderSize + mpeg::SectionCrcSize)
        return false;
    h.TableId = s[0];
    h.ServiceId = (s[3] << 8) | s[4];
    h.TransportStreamId = (s[8] << 8) | s[9];
    h.OriginalNetworkId = (s[10] << 8) | s[11];
    h.SegmentLastSection = s[12];
    h.LastTableId = s[13];
    return true;
}

void ReadEventSectionEvents(const uint8_t* s, std::size_t size, std::vector<TSEvent>& events)
{
    const std::size_t end = size - mpeg::SectionCrcSize;
    for (std::size_t at = EitHeaderSize; at + EventHeaderSize <= end;)
    {
        const uint8_t* e = s + at;
        // Only the low 12 bits are the length; the top four carry other fields. The bytes 0x80
        // 0x1A give 26, so the next event starts 12 + 26 = 38 bytes on.
        const std::size_t descriptors = ((e[10] & 0x0F) << 8) | e[11];
        // With a wrong length the start of the next event is unknown, so reading stops and the
        // events already appended stay.
        if (at + EventHeaderSize + descriptors > end)
            break;
        TSEvent ev;
        ev.EventId = (e[0] << 8) | e[1];
        ev.StartUnix = mpeg::ReadUtcTime(e + 2);
        ev.DurationSeconds = mpeg::ReadBcdDuration(e + 7);
        ReadEventTexts(e + EventHeaderSize, descriptors, ev);
        events.push_back(std::move(ev));
        at += EventHeaderSize + descriptors;
    }
}
} // namespace media
