#pragma once
// The backend without a screen: windows are pictures in memory, input comes from WinInput calls
// (tests inject it), and any window can be written to a PNG file.

#include "display/SurfaceBackend.h"

namespace display
{
class HeadlessBackend : public SurfaceBackend
{
public:
    explicit HeadlessBackend(SIZE screen = SIZE{1920, 1080}) : FScreen(screen) {}

    std::string Name() const override { return "headless"; }
    SIZE ScreenSize() const override { return FScreen; }

private:
    SIZE FScreen;
};
} // namespace display
