// The calendar settings and the program's lamps in the light program file. Their member sits after
// "LightSchemas" and holds no member of that name, so a reader that only knows the schemas passes
// over it.
#include "Errors.h"
#include "JsonText.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace LightProgramText {

namespace {

// A number's text in micro-degrees: cut after the sixth decimal (Whole), and whether any non-zero
// digit was cut (Rest) and the cut rounds away from zero (Up).
struct TMicro {
    // Whole is the magnitude without the sign, and the caller rounds by adding one when Up is set:
    // "0.0000005" gives Whole 0, Rest and Up, and ends as 1.
    int64_t Whole = 0;
    bool Rest = false;
    bool Up = false;
    bool Negative = false;
};

// Exact, from the digits; nothing when it is far too large to be a place.
std::optional<TMicro> ParseMicroDegrees(std::string_view s) {
    size_t k = 0;
    const bool negative = k < s.size() && s[k] == '-';
    if (negative) ++k;
    // Leading zeros are dropped, also those after the point, so digits keeps only the significant
    // digits while scale still counts every decimal: "0.05" gives digits "5" and scale 4, that is
    // 50000.
    std::string digits;
    int64_t scale = 6; // power of ten the digits are multiplied by
    bool point = false;
    // The loop stops at an exponent marker; any character other than a digit or a point refuses
    // the text.
    for (; k < s.size() && s[k] != 'e' && s[k] != 'E'; ++k) {
        if (s[k] == '.') {
            point = true;
        } else if (s[k] >= '0' && s[k] <= '9') {
            if (!(digits.empty() && s[k] == '0')) digits += s[k];
            if (point) --scale;
        } else {
            return std::nullopt;
        }
    }
    if (k < s.size()) { // exponent
        ++k;
        const bool minus = k < s.size() && s[k] == '-';
        if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
        int64_t exponent = 0;
        for (; k < s.size(); ++k) {
            if (s[k] < '0' || s[k] > '9') return std::nullopt;
            // The cap keeps a long run of exponent digits from overflowing without changing the
            // outcome: a capped positive exponent fails the length check below, and a capped
            // negative one still rounds to zero with Rest set.
            exponent = std::min<int64_t>(exponent * 10 + (s[k] - '0'), 100000);
        }
        scale += minus ? -exponent : exponent;
    }
    TMicro micro;
    micro.Negative = negative;
    // No significant digit means the value is zero whatever its exponent, so "0e999" is never
    // refused by the length check.
    if (digits.empty()) return micro;
    const int64_t length = static_cast<int64_t>(digits.size());
    // length + scale is the count of digits of the whole value in millionths; above 15 it is at
    // least 10^15, and refusing it keeps the arithmetic below within int64.
    if (length + scale > 15) return std::nullopt;
    // For "52.37" digits is "5237" with scale 4, so whole is 4 and the loop below multiplies 5237
    // by 10^4 to give 52370000. For "1.23456789" scale is -2 and whole 7, and the two cut digits
    // "89" set both Rest and Up.
    const int64_t whole = length + std::min<int64_t>(scale, 0); // digits before the cut
    for (int64_t d = 0; d < whole; ++d)
        micro.Whole = micro.Whole * 10 + (digits[static_cast<size_t>(d)] - '0');
    for (int64_t z = 0; z < scale; ++z)
        micro.Whole *= 10;
    for (int64_t d = std::max<int64_t>(whole, 0); d < length && !micro.Rest; ++d)
        micro.Rest = digits[static_cast<size_t>(d)] != '0';
    // With whole below 0 the first cut digit is an implied leading zero, so it never rounds up:
    // "5e-8" has whole -1, stays 0 and only sets Rest.
    micro.Up = whole < length && (whole < 0 ? false : digits[static_cast<size_t>(whole)] >= '5');
    return micro;
}

// Walks the captured tokens of "Nature" with the member path of each value at hand.
class TNatureReader {
  public:
    // The reader holds references to the tokens and the text, so both must outlive it; fAt starts
    // at 0, the opening brace of the captured value.
    TNatureReader(const std::vector<TToken>& tokens, std::string_view text) : fTokens(tokens), fText(text) {}

