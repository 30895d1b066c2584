#include "config/values.h"

#include <cstddef>

namespace config {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text with spaces and tabs removed from both ends. Nothing else counts
// as a blank: a NUL or a line-end byte makes the value fail to convert.
void Trim(const std::string& text, std::size_t& first, std::size_t& last) {
    first = 0;
    last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
}

bool EqualsNoCase(const std::string& text, std::size_t first, std::size_t last, const char* word) {
    std::size_t i = first;
    for (; *word != '\0'; ++word, ++i) {
        if (i == last) return false;
        char c = text[i];
        // ASCII folding only: the file is in an 8-bit code page whose upper
        // half must not be folded by the C locale's rules.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != *word) return false;
    }
    return i == last;
}

}  // namespace

bool ParseNumber(const std::string& text, std::int16_t& value) {
    std::size_t i, last;
    Trim(text, i, last);

    bool negative = false;
    if (i < last && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == last) return false;  // empty, or a sign alone

    // Hand-rolled rather than strtol: strtol skips other white space, reads
    // hexadecimal prefixes under some bases and depends on the locale.
    long magnitude = 0;
    for (; i < last; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > 32768) return false;  // out of range whatever follows
    }
    const long result = negative ? -magnitude : magnitude;
    if (result > 32767) return false;
    value = static_cast<std::int16_t>(result);
    return true;
}

bool ParseFlag(const std::string& text, bool& value) {
    std::size_t first, last;
    Trim(text, first, last);
    if (EqualsNoCase(text, first, last, "true")) {
        value = true;
        return true;
    }
    if (EqualsNoCase(text, first, last, "false")) {
        value = false;
        return true;
    }
    std::int16_t number = 0;
    if (!ParseNumber(text, number)) return false;
    value = number != 0;
    return true;
}

const char* FormatFlag(bool value) { return value ? "True" : "False"; }

std::string FormatNumber(std::int16_t value) { return std::to_string(static_cast<int>(value)); }

}  // namespace config
