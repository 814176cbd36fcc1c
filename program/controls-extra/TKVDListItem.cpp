/*
 * Stores the new selection state before reporting it, so a handler already reads it in the item.
 */
#include "controls-extra/TKVDListItem.h"

void TKVDListItem::SetSelected(bool Value)
{
    if (Value == Selected)
        return;
    Selected = Value;
    if (OnChange)
    {
        std::int32_t NewValue = Value ? 1 : 0;
        OnChange(this, 0, nullptr, &NewValue);
    }
}
