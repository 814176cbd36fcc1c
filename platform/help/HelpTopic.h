#pragma once
// Help files and topics. A help file is the contents page of a folder of HTML pages; a topic is
// appended to the file's path as "::/" followed by the path of a page below that folder, as in
// "/opt/app/Help/QELMorvik.htm::/QEL-Morvik/Working/scheduler.htm".

#include <string>

namespace HelpTopic
{
// The page that a help file with an appended topic names: the topic's page below the help file's
// folder, the help file itself when there is no topic or the topic's page is missing (or lies
// outside the folder), and empty when the help file itself does not exist.
std::string ResolvePage(const std::string& fileAndTopic);
} // namespace HelpTopic
