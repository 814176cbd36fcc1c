#pragma once
// Raised for a damaged XML document and for misuse of a document or node.

#include "vcl/Exception.h"

class EXMLDocError : public Exception
{
public:
    using Exception::Exception;
};
