#include "engine/core/Format.h"

#include <fmt/format.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Engine {

namespace {

// Decimal digits of a number: value = 0.d1d2d3... × 10^scale.
struct Decimal {
    bool negative = false;
    bool floating = false;  // floating-point values keep the sign of a result that rounds to zero
    std::string digits;     // no leading or trailing zeros; empty for zero
    int scale = 0;
};

// Significant digits kept for double and float values under custom patterns.
constexpr int kDoubleCustomDigits = 15;
constexpr int kFloatCustomDigits = 7;
// Digits a shortest round-trip text may show before switching to exponent notation.
constexpr int kDoubleRoundTripDigits = 17;
constexpr int kFloatRoundTripDigits = 9;
constexpr int kMaxPrecision = 99;
constexpr int kMaxAlignment = 1'000'000;

[[noreturn]] void Fail(const std::string& message) { throw FormatError("Format: " + message); }

// Reads "123.456" (no sign) into digits and scale.
Decimal FromPlainText(std::string_view text, bool negative, bool floating) {
    Decimal d;
    d.negative = negative;
    d.floating = floating;
    const auto dot = text.find('.');
    const std::string_view intPart = text.substr(0, dot);
    const std::string_view fracPart = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    std::string all;
    all.reserve(text.size());
    all.append(intPart);
    all.append(fracPart);
    std::size_t lead = 0;
    while (lead < all.size() && all[lead] == '0') ++lead;
    std::size_t end = all.size();
    while (end > lead && all[end - 1] == '0') --end;
    if (lead == end) return d;  // zero
    d.digits = all.substr(lead, end - lead);
    d.scale = static_cast<int>(intPart.size()) - static_cast<int>(lead);
    return d;
}

// Exact decimal expansion of a finite double: a binary fraction m × 2^e (m odd) has exactly
// max(0, -e) decimals, so printing that many is exact.
Decimal ExactDecimal(double x, bool floating = true) {
    const bool negative = std::signbit(x);
    const double ax = std::fabs(x);
    if (ax == 0.0) {
        Decimal d;
        d.negative = negative;
        d.floating = floating;
        return d;
    }
    int e = 0;
    const double f = std::frexp(ax, &e);
    auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
    int e2 = e - 53;
    while ((m & 1u) == 0) {
        m >>= 1;
        ++e2;
    }
    const int decimals = e2 < 0 ? -e2 : 0;
    const std::string text = fmt::format("{:.{}f}", ax, decimals);
    return FromPlainText(text, negative, floating);
}

// Shortest digits that read back as the same value.
template <class F>
Decimal ShortestDecimal(F x) {
    Decimal d;
    d.negative = std::signbit(x);
    d.floating = true;
    if (x == 0) return d;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
    const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    const auto ePos = text.find('e');
    std::string_view mantissa = text.substr(0, ePos);
    const int exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str());
    for (char c : mantissa)
        if (c != '.') d.digits += c;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    d.scale = exponent + 1;
    return d;
}

Decimal IntegerDecimal(bool negative, std::uint64_t magnitude) {
    return FromPlainText(std::to_string(magnitude), negative, false);
}

// Keeps `pos` leading digits, rounding half away from zero.
void RoundDigits(Decimal& d, int pos) {
    int i = 0;
    const int size = static_cast<int>(d.digits.size());
    while (i < pos && i < size) ++i;
    if (i == pos && i < size && d.digits[static_cast<std::size_t>(i)] >= '5') {
        while (i > 0 && d.digits[static_cast<std::size_t>(i - 1)] == '9') --i;
        if (i > 0) {
            ++d.digits[static_cast<std::size_t>(i - 1)];
        } else {
            ++d.scale;
            d.digits.assign(1, '1');  // assign(count, char) keeps GCC 12 from a false -Wrestrict
            i = 1;
        }
    } else {
        while (i > 0 && d.digits[static_cast<std::size_t>(i - 1)] == '0') --i;
    }
    if (i == 0) {
        if (!d.floating) d.negative = false;
        d.scale = 0;
        d.digits.clear();
    } else {
        d.digits.resize(static_cast<std::size_t>(i));
    }
}

