#pragma once

#include <cstdint>
#include <string>

namespace quellbay {

// The texts the objectives show, through the application's dictionary (the
// key between two "%" without one).
std::wstring formatObjectiveText(const std::string& key, const std::wstring& parameter = L"");
// "MoneyDollar" with the amount grouped by ",".
std::wstring formatDollars(int32_t amount);
// "count/target".
std::wstring formatProgress(int64_t count, int64_t target);
// A "%key%" text resolved.
std::wstring resolveObjectiveText(const std::wstring& text);

} // namespace quellbay
