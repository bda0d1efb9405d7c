/*
 * Defines the two logging categories, each enabled from info level upward.
 */
#include "DimmerLog.h"

Q_LOGGING_CATEGORY(lcDevice, "lx751.device", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlay, "lx751.play", QtInfoMsg)
