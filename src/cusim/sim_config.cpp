/*
 * Parses the textual settings for simulated unit addresses and firmware versions. Helpers trim
 * each item and read numbers with from_chars, which rejects signs, spaces and trailing text. Any
 * bad item rejects the whole value, and no partial result is returned.
 */
#include "cusim/sim_config.h"

#include <charconv>
#include <set>

namespace murmex {
namespace {

// Only spaces and tabs are trimmed, so other whitespace makes the number parse fail.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

std::optional<std::uint32_t> ParseAddress(std::string_view s) {
  s = Trim(s);
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // 0 and anything above 0xFFFFFF are rejected, and so is an empty item, since from_chars reports
  // an error on it.
  if (ec != std::errc() || end != s.data() + s.size() || value == 0 || value > 0xFFFFFF)
    return std::nullopt;
  return value;
}

// A one-digit fraction counts as tenths. "2.06" gives 206, "2.5" gives 250 and "2" gives 200.
// Three fraction digits, or more, are rejected.
std::optional<std::uint16_t> ParseVersion(std::string_view s) {
  s = Trim(s);
  const std::size_t dot = s.find('.');
  std::string_view whole = s.substr(0, dot);
  std::string_view frac = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
  if (whole.empty() || frac.size() > 2)
    return std::nullopt;
  unsigned w = 0;
  unsigned f = 0;
  auto r = std::from_chars(whole.data(), whole.data() + whole.size(), w);
  if (r.ec != std::errc() || r.ptr != whole.data() + whole.size())
    return std::nullopt;
  if (!frac.empty()) {
    r = std::from_chars(frac.data(), frac.data() + frac.size(), f);
    if (r.ec != std::errc() || r.ptr != frac.data() + frac.size())
      return std::nullopt;
    if (frac.size() == 1)
      f *= 10;
  }
  const unsigned version = w * 100 + f;
  // For example, "700.00" gives 70000, which is rejected because it does not fit in 16 bits.
  if (version > 0xFFFF)
    return std::nullopt;
  return static_cast<std::uint16_t>(version);
}

}  // namespace

// Items are separated by commas, and each is a single address or "first-last". For example,
// "300-302, 101" gives {101, 300, 301, 302}. Overlapping items merge through the set.
std::optional<std::vector<std::uint32_t>> ParseUnitList(std::string_view text) {
  std::set<std::uint32_t> units;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = Trim(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    // An empty item, from ",," or a trailing comma, rejects the list.
    if (item.empty())
      return std::nullopt;
    const std::size_t dash = item.find('-');
    const auto first = ParseAddress(item.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : ParseAddress(item.substr(dash + 1));
    if (!first || !last || *last < *first)
      return std::nullopt;
    // The width of a range is checked before the loop, so "1-16777215" is rejected without
    // inserting millions of addresses.
    if (*last - *first >= kMaxSimulatedUnits)
      return std::nullopt;
    for (std::uint32_t u = *first; u <= *last; ++u)
      units.insert(u);
    // The total is checked after each item, because several small ranges can add up past the
    // limit.
    if (units.size() > kMaxSimulatedUnits)
      return std::nullopt;
  }
  if (units.empty())
    return std::nullopt;
  return std::vector<std::uint32_t>(units.begin(), units.end());
}

// The text is split at the first slash, and each side is trimmed by ParseVersion. For example, "
// 2.06 / 1.30 " is accepted.
std::optional<FirmwareVersions> ParseFirmware(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos)
    return std::nullopt;
  const auto cu = ParseVersion(text.substr(0, slash));
  const auto du = ParseVersion(text.substr(slash + 1));
  if (!cu || !du)
    return std::nullopt;
  return FirmwareVersions{*cu, *du};
}

}  // namespace murmex
