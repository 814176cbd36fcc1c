#include "core/QELHelp.h"

#include "support/ScopedTestRoot.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace
{
namespace fs = std::filesystem;

// Makes a fake opener the help viewer's opener: it writes the page it is given and its process
// id next to itself, then waits.
class HelpTest : public ::testing::Test
{
protected:
    testing_support::ScopedTestRoot root;
    std::string bin = root.Path() + "/bin";

    void SetUp() override
    {
        fs::create_directories(bin);
        const std::string viewer = bin + "/opener";
        std::ofstream(viewer) << "#!/bin/sh\n"
                                 "echo \"$1\" > \"$(dirname \"$0\")/arg.tmp\"\n"
                                 "echo $$ >> \"$(dirname \"$0\")/arg.tmp\"\n"
                                 "mv \"$(dirname \"$0\")/arg.tmp\" \"$(dirname \"$0\")/arg\"\n"
                                 "exec sleep 30\n";
        fs::permissions(viewer, fs::perms::owner_all);
        setenv("QEL_OPENER", viewer.c_str(), 1);
    }
    void TearDown() override
    {
        QELHelp::Deinitialize();
        QELHelp::Initialize("", 0);
        unsetenv("QEL_OPENER");
    }

    // The argument and process id the viewer reported; empty when it did not start.
    std::pair<std::string, long> WaitForViewer()
    {
        const std::string report = bin + "/arg";
        for (int i = 0; i < 500 && !fs::exists(report); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(report);
        std::string argument;
        long pid = 0;
        std::getline(in, argument);
        in >> pid;
        fs::remove(report);
        return {argument, pid};
    }
};

TEST_F(HelpTest, ShowsTheFileAndEndsThePreviousViewer)
{
    const std::string file = root.Path() + "/guide.chm";
    QELHelp::Initialize(file, 1);
    EXPECT_EQ(QELHelp::GetPath(), file);
    // No help file: nothing starts.
    QELHelp::Show("intro.htm");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(bin + "/arg") || fs::exists(bin + "/arg.tmp"));

    std::ofstream(file) << "help";
    std::ofstream(root.Path() + "/intro.htm") << "intro";
    QELHelp::Show("intro.htm");
    const auto first = WaitForViewer();
    EXPECT_EQ(first.first, root.Path() + "/intro.htm") << "the topic's page of the help folder";
    ASSERT_GT(first.second, 0);
    EXPECT_EQ(kill(pid_t(first.second), 0), 0);

    // Without a help type the topic is not added; the first viewer is gone.
    QELHelp::Initialize(file, 0);
    QELHelp::Show("intro.htm");
    const auto second = WaitForViewer();
    EXPECT_EQ(second.first, file);
    EXPECT_NE(kill(pid_t(first.second), 0), 0);

    QELHelp::Deinitialize();
    EXPECT_NE(kill(pid_t(second.second), 0), 0);
}
} // namespace
