#include "gdi/Gdi.h"

#include <gtest/gtest.h>
