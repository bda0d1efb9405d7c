/*
 * Wraps a libmosquitto client in a QObject run by the Qt event loop instead of a mosquitto thread.
 * Socket notifiers drive the read and write steps, fMisc drives keep-alive, and the single-shot
 * fRetry reconnects after doubling delays. The library's callbacks only queue events in fEvents;
 * AfterCall, run after each library call, adds a disconnect for a call that failed on its own,
 * then Dispatch turns the events into the connected, disconnected, attemptFailed and
 * messageReceived signals. Publish and Subscribe return false until a successful CONNACK; Stop
 * ends retries and flushes what is queued.
 */
#include "MqttClient.h"

#include "BridgeLog.h"

#include <mosquitto.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <netdb.h>
#include <poll.h>

namespace {

// The five-character limit comes before stoi, so stoi stays in range; "0" and "65536" are refused.
int ParsePort(const std::string& Text, const std::string& Url) {
    if (Text.empty() || Text.size() > 5 || Text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(Text) < 1 || std::stoi(Text) > 65535)
        throw std::invalid_argument("the port in '" + Url + "' is not a number 1..65535");
    return std::stoi(Text);
}

} // namespace

TMqttEndpoint ParseMqttUrl(const std::string& Url) {
    // A login in the address would put a password on the command line, where every user sees it;
    // the address is not repeated in the message, which would show the password once more.
    if (Url.find('@') != std::string::npos)
        throw std::invalid_argument(
            "the address holds a login: give the user with --mqtt-user and the password "
            "in a file with --mqtt-password-file");
    TMqttEndpoint e;
    std::string rest;
    if (Url.rfind("mqtt://", 0) == 0) {
        rest = Url.substr(7);
    } else if (Url.rfind("mqtts://", 0) == 0) {
        rest = Url.substr(8);
        e.Tls = true;
        e.Port = 8883;
    } else {
        throw std::invalid_argument("'" + Url + "' is not mqtt://HOST[:PORT] or mqtts://HOST[:PORT]");
    }
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    std::string port;
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        if (close == std::string::npos)
            throw std::invalid_argument("'" + Url + "' lacks the ']' of its address");
        e.Host = rest.substr(1, close - 1);
        const std::string after = rest.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') throw std::invalid_argument("'" + Url + "' has text after its address");
            port = after.substr(1);
            e.Port = ParsePort(port, Url);
        }
    } else {
        const auto colon = rest.find(':');
        e.Host = rest.substr(0, colon);
        if (colon != std::string::npos) e.Port = ParsePort(rest.substr(colon + 1), Url);
    }
    if (e.Host.empty()) throw std::invalid_argument("'" + Url + "' names no host");
    if (e.Host.find_first_of("/?# \t") != std::string::npos)
        throw std::invalid_argument("'" + Url + "' is not mqtt://HOST[:PORT] or mqtts://HOST[:PORT]");
    return e;
}

std::string EndpointText(const TMqttEndpoint& E) {
    const bool v6 = E.Host.find(':') != std::string::npos;
    return std::string(E.Tls ? "mqtts://" : "mqtt://") + (v6 ? "[" + E.Host + "]" : E.Host) + ":" +
           std::to_string(E.Port);
}

// Doubles from FirstMs and stops at MaxMs: with 500 and 8000, attempt 0 gives 500, 3 gives 4000, 5
// gives 8000. The loop stops once the cap is reached, and long long keeps the doubling from
// overflowing int.
int ReconnectDelayMs(int Attempt, int FirstMs, int MaxMs) {
    long long delay = std::max(1, FirstMs);
    for (int i = 0; i < Attempt && delay < MaxMs; ++i)
        delay *= 2;
    return static_cast<int>(std::min<long long>(delay, MaxMs));
}

