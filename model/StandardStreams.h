// The three standard descriptors, made safe before a program opens anything.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed (as some service managers and
// a careless "program >&-" start a program). Otherwise the next file opened (a transcript, a
// saved program) would take the lowest free number and receive what is meant for standard output
// or standard error. Read-only, as gnulib's stdopen does: a write there fails (EBADF) and the
// program can report the lost output instead of writing it into nothing. Call it first thing.
void OpenClosedStandardDescriptors();
