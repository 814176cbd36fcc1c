/*
 * Computes colours channel by channel and fits text into a pixel width by measuring it on a
 * canvas. The colour functions resolve their input with ColorToRGB, take bytes out with Channel
 * and shift the results back into place. The text functions cut at offsets from CharacterStarts,
 * so a multi-byte UTF-8 character is not split, and let Fits judge each candidate. The
 * list-filling ClipString passes its last line to the one-line form, while the counting form
 * breaks by width alone and ignores blanks, so its count can differ from the lines a list
 * receives.
 */
#include "utils/QELUTILSGraphics.h"

#include "vcl/TCanvas.h"
#include "vcl/TStrings.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace QELUTILS
{
namespace
{
int Channel(int rgb, int shift)
{
    return (rgb >> shift) & 0xFF;
}
int Clamp(int value)
{
    return std::clamp(value, 0, 255);
}

// Byte offsets at which the text's characters begin, followed by the text's size, so that
// character n ends where character n + 1 begins.
std::vector<std::size_t> CharacterStarts(const String& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // UTF-8 continuation bytes have the form 10xxxxxx, and any other byte begins a character.
        // A text of one ASCII letter and one two-byte character yields 0, 1, 3.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

bool Fits(TCanvas* canvas, const String& text, int width)
{
    return canvas->TextWidth(text) <= width;
}
} // namespace

TColor ColorChannelsChange(TColor color, int delta)
{
    return ColorChannelsChange(color, delta, delta, delta);
}

TColor ColorChannelsChange(TColor color, int redDelta, int greenDelta, int blueDelta)
{
    const int rgb = ColorToRGB(color);
    // Clamping comes before shifting, because a channel above 255 would spill into the next one.
    // Red 240 with a delta of 32 gives 272 and is stored as 255.
    return Clamp(Channel(rgb, 0) + redDelta) | Clamp(Channel(rgb, 8) + greenDelta) << 8 |
           Clamp(Channel(rgb, 16) + blueDelta) << 16;
}

TColor ColorChannelsCombine(TColor first, TColor second)
{
    const int a = ColorToRGB(first);
    const int b = ColorToRGB(second);
    int result = 0;
    // The sum is halved per channel, so no bit moves between neighbours: 255 and 0 give 127.
    for (int shift : {0, 8, 16})
        result |= ((Channel(a, shift) + Channel(b, shift)) / 2) << shift;
    return result;
}

String ClipString(const String& text, TCanvas* canvas, int width)
{
    try
    {
        if (Fits(canvas, text, width))
            return text;
        const std::vector<std::size_t> starts = CharacterStarts(text);
        const std::size_t count = starts.size() - 1;
        if (count == 0)
            return text;
        // Each pass keeps one character less, so the first candidate that fits is the longest.
        for (std::size_t n = count; n >= 1; --n)
        {
            const String candidate = text.substr(0, starts[n]) + "...";
            if (Fits(canvas, candidate, width))
                return candidate;
        }
        const String first = text.substr(0, starts[1]);
        if (Fits(canvas, first + "..", width))
            return first + "..";
        if (Fits(canvas, first + ".", width))
            return first + ".";
        return first;
    }
    catch (const std::exception&)
    {
        return String();
    }
}

void ClipString(TStrings* list, const String& text, TCanvas* canvas, int width, int maxLines)
{
    const std::vector<std::size_t> starts = CharacterStarts(text);
    const std::size_t count = starts.size() - 1;
    std::size_t lineStart = 0; // character index
    bool blankSeen = false;
    std::size_t lastBlank = 0;
    try
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            const String upToHere = text.substr(starts[lineStart], starts[i + 1] - starts[lineStart]);
            if (!Fits(canvas, upToHere, width))
            {
                // A blank at the very start of the line does not count as a break, since cutting
                // there would add an empty line. With room for four equal characters, "ab cde"
                // overflows at "d", adds "ab" and continues at "c".
                if (blankSeen && lastBlank > lineStart)
                {
                    list->Add(text.substr(starts[lineStart], starts[lastBlank] - starts[lineStart]));
                    // The blank at the break belongs to neither line.
                    lineStart = lastBlank + 1;
                }
                else
                {
                    list->Add(text.substr(starts[lineStart], starts[i] - starts[lineStart]));
                    lineStart = i;
                }
                // The blank was the latest one before character i, so the new line has none yet;
                // if character i is itself a blank, it is recorded below.
                blankSeen = false;
                // Count includes entries the list held before the call, so they use up part of
                // maxLines.
                if (maxLines > 1 && list->Count() >= maxLines - 1)
                    break;
            }
            if (text[starts[i]] == ' ')
            {
                blankSeen = true;
                lastBlank = i;
            }
        }
    }
    catch (const std::exception&)
    {}
    // This runs after an exception and for an empty text too, so the list still gets a last line.
    list->Add(ClipString(lineStart < count ? text.substr(starts[lineStart]) : String(), canvas, width));
}

int ClipString(const String& text, TCanvas* canvas, int width, int /*ignored*/, int maxLines)
{
    int lines = 0;
    try
    {
        if (Fits(canvas, text, width) || width < canvas->TextWidth("W"))
            return 1;
        const std::vector<std::size_t> starts = CharacterStarts(text);
        const std::size_t count = starts.size() - 1;
        std::size_t begin = 0;
        while (begin < count)
        {
            std::size_t end = count;
            // Starts from the whole rest and shrinks it, but keeps at least one character so that
            // begin advances. Ten equal characters with room for four are taken as 4, 4 and 2,
            // giving 3.
            while (end > begin + 1 && !Fits(canvas, text.substr(starts[begin], starts[end] - starts[begin]), width))
                --end;
            // A character wider than the width still takes one line, so the count ends.
            ++lines;
            if (maxLines > 0 && lines >= maxLines)
                return lines;
            begin = end;
        }
    }
    catch (const std::exception&)
    {}
    return lines;
}
} // namespace QELUTILS
