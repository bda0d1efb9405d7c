// The hidraw nodes read from sysfs, and the poll that uses them where no udev daemon runs.
#include "DeviceTestSupport.h"
#include "HidapiController.h"
#include "HidrawSysfs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// One uevent text and the node it should parse to. When Parsed is nullopt, ParseHidrawUevent must
// return false.
struct TUeventCase {
    const char* Name;
    const char* Text;
    std::optional<THidrawNode> Parsed; // nullopt: rejected
};

// Builds an expected parse result. Name is left at its default because the parser only reads the
// text and never the node's directory name.
THidrawNode Node(uint16_t Vid, uint16_t Pid, std::string HidName) {
    THidrawNode n;
    n.VendorID = Vid;
    n.ProductID = Pid;
    n.HidName = std::move(HidName);
    return n;
}

// Writes SysfsRoot/class/hidraw/NAME/device/uevent (no uevent when Text is null).
void AddNode(const QString& SysfsRoot, const QString& Name, const char* Text) {
    const QString dir = SysfsRoot + "/class/hidraw/" + Name + "/device";
    ASSERT_TRUE(QDir().mkpath(dir));
    // A null Text leaves the device directory without a uevent file, which is how a node with no
    // readable uevent is simulated.
    if (!Text) return;
    QFile f(dir + "/uevent");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Text);
}

// HID_ID holds bus, vendor and product as hex fields. Vendor and product are written with eight
// digits, and the parse keeps their 16-bit values, 0x0888 and 0x4000. The other lines are there
// only to be skipped.
const char* const DIMMERUEVENT = "DRIVER=hid-generic\n"
                                 "HID_ID=0003:00000888:00004000\n"
                                 "HID_NAME=Maker Time Controller\n"
                                 "HID_PHYS=usb-0000:00:14.0-2/input0\n"
                                 "HID_UNIQ=\n"
                                 "MODALIAS=hid:b0003g0001v00000888p00004000\n";
const char* const MOUSEUEVENT = "DRIVER=hid-generic\nHID_ID=0003:0000046D:0000C077\nHID_NAME=USB Mouse\n";

} // namespace

class HidrawUevent : public ::testing::TestWithParam<TUeventCase> {};

// The node is compared only when the text was accepted, since a rejected parse promises nothing
// about its contents.
TEST_P(HidrawUevent, Parse) {
    THidrawNode node;
    const bool ok = ParseHidrawUevent(GetParam().Text, node);
    ASSERT_EQ(ok, GetParam().Parsed.has_value());
    if (ok) {
        EXPECT_EQ(node, *GetParam().Parsed);
    }
}

