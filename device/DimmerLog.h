// Logging categories of the dimmer link, so a user can send a log of a failing night:
// lx751.device (connection, claim, dialogues; every report at debug level) and
// lx751.play. Info and above are on by default; each front end sets its own rules. Text from
// outside (a path, a device string, another program's name) goes into a log line through
// TerminalText, as into a message, so a log read on a terminal shows it and does not obey it.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDevice)
Q_DECLARE_LOGGING_CATEGORY(lcPlay)