char DigitAt(const Decimal& d, int index) {
    if (index < 0 || index >= static_cast<int>(d.digits.size())) return '0';
    return d.digits[static_cast<std::size_t>(index)];
}

// Integer part (grouped by threes when asked), then `decimals` fraction digits.
void AppendFixed(std::string& out, const Decimal& d, int decimals, bool group) {
    if (d.scale > 0) {
        for (int i = 0; i < d.scale; ++i) {
            out += DigitAt(d, i);
            const int left = d.scale - 1 - i;
            if (group && left > 0 && left % 3 == 0) out += ',';
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        for (int k = 0; k < decimals; ++k) out += DigitAt(d, d.scale + k);
    }
}

void AppendExponent(std::string& out, int exponent, char expChar, int minDigits) {
    out += expChar;
    out += exponent < 0 ? '-' : '+';
    std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(e.size()) < minDigits) out.append(static_cast<std::size_t>(minDigits) - e.size(), '0');
    out += e;
}

// The 'G' layout: plain digits unless the exponent falls outside [-5, maxDigits).
std::string General(const Decimal& d, int maxDigits, char expChar) {
    std::string out;
    if (d.negative) out += '-';
    int digPos = d.scale;
    bool scientific = false;
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    const int size = static_cast<int>(d.digits.size());
    int di = 0;
    if (digPos > 0) {
        for (int i = 0; i < digPos; ++i) out += di < size ? d.digits[static_cast<std::size_t>(di++)] : '0';
    } else {
        out += '0';
    }
    if (di < size || digPos < 0) {
        out += '.';
        for (int i = digPos; i < 0; ++i) out += '0';
        while (di < size) out += d.digits[static_cast<std::size_t>(di++)];
    }
    if (scientific) AppendExponent(out, d.digits.empty() ? 0 : d.scale - 1, expChar, 2);
    return out;
}

std::string Scientific(Decimal d, int precision, char expChar) {
    RoundDigits(d, precision + 1);
    std::string out;
    if (d.negative) out += '-';
    out += DigitAt(d, 0);
    if (precision > 0) {
        out += '.';
        for (int k = 1; k <= precision; ++k) out += DigitAt(d, k);
    }
    AppendExponent(out, d.digits.empty() ? 0 : d.scale - 1, expChar, 3);
    return out;
}

std::string Fixed(Decimal d, int decimals, bool group) {
    RoundDigits(d, d.scale + decimals);
    std::string out;
    if (d.negative) out += '-';
    AppendFixed(out, d, decimals, group);
    return out;
}

std::string Percent(Decimal d, int decimals) {
    if (!d.digits.empty()) d.scale += 2;
    return Fixed(std::move(d), decimals, true) + " %";
}

// Start of section `section` (0 positive, 1 negative, 2 zero) of a ';'-separated pattern;
// 0 when that section is missing or empty.
std::size_t FindSection(std::string_view format, int section) {
    if (section == 0) return 0;
    std::size_t src = 0;
    while (src < format.size()) {
        const char ch = format[src++];
        if (ch == '\'' || ch == '"') {
            while (src < format.size() && format[src++] != ch) {
            }
        } else if (ch == '\\') {
            if (src < format.size()) ++src;
        } else if (ch == ';') {
            if (--section != 0) continue;
            if (src < format.size() && format[src] != ';') return src;
            return 0;
        }
    }
    return 0;
}

