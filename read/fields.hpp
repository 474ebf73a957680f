// Cutting lines into fields, and the numbers in them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Longest part of a bad line quoted in a message.
constexpr std::size_t QUOTED_LINE_BYTES = 200;

// The next field of `line` from `at` on, empty when none is left; `at`
// moves past it. Fields are separated by runs of spaces, and of tabs too
// when `tabs` is set.
std::string_view next_field(std::string_view line, std::size_t& at, bool tabs);

// The number of fields of `line` (spaces and tabs separating), at most `most`.
std::size_t field_count(std::string_view line, std::size_t most);

// `line` without one trailing '\r'.
std::string_view without_return(std::string_view line);

// True when `line` holds only spaces, tabs and a trailing '\r'.
bool is_blank(std::string_view line);

// The value of a decimal field: digits only, at most `limit`; false otherwise.
bool parse_count(std::string_view field, std::uint64_t limit, std::uint64_t& value);

// "expected WHAT, got \"LINE\"", the line cut at QUOTED_LINE_BYTES and
// without its '\r'.
std::string expected_got(std::string_view what, std::string_view line);
