// Numbers and times as the program shows them to the user.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace quillon {

// Decimal digits with a comma before every group of three from the right: 1234567 -> "1,234,567".
std::string GroupThousands(std::uint64_t nValue);

// "%H:%M:%S %m/%d/%Y", e.g. "14:03:07 05/21/2008"; empty when the time is unknown.
std::string FormatFileTime(const std::optional<std::tm>& time);

} // namespace quillon
