/*
 * Defines the lx751.mqtt logging category, with info messages and above enabled.
 */
#include "BridgeLog.h"

Q_LOGGING_CATEGORY(lcMqtt, "lx751.mqtt", QtInfoMsg)