// Custom numeric pattern: 0 (digit or zero), # (digit if significant), . (decimal point),
// , (grouping between digits; scales by 1000 right before the point or the end),
// % (times 100), 'text' "text" \c (literals), ; (positive;negative;zero sections).
std::string Custom(Decimal number, std::string_view format) {
    std::size_t section = FindSection(format, number.digits.empty() ? 2 : (number.negative ? 1 : 0));
    int digitCount = 0, decimalPos = -1, firstDigit = INT_MAX, lastDigit = 0;
    bool thousandSeps = false;
    for (;;) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = INT_MAX;
        lastDigit = 0;
        thousandSeps = false;
        int scaleAdjust = 0, thousandPos = -1, thousandCount = 0;
        std::size_t src = section;
        while (src < format.size()) {
            const char ch = format[src++];
            if (ch == ';') break;
            switch (ch) {
                case '#': ++digitCount; break;
                case '0':
                    if (firstDigit == INT_MAX) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%': scaleAdjust += 2; break;
                case '\'':
                case '"':
                    while (src < format.size() && format[src++] != ch) {
                    }
                    break;
                case '\\':
                    if (src < format.size()) ++src;
                    break;
                default: break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            if (thousandPos == decimalPos) scaleAdjust -= thousandCount * 3;
            else thousandSeps = true;
        }
        if (!number.digits.empty()) {
            number.scale += scaleAdjust;
            RoundDigits(number, number.scale + digitCount - decimalPos);
            if (number.digits.empty()) {
                const std::size_t zeroSection = FindSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            number.scale = 0;
        }
        break;
    }

    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = number.scale > decimalPos ? number.scale : decimalPos;
    int adjust = number.scale - decimalPos;

    std::string out;
    // An explicit negative section writes its own sign; a zero result has none.
    if (number.negative && section == 0 && !number.digits.empty()) out += '-';
    const int size = static_cast<int>(number.digits.size());
    int di = 0;
    bool decimalWritten = false;
    auto separatorAfter = [&](int pos) {
        if (thousandSeps && pos > 1 && (pos - 1) % 3 == 0) out += ',';
    };
    std::size_t src = section;
    while (src < format.size() && format[src] != ';') {
        const char ch = format[src++];
        switch (ch) {
            case '#':
            case '0': {
                char c = 0;
                if (adjust < 0) {
                    ++adjust;
                    c = digPos <= firstDigit ? '0' : 0;
                } else {
                    // Integer digits beyond the placeholders go out at the first one.
                    while (adjust > 0) {
                        out += di < size ? number.digits[static_cast<std::size_t>(di++)] : '0';
                        separatorAfter(digPos);
                        --digPos;
                        --adjust;
                    }
                    c = di < size ? number.digits[static_cast<std::size_t>(di++)] : (digPos > lastDigit ? '0' : 0);
                }
                if (c != 0) {
                    out += c;
                    separatorAfter(digPos);
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                if (lastDigit < 0 || (decimalPos < digitCount && di < size)) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case ',': break;
            case '\'':
            case '"':
                while (src < format.size() && format[src] != ch) out += format[src++];
                if (src < format.size()) ++src;
                break;
            case '\\':
                if (src < format.size()) out += format[src++];
                break;
            default: out += ch; break;
        }
    }
    return out;
}

// A standard format is one ASCII letter with an optional precision of digits only.
bool ParseStandard(std::string_view format, char& letter, int& precision) {
    if (format.empty()) {
        letter = 'G';
        precision = -1;
        return true;
    }
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    precision = -1;
    if (format.size() == 1) {
        letter = c;
        return true;
    }
    int n = 0;
    for (std::size_t i = 1; i < format.size(); ++i) {
        const char d = format[i];
        if (d < '0' || d > '9') return false;
        n = n * 10 + (d - '0');
        if (n > kMaxPrecision) Fail("precision of '" + std::string(format) + "' is above " + std::to_string(kMaxPrecision));
    }
    letter = c;
    precision = n;
    return true;
}

std::string Hex(std::uint64_t bits, int bytes, int precision, bool upper) {
    if (bytes > 0 && bytes < 8) bits &= (std::uint64_t{1} << (bytes * 8)) - 1;
    std::string out = upper ? fmt::format("{:X}", bits) : fmt::format("{:x}", bits);
    if (precision > static_cast<int>(out.size())) out.insert(0, static_cast<std::size_t>(precision) - out.size(), '0');
    return out;
}

std::string FormatInteger(bool negative, std::uint64_t magnitude, std::uint64_t bits, int bytes,
                          std::string_view format) {
    char letter = 0;
    int precision = -1;
    const Decimal d = IntegerDecimal(negative, magnitude);
    if (!ParseStandard(format, letter, precision)) return Custom(d, format);
    switch (letter) {
        case 'G':
        case 'g':
            if (precision <= 0) return General(d, INT_MAX, letter == 'G' ? 'E' : 'e');
            {
                Decimal r = d;
                RoundDigits(r, precision);
                return General(r, precision, letter == 'G' ? 'E' : 'e');
            }
        case 'R':
        case 'r': return General(d, INT_MAX, 'E');
        case 'D':
        case 'd': {
            std::string out = std::to_string(magnitude);
            if (precision > static_cast<int>(out.size())) out.insert(0, static_cast<std::size_t>(precision) - out.size(), '0');
            return negative ? "-" + out : out;
        }
        case 'X':
        case 'x': return Hex(bits, bytes, precision, letter == 'X');
        case 'F':
        case 'f': return Fixed(d, precision < 0 ? 2 : precision, false);
        case 'N':
        case 'n': return Fixed(d, precision < 0 ? 2 : precision, true);
        case 'E':
        case 'e': return Scientific(d, precision < 0 ? 6 : precision, letter);
        case 'P':
        case 'p': return Percent(d, precision < 0 ? 2 : precision);
        default: Fail("unknown format '" + std::string(format) + "' for an integer");
    }
}

std::string FormatFloating(double value, bool isFloat, std::string_view format) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char letter = 0;
    int precision = -1;
    if (!ParseStandard(format, letter, precision)) {
        Decimal d = ExactDecimal(value);
        RoundDigits(d, isFloat ? kFloatCustomDigits : kDoubleCustomDigits);
        return Custom(std::move(d), format);
    }
    const char expChar = (letter >= 'a' && letter <= 'z') ? 'e' : 'E';
    switch (letter) {
        case 'G':
        case 'g':
        case 'R':
        case 'r': {
            if (precision <= 0 || letter == 'R' || letter == 'r') {
                const Decimal d = isFloat ? ShortestDecimal(static_cast<float>(value)) : ShortestDecimal(value);
                const int roundTrip = isFloat ? kFloatRoundTripDigits : kDoubleRoundTripDigits;
                const int size = static_cast<int>(d.digits.size());
                return General(d, size > roundTrip ? size : roundTrip, expChar);
            }
            Decimal d = ExactDecimal(value);
            RoundDigits(d, precision);
            return General(d, precision, expChar);
        }
        case 'F':
        case 'f': return Fixed(ExactDecimal(value), precision < 0 ? 2 : precision, false);
        case 'N':
        case 'n': return Fixed(ExactDecimal(value), precision < 0 ? 2 : precision, true);
        case 'E':
        case 'e': return Scientific(ExactDecimal(value), precision < 0 ? 6 : precision, letter);
        case 'P':
        case 'p': return Percent(ExactDecimal(value), precision < 0 ? 2 : precision);
        case 'D':
        case 'd':
        case 'X':
        case 'x': Fail("format '" + std::string(format) + "' needs an integer value");
        default: Fail("unknown format '" + std::string(format) + "' for a number");
    }
}

// Length in UTF-16 units, the unit alignment counts.
std::size_t Utf16Length(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;
        n += (c >= 0xF0) ? 2 : 1;
    }
    return n;
}

}  // namespace

