/*
 * Ends the owned descriptor's life; a negative one means nothing to close.
 */
#include "win/FileObject.h"

#include <unistd.h>

FileObject::~FileObject()
{
    if (FDescriptor >= 0)
        close(FDescriptor);
}
