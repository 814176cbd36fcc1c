/*
 * Moves the by-value message into FMessage, the storage that what() points into.
 */
#include "vcl/Exception.h"

#include <utility>

Exception::Exception(String message) : FMessage(std::move(message)) {}
