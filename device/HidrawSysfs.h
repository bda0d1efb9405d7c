// The hidraw nodes as sysfs shows them, read without opening any device: what the poll looks at
// where no udev daemon reports changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct THidrawNode {
    std::string Name; // "hidraw3"; the device node is /dev/hidraw3
    uint16_t VendorID = 0;
    uint16_t ProductID = 0;
    std::string HidName; // HID_NAME: for USB devices manufacturer and product together

    friend bool operator==(const THidrawNode&, const THidrawNode&) = default;
};

// The nodes under SysfsRoot/class/hidraw whose device/uevent carries a readable HID_ID
// (bus:vendor:product in hexadecimal), sorted by name. Nodes without one are left out.
std::vector<THidrawNode> ListHidrawNodes(const std::string& SysfsRoot);

// The uevent lines of one node, parsed; false when HID_ID is missing or malformed.
bool ParseHidrawUevent(const std::string& Text, THidrawNode& Node);
