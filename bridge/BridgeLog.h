// The bridge's log category: lx751.mqtt (the broker connection, commands, what the bridge did).
// Info and above are on by default.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcMqtt)