std::string FormatValue::ToText(std::string_view format) const {
    switch (kind_) {
        case Kind::Bool: return int_ != 0 ? "True" : "False";
        case Kind::Text: return text_;
        case Kind::Signed: {
            const bool negative = int_ < 0;
            const std::uint64_t magnitude =
                negative ? std::uint64_t{0} - static_cast<std::uint64_t>(int_) : static_cast<std::uint64_t>(int_);
            return FormatInteger(negative, magnitude, static_cast<std::uint64_t>(int_), bytes_, format);
        }
        case Kind::Unsigned: return FormatInteger(false, uint_, uint_, bytes_, format);
        case Kind::Float: return FormatFloating(double_, true, format);
        case Kind::Double: return FormatFloating(double_, false, format);
        case Kind::Enum: {
            if (format.empty() || format == "G" || format == "g" || format == "F" || format == "f") return text_;
            if (format == "D" || format == "d") {
                if (unsignedEnum_) return std::to_string(uint_);
                return std::to_string(int_);
            }
            if (format == "X" || format == "x") {
                const std::uint64_t bits = unsignedEnum_ ? uint_ : static_cast<std::uint64_t>(int_);
                return Hex(bits, bytes_, bytes_ * 2, format == "X");
            }
            Fail("format '" + std::string(format) + "' is not valid for an enum");
        }
    }
    return text_;
}

