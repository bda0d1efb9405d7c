/*
 * Checks the names that become parts of topics, builds the retained discovery config of each
 * entity of the one device, and turns command payloads into values. Every config gets the same
 * availability topic, device block and id pattern from one lambda, so the entities group under one
 * device and go unavailable together. The parsers refuse a payload above MAXCOMMANDBYTES before
 * reading it and report why in Error.
 */
#include "Discovery.h"

#include "ModeTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <cstdio>
#include <stdexcept>

void CheckDiscoveryNames(const std::string& Prefix, const std::string& NodeId) {
    // The length 3 in std::string("+#\0", 3) keeps the NUL in the set; a plain literal would end
    // before it. front() and back() are reached only once empty() has been ruled out.
    if (Prefix.empty() || Prefix.find_first_of(std::string("+#\0", 3)) != std::string::npos ||
        Prefix.front() == '/' || Prefix.back() == '/' || Prefix.size() > 200)
        throw std::invalid_argument("the discovery prefix '" + Prefix +
                                    "' is not a topic without wildcards ('+', '#') and outer '/'");
    // The node id goes into topics and ids, so the allowed set leaves out '/', '+' and '#'.
    if (NodeId.empty() || NodeId.size() > 64 ||
        NodeId.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") !=
            std::string::npos)
        throw std::invalid_argument("the node id '" + NodeId +
                                    "' is not 1..64 of A-Z, a-z, 0-9, '_' and '-'");
}

std::vector<TDiscoveryMessage> DiscoveryMessages(const std::string& Prefix, const std::string& NodeId,
                                                 const std::string& Version) {
    // Base is the node id alone, so state and command topics are "<node>/..." and not under the
    // discovery prefix.
    const TBridgeTopics t{NodeId};
    const QString node = QString::fromStdString(NodeId);
    // The same "lx751_<node>" identifier in every config is what makes Home Assistant show the
    // entities as one device.
    const QJsonObject device{{"identifiers", QJsonArray{"lx751_" + node}},
                             {"name", "LX751"},
                             {"model", "LX751 USB LED dimmer"},
                             {"sw_version", QString::fromStdString(Version)}};
    std::vector<TDiscoveryMessage> out;
    // Config is taken by value, so each call fills its own copy. For node "lx751" and object
    // "lamp2_level", unique_id and object_id are "lx751_lamp2_level" and the topic is
    // "homeassistant/sensor/lx751/lamp2_level/config".
    const auto add = [&](const char* Component, const QString& Object, const char* Name, QJsonObject Config) {
        Config["name"] = Name;
        Config["unique_id"] = node + "_" + Object;
        Config["object_id"] = node + "_" + Object;
        Config["availability_topic"] = QString::fromStdString(t.Status());
        Config["payload_available"] = "online";
        Config["payload_not_available"] = "offline";
        Config["device"] = device;
        out.push_back({Prefix + "/" + Component + "/" + NodeId + "/" + Object.toStdString() + "/config",
                       QJsonDocument(Config).toJson(QJsonDocument::Compact)});
    };
    const auto topic = [](const std::string& T) { return QString::fromStdString(T); };

    add("binary_sensor", "connected", "Connected",
        {{"device_class", "connectivity"},
         {"entity_category", "diagnostic"},
         {"state_topic", topic(t.Connected())}});
    // Lamp index 0 takes "Lamp 1 level" and "Lamp 1", matching the 1-based topic names.
    static const char* const levelNames[LAMPCOUNT] = {"Lamp 1 level", "Lamp 2 level", "Lamp 3 level",
                                                      "Lamp 4 level", "Lamp 5 level"};
    static const char* const lightNames[LAMPCOUNT] = {"Lamp 1", "Lamp 2", "Lamp 3", "Lamp 4", "Lamp 5"};
    for (int lamp = 0; lamp < LAMPCOUNT; ++lamp) {
        const QString n = QString::number(lamp + 1);
        add("sensor", "lamp" + n + "_level", levelNames[lamp],
            {{"state_topic", topic(t.Level(lamp))},
             {"unit_of_measurement", "%"},
             {"state_class", "measurement"},
             {"icon", "mdi:brightness-percent"}});
    }
    // The clock topic carries a JSON object: value_template takes last_set as the state, and
    // json_attributes_topic shows the whole object as attributes.
    add("sensor", "clock_set", "Clock set",
        {{"device_class", "timestamp"},
         {"entity_category", "diagnostic"},
         {"state_topic", topic(t.Clock())},
         {"value_template", "{{ value_json.last_set }}"},
         {"json_attributes_topic", topic(t.Clock())}});
    // Two sensors read the program topic: this one takes last_sent, the next one takes outcome.
    add("sensor", "program_sent", "Program sent",
        {{"device_class", "timestamp"},
         {"state_topic", topic(t.Program())},
         {"value_template", "{{ value_json.last_sent }}"},
         {"json_attributes_topic", topic(t.Program())}});
    add("sensor", "send_outcome", "Send outcome",
        {{"state_topic", topic(t.Program())},
         {"value_template", "{{ value_json.outcome }}"},
         {"icon", "mdi:upload"}});
    add("button", "set_clock", "Set clock",
        {{"command_topic", topic(t.ClockSet())},
         {"payload_press", "PRESS"},
         {"icon", "mdi:clock-check-outline"}});
    add("button", "send_program", "Send today's program",
        {{"command_topic", topic(t.ProgramSend())}, {"payload_press", "PRESS"}, {"icon", "mdi:upload"}});
    // brightness_scale 100 makes Home Assistant send brightness 0..100, the range
    // ParseLightCommand accepts.
    for (int lamp = 0; lamp < LAMPCOUNT; ++lamp)
        add("light", "lamp" + QString::number(lamp + 1), lightNames[lamp],
            {{"schema", "json"},
             {"supported_color_modes", QJsonArray{"brightness"}},
             {"brightness_scale", 100},
             {"command_topic", topic(t.LightSet(lamp))},
             {"state_topic", topic(t.Light(lamp))}});
    // min and max are the same constants ParseOverrideMinutes checks, so the box and the parser
    // agree.
    add("number", "override_minutes", "Override length",
        {{"command_topic", topic(t.OverrideSet())},
         {"state_topic", topic(t.Override())},
         {"min", MINOVERRIDEMINUTES},
         {"max", MAXOVERRIDEMINUTES},
         {"step", 1},
         {"mode", "box"},
         {"unit_of_measurement", "min"},
         {"entity_category", "config"},
         {"icon", "mdi:timer-outline"}});
    return out;
}

