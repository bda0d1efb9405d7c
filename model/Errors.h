// The program's error kinds and the checked arithmetic every build uses.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// An index outside its array.
class ERangeError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// A 32-bit addition, subtraction or absolute value that does not fit.
class EOverflowError : public std::overflow_error {
  public:
    using std::overflow_error::overflow_error;
};

// A file that cannot be read or written; the text names the path and the cause.
class EFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A light program text that is not JSON, or holds a value of the wrong kind.
class EJSONError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void RaiseOverflow(const char* what, int64_t a, char op, int64_t b);
[[noreturn]] void RaiseRange(const char* what, int64_t index, int64_t low, int64_t high);

inline int32_t CheckedAdd(int32_t a, int32_t b, const char* what) {
    int32_t r;
    if (__builtin_add_overflow(a, b, &r)) RaiseOverflow(what, a, '+', b);
    return r;
}

inline int32_t CheckedSub(int32_t a, int32_t b, const char* what) {
    int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) RaiseOverflow(what, a, '-', b);
    return r;
}

inline int32_t CheckedAbs(int32_t a, const char* what) {
    if (a == INT32_MIN) RaiseOverflow(what, 0, '|', a);
    return a < 0 ? -a : a;
}

inline void CheckIndex(int64_t index, int64_t low, int64_t high, const char* what) {
    if (index < low || index > high) RaiseRange(what, index, low, high);
}