    TProgramNature Read() {
        TProgramNature nature;
        // Each member is either the lamps or a schema slot named by one digit. A bad key is
        // reported at its own token, which Object has just taken, hence fAt - 1.
        Object(NatureKey, [&](const std::string& key, const std::string& path) {
            if (key == LampsKey) {
                nature.Lamps = Lamps(path);
                return;
            }
            int32_t slot = -1;
            // Only a single character '0'..'9' names a slot, so "10" and "01" fail as not a slot.
            if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') slot = key[0] - '0';
            if (slot < 0) Fail(TErrorKind::NotASlot, fTokens[fAt - 1], path);
            nature.Slots[static_cast<size_t>(slot)] = Slot(path);
        });
        return nature;
    }

  private:
    const TToken& Next() {
        // The captured value is complete, so its tokens never run out inside it.
        return fTokens[fAt++];
    }

    // Every failure throws, so each check in the reader is followed directly by code that relies
    // on it having passed.
    [[noreturn]] void Fail(TErrorKind kind, const TToken& t, const std::string& path) const {
        RaiseValue(kind, fText, t, path, FoundOf(t));
    }
    // A value that must be one of a few words.
    [[noreturn]] void FailChoice(const TToken& t, const std::string& path, std::string words) const {
        TErrorValue v = ErrorAt(TErrorKind::NotAChoice, fText, t.Offset);
        v.Member = path;
        v.Found = FoundOf(t);
        v.Detail = std::move(words);
        throw EJSONError(std::move(v));
    }
    // A number outside low..high (high the largest 32-bit integer: no upper limit).
    [[noreturn]] void FailRange(const TToken& t, const std::string& path, int64_t low, int64_t high) const {
        // Days passes that maximum, so its error tells of a minimum alone, while the other ranges
        // report both ends.
        TErrorValue v = ErrorAt(high == std::numeric_limits<int32_t>::max() ? TErrorKind::BelowMinimum
                                                                            : TErrorKind::OutsideRange,
                                fText, t.Offset);
        v.Member = path;
        v.Found = FoundOf(t);
        v.Low = low;
        v.High = high;
        throw EJSONError(std::move(v));
    }

    // An object at `path`; `member` reads each member's value (the key's token just taken).
    template <typename F> void Object(const std::string& path, F&& member) {
        // The member callback must take exactly its value's tokens, since the next token taken is
        // read as the following key or as the closing brace.
        const TToken& start = Next();
        if (start.Kind != TTokenKind::ObjectStart) Fail(TErrorKind::NotAnObject, start, path);
        std::vector<std::string> keys;
        for (;;) {
            const TToken& t = Next();
            if (t.Kind == TTokenKind::ObjectEnd) return;
            for (const auto& k : keys)
                if (k == t.Text) Fail(TErrorKind::MemberTwice, t, path + "." + t.Text);
            keys.push_back(t.Text);
            member(t.Text, path + "." + t.Text);
        }
    }

    TNatureSettings Slot(const std::string& path) {
        TNatureSettings s;
        // An unknown setting name fails at its key token, and a second "Sun" is refused by Object
        // before it is read again.
        Object(path, [&](const std::string& key, const std::string& member) {
            if (key == "Sun")
                s.Sun = Sun(member);
            else if (key == "Moon")
                s.Moon = Moon(member);
            else if (key == "Acclimation")
                s.Acclimation = Acclimation(member);
            else
                Fail(TErrorKind::NotASetting, fTokens[fAt - 1], member);
        });
        return s;
    }

    // Reads the members of a setting: each known key once, every one required unless optional.
    struct TField {
        const char* Key;
        bool Optional;
        // Read gets the value's single token and the member's path to use in its errors.
        std::function<void(const TToken&, const std::string&)> Read;
    };
    void Fields(const std::string& path, std::initializer_list<TField> fields) {
        std::vector<bool> found(fields.size(), false);
        // start is the opening brace, taken before Object advances fAt, so a missing member is
        // reported at the object that lacks it.
        const TToken* start = &fTokens[fAt];
        Object(path, [&](const std::string& key, const std::string& member) {
            size_t f = 0;
            for (const auto& field : fields) {
                // f ends as the index of the matching field, or fields.size() when no key matches.
                if (key == field.Key) break;
                ++f;
            }
            if (f == fields.size()) {
                // An unknown key is reported together with every known key of this setting,
                // comma-separated in the order given.
                TErrorValue v = ErrorAt(TErrorKind::UnknownMember, fText, fTokens[fAt - 1].Offset);
                v.Member = member;
                for (const auto& field : fields)
                    v.Detail += (v.Detail.empty() ? "" : ", ") + std::string(field.Key);
                throw EJSONError(std::move(v));
            }
            found[f] = true;
            const TToken& value = Next();
            // Each reader refuses an object or an array, so the value is this one token.
            fields.begin()[f].Read(value, member);
        });
        // Required members are checked only after the object closes, so their order in the file
        // does not matter; the first missing one in the fields' order is reported.
        size_t f = 0;
        for (const auto& field : fields) {
            if (!found[f] && !field.Optional) Fail(TErrorKind::MissingMember, *start, path + "." + field.Key);
            ++f;
        }
    }

