// What the bridge reads and writes without a broker: the broker's address, the delay between
// attempts, the discovery configs and the payloads of Home Assistant's commands.
#include "Discovery.h"
#include "MqttClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace {

// One row of the address table. Accepted rows must parse to exactly Want; refused rows leave Want
// empty, since only the exception is checked for them.
struct TUrlRow {
    const char* Name;
    const char* Url;
    bool Ok;
    TMqttEndpoint Want;
};

class TMqttUrl : public ::testing::TestWithParam<TUrlRow> {};

// Accepted rows compare the whole endpoint (host, port and TLS flag) at once. Refused rows must
// throw std::invalid_argument. Another exception type escapes the catch and fails the test, and no
// exception at all reaches ADD_FAILURE.
TEST_P(TMqttUrl, ReadsHostPortAndTlsOrSaysWhy) {
    const TUrlRow& row = GetParam();
    if (row.Ok) {
        EXPECT_EQ(ParseMqttUrl(row.Url), row.Want);
        return;
    }
    try {
        ParseMqttUrl(row.Url);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        // A refused address never shows a password in the message.
        EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
    }
}

// The rows pin the defaults: no port gives 1883, and mqtts gives 8883 with TLS. IPv6 brackets are
// stripped from the host. A lone trailing slash is accepted but any path is refused, and ports
// outside 1..65535 are refused. The two login rows carry "secret" so the check on the message text
// has something to find.
INSTANTIATE_TEST_SUITE_P(
    Rows, TMqttUrl,
    ::testing::Values(
        TUrlRow{"HostTakesThePlainPort", "mqtt://broker.lan", true, {"broker.lan", 1883, false}},
        TUrlRow{"PortGiven", "mqtt://127.0.0.1:1884/", true, {"127.0.0.1", 1884, false}},
        TUrlRow{"TlsTakesItsOwnPort", "mqtts://ha.local", true, {"ha.local", 8883, true}},
        TUrlRow{"Ipv6InBrackets", "mqtt://[::1]:1885", true, {"::1", 1885, false}},
        TUrlRow{"OtherScheme", "http://broker", false, {}}, TUrlRow{"NoHost", "mqtt://", false, {}},
        TUrlRow{"PortZero", "mqtt://h:0", false, {}}, TUrlRow{"PortTooHigh", "mqtt://h:65536", false, {}},
        TUrlRow{"PortNotANumber", "mqtt://h:x", false, {}},
        TUrlRow{"UnclosedBracket", "mqtt://[::1:1883", false, {}},
        TUrlRow{"Path", "mqtt://h/topic", false, {}},
        TUrlRow{"LoginInTheAddress", "mqtt://lx751:secret@h", false, {}},
        TUrlRow{"LoginInAnotherScheme", "http://lx751:secret@h", false, {}}),
    [](const auto& Info) { return Info.param.Name; });

// The delay for an attempt is the first delay doubled once per attempt, up to the cap. Attempt 5
// gives 1000·32 = 32000; attempt 6 would be 64000, so it gives 60000, as do all later attempts.
TEST(ReconnectDelay, DoublesFromOneSecondAndStaysAtAMinute) {
    std::vector<int> got;
    for (int attempt = 0; attempt < 9; ++attempt)
        got.push_back(ReconnectDelayMs(attempt, 1000, 60000));
    EXPECT_EQ(got, (std::vector<int>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000}));
    // A doubling done by shift or multiply would pass the int range long before a million
    // attempts; the result must still be the cap.
    EXPECT_EQ(ReconnectDelayMs(1000000, 1000, 60000), 60000); // no overflow after days away
}

// --- Discovery ------------------------------------------------------------------------------------

