#pragma once
// Why the last load of a document failed: errorCode 0 when it did not.

#include <string>

struct XMLDOMParseError
{
    long errorCode = 0;
    std::string reason;
    std::string url;
    long line = 0;
    long linepos = 0;
    long filepos = 0;
};
