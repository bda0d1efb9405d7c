// The JSON pieces the light program reader and writer share with the calendar settings: the
// writer of the file's exact layout and the tokens the reader walks. Internal to the model.
#pragma once

#include "ModeTypes.h"
#include "NatureSettings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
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

inline std::string Place(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, column = 1;
    for (size_t k = 0; k < offset; ++k) {
        if (text[k] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The calendar settings of the ten slots as the member "Nature" after "LightSchemas": one object
// per slot that has settings, named by its slot index. Writes nothing when no slot has any.
using TSlotNature = std::array<TNatureSettings, SCHEMACOUNT>;
inline constexpr const char* NatureKey = "Nature";
void WriteNature(TJsonWriter& w, const TSlotNature& nature);
// Reads the tokens of the member's value; EJSONError names the place, the member and the value.
TSlotNature ReadNature(const std::vector<TToken>& tokens, std::string_view text);

} // namespace LightProgramText
