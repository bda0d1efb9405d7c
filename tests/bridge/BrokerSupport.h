// A mosquitto broker of the test's own on a free loopback port, with its own configuration and
// password file (user "lx751", password "tank"), and a probe client that records what it hears.
#pragma once

#include "../EventLoopWait.h"
#include "MqttClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A port nobody listens on now (the kernel's choice for a socket bound to port 0).
inline int FreeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

inline bool PortAccepts(int Port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(Port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

class TBroker {
  public:
    static constexpr const char* USER = "lx751";
    static constexpr const char* PASSWORD = "tank";

    TBroker() : fPort(FreeLoopbackPort()) {
        const QString pw = fDir.filePath("passwd");
        QProcess passwd;
        passwd.start("mosquitto_passwd", {"-c", "-b", pw, USER, PASSWORD});
        if (!passwd.waitForFinished(10000) || passwd.exitCode() != 0)
            ADD_FAILURE() << "mosquitto_passwd failed: " << passwd.readAllStandardError().toStdString();
        QFile conf(fDir.filePath("mosquitto.conf"));
        conf.open(QIODevice::WriteOnly);
        std::string text = "listener " + std::to_string(fPort) +
                           " 127.0.0.1\nallow_anonymous false\npassword_file " + pw.toStdString() +
                           "\npersistence false\nlog_dest none\n";
        // As root the broker would drop to the user "mosquitto", who cannot read this folder.
        if (::geteuid() == 0) text += "user root\n";
        conf.write(text.c_str());
        conf.close();
        Start();
    }
    ~TBroker() { Stop(); }

    int Port() const { return fPort; }
    std::string Url() const { return "mqtt://127.0.0.1:" + std::to_string(fPort); }

    void Start() {
        fProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fProcess.start("mosquitto", {"-c", fDir.filePath("mosquitto.conf")});
        if (!fProcess.waitForStarted(10000))
            ADD_FAILURE() << "mosquitto does not start (Debian package mosquitto)";
        if (!WaitUntil([this] { return PortAccepts(fPort); }, 10000))
            ADD_FAILURE() << "mosquitto does not listen";
    }
    void Stop() {
        if (fProcess.state() == QProcess::NotRunning) return;
        fProcess.terminate();
        if (!fProcess.waitForFinished(10000)) fProcess.kill();
        fProcess.waitForFinished(2000);
    }

  private:
    QTemporaryDir fDir;
    int fPort;
    QProcess fProcess;
};

// Settings for a client of the test broker.
inline TMqttSettings BrokerSettings(const TBroker& Broker, std::string ClientId,
                                    std::string Password = TBroker::PASSWORD) {
    TMqttSettings s;
    s.Endpoint = ParseMqttUrl(Broker.Url());
    s.ClientId = std::move(ClientId);
    s.User = TBroker::USER;
    s.Password = std::move(Password);
    return s;
}

// A client that subscribes to everything and keeps what it hears, in order.
struct TProbe {
    struct TMessage {
        std::string Topic;
        QByteArray Payload;
        bool Retained;
    };
    TMqttClient Client;
    std::vector<TMessage> Heard;

    explicit TProbe(const TBroker& Broker, const char* Id = "probe") : Client(BrokerSettings(Broker, Id)) {
        Client.SetReconnectDelays(20, 200);
        QObject::connect(&Client, &TMqttClient::connected, [this] { Client.Subscribe("#"); });
        QObject::connect(&Client, &TMqttClient::messageReceived, [this](QString T, QByteArray P, bool R) {
            Heard.push_back({T.toStdString(), std::move(P), R});
        });
        Client.Start();
        if (!WaitUntil([this] { return Client.Connected(); })) ADD_FAILURE() << "the probe does not connect";
        Settle(50); // the subscription is in place
    }

    // The last payload heard on Topic (empty when none).
    QByteArray Last(const std::string& Topic) const {
        for (auto it = Heard.rbegin(); it != Heard.rend(); ++it)
            if (it->Topic == Topic) return it->Payload;
        return {};
    }
    bool WaitFor(const std::string& Topic, const QByteArray& Payload, int Ms = 3000) {
        return WaitUntil([&] { return Last(Topic) == Payload; }, Ms);
    }
    void Send(const std::string& Topic, const QByteArray& Payload) {
        Client.Publish(Topic, Payload, false, 1);
    }
};
