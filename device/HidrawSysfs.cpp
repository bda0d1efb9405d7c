/*
 * Lists the hidraw nodes under a sysfs root without opening any device. ListHidrawNodes reads each
 * node's device/uevent text and hands it to ParseHidrawUevent, which fills in the IDs and decides
 * whether the node is kept. The result is sorted by name, so two listings of unchanged nodes come
 * out in the same order and compare equal.
 */
#include "HidrawSysfs.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace {

// A hexadecimal field of exactly its whole text, at most 0xFFFFFFFF.
bool ParseHex(std::string_view Text, uint32_t& Value) {
    // More than 8 digits cannot fit 32 bits. The end check refuses trailing text, so "88x" fails
    // instead of reading as 0x88.
    if (Text.empty() || Text.size() > 8) return false;
    const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), Value, 16);
    return ec == std::errc() && end == Text.data() + Text.size();
}

} // namespace

bool ParseHidrawUevent(const std::string& Text, THidrawNode& Node) {
    bool haveId = false;
    std::istringstream lines(Text);
    std::string line;
    while (std::getline(lines, line)) {
        // Strips a carriage return so that a CRLF-ended line still matches.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string_view l(line);
        if (l.starts_with("HID_NAME=")) {
            Node.HidName = line.substr(9);
        } else if (l.starts_with("HID_ID=")) {
            // bus:vendor:product, as in 0003:00000888:00004000
            const std::string_view id = l.substr(7);
            const auto c1 = id.find(':');
            // c2 is searched for only after a first colon; with fewer than two colons it stays
            // npos and the node is refused.
            const auto c2 = c1 == std::string_view::npos ? c1 : id.find(':', c1 + 1);
            uint32_t bus = 0, vendor = 0, product = 0;
            // 0003:00000888:00004000 gives bus 3, vendor 0x888 and product 0x4000. A vendor above
            // 0xFFFF rejects the whole node instead of being truncated, even if an earlier HID_ID
            // line parsed.
            if (c2 == std::string_view::npos || !ParseHex(id.substr(0, c1), bus) ||
                !ParseHex(id.substr(c1 + 1, c2 - c1 - 1), vendor) || !ParseHex(id.substr(c2 + 1), product) ||
                vendor > 0xFFFF || product > 0xFFFF)
                return false;
            Node.VendorID = static_cast<uint16_t>(vendor);
            Node.ProductID = static_cast<uint16_t>(product);
            haveId = true;
        }
    }
    // A later valid HID_ID overwrites an earlier one, and HID_NAME alone never keeps a node.
    return haveId;
}

std::vector<THidrawNode> ListHidrawNodes(const std::string& SysfsRoot) {
    namespace fs = std::filesystem;
    std::vector<THidrawNode> out;
    std::error_code ec;
    fs::directory_iterator it(fs::path(SysfsRoot) / "class" / "hidraw", ec);
    if (ec) return out;
    // An iteration error ends the listing but keeps the nodes already read.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        if (!name.starts_with("hidraw")) continue;
        std::ifstream in(it->path() / "device" / "uevent");
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        THidrawNode node;
        node.Name = name;
        if (ParseHidrawUevent(text.str(), node)) out.push_back(std::move(node));
    }
    std::sort(out.begin(), out.end(),
              [](const THidrawNode& a, const THidrawNode& b) { return a.Name < b.Name; });
    return out;
}