    int32_t Integer(const TToken& t, const std::string& path, int64_t low, int64_t high) {
        // Any token not of Integer kind is refused, and when UnsignedHuge is set the range error
        // is raised without looking at t.Integer.
        if (t.Kind != TTokenKind::Integer) Fail(TErrorKind::NotAnInteger, t, path);
        if (t.UnsignedHuge || t.Integer < low || t.Integer > high) FailRange(t, path, low, high);
        return static_cast<int32_t>(t.Integer);
    }

    int32_t Degrees(const TToken& t, const std::string& path, int32_t limit) {
        if (t.Kind != TTokenKind::Integer && t.Kind != TTokenKind::Float)
            Fail(TErrorKind::NotDegrees, t, path);
        // Both integer and float tokens are parsed from their text, so the micro-degrees are
        // exact: 52.37 becomes 52370000, and 90.0000001 fails the range.
        const auto micro = ParseDegrees(t.Kind == TTokenKind::Integer ? FoundOf(t).Text : t.Text, limit);
        if (!micro) FailRange(t, path, -limit, limit);
        return *micro;
    }

    TSunSetting Sun(const std::string& path) {
        TSunSetting sun;
        Fields(path, {{"Latitude", false,
                       [&](const TToken& t, const std::string& p) { sun.Latitude = Degrees(t, p, 90); }},
                      {"Longitude", false,
                       [&](const TToken& t, const std::string& p) { sun.Longitude = Degrees(t, p, 180); }},
                      {"Shift", true,
                       [&](const TToken& t, const std::string& p) {
                           // With a day of 1440 minutes the shift lies within -1439..1439,
                           // strictly less than a whole day either way.
                           sun.Shift = Integer(t, p, -(MINUTESPERDAY - 1), MINUTESPERDAY - 1);
                       }},
                      {"Clock", true,
                       [&](const TToken& t, const std::string& p) {
                           // Only the two exact strings are accepted; a number or any other word
                           // fails, listing both choices.
                           if (t.Kind == TTokenKind::String && t.Text == ClockPlace)
                               sun.Clock = TSunClock::Place;
                           else if (t.Kind == TTokenKind::String && t.Text == ClockOwn)
                               sun.Clock = TSunClock::Own;
                           else
                               FailChoice(t, p, std::string(ClockPlace) + ", " + ClockOwn);
                       }},
                      {"Strength", true, [&](const TToken& t, const std::string& p) {
                           sun.Strength = Integer(t, p, 0, 100);
                       }}});
        return sun;
    }

    // A decimal value 0..limit in millionths.
    int64_t Decimal(const TToken& t, const std::string& path, int64_t limit) {
        // The text is read exactly as in Degrees, but the range starts at 0: ParseMillionths
        // allows a minus sign only on a zero.
        if (t.Kind != TTokenKind::Integer && t.Kind != TTokenKind::Float)
            Fail(TErrorKind::NotANumber, t, path);
        const auto value = ParseMillionths(t.Kind == TTokenKind::Integer ? FoundOf(t).Text : t.Text, limit);
        if (!value) FailRange(t, path, 0, limit);
        return *value;
    }

    // "Lamps": per lamp "1".."5" its watts and PPFD at 100 %, and the price of a kWh.
    TLampSettings Lamps(const std::string& path) {
        TLampSettings lamps;
        // Keys are "Price" or a single lamp digit; each lamp object may give Watts, PPFD, both or
        // neither.
        Object(path, [&](const std::string& key, const std::string& member) {
            if (key == "Price") {
                // Price is a bare number, so its value token is taken here directly; an object or
                // array in its place fails as not a number before any of its inner tokens are
                // read.
                lamps.Price = Decimal(Next(), member, MaxPricePerKwh);
                return;
            }
            // Comparing with '0' + LAMPCOUNT bounds the digit by the lamp count, '1'..'5' when
            // that count is 5; the listed choices are fixed text.
            if (key.size() != 1 || key[0] < '1' || key[0] > '0' + LAMPCOUNT) {
                TErrorValue v = ErrorAt(TErrorKind::UnknownMember, fText, fTokens[fAt - 1].Offset);
                v.Member = member;
                v.Detail = "1, 2, 3, 4, 5, Price";
                throw EJSONError(std::move(v));
            }
            // Key '1' fills index 0. A lamp named twice is already refused by Object.
            TLampSetting& lamp = lamps.Lamps[static_cast<size_t>(key[0] - '1')];
            Fields(
                member,
                {{"Watts", true,
                  [&](const TToken& t, const std::string& p) { lamp.Watts = Decimal(t, p, MaxLampWatts); }},
                 {"PPFD", true,
                  [&](const TToken& t, const std::string& p) { lamp.Ppfd = Decimal(t, p, MaxLampPpfd); }}});
        });
        return lamps;
    }

