/*
 * Creates the frame and transition with the item and deletes both.
 */
#include "catalogue/SBItem.h"

#include "catalogue/SBFrame.h"
#include "catalogue/SBTransition.h"

SBItem::SBItem() : Frame(new SBFrame), Transition(new SBTransition) {}

SBItem::~SBItem()
{
    delete Frame;
    delete Transition;
}