std::string FormatValues(std::string_view composite, std::span<const FormatValue> args) {
    std::string out;
    out.reserve(composite.size() + 16 * args.size());
    const std::size_t n = composite.size();
    std::size_t i = 0;
    auto where = [&](std::size_t pos) {
        return " at position " + std::to_string(pos) + " of \"" + std::string(composite) + "\"";
    };
    while (i < n) {
        const char c = composite[i];
        if (c == '}') {
            if (i + 1 < n && composite[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            Fail("unescaped '}'" + where(i) + " (write \"}}\" for a brace)");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && composite[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const std::size_t start = i;
        ++i;
        // Index.
        if (i >= n || composite[i] < '0' || composite[i] > '9') {
            if (i >= n) Fail("unclosed '{'" + where(start));
            Fail("format item needs an index" + where(start));
        }
        std::size_t index = 0;
        while (i < n && composite[i] >= '0' && composite[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(composite[i] - '0');
            if (index >= static_cast<std::size_t>(kMaxAlignment)) Fail("index too large" + where(start));
            ++i;
        }
        while (i < n && composite[i] == ' ') ++i;
        // Alignment.
        long alignment = 0;
        if (i < n && composite[i] == ',') {
            ++i;
            while (i < n && composite[i] == ' ') ++i;
            bool left = false;
            if (i < n && composite[i] == '-') {
                left = true;
                ++i;
            }
            if (i >= n || composite[i] < '0' || composite[i] > '9') {
                if (i >= n) Fail("unclosed '{'" + where(start));
                Fail("alignment needs digits" + where(start));
            }
            while (i < n && composite[i] >= '0' && composite[i] <= '9') {
                alignment = alignment * 10 + (composite[i] - '0');
                if (alignment >= kMaxAlignment) Fail("alignment too large" + where(start));
                ++i;
            }
            if (left) alignment = -alignment;
            while (i < n && composite[i] == ' ') ++i;
        }
        // Format text, up to the closing brace.
        std::string_view itemFormat;
        if (i < n && composite[i] == ':') {
            ++i;
            const std::size_t fmtStart = i;
            while (i < n && composite[i] != '}') {
                if (composite[i] == '{') Fail("'{' inside a format item" + where(start));
                ++i;
            }
            itemFormat = composite.substr(fmtStart, i - fmtStart);
        }
        if (i >= n) Fail("unclosed '{'" + where(start));
        if (composite[i] != '}') Fail("malformed format item" + where(start));
        ++i;
        if (index >= args.size())
            Fail("index " + std::to_string(index) + " is out of range for " + std::to_string(args.size()) +
                 " argument(s)" + where(start));
        std::string text = args[index].ToText(itemFormat);
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        const std::size_t len = Utf16Length(text);
        if (len < width && alignment > 0) out.append(width - len, ' ');
        out += text;
        if (len < width && alignment < 0) out.append(width - len, ' ');
    }
    return out;
}

}  // namespace Engine