    TMoonSetting Moon(const std::string& path) {
        TMoonSetting moon;
        Fields(path, {{"Lamp", false,
                       [&](const TToken& t, const std::string& p) { moon.Lamp = Integer(t, p, 1, 5); }},
                      {"Maximum", false, [&](const TToken& t, const std::string& p) {
                           moon.Maximum = Integer(t, p, 0, 100);
                       }}});
        return moon;
    }

    TAcclimationSetting Acclimation(const std::string& path) {
        TAcclimationSetting a;
        Fields(path, {{"Start", false,
                       [&](const TToken& t, const std::string& p) {
                           // A token that is not a string yields no date, so a number and a
                           // malformed string both fail as not a date.
                           const auto date = t.Kind == TTokenKind::String ? ParseDate(t.Text) : std::nullopt;
                           if (!date) Fail(TErrorKind::NotADate, t, p);
                           a.Start = *date;
                       }},
                      {"Days", false,
                       [&](const TToken& t, const std::string& p) {
                           // Days has no upper limit; zero or a negative count fails as below the
                           // minimum.
                           a.Days = Integer(t, p, 1, std::numeric_limits<int32_t>::max());
                       }},
                      {"Percent", false,
                       [&](const TToken& t, const std::string& p) { a.Percent = Integer(t, p, 0, 100); }}});
        return a;
    }

    const std::vector<TToken>& fTokens;
    std::string_view fText;
    // The next token to take; it only moves forward, and Fields reads the token at it before
    // Object takes it.
    size_t fAt = 0;
};

} // namespace

} // namespace LightProgramText

std::string MillionthsText(int64_t millionths) {
    // Written from the magnitude's digits: the most negative value has no positive twin.
    const uint64_t magnitude =
        millionths < 0 ? 0 - static_cast<uint64_t>(millionths) : static_cast<uint64_t>(millionths);
    std::string text;
    if (millionths < 0) text += '-';
    text += std::to_string(magnitude / Millionths);
    // Adding Millionths before printing and dropping the first character pads the remainder with
    // zeros: a remainder of 5 prints "1000005" and becomes "000005", so 5 is written "0.000005".
    std::string fraction = std::to_string(magnitude % Millionths + Millionths).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    // A whole value gets no point at all, so 90000000 is written "90".
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

std::string DegreesText(int32_t micro) {
    return MillionthsText(micro);
}

namespace {

// A number in JSON's form within -limit..limit, in millionths.
std::optional<int64_t> ParseSignedMillionths(std::string_view text, int64_t limit) {
    // The JSON number form only: digits, one point with digits after it, an exponent.
    size_t k = text.size() > 0 && text[0] == '-' ? 1 : 0;
    // At least one digit is required before any point, after the point and after any exponent
    // sign, so "-", ".5", "1." and "1e" are all refused.
    const size_t first = k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9')
        ++k;
    if (k == first) return std::nullopt;
    if (k < text.size() && text[k] == '.') {
        const size_t point = ++k;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9')
            ++k;
        if (k == point) return std::nullopt;
    }
    if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
        ++k;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        const size_t digits = k;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9')
            ++k;
        if (k == digits) return std::nullopt;
    }
    // Anything left over, such as a second point or trailing text, refuses the whole text before
    // ParseMicroDegrees sees it.
    if (k != text.size()) return std::nullopt;
    const auto micro = LightProgramText::ParseMicroDegrees(text);
    // Outside is outside by any amount: 90.0000001 is refused though it rounds to 90.
    const int64_t bound = limit * Millionths;
    if (!micro || micro->Whole > bound || (micro->Whole == bound && micro->Rest)) return std::nullopt;
    // Rounding is half away from zero on the magnitude, with the sign applied afterwards:
    // "-1.0000005" gives -1000001. Up always comes with Rest, so a value at the bound never rounds
    // past it.
    const int64_t rounded = micro->Whole + (micro->Up ? 1 : 0);
    return micro->Negative ? -rounded : rounded;
}

} // namespace

