/*
 * Parses an edit mask into a list of positions, each a literal or a mask character, and converts
 * between the stored value and the text shown on screen. Position numbers index FPositions and the
 * edit text alike, so both have the same length. EditTextOf lays a value over EmptyText and blanks
 * what Accepts refuses; TextOf goes the other way. FSaveLiterals must mean the same in both
 * directions, since it decides whether the value contains the literals.
 */
#include "vcl/EditMask.h"

#include "vcl/TFormatSettings.h"

#include <cctype>

namespace vcl_stdctrls
{
EditMask::EditMask(const String& Mask)
{
    // The two trailing fields are split off from the right: the mask itself may hold ';' only
    // escaped.
    String Body = Mask;
    std::vector<String> Fields;
    size_t Start = 0;
    for (size_t I = 0; I < Mask.size(); ++I)
    {
        // Steps over the escaped character too, so that "\;" does not end a field.
        if (Mask[I] == '\\')
        {
            ++I;
            continue;
        }
        if (Mask[I] == ';')
        {
            Fields.push_back(Mask.substr(Start, I - Start));
            Start = I + 1;
        }
    }
    // The last field has no ';' after it; pushing it here also guarantees that Fields[0] exists.
    Fields.push_back(Mask.substr(Start));
    Body = Fields[0];
    if (Fields.size() > 1)
        FSaveLiterals = Fields[1] != "0";
    if (Fields.size() > 2 && !Fields[2].empty())
        FBlank = Fields[2][0];
    for (size_t I = 0; I < Body.size(); ++I)
    {
        const char C = Body[I];
        switch (C)
        {
        case '!':
            FLeadingBlanks = true;
            break;
        // Takes no position, so the case markers have no effect on the text.
        case '>':
        case '<':
            break;
        case '\\':
            // A backslash at the very end has nothing to escape and is dropped.
            if (I + 1 < Body.size())
                FPositions.push_back(Position{true, Body[++I]});
            break;
        case ':':
            FPositions.push_back(Position{true, FormatSettings.TimeSeparator});
            break;
        case '/':
            FPositions.push_back(Position{true, FormatSettings.DateSeparator});
            break;
        case '0':
        case '9':
        case '#':
        case 'L':
        case 'l':
        case 'A':
        case 'a':
        case 'C':
        case 'c':
            FPositions.push_back(Position{false, C});
            break;
        default:
            FPositions.push_back(Position{true, C});
            break;
        }
    }
}

bool EditMask::Accepts(int Pos, char Ch) const
{
    // The range test must come first, because IsLiteral throws for a position outside the mask.
    if (Pos < 0 || Pos >= Length() || IsLiteral(Pos))
        return false;
    // The character class functions are undefined for negative char values.
    const unsigned char U = static_cast<unsigned char>(Ch);
    switch (FPositions[static_cast<size_t>(Pos)].Char)
    {
    case '0':
        return std::isdigit(U) != 0;
    case '9':
        return std::isdigit(U) != 0 || Ch == ' ';
    case '#':
        return std::isdigit(U) != 0 || Ch == ' ' || Ch == '+' || Ch == '-';
    case 'L':
        return std::isalpha(U) != 0;
    case 'l':
        return std::isalpha(U) != 0 || Ch == ' ';
    case 'A':
        return std::isalnum(U) != 0;
    case 'a':
        return std::isalnum(U) != 0 || Ch == ' ';
    default:
        return U >= 32;
    }
}

String EditMask::EmptyText() const
{
    String Result;
    for (const Position& P : FPositions)
        Result += P.Literal ? P.Char : FBlank;
    return Result;
}

String EditMask::EditTextOf(const String& Value) const
{
    String Result = EmptyText();
    size_t V = 0;
    int Pos = 0;
    while (Pos < Length())
    {
        if (IsLiteral(Pos))
        {
            // Literals in the value are skipped only where they match, so a value that lacks one
            // still lines up.
            if (FSaveLiterals && V < Value.size() && Value[V] == LiteralAt(Pos))
                ++V;
            ++Pos;
            continue;
        }
        // One run of data positions up to the next literal.
        int End = Pos;
        while (End < Length() && !IsLiteral(End))
            ++End;
        String Run;
        while (V < Value.size() && static_cast<int>(Run.size()) < End - Pos)
        {
            // The next literal ends a short run early: with "!99-99" and "5-12" the first run is
            // "5", which goes to position 1 and gives "_5-12".
            if (FSaveLiterals && End < Length() && Value[V] == LiteralAt(End))
                break;
            Run += Value[V++];
        }
        // A short run sits at the right end of its positions when optional places lead.
        int At = Pos;
        if (FLeadingBlanks && static_cast<int>(Run.size()) < End - Pos)
            At = End - static_cast<int>(Run.size());
        for (char C : Run)
        {
            // A refused character still uses up its position, so those after it do not shift.
            Result[static_cast<size_t>(At)] = (C == ' ' || !Accepts(At, C)) ? FBlank : C;
            ++At;
        }
        Pos = End;
    }
    return Result;
}

String EditMask::TextOf(const String& EditText) const
{
    // Stops at the shorter of mask and text. A typed character equal to FBlank also comes back as
    // a space.
    String Result;
    for (int Pos = 0; Pos < Length() && Pos < static_cast<int>(EditText.size()); ++Pos)
    {
        const char C = EditText[static_cast<size_t>(Pos)];
        if (IsLiteral(Pos))
        {
            if (FSaveLiterals)
                Result += C;
        }
        else
            Result += C == FBlank ? ' ' : C;
    }
    return Result;
}

int EditMask::NextData(int Pos) const
{
    while (Pos < Length() && IsLiteral(Pos))
        ++Pos;
    return Pos;
}

int EditMask::PrevData(int Pos) const
{
    // Any position past the end starts from the last one; an empty mask therefore gives -1.
    if (Pos >= Length())
        Pos = Length() - 1;
    while (Pos >= 0 && IsLiteral(Pos))
        --Pos;
    return Pos;
}
} // namespace vcl_stdctrls
