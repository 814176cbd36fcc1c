/*
 * Builds a small help folder on disk and checks how a help path with an optional "::/page" topic
 * becomes the file to show, then checks that the viewer program sits in the folder
 * GetWindowsDirectory reports. An unusable topic yields the contents file, while a missing
 * contents file yields an empty string.
 */
#include "help/HelpTopic.h"
#include "help/HelpViewerFolder.h"
#include "support/ScopedTestRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
TEST(HelpTopic, TopicsResolveToPagesOfTheHelpFolder)
{
    testing_support::ScopedTestRoot root;
    const std::string folder = root.Path() + "/Help";
    fs::create_directories(folder + "/QEL-Morvik/Working");
    const std::string file = folder + "/QELMorvik.htm";
    std::ofstream(file) << "contents";
    std::ofstream(folder + "/QEL-Morvik/Working/scheduler.htm") << "page";
    // This page really exists, so the "../" case below falls back because of where the page lies,
    // not because it is missing.
    std::ofstream(root.Path() + "/outside.htm") << "outside";

    struct Case
    {
        std::string Appended;
        std::string Expected;
    };
    const Case cases[] = {
        {"::/QEL-Morvik/Working/scheduler.htm", folder + "/QEL-Morvik/Working/scheduler.htm"},
        {"::/QEL-Morvik/Working/scheduler.htm#tasks", folder + "/QEL-Morvik/Working/scheduler.htm"},
        {"", file},                                  // no topic: the contents page
        {"::/", file},                               // empty page
        {"::/QEL-Morvik/Working/missing.htm", file}, // a missing page falls back on the contents
        {"::/../outside.htm", file},                 // never a page outside the help folder
        {"::/QEL-Morvik/Working", file},             // a folder is no page
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpTopic::ResolvePage(file + c.Appended), c.Expected) << c.Appended;

    // Without the help file itself nothing is shown.
    EXPECT_EQ(HelpTopic::ResolvePage(folder + "/None.htm::/QEL-Morvik/Working/scheduler.htm"), "");
    EXPECT_EQ(HelpTopic::ResolvePage(""), "");
}

TEST(HelpViewerFolder, HoldsTheStandAloneViewer)
{
    char small[2];
    const UINT needed = GetWindowsDirectory(small, sizeof small);
    // A buffer that is too small makes the call return the size needed, terminator included; one
    // that fits, the length without it. A 10-character path gives 11, then 10.
    ASSERT_GT(needed, sizeof small);
    std::string folder(needed, '\0');
    const UINT length = GetWindowsDirectory(folder.data(), needed);
    ASSERT_EQ(length + 1, needed);
    // Drops the terminator, which would otherwise end the joined path early.
    folder.resize(length);
    EXPECT_EQ(access((folder + "/" + HELP_VIEWER_NAME).c_str(), X_OK), 0) << folder;
}
} // namespace
