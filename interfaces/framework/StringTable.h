#pragma once
// The texts of both programs' string tables, numbers 42001 to 42137.

#include <initializer_list>
#include <string>
#include <string_view>

// The text of string resource `id`; empty for a number the table does not hold.
std::string_view LoadString(int id);

// The framework's string formatting: %1 … %9 in `pattern` replaced by the matching argument.
std::string FormatString(std::string_view pattern, std::initializer_list<std::string_view> args);

// LoadString(id) formatted with `args`.
std::string FormatMessage(int id, std::initializer_list<std::string_view> args = {});
