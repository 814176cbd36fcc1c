#pragma once
// Keyboard shortcuts as text and numbers: "Ctrl+P", "Shift+F2", "Ctrl+Num +", "Del".

#include "vcl/ControlTypes.h"

TShortCut ShortCut(WORD Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, WORD& Key, TShiftState& Shift);
String ShortCutToText(TShortCut ShortCut);
// 0 for text that names no shortcut. Modifier names and key names compare without case.
TShortCut TextToShortCut(const String& Text);
