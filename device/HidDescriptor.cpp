/*
 * Walks a HID report descriptor's items, tracking the global report size, count and ID through
 * push and pop, and sums each Output item's bits per report ID; the longest report in bytes, plus
 * its ID byte, is the result.
 */
#include "HidDescriptor.h"

#include <algorithm>
#include <cstddef>
#include <map>

THidOutputLayout ParseHidOutputLayout(const std::vector<uint8_t>& Descriptor) {
    struct TGlobals {
        uint32_t ReportSize = 0;
        uint32_t ReportCount = 0;
        uint32_t ReportID = 0;
    };
    TGlobals g;
    std::vector<TGlobals> stack;
    std::map<uint32_t, uint64_t> outputBits;
    THidOutputLayout out;

    std::size_t i = 0;
    while (i < Descriptor.size()) {
        const uint8_t prefix = Descriptor[i];
        // Long items carry nothing read here: the skip is 3 bytes plus the data size, so size 2
        // skips 5.
        if (prefix == 0xFE) { // long item: size byte, tag byte, data
            if (i + 1 >= Descriptor.size()) break;
            i += 3 + Descriptor[i + 1];
            continue;
        }
        // The low two bits give the data size, with 3 meaning 4 bytes; data is little-endian.
        const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (i + 1 + size > Descriptor.size()) break; // truncated: keep what was read
        uint32_t value = 0;
        for (std::size_t k = 0; k < size; ++k)
            value |= static_cast<uint32_t>(Descriptor[i + 1 + k]) << (8 * k);
        const uint8_t tagType = prefix & 0xFC;
        switch (tagType) {
        case 0x74:
            g.ReportSize = value;
            break;
        case 0x94:
            g.ReportCount = value;
            break;
        case 0x84:
            g.ReportID = value;
            out.NumberedReports = true;
            break;
        case 0xA4:
            stack.push_back(g);
            break;
        case 0xB4:
            // A pop with nothing pushed is ignored.
            if (!stack.empty()) {
                g = stack.back();
                stack.pop_back();
            }
            break;
        case 0x90:
            outputBits[g.ReportID] += uint64_t{g.ReportSize} * g.ReportCount;
            break;
        default:
            break;
        }
        i += 1 + size;
    }
    for (const auto& [id, bits] : outputBits) {
        // The report ID byte is always counted: without numbered reports it is the 0 in front.
        const auto bytes = static_cast<int64_t>((bits + 7) / 8) + 1;
        // Bits round up to bytes, capped at 1 MiB: Report Size 8 × Report Count 63 = 504 bits, so
        // 63 + 1 = 64 bytes.
        out.ReportLength =
            static_cast<int32_t>(std::max<int64_t>(out.ReportLength, std::min<int64_t>(bytes, 1 << 20)));
    }
    return out;
}
