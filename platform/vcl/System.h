#pragma once
// The class library's basic types.

#include <string>

// Text: UTF-8.
using String = std::string;
