// The program's own version block, which the About box reads.

#include "utils/QELUTILSVersion.h"

#include <gtest/gtest.h>

namespace
{
// Every text the About box shows is in the block: none falls back to "0.0.0.0".
TEST(ProgramVersion, HoldsTheTextsOfTheAboutBox)
{
    const struct
    {
        const char* Key;
        const char* Text;
    } Cases[] = {{"ProductName", "QEL Morvik"}, {"FileVersion", "2.0.0.0"}, {"LegalCopyright", "Copyright © NORVANE"}};
    for (const auto& C : Cases)
        EXPECT_EQ(QELUTILS::GetVersionInfo(QEL_PROGRAM, C.Key), C.Text) << C.Key;
}
} // namespace
