// One MQTT connection through libmosquitto, run by the Qt event loop: the socket is watched with
// QSocketNotifiers (read always, write only while libmosquitto has something queued), keep-alive
// pings come from a slow timer, and a lost or failed connection is tried again after a growing
// delay. Nothing polls: between messages the process sleeps.
//
// libmosquitto's callbacks only note what happened; the signals are emitted after the library
// call has returned, so a slot may publish, stop or delete the client without re-entering it.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct mosquitto;

// Where the broker is: "mqtt://host[:port]" (port 1883) or "mqtts://host[:port]" (TLS, 8883); an
// IPv6 address in brackets ("mqtt://[::1]:1883").
struct TMqttEndpoint {
    std::string Host;
    int Port = 1883;
    bool Tls = false;
    friend bool operator==(const TMqttEndpoint&, const TMqttEndpoint&) = default;
};
// Throws std::invalid_argument saying what is wrong with Url.
TMqttEndpoint ParseMqttUrl(const std::string& Url);
// "mqtt://host:port" as a person reads it in a message.
std::string EndpointText(const TMqttEndpoint& Endpoint);

struct TMqttSettings {
    TMqttEndpoint Endpoint;
    std::string ClientId;
    std::string User;                    // empty: no login
    std::optional<std::string> Password; // only with User
    std::string CaFile;                  // TLS: the CA certificates; empty: the system's
    std::string WillTopic;               // see SetWill
    std::string WillPayload;
    int KeepAliveSeconds = 60;
};

// The delay before attempt Attempt (0 for the first retry) after a failure: FirstMs doubled each
// time, never above MaxMs.
int ReconnectDelayMs(int Attempt, int FirstMs, int MaxMs);

// Why an attempt failed or a connection ended.
struct TMqttFailure {
    enum TKind : uint8_t {
        Unreachable, // no connection (refused, no route, name unknown) or lost
        Login,       // the broker refused the login (user or password wrong, not authorised)
        Tls,         // the TLS handshake failed (certificate, host name, CA file)
        Other,       // the broker refused the connection for another reason
    };
    TKind Kind = Unreachable;
    std::string Text; // English, names no secret
};

class TMqttClient : public QObject {
    Q_OBJECT
  public:
    explicit TMqttClient(TMqttSettings Settings, QObject* Parent = nullptr);
    ~TMqttClient() override;
    TMqttClient(const TMqttClient&) = delete;
    TMqttClient& operator=(const TMqttClient&) = delete;

    // The first attempt (at once); then, until Stop(), a new attempt after every failure.
    void Start();
    // Says goodbye to the broker (so it does not publish the will) and makes no more attempts.
    void Stop();
    bool Connected() const { return fConnected; }
    const TMqttSettings& Settings() const { return fSettings; }

    // What the broker publishes (retained) when the connection is lost without a goodbye; before Start().
    void SetWill(std::string Topic, std::string Payload) {
        fSettings.WillTopic = std::move(Topic);
        fSettings.WillPayload = std::move(Payload);
    }
    // The growing delay between attempts (default 1 s up to 60 s); tests shorten it.
    void SetReconnectDelays(int FirstMs, int MaxMs);
    // How often keep-alive is looked after (default a third of the keep-alive time).
    void SetMiscIntervalMs(int Ms) { fMisc.setInterval(Ms); }

    // Queues a message for the broker; false when not connected (nothing is kept for later: the
    // bridge publishes its whole state again on every connect).
    bool Publish(const std::string& Topic, const QByteArray& Payload, bool Retain, int Qos = 0);
    bool Subscribe(const std::string& Topic, int Qos = 0);

  signals:
    void connected();
    // A connection that was up has ended.
    void disconnected(TMqttFailure Why);
    // An attempt failed before the broker accepted us; the next one follows after DelayMs.
    void attemptFailed(TMqttFailure Why, int DelayMs);
    void messageReceived(QString Topic, QByteArray Payload, bool Retained);

  private:
    struct TEvent {
        enum TKind : uint8_t { Connack, Disconnect, Message } Kind;
        int Code = 0;
        std::string Topic;
        QByteArray Payload;
        bool Retained = false;
    };
    static void OnConnect(mosquitto*, void* Self, int Code);
    static void OnDisconnect(mosquitto*, void* Self, int Code);
    static void OnMessage(mosquitto*, void* Self, const struct mosquitto_message* Message);
    static void OnLog(mosquitto*, void* Self, int Level, const char* Text);

    void Attempt();
    void ReadReady();
    void WriteReady();
    // After every library call: what happened is acted on and the notifiers follow the socket.
    void AfterCall(int Rc);
    void Dispatch();
    void Failed(int Rc, int Connack);
    void ScheduleAttempt(const TMqttFailure& Why);
    void SyncNotifiers();
    TMqttFailure Describe(int Rc, int Connack) const;

    TMqttSettings fSettings;
    mosquitto* fMosq = nullptr;
    std::unique_ptr<QSocketNotifier> fRead;
    std::unique_ptr<QSocketNotifier> fWrite;
    int fSocket = -1;
    QTimer fMisc;
    QTimer fRetry;
    int fFirstDelayMs = 1000;
    int fMaxDelayMs = 60000;
    int fAttempts = 0; // failed attempts since the last connection
    bool fStarted = false;
    bool fStopped = false;
    bool fConnected = false;
    bool fEverAttempted = false;
    std::vector<TEvent> fEvents;
    std::string fLastError; // libmosquitto's last error line (TLS causes)
};

Q_DECLARE_METATYPE(TMqttFailure)
