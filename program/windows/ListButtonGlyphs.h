#pragma once
// The pictures of the icon-only buttons under the favourites and snapshots lists, drawn in code.

class TImageList;

// Indexes of the pictures in the list that AddListButtonGlyphs fills.
enum TListButtonGlyph
{
    lbgRemove = 0, // a red cross: remove the selected entries
    lbgClear = 1,  // a struck-out list: remove them all
};

// Makes List 16 x 16 and adds the two pictures on a transparent background, in the order above.
void AddListButtonGlyphs(TImageList* List);
