#include "Errors.h"

void RaiseOverflow(const char* what, int64_t a, char op, int64_t b) {
    std::string text = "Integer overflow in ";
    text += what;
    text += ": ";
    if (op == '|')
        text += "|" + std::to_string(b) + "|";
    else
        text += std::to_string(a) + " " + op + " " + std::to_string(b);
    text += " does not fit a signed 32-bit integer";
    throw EOverflowError(text);
}

void RaiseRange(const char* what, int64_t index, int64_t low, int64_t high) {
    throw ERangeError("Range check error: " + std::string(what) + " " + std::to_string(index) +
                      " is outside " + std::to_string(low) + ".." + std::to_string(high));
}