TMqttClient::TMqttClient(TMqttSettings Settings, QObject* Parent)
    : QObject(Parent), fSettings(std::move(Settings)) {
    static std::once_flag init;
    // call_once runs the library's process-wide setup once, whichever client is made first.
    std::call_once(init, [] { mosquitto_lib_init(); });
    // Registered so TMqttFailure can travel through queued signal connections.
    qRegisterMetaType<TMqttFailure>();
    // this becomes the user data, which each static callback casts back from Self. An empty
    // ClientId passes nullptr, letting the library choose an id for the clean session.
    fMosq = mosquitto_new(fSettings.ClientId.empty() ? nullptr : fSettings.ClientId.c_str(), true, this);
    if (!fMosq)
        throw std::runtime_error(std::string("cannot create an MQTT client: ") + std::strerror(errno));
    mosquitto_connect_callback_set(fMosq, &TMqttClient::OnConnect);
    mosquitto_disconnect_callback_set(fMosq, &TMqttClient::OnDisconnect);
    mosquitto_message_callback_set(fMosq, &TMqttClient::OnMessage);
    mosquitto_log_callback_set(fMosq, &TMqttClient::OnLog);
    // A third of the keep-alive, at least one second, so loop_misc sends its pings in time.
    // NO_CONN is read as success so a tick between connections adds no false disconnect.
    fMisc.setInterval(std::max(1, fSettings.KeepAliveSeconds / 3) * 1000);
    connect(&fMisc, &QTimer::timeout, this, [this] {
        const int rc = mosquitto_loop_misc(fMosq);
        AfterCall(rc == MOSQ_ERR_NO_CONN ? MOSQ_ERR_SUCCESS : rc);
    });
    fRetry.setSingleShot(true);
    connect(&fRetry, &QTimer::timeout, this, &TMqttClient::Attempt);
}

// The notifiers go first so none of them is left watching the socket of a destroyed client.
TMqttClient::~TMqttClient() {
    fRead.reset();
    fWrite.reset();
    mosquitto_destroy(fMosq);
}

void TMqttClient::SetReconnectDelays(int FirstMs, int MaxMs) {
    fFirstDelayMs = std::max(1, FirstMs);
    // The maximum is never below the first delay.
    fMaxDelayMs = std::max(fFirstDelayMs, MaxMs);
}

