/*
 * Passes a switch change to the handler, and stays silent when nothing changed.
 */
#include "controls-extra/TKVDThumbnailViewerStyles.h"

void TKVDThumbnailViewerStyles::Set(int Option, bool Value)
{
    if (FValues[Option] == Value)
        return;
    FValues[Option] = Value;
    if (OnOptionChange)
        OnOptionChange(this, Option);
}
