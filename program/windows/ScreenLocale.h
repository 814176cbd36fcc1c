#pragma once
// The English name of the system locale's country, as the analog tuner's first tuning looks it
// up in the server's country list; empty when it cannot be read.

#include "vcl/System.h"

String SystemLocaleCountry();
