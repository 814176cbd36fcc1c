/*
 * Converts shortcuts between a key with its shift state, one packed number and text. The low byte
 * of the number holds the key and the modifier flags are added to it. KeyText is the single source
 * of key names: writing calls it once, and reading searches it for a key whose name matches, so a
 * name added there works in both directions.
 */
#include "vcl/ShortCuts.h"

#include "vcl/SysUtilsStrings.h"
#include "win/Input.h"

namespace
{
struct KeyName
{
    WORD Key;
    const char* Name;
};

constexpr KeyName KeyNames[] = {
    {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},        {VK_ESCAPE, "Esc"},     {VK_RETURN, "Enter"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},      {VK_END, "End"},        {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"},    {VK_DOWN, "Down"},      {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
    {VK_ADD, "Num +"},  {VK_SUBTRACT, "Num -"}, {VK_MULTIPLY, "Num *"}, {VK_DIVIDE, "Num /"},
};

// Returns an empty string for a key without a name; both text conversions treat that as no
// shortcut.
String KeyText(WORD Key)
{
    // The key codes of digits and capital letters equal their character codes.
    if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z'))
        return String(1, static_cast<char>(Key));
    if (Key >= VK_F1 && Key <= VK_F24)
        return "F" + std::to_string(Key - VK_F1 + 1);
    if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9)
        return "Num " + std::to_string(Key - VK_NUMPAD0);
    for (const KeyName& Entry : KeyNames)
        if (Entry.Key == Key)
            return Entry.Name;
    return String();
}

String WithoutBlanks(const String& Text)
{
    String Result;
    for (char C : Text)
        if (C != ' ')
            Result += C;
    return Result;
}
} // namespace

TShortCut ShortCut(WORD Key, TShiftState Shift)
{
    // A key code above 255 would run into the bits kept for modifiers, so it gives 0, no shortcut.
    if (Key & 0xFF00)
        return 0;
    TShortCut Result = Key;
    if (Shift.Contains(ssShift))
        Result |= scShift;
    if (Shift.Contains(ssCtrl))
        Result |= scCtrl;
    if (Shift.Contains(ssAlt))
        Result |= scAlt;
    return Result;
}

void ShortCutToKey(TShortCut ShortCut, WORD& Key, TShiftState& Shift)
{
    Key = ShortCut & 0xFF;
    Shift = TShiftState();
    if (ShortCut & scShift)
        Shift << ssShift;
    if (ShortCut & scCtrl)
        Shift << ssCtrl;
    if (ShortCut & scAlt)
        Shift << ssAlt;
}

String ShortCutToText(TShortCut ShortCut)
{
    const String Name = KeyText(ShortCut & 0xFF);
    // Modifiers alone give no text: without a named key the result is empty.
    if (Name.empty())
        return String();
    String Result;
    if (ShortCut & scShift)
        Result += "Shift+";
    if (ShortCut & scCtrl)
        Result += "Ctrl+";
    if (ShortCut & scAlt)
        Result += "Alt+";
    return Result + Name;
}

TShortCut TextToShortCut(const String& Text)
{
    String Rest = Text;
    TShortCut Modifiers = 0;
    // Modifiers come first, each followed by '+'; the key may itself be "+" ("Num +").
    for (;;)
    {
        // Made anew in each round because Rest has just lost a modifier; the modifiers may
        // therefore come in any order.
        const String Upper = UpperCase(Rest);
        if (Upper.rfind("SHIFT+", 0) == 0)
            Modifiers |= scShift, Rest.erase(0, 6);
        else if (Upper.rfind("CTRL+", 0) == 0)
            Modifiers |= scCtrl, Rest.erase(0, 5);
        else if (Upper.rfind("ALT+", 0) == 0)
            Modifiers |= scAlt, Rest.erase(0, 4);
        else
            break;
    }
    if (Rest.empty())
        return 0;
    // Blanks are dropped on both sides of the comparison, so "ctrl+num +" leaves "num +", becomes
    // "NUM+" and matches the key named "Num +".
    const String Wanted = UpperCase(WithoutBlanks(Rest));
    // The lowest key code with a matching name wins.
    for (int Key = 1; Key < 256; ++Key)
    {
        const String Name = KeyText(static_cast<WORD>(Key));
        if (!Name.empty() && UpperCase(WithoutBlanks(Name)) == Wanted)
            return static_cast<TShortCut>(Key | Modifiers);
    }
    return 0;
}
