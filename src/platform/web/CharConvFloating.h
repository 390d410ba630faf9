#pragma once
// The floating-point forms of std::to_chars and std::from_chars, which the C++ library of the
// browser build's compiler (libc++ 13) does not have yet. The browser build includes this header
// in every source file; the desktop builds never see it. The text is the shortest one that reads
// back to the same value, as the standard's to_chars gives; reading takes the JSON number forms
// the game writes.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace std {

namespace hr_charconv {

template <typename T>
T readBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text, nullptr);
    else return std::strtod(text, nullptr);
}

template <typename T>
to_chars_result shortest(char* first, char* last, T value) {
    char buf[40];
    int length = 0;
    // The fewest significant digits that read back exactly.
    for (int digits = 1; digits <= (sizeof(T) == sizeof(float) ? 9 : 17); ++digits) {
        length = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (readBack<T>(buf) == value) break;
    }
    // to_chars writes "1e+20" where printf writes "1e+20" too, but never a "+" mantissa or padding.
    if (length > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(length));
    return {first + length, errc()};
}

template <typename T>
from_chars_result parse(const char* first, const char* last, T& value) {
    // strtod would also take spaces, a "+", hexadecimal and "inf"; from_chars takes none of them.
    if (first == last || !(*first == '-' || (*first >= '0' && *first <= '9') || *first == '.'))
        return {first, errc::invalid_argument};
    std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (sizeof(T) == sizeof(float)) parsed = std::strtof(text.c_str(), &end);
    else parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc()};
}

}  // namespace hr_charconv

inline to_chars_result to_chars(char* first, char* last, float value) {
    return hr_charconv::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return hr_charconv::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    char buf[400];
    const int length = std::snprintf(buf, sizeof buf, format == chars_format::fixed ? "%.*f" : "%.*g",
                                     precision, value);
    if (length < 0 || length > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(length));
    return {first + length, errc()};
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return hr_charconv::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return hr_charconv::parse(first, last, value);
}

}  // namespace std

#endif
