// The light program's JSON text: our own writer (the layout is exact: 4-space indent, CR LF,
// fixed key order) and a token reader on nlohmann-json's SAX interface that walks the tokens
// the way the program always has (see TCollectionReader).
#include "LightSchemas.h"

#include "Errors.h"
#include "JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace LightProgramText;

namespace {

const char* const LampKeys[LAMPCOUNT] = {"L1", "L2", "L3", "L4", "L5"};

void WriteParameters(TJsonWriter& w, const TLightSettingsClass& s) {
    for (const auto& field : SchemaIntegerFields())
        w.Member(field.Key, field.Get(s));
}

// ---------------------------------------------------------------- reader

// Walks the text's tokens in order; a subclass decides what each one means.
class TTokenWalker {
  public:
    explicit TTokenWalker(std::string_view text) : fText(text) {}
    virtual ~TTokenWalker() = default;

    void Run();

    // nlohmann SAX interface
    bool null() { return Emit({TTokenKind::Null, {}}); }
    bool boolean(bool v) { return Emit({TTokenKind::Boolean, v ? "true" : "false"}); }
    bool number_integer(int64_t v) {
        TToken t{TTokenKind::Integer, {}};
        t.Integer = v;
        return Emit(std::move(t));
    }
    bool number_unsigned(uint64_t v) {
        TToken t{TTokenKind::Integer, std::to_string(v)};
        t.UnsignedHuge = v > static_cast<uint64_t>(INT64_MAX);
        t.Integer = t.UnsignedHuge ? 0 : static_cast<int64_t>(v);
        return Emit(std::move(t));
    }
    bool number_float(double, const std::string& s) { return Emit({TTokenKind::Float, s}); }
    bool string(std::string& s) { return Emit({TTokenKind::String, std::move(s)}); }
    bool binary(std::vector<std::uint8_t>&) { return true; }
    bool start_object(std::size_t) { return Emit({TTokenKind::ObjectStart, {}}); }
    bool end_object() { return Emit({TTokenKind::ObjectEnd, {}}); }
    bool start_array(std::size_t) { return Emit({TTokenKind::ArrayStart, {}}); }
    bool end_array() { return Emit({TTokenKind::ArrayEnd, {}}); }
    bool key(std::string& s) { return Emit({TTokenKind::Key, std::move(s)}); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& ex) {
        // Reading stopped at or after a NUL byte: that byte is the fault.
        if (fNul != std::string_view::npos && position > fNul) RaiseNul();
        // The library's text is "[json.exception.parse_error.101] parse error at line 1, column 2:
        // DETAIL"; the place is counted here as for every other error, the detail kept.
        std::string detail = ex.what();
        if (const auto colon = detail.find(": "); colon != std::string::npos) detail.erase(0, colon + 2);
        TErrorValue v = ErrorAt(TErrorKind::InvalidJson, fText, position > 0 ? position - 1 : 0);
        v.Detail = std::move(detail);
        throw EJSONError(std::move(v));
    }

  protected:
    virtual void Token(const TToken& token) = 0;

    [[noreturn]] void Fail(TErrorKind kind, const TToken& token, const std::string& member) const {
        RaiseValue(kind, fText, token, member, FoundOf(token));
    }
    // The value of an integer key: a JSON integer, a string holding a decimal integer, or
    // null / an empty string for 0. It must fit 32 bits.
    int32_t IntegerValue(const TToken& token, const std::string& key) const;
    // The value of "Name": a string, null for empty, or the text of a number or a Boolean.
    std::string TextValue(const TToken& token, const std::string& key) const;

  private:
    [[noreturn]] void RaiseNul() const { throw EJSONError(ErrorAt(TErrorKind::NulByte, fText, fNul)); }
    bool Emit(TToken token) {
        token.Offset = static_cast<size_t>(fLast - fText.data()) + 1;
        Token(token);
        return true;
    }

    // Counts the bytes the parser has read, so value errors can say where they are.
    struct TCountingIterator {
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char*;
        using reference = const char&;
        const char* P;
        const char** Last;
        reference operator*() const {
            *Last = P;
            return *P;
        }
        TCountingIterator& operator++() {
            ++P;
            return *this;
        }
        TCountingIterator operator++(int) {
            auto old = *this;
            ++P;
            return old;
        }
        bool operator==(const TCountingIterator& o) const { return P == o.P; }
        bool operator!=(const TCountingIterator& o) const { return P != o.P; }
    };

