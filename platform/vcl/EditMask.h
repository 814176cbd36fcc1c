#pragma once
// An edit mask as the mask edit reads it: "<mask>;<save literals 0|1>;<blank character>".
// Mask characters: 0 (digit required), 9 (digit or blank), # (digit, sign or blank), L/l
// (letter), A/a (letter or digit), C/c (any character), ! (optional positions are kept as
// leading blanks), \ (the next character is a literal), : and / (the locale's time and date
// separators); everything else is a literal shown as it stands.

#include "vcl/System.h"

#include <vector>

namespace vcl_stdctrls
{
class EditMask
{
public:
    EditMask() = default;
    explicit EditMask(const String& Mask);

    bool Empty() const { return FPositions.empty(); }
    int Length() const { return static_cast<int>(FPositions.size()); }
    bool IsLiteral(int Pos) const { return FPositions.at(static_cast<size_t>(Pos)).Literal; }
    char LiteralAt(int Pos) const { return FPositions.at(static_cast<size_t>(Pos)).Char; }
    bool SaveLiterals() const { return FSaveLiterals; }
    char Blank() const { return FBlank; }
    // Whether Ch may stand at data position Pos.
    bool Accepts(int Pos, char Ch) const;
    // The edit text with no data entered.
    String EmptyText() const;
    // The edit text (literals in place, blank character where nothing is) for a Text value;
    // with SaveLiterals the value holds the literals, otherwise only the data characters.
    String EditTextOf(const String& Value) const;
    // The Text value of an edit text: blanks become spaces; literals kept with SaveLiterals.
    String TextOf(const String& EditText) const;
    // The first data position at or after Pos (Length() when none); at or before Pos (-1).
    int NextData(int Pos) const;
    int PrevData(int Pos) const;

private:
    struct Position
    {
        bool Literal = false;
        char Char = 0;
    };
    std::vector<Position> FPositions;
    bool FSaveLiterals = true;
    char FBlank = '_';
    bool FLeadingBlanks = false;
};
} // namespace vcl_stdctrls
