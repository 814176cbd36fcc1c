#pragma once
// The keys of a list's in-place caption edit, for the windows whose key hook sees every key of the
// program before the focused control does.

#include "win/MessageQueue.h"

class TCustomListView;

// While List edits an item's caption, a key belongs to the edit box: a blank goes into the name,
// Esc ends the edit, Del deletes text. Such a key message (any but F1, which stays the window's
// help) is given to the edit box alone, before the shortcuts of the window's menus and actions
// could take it (F2 would rename anew, a menu's Del would delete the item), and marked handled;
// the answer is then true and the hook does nothing else with the key. Otherwise false.
bool KeyToCaptionEdit(TCustomListView* List, MSG& Msg, bool& Handled);