    std::string_view fText;
    const char* fLast = nullptr;
    size_t fNul = std::string_view::npos; // the first NUL byte in the text
};

void TTokenWalker::Run() {
    // An empty text, or white space only, changes nothing.
    if (fText.find_first_not_of(" \t\r\n") == std::string_view::npos) return;
    // The JSON lexer takes a NUL byte for the end of the text, so "{...}<NUL>junk" would pass as
    // "{...}". No NUL byte belongs in a light program, wherever it stands.
    fNul = fText.find('\0');
    fLast = fText.data();
    TCountingIterator first{fText.data(), &fLast};
    TCountingIterator last{fText.data() + fText.size(), &fLast};
    nlohmann::json::sax_parse(first, last, this, nlohmann::json::input_format_t::json, true, false);
    if (fNul != std::string_view::npos) RaiseNul();
}

std::optional<int64_t> ParseDecimal(std::string_view s) {
    // An optional minus sign followed by digits only.
    size_t k = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) k = 1;
    if (k >= s.size()) return std::nullopt;
    int64_t value = 0;
    for (; k < s.size(); ++k) {
        if (s[k] < '0' || s[k] > '9') return std::nullopt;
        value = value * 10 + (s[k] - '0');
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            value = static_cast<int64_t>(INT32_MAX) + 2; // saturate
    }
    return negative ? -value : value;
}

int32_t TTokenWalker::IntegerValue(const TToken& token, const std::string& key) const {
    auto fit = [&](int64_t v, bool huge) {
        if (huge || v < INT32_MIN || v > INT32_MAX) Fail(TErrorKind::OutsideInt32, token, key);
        return static_cast<int32_t>(v);
    };
    switch (token.Kind) {
    case TTokenKind::Integer:
        return fit(token.Integer, token.UnsignedHuge);
    case TTokenKind::Null:
        return 0;
    case TTokenKind::String: {
        if (token.Text.empty()) return 0;
        if (const auto v = ParseDecimal(token.Text)) return fit(*v, false);
        Fail(TErrorKind::NotAnInteger, token, key);
    }
    case TTokenKind::Float: {
        // Integers beyond 64 bits arrive as floats with their digits.
        if (ParseDecimal(token.Text)) fit(0, true);
        Fail(TErrorKind::NotAnInteger, token, key);
    }
    case TTokenKind::Boolean:
    case TTokenKind::ObjectStart:
    case TTokenKind::ArrayStart:
        Fail(TErrorKind::NotAnInteger, token, key);
    default:
        Fail(TErrorKind::NoValue, token, key);
    }
}

std::string TTokenWalker::TextValue(const TToken& token, const std::string& key) const {
    switch (token.Kind) {
    case TTokenKind::String:
    case TTokenKind::Float:
    case TTokenKind::Boolean:
        return token.Text;
    case TTokenKind::Integer:
        return token.UnsignedHuge ? token.Text : std::to_string(token.Integer);
    case TTokenKind::Null:
        return {};
    case TTokenKind::ObjectStart:
    case TTokenKind::ArrayStart:
        Fail(TErrorKind::NotText, token, key);
    default:
        Fail(TErrorKind::NoValue, token, key);
    }
}

// What the file holds of one slot: the reader fills these and the collection takes them over
// only when the whole text was read.
struct TStagedSchema {
    std::string Name;
    std::array<int32_t, SCHEMAFIELDCOUNT> Values{};
};
using TStagedSchemas = std::array<TStagedSchema, SCHEMACOUNT>;

// The collection reader. Outside the reading phase only a member "LightSchemas" counts; inside,
// every object end moves to the next slot, an array start goes back to slot 0, and after the
// tenth object or an array end one more token is passed over before the phase ends.
class TCollectionReader : public TTokenWalker {
  public:
    TCollectionReader(std::string_view text, TStagedSchemas& target) : TTokenWalker(text), fTarget(target) {}

    // The tokens of the top-level member "Nature", when the text has one.
    const std::optional<std::vector<TToken>>& NatureTokens() const { return fNature; }

