/*
 * Reads and writes dates as YYYY-MM-DD text, converts between civil dates and a signed day count,
 * and gives the local date of an instant. ParseDate accepts only real Gregorian dates from year
 * 1000 on. DayNumber and DateOfDayNumber are exact inverses, with the Unix epoch day as 0.
 */
#include "NatureSettings.h"

#include <cstdio>

namespace {
// Gregorian rule: years divisible by 100 are leap only when divisible by 400.
bool IsLeap(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int32_t DaysInMonth(int32_t y, int32_t m) {
    static constexpr int32_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12; ParseDate checks the month before calling this.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}
} // namespace

std::optional<TDate> ParseDate(const std::string& text) {
    // Fixed width: a one-digit month or day, a sign or a space is rejected.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int32_t parts[3] = {0, 0, 0};
    const size_t from[3] = {0, 5, 8}, to[3] = {4, 7, 10};
    for (size_t p = 0; p < 3; ++p)
        for (size_t k = from[p]; k < to[p]; ++k) {
            if (text[k] < '0' || text[k] > '9') return std::nullopt;
            // At most four digits per part, so no overflow.
            parts[p] = parts[p] * 10 + (text[k] - '0');
        }
    const TDate date{parts[0], parts[1], parts[2]};
    // The day is checked against its month, so day 31 of month 4 fails.
    if (date.Year < 1000 || date.Month < 1 || date.Month > 12 || date.Day < 1 ||
        date.Day > DaysInMonth(date.Year, date.Month))
        return std::nullopt;
    return date;
}

std::string DateText(const TDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return text;
}

// Days from civil and back: the well-known era arithmetic, exact for every Gregorian date.
int64_t DayNumber(const TDate& date) {
    // Years start in March, so February's leap day falls at the end of the counted year.
    const int64_t y = date.Year - (date.Month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t m = date.Month;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.Day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

TDate DateOfDayNumber(int64_t days) {
    days += 719468;
    // Floor division keeps days before year 0 in the right 400-year era.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int32_t>(y), static_cast<int32_t>(m), static_cast<int32_t>(d)};
}

TDate LocalDate(std::time_t when) {
    // Without tzset, localtime_r may not pick up a changed TZ variable.
    tzset();
    std::tm local{};
    localtime_r(&when, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
