// The three standard descriptors, made safe before a program opens anything.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed (as some service managers
// start a program). Otherwise the next file opened (a transcript, a saved program) would take
// the lowest free number and receive what is meant for standard output or standard error.
// Call it first thing in main.
void OpenClosedStandardDescriptors();