// --- Commands ------------------------------------------------------------------------------------

namespace {

// Returns true and sets Error only when the payload is too long; otherwise Error is left as it
// was.
bool TooLong(const QByteArray& Payload, std::string& Error) {
    if (Payload.size() <= MAXCOMMANDBYTES) return false;
    Error = "a payload of " + std::to_string(Payload.size()) + " bytes (at most " +
            std::to_string(MAXCOMMANDBYTES) + ")";
    return true;
}

} // namespace

std::optional<TLightCommand> ParseLightCommand(const QByteArray& Payload, std::string& Error) {
    if (TooLong(Payload, Error)) return std::nullopt;
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(Payload, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        Error = "not a JSON object";
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    TLightCommand c;
    const QJsonValue state = o.value("state");
    // A missing "state", or one that is not the exact string "ON" or "OFF", is refused; no case
    // folding.
    if (state == QJsonValue("ON"))
        c.On = true;
    else if (state != QJsonValue("OFF")) {
        Error = "\"state\" is not \"ON\" or \"OFF\"";
        return std::nullopt;
    }
    if (o.contains("brightness")) {
        const QJsonValue b = o.value("brightness");
        // The isDouble check refuses strings and booleans. lround rounds half away from zero: 50.4
        // gives 50, 99.5 gives 100. Without "brightness", Brightness stays empty.
        const double v = b.toDouble(-1);
        if (!b.isDouble() || !std::isfinite(v) || v < 0 || v > 100) {
            Error = "\"brightness\" is not a number 0..100";
            return std::nullopt;
        }
        c.Brightness = static_cast<int32_t>(std::lround(v));
    }
    return c;
}

std::optional<int32_t> ParseOverrideMinutes(const QByteArray& Payload, std::string& Error) {
    if (TooLong(Payload, Error)) return std::nullopt;
    std::string text = Payload.trimmed().toStdString();
    // "60.0": a number entity may send its value with a fraction of zeros.
    if (const auto dot = text.find('.'); dot != std::string::npos && dot > 0 && dot + 1 < text.size() &&
                                         text.find_first_not_of('0', dot + 1) == std::string::npos)
        text.erase(dot);
    // The three-digit limit comes before stoi, so stoi never sees a number it cannot hold. "007"
    // passes as 7; "0" is refused as below the minimum.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(text) < MINOVERRIDEMINUTES || std::stoi(text) > MAXOVERRIDEMINUTES) {
        Error = "not a whole number of minutes " + std::to_string(MINOVERRIDEMINUTES) + ".." +
                std::to_string(MAXOVERRIDEMINUTES);
        return std::nullopt;
    }
    return std::stoi(text);
}

bool ParsePress(const QByteArray& Payload, std::string& Error) {
    if (TooLong(Payload, Error)) return false;
    // Exact bytes only: "press" or "PRESS\n" is refused.
    if (Payload == "PRESS") return true;
    Error = "not \"PRESS\"";
    return false;
}

std::string PayloadText(const QByteArray& Payload) {
    std::string text;
    for (int i = 0; i < Payload.size() && i < 64; ++i) {
        const auto c = static_cast<unsigned char>(Payload[i]);
        // The backslash is escaped too, so "\x" in the output always stands for one escaped byte:
        // a newline shows as "\x0a" and a real backslash as "\x5c".
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            text += static_cast<char>(c);
        } else {
            // "\xHH" plus its NUL needs 5 bytes, within 8.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            text += hex;
        }
    }
    if (Payload.size() > 64) text += "...";
    return text;
}
