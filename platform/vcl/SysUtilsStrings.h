#pragma once
// Text functions of the run-time library. Positions are 1-based as in the class library; text is
// UTF-8. UpperCase/LowerCase/SameText/CompareText change and compare ASCII letters only; the
// Ansi* forms handle every letter.

#include "vcl/Set.h"
#include "vcl/System.h"

String Trim(const String& S);
String TrimLeft(const String& S);
String TrimRight(const String& S);

String UpperCase(const String& S);
String LowerCase(const String& S);
String AnsiUpperCase(const String& S);
String AnsiLowerCase(const String& S);

// <0, 0, >0 as S1 sorts before, with or after S2.
int CompareStr(const String& S1, const String& S2);
int CompareText(const String& S1, const String& S2);
int AnsiCompareStr(const String& S1, const String& S2);
int AnsiCompareText(const String& S1, const String& S2);
bool SameText(const String& S1, const String& S2);
bool AnsiSameText(const String& S1, const String& S2);

// 1-based position of Substr in S, 0 when absent.
int Pos(const String& Substr, const String& S);
// Count characters from Index (1-based); out-of-range parts are clipped.
String Copy(const String& S, int Index, int Count);
void Delete(String& S, int Index, int Count);
void Insert(const String& Source, String& S, int Index);

enum TReplaceFlag
{
    rfReplaceAll,
    rfIgnoreCase
};
using TReplaceFlags = Set<TReplaceFlag, rfReplaceAll, rfIgnoreCase>;
String StringReplace(const String& S, const String& OldPattern, const String& NewPattern, TReplaceFlags Flags);

// Quote is doubled inside and put around: AnsiQuotedStr("it's", '\'') == "'it''s'".
String QuotedStr(const String& S);
String AnsiQuotedStr(const String& S, char Quote);
// The reverse; text that does not start with Quote comes back unchanged.
String AnsiDequotedStr(const String& S, char Quote);
