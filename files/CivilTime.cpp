/*
 * Converts between calendar fields and a count of seconds in integer arithmetic. WallSeconds and
 * WallTimeOf undo each other for valid dates; both work on years that start in March, which puts
 * the leap day last. LocalWallSeconds alone asks the system for the time zone, then passes the
 * local fields to WallSeconds.
 */
#include "CivilTime.h"

#include <ctime>

namespace morvane {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 in the proleptic Gregorian calendar, counted in eras of 400 years
// so that every year of four digits, and those before 1970, come out exact.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are moved down first: year -1 falls in era
    // -1 as yearOfEra 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // Days since 1 March. For 1 January 1970 the shifted year is 1969 and this gives 306, so
    // dayOfEra is 135080; with era 4 the sum is 719468, and taking that off gives day 0.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

}  // namespace

std::int64_t WallSeconds(int year, int month, int day, int hour, int minute, int second) {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) *
               kSecondsPerDay +
           hour * 3600 + minute * 60 + second;
}

BrokenDownTime WallTimeOf(std::int64_t wallSeconds) {
    std::int64_t days = wallSeconds / kSecondsPerDay;
    std::int64_t rest = wallSeconds % kSecondsPerDay;
    // One second before 1970 gives rest -1 on day 0; this turns it into 86399 on day -1, 23:59:59
    // on 31 December 1969.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    // Index 0 is March; 10 and 11 are January and February, which belong to the next calendar
    // year, hence the 1 added to the year.
    const unsigned month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
    return BrokenDownTime{static_cast<int>(year),
                          static_cast<int>(month),
                          static_cast<int>(day),
                          static_cast<int>(rest / 3600),
                          static_cast<int>(rest / 60 % 60),
                          static_cast<int>(rest % 60)};
}

std::int64_t LocalWallSeconds(std::int64_t utcSeconds) {
    const auto moment = static_cast<std::time_t>(utcSeconds);
    const std::tm* local = std::localtime(&moment);
    if (local == nullptr) {
        return utcSeconds;
    }
    return WallSeconds(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour,
                       local->tm_min, local->tm_sec);
}

}  // namespace morvane
