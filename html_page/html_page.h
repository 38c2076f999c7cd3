// What the checkers' HTML pages share: a log's text made safe for a page,
// the frame and style of a self-contained page, and the chart of QSOs per
// hour by band.
#ifndef STATS_HTML_PAGE_HTML_PAGE_H_
#define STATS_HTML_PAGE_HTML_PAGE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stats::html {

// Code page 1251 to UTF-8; the one undefined byte 0x98 becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view text);

// A text of a log (code page 1251, any bytes) as page text: control bytes
// as '?', converted to UTF-8, and '&', '<', '>' and '"' as entities. Safe
// in element text and in a double-quoted attribute (every page quotes its
// attributes with '"').
std::string Escaped(std::string_view cp1251);
void AppendEscaped(std::string_view cp1251, std::string* out);

// The start of a page, up to and including "<body>\n": UTF-8, the title
// (already page text), the common style and then `extra_style` (CSS rules,
// each line ending in "\n"). Nothing is fetched from elsewhere.
std::string PageStart(std::string_view title, std::string_view extra_style);
inline constexpr char kPageEnd[] = "</body>\n</html>\n";

// QSOs in one clock hour of UTC, per band (the order of the chart's bands).
struct HourCount {
  int64_t tour_hour = 0;  // hours since 1970-01-01 00:00 UTC
  std::vector<int32_t> per_band;
};

// An inline SVG chart, ending in "\n": one bar per entry of `hours` (in
// the order given), stacked by band, each band's share titled with its
// count; hour labels below, each day's first bar dated; a legend of up to
// 24 `bands` (texts of a log, escaped here; empty shows as "?").
std::string HourlyChart(const std::vector<std::string>& bands,
                        const std::vector<HourCount>& hours);

}  // namespace stats::html

#endif  // STATS_HTML_PAGE_HTML_PAGE_H_
