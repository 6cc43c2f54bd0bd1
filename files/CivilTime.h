// Dates and times of the calendar as plain numbers: a wall-clock time (what a clock showed,
// in no time zone) counted in seconds from 1970-01-01 00:00, so that times of any source
// compare as integers, and back to its fields.
#pragma once

#include <cstdint>

namespace morvane {

struct BrokenDownTime {
    int year, month, day, hour, minute, second;
};

// The seconds of a wall-clock time; the fields are not checked.
std::int64_t WallSeconds(int year, int month, int day, int hour, int minute, int second);
// The fields of a wall-clock time.
BrokenDownTime WallTimeOf(std::int64_t wallSeconds);
// A moment (seconds since 1970-01-01 00:00 UTC) as the user's clock shows it; where the
// system cannot say, the moment in UTC.
std::int64_t LocalWallSeconds(std::int64_t utcSeconds);

}  // namespace morvane