void TMqttClient::Start() {
    if (fStarted) return;
    fStarted = true;
    if (!fSettings.User.empty()) {
        const int rc = mosquitto_username_pw_set(fMosq, fSettings.User.c_str(),
                                                 fSettings.Password ? fSettings.Password->c_str() : nullptr);
        if (rc != MOSQ_ERR_SUCCESS)
            throw std::runtime_error(std::string("MQTT login: ") + mosquitto_strerror(rc));
    }
    if (!fSettings.WillTopic.empty()) {
        // The will goes out retained at QoS 1; the broker publishes it only if the connection ends
        // without a DISCONNECT.
        const int rc = mosquitto_will_set(fMosq, fSettings.WillTopic.c_str(),
                                          static_cast<int>(fSettings.WillPayload.size()),
                                          fSettings.WillPayload.data(), 1, true);
        if (rc != MOSQ_ERR_SUCCESS)
            throw std::runtime_error(std::string("MQTT will: ") + mosquitto_strerror(rc));
    }
    if (fSettings.Endpoint.Tls) {
        int rc;
        // A given CA file is used; without one, the system's certificate store.
        if (!fSettings.CaFile.empty())
            rc = mosquitto_tls_set(fMosq, fSettings.CaFile.c_str(), nullptr, nullptr, nullptr, nullptr);
        else
            rc = mosquitto_int_option(fMosq, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        if (rc != MOSQ_ERR_SUCCESS)
            throw std::runtime_error(
                "TLS: cannot use the CA certificates " +
                (fSettings.CaFile.empty() ? std::string("of the system") : fSettings.CaFile) + ": " +
                mosquitto_strerror(rc));
    }
    Attempt();
}

void TMqttClient::Stop() {
    // Set first: Attempt then does nothing, and Dispatch passes on only messages.
    fStopped = true;
    fRetry.stop();
    fMisc.stop();
    if (fConnected) {
        mosquitto_disconnect(fMosq);
        // What is queued (the goodbye, the last states) goes out now: the process may end next.
        for (int i = 0; i < 50 && mosquitto_want_write(fMosq) && mosquitto_socket(fMosq) >= 0; ++i) {
            pollfd p{mosquitto_socket(fMosq), POLLOUT, 0};
            if (::poll(&p, 1, 20) > 0) mosquitto_loop_write(fMosq, 1);
        }
    }
    fConnected = false;
    fRead.reset();
    fWrite.reset();
    fSocket = -1;
}

bool TMqttClient::Publish(const std::string& Topic, const QByteArray& Payload, bool Retain, int Qos) {
    // While disconnected the message is not queued: it is dropped and false returned.
    if (!fConnected) return false;
    const int rc = mosquitto_publish(fMosq, nullptr, Topic.c_str(), static_cast<int>(Payload.size()),
                                     Payload.constData(), Qos, Retain);
    // A write that failed shows on the socket next: the read notifier takes it from there.
    SyncNotifiers();
    if (rc != MOSQ_ERR_SUCCESS)
        qCWarning(lcMqtt, "publishing %s failed: %s", Topic.c_str(), mosquitto_strerror(rc));
    return rc == MOSQ_ERR_SUCCESS;
}

bool TMqttClient::Subscribe(const std::string& Topic, int Qos) {
    if (!fConnected) return false;
    const int rc = mosquitto_subscribe(fMosq, nullptr, Topic.c_str(), Qos);
    SyncNotifiers();
    return rc == MOSQ_ERR_SUCCESS;
}

// --- libmosquitto's callbacks: noted only ------------------------------------------------------

void TMqttClient::OnConnect(mosquitto*, void* Self, int Code) {
    // Callbacks run inside the library calls this object makes, so they only record; signals come
    // later from Dispatch.
    auto* c = static_cast<TMqttClient*>(Self);
    c->fEvents.push_back({TEvent::Connack, Code, {}, {}, false});
}

void TMqttClient::OnDisconnect(mosquitto*, void* Self, int Code) {
    auto* c = static_cast<TMqttClient*>(Self);
    c->fEvents.push_back({TEvent::Disconnect, Code, {}, {}, false});
}

void TMqttClient::OnMessage(mosquitto*, void* Self, const mosquitto_message* M) {
    auto* c = static_cast<TMqttClient*>(Self);
    // The payload is copied, since the library's buffer is not kept after the callback; a missing
    // topic becomes "" and a negative length 0.
    c->fEvents.push_back({TEvent::Message, 0, M->topic ? M->topic : "",
                          QByteArray(static_cast<const char*>(M->payload), std::max(0, M->payloadlen)),
                          M->retain});
}

void TMqttClient::OnLog(mosquitto*, void* Self, int Level, const char* Text) {
    // Only errors are kept, for the message of a failed TLS handshake ("certificate verify failed").
    if ((Level & MOSQ_LOG_ERR) != 0 && Text != nullptr) static_cast<TMqttClient*>(Self)->fLastError = Text;
}

// --- the loop ----------------------------------------------------------------------------------

void TMqttClient::Attempt() {
    // Clearing fLastError and errno means Describe reports only what this attempt set.
    if (fStopped) return;
    fLastError.clear();
    errno = 0;
    const int rc = mosquitto_connect_async(fMosq, fSettings.Endpoint.Host.c_str(), fSettings.Endpoint.Port,
                                           fSettings.KeepAliveSeconds);
    AfterCall(rc);
}

void TMqttClient::ReadReady() {
    AfterCall(mosquitto_loop_read(fMosq, 1));
}

void TMqttClient::WriteReady() {
    AfterCall(mosquitto_loop_write(fMosq, 1));
}

void TMqttClient::AfterCall(int Rc) {
    // errno is taken first, before the calls below can change it, and put back before Dispatch
    // because Describe reads it for MOSQ_ERR_ERRNO.
    const int cause = errno;
    bool ended = false;
    for (const TEvent& e : fEvents)
        ended = ended || e.Kind == TEvent::Disconnect;
    // Some failures (a refused connection, a failed TLS handshake) come back from the call alone.
    if (Rc != MOSQ_ERR_SUCCESS && !ended && mosquitto_socket(fMosq) < 0) {
        errno = cause;
        fEvents.push_back({TEvent::Disconnect, Rc, {}, {}, false});
    }
    errno = cause;
    Dispatch();
    if (!fStopped) SyncNotifiers();
}

void TMqttClient::Dispatch() {
    std::vector<TEvent> events;
    // Swapped out, so events queued while the signals run go to fEvents for the next call instead
    // of into this loop.
    events.swap(fEvents);
    int connack = 0;
    for (TEvent& e : events) {
        if (fStopped && e.Kind != TEvent::Message) continue;
        switch (e.Kind) {
        case TEvent::Connack:
            // A refusing CONNACK is held until its disconnect arrives, so the failure is described
            // by the broker's code.
            if (e.Code != 0) {
                connack = e.Code;
                break;
            }
            fConnected = true;
            fAttempts = 0;
            fMisc.start();
            qCInfo(lcMqtt, "connected to %s", EndpointText(fSettings.Endpoint).c_str());
            emit connected();
            break;
        case TEvent::Disconnect:
            Failed(e.Code, connack);
            connack = 0;
            break;
        case TEvent::Message:
            emit messageReceived(QString::fromStdString(e.Topic), e.Payload, e.Retained);
            break;
        }
    }
    // A refusal whose disconnect has not come yet still ends the attempt.
    if (connack != 0) Failed(MOSQ_ERR_CONN_REFUSED, connack);
}

// The notifiers and socket number are dropped even after Stop, so SyncNotifiers starts fresh on
// the next socket.
void TMqttClient::Failed(int Rc, int Connack) {
    fRead.reset();
    fWrite.reset();
    fSocket = -1;
    fMisc.stop();
    // A retry already pending means this attempt's failure was counted, so it is not counted
    // twice.
    if (fStopped || fRetry.isActive()) return;
    const TMqttFailure why = Describe(Rc, Connack);
    const bool was = fConnected;
    fConnected = false;
    // fAttempts is used before it grows: the first failure waits FirstMs, and a successful CONNACK
    // sets it back to 0.
    const int delay = ReconnectDelayMs(fAttempts++, fFirstDelayMs, fMaxDelayMs);
    fRetry.start(delay);
    // A lost connection signals disconnected; a failed attempt signals attemptFailed with the
    // delay.
    if (was) {
        qCWarning(lcMqtt, "connection to %s lost: %s; trying again in %d ms",
                  EndpointText(fSettings.Endpoint).c_str(), why.Text.c_str(), delay);
        emit disconnected(why);
    } else {
        qCWarning(lcMqtt, "cannot connect to %s: %s; trying again in %d ms",
                  EndpointText(fSettings.Endpoint).c_str(), why.Text.c_str(), delay);
        emit attemptFailed(why, delay);
    }
}

TMqttFailure TMqttClient::Describe(int Rc, int Connack) const {
    TMqttFailure f;
    if (Connack != 0) {
        // MQTT 3.1.1: 4 bad user name or password, 5 not authorised.
        f.Kind = Connack == 4 || Connack == 5 ? TMqttFailure::Login : TMqttFailure::Other;
        f.Text = std::string("the broker refused the connection: ") + mosquitto_connack_string(Connack);
        return f;
    }
    switch (Rc) {
    case MOSQ_ERR_TLS:
        f.Kind = TMqttFailure::Tls;
        f.Text = "the TLS handshake failed" + (fLastError.empty() ? std::string() : ": " + fLastError);
        return f;
    case MOSQ_ERR_ERRNO:
        f.Text = errno != 0 ? std::strerror(errno) : "a system call failed";
        return f;
    case MOSQ_ERR_EAI:
        f.Text = "the host name " + fSettings.Endpoint.Host + " cannot be resolved";
        return f;
    case MOSQ_ERR_SUCCESS:
        f.Text = "the broker closed the connection";
        return f;
    default:
        f.Text = mosquitto_strerror(Rc);
        return f;
    }
}

void TMqttClient::SyncNotifiers() {
    const int s = mosquitto_socket(fMosq);
    // A new attempt can bring a new socket, so the notifiers are rebuilt whenever the number
    // changes, and none exist while there is no socket.
    if (s != fSocket) {
        fRead.reset();
        fWrite.reset();
        fSocket = s;
        if (s >= 0) {
            fRead = std::make_unique<QSocketNotifier>(s, QSocketNotifier::Read);
            fWrite = std::make_unique<QSocketNotifier>(s, QSocketNotifier::Write);
            connect(fRead.get(), &QSocketNotifier::activated, this, &TMqttClient::ReadReady);
            connect(fWrite.get(), &QSocketNotifier::activated, this, &TMqttClient::WriteReady);
        }
    }
    // Writing is watched only while the library has bytes queued; a writable socket would
    // otherwise wake the loop constantly.
    if (fWrite) fWrite->setEnabled(mosquitto_want_write(fMosq));
}
