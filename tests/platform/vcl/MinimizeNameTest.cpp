// Folder names shortened to a width: leading folders give way to "..." one at a time.
#include "vcl/MinimizeName.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

#include <gtest/gtest.h>

namespace
{
TEST(MinimizeName, LeadingFoldersGiveWayOneAtATime)
{
    TBitmap Bitmap;
    Bitmap.SetSize(10, 10);
    TCanvas* Canvas = Bitmap.Canvas();
    const String Path = "/home/user/Videos/TV";
    const char* const Steps[] = {
        "/home/user/Videos/TV", "/.../user/Videos/TV", "/.../Videos/TV", "/.../TV", ".../TV", "TV"};
    for (const char* Expected : Steps)
        EXPECT_EQ(MinimizeName(Path, Canvas, Canvas->TextWidth(Expected)), Expected);
    EXPECT_EQ(MinimizeName(Path, Canvas, 0), "TV");
    EXPECT_EQ(MinimizeName("TV", Canvas, 0), "TV");
    EXPECT_EQ(MinimizeName("", Canvas, 0), "");
}
} // namespace
