/*
 * Sets the starting options of a message box and frees the caption list it creates.
 */
#include "core/tagTQELMsgDlgParams.h"

#include "vcl/TStringList.h"

tagTQELMsgDlgParams::tagTQELMsgDlgParams()
    : ShowCheckBox(false), Checked(false), AutoClose(false), CloseDelay(10), CustomButtons(new TStringList()),
      DefaultButton(0)
{}

tagTQELMsgDlgParams::~tagTQELMsgDlgParams()
{
    delete CustomButtons;
}