  protected:
    void Token(const TToken& t) override {
        // The calendar settings are taken aside here; the schema rules below see their tokens
        // too and pass over them, as every reader of these files always has.
        CollectNature(t);
        if (fPending != NoKey) {
            ReadValue(t);
            return;
        }
        if (fPassOne) {
            fPassOne = false;
            fReading = false;
            return;
        }
        if (!fReading) {
            if (t.Kind == TTokenKind::Key && t.Text == "LightSchemas") {
                fReading = true;
                fSlot = 0;
                fArrayFinished = false;
            }
            return;
        }
        switch (t.Kind) {
        case TTokenKind::ArrayStart:
            fSlot = 0;
            fArrayFinished = false;
            break;
        case TTokenKind::ObjectEnd:
            ++fSlot;
            fArrayFinished = fSlot > SCHEMACOUNT - 1;
            break;
        case TTokenKind::ArrayEnd:
            fArrayFinished = true;
            break;
        case TTokenKind::Key:
            fPending = t.Text == "Name" ? NameKey : SchemaFieldIndex(t.Text.c_str());
            break;
        default:
            break;
        }
        if (fArrayFinished) fPassOne = true;
    }

  private:
    void CollectNature(const TToken& t) {
        if (fNatureOpen) {
            fNature->push_back(t);
            if (t.Kind == TTokenKind::ObjectStart || t.Kind == TTokenKind::ArrayStart) ++fNatureDepth;
            if (t.Kind == TTokenKind::ObjectEnd || t.Kind == TTokenKind::ArrayEnd) --fNatureDepth;
            fNatureOpen = fNatureDepth > 0;
        } else if (t.Kind == TTokenKind::Key && fDepth == 1 && t.Text == NatureKey) {
            if (fNature) Fail(TErrorKind::MemberTwice, t, NatureKey);
            fNature.emplace();
            fNatureOpen = true;
        }
        if (t.Kind == TTokenKind::ObjectStart || t.Kind == TTokenKind::ArrayStart) ++fDepth;
        if (t.Kind == TTokenKind::ObjectEnd || t.Kind == TTokenKind::ArrayEnd) --fDepth;
    }

    static constexpr int NoKey = -1;   // the next token is not a value we read
    static constexpr int NameKey = -2; // the next token is the value of "Name"

    void ReadValue(const TToken& t) {
        const int field = std::exchange(fPending, NoKey);
        TStagedSchema* schema =
            fSlot >= 0 && fSlot < SCHEMACOUNT ? &fTarget[static_cast<size_t>(fSlot)] : nullptr;
        try {
            if (field == NameKey) {
                std::string name = TextValue(t, "Name");
                if (schema) schema->Name = std::move(name);
            } else {
                const auto f = static_cast<size_t>(field);
                const int32_t v = IntegerValue(t, SchemaIntegerFields()[f].Key);
                if (schema) schema->Values[f] = v;
            }
        } catch (const EJSONError& e) {
            TErrorValue v = e.Value();
            v.Slot = fSlot;
            throw EJSONError(std::move(v));
        }
    }

    TStagedSchemas& fTarget;
    bool fReading = false;
    bool fArrayFinished = false;
    bool fPassOne = false;
    int32_t fSlot = 0;
    int fPending = NoKey;
    int fDepth = 0;
    std::optional<std::vector<TToken>> fNature;
    bool fNatureOpen = false;
    int fNatureDepth = 0;
};

// The single-schema reader: parameters anywhere, and a "LightPattern" array of minutes.
class TSchemaReader : public TTokenWalker {
  public:
    TSchemaReader(std::string_view text, TLightSettingsClass& target) : TTokenWalker(text), fTarget(target) {}

