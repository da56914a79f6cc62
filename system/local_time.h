// The current local date and time as a date-time value.
#pragma once

#include "base/date_time.h"

// The current local date and time, milliseconds included.
TDateTime LocalNow();
