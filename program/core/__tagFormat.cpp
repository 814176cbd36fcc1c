/*
 * Resets the format record while carrying its display text across.
 */
#include "core/__tagFormat.h"

void __tagFormat::Clear()
{
    // Moved out first, because assigning a fresh record would empty it.
    String Kept = std::move(Text);
    *this = __tagFormat{};
    Text = std::move(Kept);
}