  protected:
    void Token(const TToken& t) override {
        if (fPending != NoKey) {
            const int pending = std::exchange(fPending, NoKey);
            if (pending == TimeKey) {
                fMinute = IntegerValue(t, "Time");
            } else if (pending >= LampKey) {
                const int32_t lamp = pending - LampKey;
                fTarget.SetLightPattern(lamp, fMinute, IntegerValue(t, LampKeys[lamp]));
            } else {
                const auto& field = SchemaIntegerFields()[static_cast<size_t>(pending)];
                field.Set(fTarget, IntegerValue(t, field.Key));
            }
            return;
        }
        if (fPassOne) {
            fPassOne = false;
            return;
        }
        if (t.Kind == TTokenKind::ArrayStart) {
            fMinute = 0;
        } else if (t.Kind == TTokenKind::Key) {
            const bool lamp = t.Text.size() == 2 && t.Text[0] == 'L' && t.Text[1] >= '1' && t.Text[1] <= '5';
            if (fInPattern && t.Text == "Time")
                fPending = TimeKey;
            else if (fInPattern && lamp)
                fPending = LampKey + (t.Text[1] - '1');
            else if (!fInPattern && t.Text == "LightPattern")
                fInPattern = true;
            else if (!fInPattern)
                fPending = SchemaFieldIndex(t.Text.c_str());
        } else if (t.Kind == TTokenKind::ArrayEnd && fInPattern) {
            fInPattern = false;
            fPassOne = true;
        }
    }

  private:
    static constexpr int NoKey = -1;
    static constexpr int TimeKey = 100; // above the field indices
    static constexpr int LampKey = 101; // L1 .. L5: 101 .. 105

    TLightSettingsClass& fTarget;
    bool fInPattern = false;
    bool fPassOne = false;
    int32_t fMinute = 0;
    int fPending = NoKey;
};

} // namespace

std::string TLightSchemasClass::ToJSON() const {
    TJsonWriter w;
    w.Open('{');
    w.Key("LightSchemas");
    w.Open('[');
    for (const auto& schema : fSchemas) {
        w.Next();
        w.Open('{');
        w.Member("Name", schema->Name());
        WriteParameters(w, *schema);
        w.Close('}');
    }
    w.Close(']');
    TSlotNature nature;
    for (size_t i = 0; i < fSchemas.size(); ++i)
        nature[i] = fSchemas[i]->Nature();
    WriteNature(w, nature, fLamps);
    w.Close('}');
    return std::move(w.Text);
}

void TLightSchemasClass::FromJSON(const std::string& S) {
    // Read into a copy and take it over only when the whole text was read, so a broken file
    // never leaves half of its values in the user's schemas.
    const auto& fields = SchemaIntegerFields();
    TStagedSchemas staged;
    for (size_t i = 0; i < staged.size(); ++i) {
        const TLightSettingsClass& schema = *fSchemas[i];
        staged[i].Name = schema.Name();
        for (size_t f = 0; f < fields.size(); ++f)
            staged[i].Values[f] = fields[f].Get(schema);
    }
    // An empty text, or white space only, changes nothing: not the settings either.
    if (S.find_first_not_of(" \t\r\n") == std::string::npos) return;
    TCollectionReader reader(S, staged);
    reader.Run();
    // The settings are the file's: a slot it gives none has none, a file without lamps has none.
    TProgramNature nature;
    if (reader.NatureTokens()) nature = ReadNature(*reader.NatureTokens(), S);
    fLamps = std::move(nature.Lamps);
    for (size_t i = 0; i < staged.size(); ++i) {
        TLightSettingsClass& schema = *fSchemas[i];
        schema.SetName(std::move(staged[i].Name));
        schema.SetNature(std::move(nature.Slots[i]));
        for (size_t f = 0; f < fields.size(); ++f)
            fields[f].Set(schema, staged[i].Values[f]);
    }
}

std::string TLightSettingsClass::ToJSON() const {
    TJsonWriter w;
    w.Open('{');
    WriteParameters(w, *this);
    w.Key("LightPattern");
    w.Open('[');
    for (int32_t t = 0; t < MINUTESPERDAY; ++t) {
        w.Next();
        w.Open('{');
        w.Member("Time", t);
        for (int32_t n = 0; n < LAMPCOUNT; ++n)
            w.Member(LampKeys[n], GetLightPattern(n, t));
        w.Close('}');
    }
    w.Close(']');
    w.Close('}');
    return std::move(w.Text);
}

void TLightSettingsClass::FromJSON(const std::string& S) {
    TLightSettingsClass copy(*this);
    TSchemaReader reader(S, copy);
    reader.Run();
    *this = copy;
}