// Accepted: any bus field, CRLF line ends, and a missing HID_NAME, which gives an empty name.
// Rejected: no HID_ID, a non-hex digit, a missing or empty field, a vendor of 0x10888 that exceeds
// 16 bits, a field longer than eight digits even when its value fits, and text after the product
// field.
INSTANTIATE_TEST_SUITE_P(
    Texts, HidrawUevent,
    ::testing::Values(TUeventCase{"UsbDimmer", DIMMERUEVENT, Node(0x0888, 0x4000, "Maker Time Controller")},
                      TUeventCase{"BluetoothKeyboard", "HID_ID=0005:0000046D:0000B342\nHID_NAME=Keys\n",
                                  Node(0x046D, 0xB342, "Keys")},
                      TUeventCase{"CarriageReturns", "HID_ID=0003:00000888:00004000\r\nHID_NAME=x\r\n",
                                  Node(0x0888, 0x4000, "x")},
                      TUeventCase{"NoName", "HID_ID=0003:00000888:00004000", Node(0x0888, 0x4000, "")},
                      TUeventCase{"NoHidId", "DRIVER=hid-generic\nHID_NAME=Time Controller\n", std::nullopt},
                      TUeventCase{"Empty", "", std::nullopt},
                      TUeventCase{"NotHex", "HID_ID=0003:0000088G:00004000\n", std::nullopt},
                      TUeventCase{"ProductMissing", "HID_ID=0003:00000888\n", std::nullopt},
                      TUeventCase{"FieldEmpty", "HID_ID=0003::00004000\n", std::nullopt},
                      TUeventCase{"VendorBeyond16Bits", "HID_ID=0003:00010888:00004000\n", std::nullopt},
                      TUeventCase{"FieldTooLong", "HID_ID=0003:000000000888:00004000\n", std::nullopt},
                      TUeventCase{"TrailingText", "HID_ID=0003:00000888:00004000 x\n", std::nullopt}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The result is sorted by name, so hidraw0 comes first although it was written second. Nodes
// without a uevent, with an unreadable ID, or not named hidraw are dropped, and a missing sysfs
// root yields an empty list.
TEST(HidrawNodes, ListsNodesWithAnIdByName) {
    QTemporaryDir sys;
    ASSERT_TRUE(sys.isValid());
    AddNode(sys.path(), "hidraw1", DIMMERUEVENT);
    AddNode(sys.path(), "hidraw0", MOUSEUEVENT);
    AddNode(sys.path(), "hidraw2", nullptr);                          // no uevent
    AddNode(sys.path(), "hidraw3", "HID_ID=garbage\n");               // unreadable ID
    AddNode(sys.path(), "event4", "HID_ID=0003:00000888:00004000\n"); // not a hidraw node
    const std::vector<THidrawNode> nodes = ListHidrawNodes(sys.path().toStdString());
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].Name, "hidraw0");
    EXPECT_EQ(nodes[0].VendorID, 0x046D);
    EXPECT_EQ(nodes[1].Name, "hidraw1");
    EXPECT_EQ(nodes[1].ProductID, 0x4000);
    EXPECT_TRUE(ListHidrawNodes(sys.path().toStdString() + "/nowhere").empty());
}

// Without udev the controller looks at sysfs: it opens (probes) only nodes with the dimmer's IDs,
// and notifies a change only when those nodes or their access change.
TEST(HidapiPoll, OpensOnlyTheDimmersNodesAndNotifiesTheirChanges) {
    // Probe stands in for opening /dev/NAME and returns the access error. An empty string means
    // the node can be opened. The 5 ms interval keeps the polls quick.
    QTemporaryDir sys;
    ASSERT_TRUE(sys.isValid());
    AddNode(sys.path(), "hidraw0", MOUSEUEVENT);
    std::vector<std::string> probed;
    std::string access = "Permission denied";
    THidapiOptions options;
    options.SysfsRoot = sys.path().toStdString();
    options.UseUdev = false;
    options.PollIntervalMs = 5;
    options.Probe = [&](const std::string& Path) {
        probed.push_back(Path);
        return access;
    };
    THidapiController ctl(options);
    EXPECT_STREQ(ctl.ChangeSource(), "polling");
    int changes = 0;
    ctl.SetOnDeviceChange([&] { ++changes; });
    // The first notification arrives even though only a mouse is present. The mouse is never
    // probed, because its IDs are not the dimmer's.
    ASSERT_TRUE(WaitUntil([&] { return changes == 1; })); // the first notification
    Settle(30);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(probed.empty());

    // The dimmer node's appearance causes exactly one change. After that it is probed on every
    // poll, yet no further change is notified while the probe result stays the same.
    AddNode(sys.path(), "hidraw7", DIMMERUEVENT);
    ASSERT_TRUE(WaitUntil([&] { return changes == 2; }));
    ASSERT_TRUE(WaitUntil([&] { return probed.size() >= 5; })); // polled again and again
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(std::all_of(probed.begin(), probed.end(), [](const auto& p) { return p == "/dev/hidraw7"; }));

    // A change in the probe result alone, with the node unchanged, causes a notification. The
    // node's removal causes one more, and then polling stays quiet.
    access.clear(); // the udev rule now lets us in
    ASSERT_TRUE(WaitUntil([&] { return changes == 3; }));
    ASSERT_TRUE(QDir(sys.path() + "/class/hidraw/hidraw7").removeRecursively());
    ASSERT_TRUE(WaitUntil([&] { return changes == 4; }));
    Settle(20);
    EXPECT_EQ(changes, 4);
}
