// The JSON pieces the light program reader and writer share with the calendar settings: the
// writer of the file's exact layout and the tokens the reader walks. Internal to the model.
#pragma once

#include "Errors.h"
#include "LampSettings.h"
#include "ModeTypes.h"
#include "NatureSettings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace LightProgramText {

inline void AppendEscaped(std::string& out, std::string_view text) {
    out += '"';
    for (size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        switch (c) {
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '\b':
            out += "\\b";
            continue;
        case '\t':
            out += "\\t";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\f':
            out += "\\f";
            continue;
        case '\r':
            out += "\\r";
            continue;
        default:
            break;
        }
        char escape[8];
        if (c < 0x20) {
            std::snprintf(escape, sizeof escape, "\\u%04X", c);
            out += escape;
        } else if (c == 0xC2 && k + 1 < text.size() && static_cast<unsigned char>(text[k + 1]) == 0x85) {
            out += "\\u0085"; // NEL
            ++k;
        } else if (c == 0xE2 && k + 2 < text.size() && static_cast<unsigned char>(text[k + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[k + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[k + 2]) == 0xA9)) {
            out += static_cast<unsigned char>(text[k + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            k += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

class TJsonWriter {
  public:
    std::string Text;

    void Open(char bracket) {
        Text += bracket;
        fFirst = true;
        ++fDepth;
    }
    void Close(char bracket) {
        --fDepth;
        NewLine();
        Text += bracket;
        fFirst = false;
    }
    // Starts an array element or a member: separator, line break, indent.
    void Next() {
        if (!fFirst) Text += ',';
        fFirst = false;
        NewLine();
    }
    void Key(std::string_view key) {
        Next();
        AppendEscaped(Text, key);
        Text += ": ";
    }
    void Member(std::string_view key, int32_t value) {
        Key(key);
        Text += std::to_string(value);
    }
    // A value written as it is given: a number's text.
    void MemberText(std::string_view key, std::string_view text) {
        Key(key);
        Text += text;
    }
    void Member(std::string_view key, std::string_view value) {
        Key(key);
        AppendEscaped(Text, value);
    }

  private:
    void NewLine() {
        if (Text.empty()) return;
        Text += "\r\n";
        Text.append(static_cast<size_t>(fDepth) * 4, ' ');
    }
    int fDepth = 0;
    bool fFirst = true;
};

enum class TTokenKind {
    ObjectStart,
    ObjectEnd,
    ArrayStart,
    ArrayEnd,
    Key,
    Null,
    Boolean,
    Integer,
    Float,
    String
};

struct TToken {
    TTokenKind Kind;
    std::string Text;          // key, string value, float text, boolean text
    int64_t Integer = 0;       // Integer: value within 64 bits
    bool UnsignedHuge = false; // Integer: beyond int64 (from number_unsigned)
    size_t Offset = 0;         // bytes read when the token was complete
};

// A value from the file as an error quotes it: at most 40 characters, so a huge string cannot
// make a huge message.
inline std::string Shorten(const std::string& text) {
    constexpr size_t most = 40;
    size_t characters = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        if ((static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) continue;
        if (++characters > most) return text.substr(0, k) + "...";
    }
    return text;
}

inline TFoundValue FoundOf(const TToken& t) {
    using K = TFoundValue::TKind;
    switch (t.Kind) {
    case TTokenKind::Integer:
        return {K::Number, t.UnsignedHuge ? t.Text : std::to_string(t.Integer)};
    case TTokenKind::Float:
        return {K::Number, Shorten(t.Text)};
    case TTokenKind::Boolean:
        return {K::Boolean, t.Text};
    case TTokenKind::String:
        return {K::String, Shorten(t.Text)};
    case TTokenKind::Null:
        return {K::Null, {}};
    case TTokenKind::ObjectStart:
        return {K::Object, {}};
    case TTokenKind::ArrayStart:
        return {K::Array, {}};
    default:
        return {};
    }
}

// The error value for a place in the text: line and column from 1, the column counting characters.
inline TErrorValue ErrorAt(TErrorKind kind, std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    TErrorValue v;
    v.Kind = kind;
    v.Line = 1;
    v.Column = 1;
    for (size_t k = 0; k < offset; ++k) {
        if (text[k] == '\n') {
            ++v.Line;
            v.Column = 1;
        } else if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) {
            ++v.Column;
        }
    }
    return v;
}

// A value the reader cannot take: what it is, the member and the value found.
[[noreturn]] inline void RaiseValue(TErrorKind kind, std::string_view text, const TToken& at,
                                    std::string member, TFoundValue found = {}) {
    TErrorValue v = ErrorAt(kind, text, at.Offset);
    v.Member = std::move(member);
    v.Found = std::move(found);
    throw EJSONError(std::move(v));
}

// The calendar settings of the ten slots and the program's lamps as the member "Nature" after
// "LightSchemas": one object per slot that has settings, named by its slot index, then "Lamps"
// when any lamp setting or a price is given. Writes nothing when there is neither.
using TSlotNature = std::array<TNatureSettings, SCHEMACOUNT>;
struct TProgramNature {
    TSlotNature Slots;
    TLampSettings Lamps;
};
inline constexpr const char* NatureKey = "Nature";
inline constexpr const char* LampsKey = "Lamps";
// The sun's clock in the file.
inline constexpr const char* ClockPlace = "Place";
inline constexpr const char* ClockOwn = "Own";
void WriteNature(TJsonWriter& w, const TSlotNature& nature, const TLampSettings& lamps);
// Reads the tokens of the member's value; EJSONError names the place, the member and the value.
TProgramNature ReadNature(const std::vector<TToken>& tokens, std::string_view text);

} // namespace LightProgramText
