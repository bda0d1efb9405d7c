// What the program needs from a HID report descriptor: the length of its output report.
#pragma once

#include <cstdint>
#include <vector>

struct THidOutputLayout {
    int32_t ReportLength = 0;     // bytes of the longest output report, report ID byte included; 0: none
    bool NumberedReports = false; // the descriptor declares report IDs
};

THidOutputLayout ParseHidOutputLayout(const std::vector<uint8_t>& Descriptor);
