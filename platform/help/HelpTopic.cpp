/*
 * Splits the argument at the first "::", joins the tidied topic to the help file's folder and
 * compares the normalized paths as text; the disk is asked only whether a path is a regular file.
 */
#include "help/HelpTopic.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
bool IsRegularFile(const fs::path& path)
{
    // With an error code a failed query gives false instead of throwing.
    std::error_code error;
    return fs::is_regular_file(path, error);
}
} // namespace

namespace HelpTopic
{
std::string ResolvePage(const std::string& fileAndTopic)
{
    const auto separator = fileAndTopic.find("::");
    const fs::path file = fileAndTopic.substr(0, separator);
    if (file.empty() || !IsRegularFile(file))
        return {};
    if (separator == std::string::npos)
        return file.string();
    std::string topic = fileAndTopic.substr(separator + 2);
    // Joining a path that starts with '/' would replace the folder instead of extending it.
    while (!topic.empty() && topic.front() == '/')
        topic.erase(0, 1);
    // A page anchor ("page.htm#part") names the page.
    if (const auto hash = topic.find('#'); hash != std::string::npos)
        topic.erase(hash);
    if (topic.empty())
        return file.string();
    const fs::path folder = file.parent_path().lexically_normal();
    const fs::path page = (folder / topic).lexically_normal();
    // For folder "/h" and topic "../x.htm" this is "../x.htm", so the help file is returned.
    const fs::path inside = page.lexically_relative(folder);
    if (inside.empty() || *inside.begin() == ".." || !IsRegularFile(page))
        return file.string();
    return page.string();
}
} // namespace HelpTopic
