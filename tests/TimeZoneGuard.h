// Sets TZ for one test and puts the old value back (an empty old value too); shared by the test
// binaries whose dates and sun times depend on the local time zone.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class TZone {
  public:
    explicit TZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) fOld = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TZone() {
        if (fOld)
            ::setenv("TZ", fOld->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TZone(const TZone&) = delete;
    TZone& operator=(const TZone&) = delete;

  private:
    std::optional<std::string> fOld;
};
