#pragma once
// Options of ShowMessageDlgEx, made and freed by the caller around one call. The box reads every
// field and writes the check box's final state back into Checked.

#include "vcl/System.h"

class TStringList;

struct tagTQELMsgDlgParams
{
    tagTQELMsgDlgParams();
    ~tagTQELMsgDlgParams();
    tagTQELMsgDlgParams(const tagTQELMsgDlgParams&) = delete;
    tagTQELMsgDlgParams& operator=(const tagTQELMsgDlgParams&) = delete;

    // Show the "don't show again" check box.
    bool ShowCheckBox;
    // In: the check box's initial state; out: its state when the box closed.
    bool Checked;
    // Caption of the check box; empty keeps the box's own text.
    String CheckBoxText;
    // Close by itself after CloseDelay seconds (0 or less: no countdown).
    bool AutoClose;
    int CloseDelay;
    // Captions of extra buttons after all others; button i returns 20 + i. Owned by the record.
    TStringList* CustomButtons;
    // Index, in row order, of the button focused when the box opens; out of range means the first.
    int DefaultButton;
};

using TQELMsgDlgParams = tagTQELMsgDlgParams;