std::optional<int32_t> ParseDegrees(std::string_view text, int32_t limit) {
    const auto micro = ParseSignedMillionths(text, limit);
    if (!micro) return std::nullopt;
    // The value lies within limit millions, for example ±180000000 for a longitude, which fits an
    // int32 for the limits used here.
    return static_cast<int32_t>(*micro);
}

std::optional<int64_t> ParseMillionths(std::string_view text, int64_t limit) {
    const auto value = ParseSignedMillionths(text, limit);
    if (!value) return std::nullopt;
    // text is not empty here, since ParseSignedMillionths refuses an empty text.
    if (text[0] == '-') {
        // Only a zero may carry a minus sign: -0.0000001 lies outside 0..limit though it rounds to 0.
        const auto micro = LightProgramText::ParseMicroDegrees(text);
        // ParseMicroDegrees already succeeded on this same text inside ParseSignedMillionths, so
        // micro holds a value. "-0" and "-0.0" pass, while "-0.0000004" fails through Rest.
        if (micro->Whole != 0 || micro->Rest) return std::nullopt;
        return 0;
    }
    return value;
}

namespace LightProgramText {

void WriteNature(TJsonWriter& w, const TSlotNature& nature, const TLampSettings& lamps) {
    // Nothing at all is written when every slot and the lamps are empty, so such a file gets no
    // member of this name.
    bool any = !lamps.Empty();
    for (const auto& n : nature)
        any = any || !n.Empty();
    if (!any) return;
    w.Key(NatureKey);
    w.Open('{');
    for (size_t slot = 0; slot < nature.size(); ++slot) {
        const TNatureSettings& n = nature[slot];
        if (n.Empty()) continue;
        // Each non-empty slot is keyed by its index, the same digit the reader maps back to the
        // slot.
        w.Key(std::to_string(slot));
        w.Open('{');
        if (n.Sun) {
            w.Key("Sun");
            w.Open('{');
            // The shortest text of the micro-degrees reads back through ParseDegrees to the same
            // value.
            w.MemberText("Latitude", ::DegreesText(n.Sun->Latitude));
            w.MemberText("Longitude", ::DegreesText(n.Sun->Longitude));
            w.Member("Shift", n.Sun->Shift);
            // Written only where they differ from the place's clock at full strength, so a file
            // of such settings stays as it always was.
            if (n.Sun->Clock != TSunClock::Place) w.Member("Clock", std::string_view(ClockOwn));
            if (n.Sun->Strength != 100) w.Member("Strength", n.Sun->Strength);
            w.Close('}');
        }
        if (n.Moon) {
            w.Key("Moon");
            w.Open('{');
            // The reader requires every moon and acclimation member, so each one is always
            // written.
            w.Member("Lamp", n.Moon->Lamp);
            w.Member("Maximum", n.Moon->Maximum);
            w.Close('}');
        }
        if (n.Acclimation) {
            w.Key("Acclimation");
            w.Open('{');
            w.Member("Start", std::string_view(DateText(n.Acclimation->Start)));
            w.Member("Days", n.Acclimation->Days);
            w.Member("Percent", n.Acclimation->Percent);
            w.Close('}');
        }
        w.Close('}');
    }
    if (!lamps.Empty()) {
        w.Key(LampsKey);
        w.Open('{');
        for (size_t lamp = 0; lamp < lamps.Lamps.size(); ++lamp) {
            const TLampSetting& l = lamps.Lamps[lamp];
            if (l.Empty()) continue;
            // Index 0 is written as key "1", the inverse of the reader's key - '1'; empty lamps
            // are left out, and Price follows the lamps when it is set.
            w.Key(std::to_string(lamp + 1));
            w.Open('{');
            if (l.Watts) w.MemberText("Watts", MillionthsText(*l.Watts));
            if (l.Ppfd) w.MemberText("PPFD", MillionthsText(*l.Ppfd));
            w.Close('}');
        }
        if (lamps.Price) w.MemberText("Price", MillionthsText(*lamps.Price));
        w.Close('}');
    }
    w.Close('}');
}

TProgramNature ReadNature(const std::vector<TToken>& tokens, std::string_view text) {
    // The tokens must be exactly the captured value, starting with its opening brace; the first
    // error throws and ends the read.
    return TNatureReader(tokens, text).Read();
}

} // namespace LightProgramText
