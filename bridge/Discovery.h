// What Home Assistant sees of the dimmer: the bridge's topics, the discovery configs that make one
// device "LX751" of them, and the payloads of the commands that come back. Plain functions over
// plain values, so every payload can be checked without a broker.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The bridge's own topics, all under its node id: "lx751/status", "lx751/lamp1/level" ...
struct TBridgeTopics {
    std::string Base;

    std::string Status() const { return Base + "/status"; }       // online | offline (the will)
    std::string Connected() const { return Base + "/connected"; } // ON | OFF: the dimmer is there
    // Lamp 0..4, named 1..5 in the topics.
    std::string Level(int Lamp) const { return LampBase(Lamp) + "/level"; } // the level played now
    std::string Light(int Lamp) const { return LampBase(Lamp) + "/light"; } // the light's state (JSON)
    std::string LightSet(int Lamp) const { return Light(Lamp) + "/set"; }
    std::string Clock() const { return Base + "/clock"; } // {"last_set": ..., "outcome": ...}
    std::string ClockSet() const { return Clock() + "/set"; }
    std::string Program() const { return Base + "/program"; } // {"last_sent": ..., "outcome": ...}
    std::string ProgramSend() const { return Program() + "/send"; }
    std::string Override() const { return Base + "/override/minutes"; } // the override length
    std::string OverrideSet() const { return Override() + "/set"; }

  private:
    std::string LampBase(int Lamp) const { return Base + "/lamp" + std::to_string(Lamp + 1); }
};

// Throws std::invalid_argument unless Prefix is a topic without wildcards (not empty, no '+', '#',
// NUL, no '/' at either end) and NodeId is 1..64 of A-Z a-z 0-9 _ -, as Home Assistant wants them.
void CheckDiscoveryNames(const std::string& Prefix, const std::string& NodeId);

struct TDiscoveryMessage {
    std::string Topic; // PREFIX/<component>/<node id>/<object>/config
    QByteArray Payload;
};
// The retained configs of every entity of the device, in a fixed order.
std::vector<TDiscoveryMessage> DiscoveryMessages(const std::string& Prefix, const std::string& NodeId,
                                                 const std::string& Version);

// --- Commands from Home Assistant --------------------------------------------------------------
// Each parser returns nothing and says why in Error when the payload is not what it should be; a
// payload above this size is refused unread.
constexpr int MAXCOMMANDBYTES = 256;

// A light's command: {"state": "ON", "brightness": 0..100} or {"state": "OFF"} (JSON schema,
// brightness scale 100). Other members (a transition) are passed over.
struct TLightCommand {
    bool On = false;
    std::optional<int32_t> Brightness;
    friend bool operator==(const TLightCommand&, const TLightCommand&) = default;
};
std::optional<TLightCommand> ParseLightCommand(const QByteArray& Payload, std::string& Error);

// The override length in minutes, 1..240: "60", or "60.0" as a number entity may send it.
constexpr int32_t MINOVERRIDEMINUTES = 1;
constexpr int32_t MAXOVERRIDEMINUTES = 240;
std::optional<int32_t> ParseOverrideMinutes(const QByteArray& Payload, std::string& Error);

// A button's press: "PRESS".
bool ParsePress(const QByteArray& Payload, std::string& Error);

// A payload as a log line may show it: printable ASCII as it is, anything else as \xHH, cut after
// 64 bytes.
std::string PayloadText(const QByteArray& Payload);