TEST(Discovery, EveryEntityIsOneDeviceWithUniqueIdsAvailabilityAndTheBridgesTopics) {
    const auto messages = DiscoveryMessages("ha/disc", "tank-2", "1.1.0.0");
    // The topics are built from the same node id as the discovery messages, so the set below is
    // every command topic the bridge listens on: clock, send, override and five lights.
    const TBridgeTopics topics{"tank-2"};
    std::set<std::string> ids, components;
    const std::set<std::string> commands = {topics.ClockSet(),  topics.ProgramSend(), topics.OverrideSet(),
                                            topics.LightSet(0), topics.LightSet(1),   topics.LightSet(2),
                                            topics.LightSet(3), topics.LightSet(4)};
    std::set<std::string> commandTopics;
    for (const auto& m : messages) {
        SCOPED_TRACE(m.Topic);
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(m.Payload, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        const QJsonObject c = doc.object();
        const std::string id = c["unique_id"].toString().toStdString();
        // insert().second is false for an id already seen, which is how a duplicate unique_id
        // shows.
        EXPECT_TRUE(ids.insert(id).second) << "unique_id " << id << " twice";
        // PREFIX/<component>/<node id>/<object>/config, the object being the unique id's tail.
        const std::string component = m.Topic.substr(8, m.Topic.find('/', 8) - 8);
        components.insert(component);
        // The object segment must equal the unique id without its first seven characters.
        EXPECT_EQ(m.Topic, "ha/disc/" + component + "/tank-2/" + id.substr(7) + "/config");
        EXPECT_EQ(c["availability_topic"].toString().toStdString(), "tank-2/status");
        EXPECT_EQ(c["device"]["identifiers"], QJsonArray{"lx751_tank-2"});
        EXPECT_EQ(c["device"]["name"], "LX751");
        EXPECT_FALSE(c["name"].toString().isEmpty());
        // Collected in a set, so a topic used twice counts once. The final comparison then demands
        // each command topic and nothing else.
        if (c.contains("command_topic")) commandTopics.insert(c["command_topic"].toString().toStdString());
        if (c.contains("state_topic")) {
            // rfind with position 0 can only match at the start, so this is a starts-with check.
            EXPECT_EQ(c["state_topic"].toString().toStdString().rfind("tank-2/", 0), 0u);
        }
    }
    // Connected, five levels, clock, sent, outcome, two buttons, five lights, the override length.
    EXPECT_EQ(messages.size(), 17u);
    // Exactly these five component kinds, no more and no fewer, across the 17 messages.
    EXPECT_EQ(components, (std::set<std::string>{"binary_sensor", "button", "light", "number", "sensor"}));
    EXPECT_EQ(commandTopics, commands);
}

struct TNamesRow {
    const char* Name;
    const char* Prefix;
    const char* NodeId;
    bool Ok;
};

class TDiscoveryNames : public ::testing::TestWithParam<TNamesRow> {};

// The checker reports a refusal only by throwing std::invalid_argument. A different exception type
// fails both branches.
TEST_P(TDiscoveryNames, TakeOnlyWhatHomeAssistantTakes) {
    const TNamesRow& row = GetParam();
    if (row.Ok)
        EXPECT_NO_THROW(CheckDiscoveryNames(row.Prefix, row.NodeId));
    else
        EXPECT_THROW(CheckDiscoveryNames(row.Prefix, row.NodeId), std::invalid_argument);
}

// Per these rows, a prefix may nest with slashes but may not be empty, start with a slash or hold
// # or +. A node id may hold letters, digits, underscores and hyphens, but not be empty or hold a
// space, a slash or non-ASCII bytes.
INSTANTIATE_TEST_SUITE_P(Rows, TDiscoveryNames,
                         ::testing::Values(TNamesRow{"Defaults", "homeassistant", "lx751", true},
                                           TNamesRow{"NestedPrefix", "home/ha", "tank_2-b", true},
                                           TNamesRow{"EmptyPrefix", "", "lx751", false},
                                           TNamesRow{"WildcardPrefix", "home/#", "lx751", false},
                                           TNamesRow{"PlusPrefix", "home/+/x", "lx751", false},
                                           TNamesRow{"OuterSlash", "/home", "lx751", false},
                                           TNamesRow{"EmptyNode", "homeassistant", "", false},
                                           TNamesRow{"SpaceInNode", "homeassistant", "my tank", false},
                                           TNamesRow{"SlashInNode", "homeassistant", "a/b", false},
                                           TNamesRow{"NonAsciiNode", "homeassistant", "k\xc3\xbcste", false}),
                         [](const auto& Info) { return Info.param.Name; });

// --- Commands -------------------------------------------------------------------------------------

enum class TTarget { Light, Minutes, Press };

// Light and Minutes are compared only for accepted rows of their own target; the other rows keep
// the defaults.
struct TCommandRow {
    const char* Name;
    TTarget Target;
    QByteArray Payload;
    bool Ok;
    TLightCommand Light = {};
    int32_t Minutes = 0;
};

class TCommandPayload : public ::testing::TestWithParam<TCommandRow> {};

// Besides the outcome, the error text must be empty exactly when the parse succeeds. A refusal
// must always say why, and a success must leave the string untouched.
TEST_P(TCommandPayload, IsReadOrRefusedWithAReason) {
    const TCommandRow& row = GetParam();
    std::string error;
    bool ok = false;
    switch (row.Target) {
    case TTarget::Light: {
        const auto c = ParseLightCommand(row.Payload, error);
        ok = c.has_value();
        if (c && row.Ok) {
            EXPECT_EQ(*c, row.Light);
        }
        break;
    }
    case TTarget::Minutes: {
        const auto m = ParseOverrideMinutes(row.Payload, error);
        ok = m.has_value();
        if (m && row.Ok) {
            EXPECT_EQ(*m, row.Minutes);
        }
        break;
    }
    case TTarget::Press:
        // ParsePress reports only yes or no, so its rows carry no value to compare.
        ok = ParsePress(row.Payload, error);
        break;
    }
    EXPECT_EQ(ok, row.Ok);
    EXPECT_EQ(error.empty(), row.Ok) << error;
}

// Valid JSON with a valid state and brightness, 337 bytes long. Its refusal in the table below can
// rest only on its size.
const QByteArray Huge = "{\"state\":\"ON\",\"brightness\":50,\"x\":\"" + QByteArray(300, 'a') + "\"}";

// The rows fix the light rules: brightness 39.5 rounds to 40, transition is ignored, brightness
// must be a JSON number in 0..100, and "ON"/"OFF" are case-sensitive. Minutes must be whole and in
// 1..240; "240.0" passes, yet "1e2" is refused though it equals 100. A press is exactly "PRESS"
// with no line end.
INSTANTIATE_TEST_SUITE_P(
    Rows, TCommandPayload,
    ::testing::Values(
        TCommandRow{"LightOnAtALevel", TTarget::Light, R"({"state":"ON","brightness":40})", true, {true, 40}},
        TCommandRow{"LightLevelRoundsHalfUp",
                    TTarget::Light,
                    R"({"state":"ON","brightness":39.5})",
                    true,
                    {true, 40}},
        TCommandRow{"LightOnWithoutLevel", TTarget::Light, R"({"state":"ON"})", true, {true, std::nullopt}},
        TCommandRow{"LightOff", TTarget::Light, R"({"state":"OFF"})", true, {false, std::nullopt}},
        TCommandRow{"LightTransitionPassedOver",
                    TTarget::Light,
                    R"({"state":"ON","brightness":10,"transition":2})",
                    true,
                    {true, 10}},
        TCommandRow{"LightPlainWord", TTarget::Light, "ON", false},
        TCommandRow{"LightArray", TTarget::Light, "[1]", false},
        TCommandRow{"LightWithoutState", TTarget::Light, R"({"brightness":40})", false},
        TCommandRow{"LightStateLowerCase", TTarget::Light, R"({"state":"on"})", false},
        TCommandRow{"LightLevelAsText", TTarget::Light, R"({"state":"ON","brightness":"50"})", false},
        TCommandRow{"LightLevelAbove", TTarget::Light, R"({"state":"ON","brightness":101})", false},
        TCommandRow{"LightLevelBelow", TTarget::Light, R"({"state":"ON","brightness":-1})", false},
        TCommandRow{"LightLevelHugeNumber", TTarget::Light, R"({"state":"ON","brightness":1e308})", false},
        TCommandRow{"LightHugePayload", TTarget::Light, Huge, false},
        TCommandRow{"LightBinary", TTarget::Light, QByteArray("\x00\xff\xfe{", 4), false},
        TCommandRow{"LightBadUtf8", TTarget::Light, "{\"state\":\"\xff\"}", false},
        TCommandRow{"MinutesWhole", TTarget::Minutes, "60", true, {}, 60},
        TCommandRow{"MinutesWithZeroFraction", TTarget::Minutes, "240.0", true, {}, 240},
        TCommandRow{"MinutesLowest", TTarget::Minutes, "1", true, {}, 1},
        TCommandRow{"MinutesZero", TTarget::Minutes, "0", false},
        TCommandRow{"MinutesAbove", TTarget::Minutes, "241", false},
        TCommandRow{"MinutesFraction", TTarget::Minutes, "60.5", false},
        TCommandRow{"MinutesNegative", TTarget::Minutes, "-5", false},
        TCommandRow{"MinutesExponent", TTarget::Minutes, "1e2", false},
        TCommandRow{"MinutesText", TTarget::Minutes, "abc", false},
        TCommandRow{"MinutesEmpty", TTarget::Minutes, "", false},
        TCommandRow{"MinutesHugeNumber", TTarget::Minutes, "99999999999999999999", false},
        TCommandRow{"MinutesBinary", TTarget::Minutes, QByteArray("6\x00", 2), false},
        TCommandRow{"Press", TTarget::Press, "PRESS", true},
        TCommandRow{"PressLowerCase", TTarget::Press, "press", false},
        TCommandRow{"PressWithLineEnd", TTarget::Press, "PRESS\n", false},
        TCommandRow{"PressHuge", TTarget::Press, QByteArray(100000, 'P'), false}),
    [](const auto& Info) { return Info.param.Name; });

// Control bytes, bytes above 0x7e and the backslash itself become \x with two lowercase hex
// digits. A literal "\x" in the payload therefore cannot be mistaken for an escape.
TEST(PayloadText, ShowsBytesALogCanCarry) {
    EXPECT_EQ(PayloadText(QByteArray("ab\x00\n\\\xff", 6)), "ab\\x00\\x0a\\x5c\\xff");
    // Over 64 bytes, the text keeps the first 64 and ends in "...": 70 bytes give 64 plus the
    // dots.
    EXPECT_EQ(PayloadText(QByteArray(70, 'a')), std::string(64, 'a') + "...");
}

} // namespace
