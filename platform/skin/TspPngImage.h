#pragma once
// The skin pack's PNG picture: a PNG with its alpha channel, drawn blended by alpha. Assigning
// copies the pixels (from another PNG picture, a bitmap or any picture); every change of the
// pixels tells OnChange.

#include "vcl/TPngImage.h"

class TspPngImage : public TPngImage
{
public:
    TspPngImage() = default;
};
