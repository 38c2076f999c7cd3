// Escaping, the page frame and the hourly chart of the checkers' pages.
#include "html_page/html_page.h"

#include <algorithm>
#include <cstdio>

#include "contest/date_time.h"

namespace stats::html {
namespace {

// UTF-16 values for the bytes 0x80 to 0xFF, indexed by the byte minus 0x80. Every entry lies
// between 0x80 and 0xFFFF, so AppendUtf8 needs only its two- and three-byte forms.
constexpr uint16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC,
    0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018,
    0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459,
    0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC,
    0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5,
    0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455,
    0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420,
    0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432,
    0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D,
    0x044E, 0x044F,
};

// Colours of the bands in the chart, in band order, repeating.
constexpr const char* kBandColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c",
                                        "#d62728", "#9467bd", "#8c564b",
                                        "#e377c2", "#7f7f7f"};

std::string Number(int64_t value) { return std::to_string(value); }

std::string BandLabel(const std::string& band) {
  return band.empty() ? std::string("?") : band;
}

// "14" for the clock hour of a tour; "2012-03-04" for its day.
std::string HourLabel(int64_t tour_hour) {
  char text[8];
  // ((h % 24) + 24) % 24 keeps hours before 1970 in 0 to 23, because C++ % keeps the dividend's
  // sign: -1 gives 23.
  std::snprintf(text, sizeof text, "%02d",
                static_cast<int>(((tour_hour % 24) + 24) % 24));
  return text;
}

int64_t DayOf(int64_t tour_hour) {
  // Floor division into days since 1970: 23 gives 0 and 24 gives 1, while -1 gives -1, the day
  // before, where -1 / 24 alone would give 0.
  return tour_hour >= 0 ? tour_hour / 24 : (tour_hour - 23) / 24;
}

std::string DayLabel(int64_t tour_hour) {
  int y = 0, m = 0, d = 0;
  CivilFromDays(DayOf(tour_hour), &y, &m, &d);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
  return text;
}

// One byte of code page 1251 as UTF-8.
void AppendUtf8(unsigned char u, std::string* out) {
  if (u < 0x80) {
    *out += static_cast<char>(u);
    return;
  }
  const uint16_t code = kCp1251High[u - 0x80];
  // Values below 0x800 take two bytes and the rest take three: 0x0410 gives 0xD0 0x90, and 0x20AC
  // gives 0xE2 0x82 0xAC.
  if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(static_cast<unsigned char>(c), &out);
  return out;
}

void AppendEscaped(std::string_view cp1251, std::string* out) {
  for (char c : cp1251) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Control bytes are masked first, so a tab, NUL or DEL never reaches the page. High bytes skip
    // the entity tests because every byte of a multi-byte UTF-8 sequence is 0x80 or above.
    if (u < 0x20 || u == 0x7f) {
      *out += '?';
    } else if (u >= 0x80) {
      AppendUtf8(u, out);
    } else if (c == '&') {
      *out += "&amp;";
    } else if (c == '<') {
      *out += "&lt;";
    } else if (c == '>') {
      *out += "&gt;";
    } else if (c == '"') {
      *out += "&quot;";
    } else {
      *out += c;
    }
  }
}

std::string Escaped(std::string_view cp1251) {
  std::string out;
  out.reserve(cp1251.size());
  AppendEscaped(cp1251, &out);
  return out;
}

// title and extra_style go in as given, without escaping. extra_style follows the common rules, so
// its rules override common ones of equal specificity.
std::string PageStart(std::string_view title, std::string_view extra_style) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>";
  out += title;
  out +=
      "</title>\n<style>\n"
      "body{font-family:sans-serif;margin:16px;color:#222;background:#fff}\n"
      "h1{font-size:20px;margin:0 0 4px}h2{font-size:16px;margin:18px 0 6px}\n"
      "table{border-collapse:collapse;font-size:13px}\n"
      "td,th{border:1px solid #bbb;padding:2px 6px}th{background:#eee}\n"
      "td.n{text-align:right}td.q{font-family:monospace;white-space:pre}\n"
      ".ok{color:#1a7f37;font-weight:bold}.bad{color:#b42318;font-weight:bold}"
      "\n";
  out += extra_style;
  out += "</style>\n</head>\n<body>\n";
  return out;
}

std::string HourlyChart(const std::vector<std::string>& bands,
                        const std::vector<HourCount>& hours) {
  const size_t bars = hours.size();
  // Pixels: 40 on the left for the axis numbers, 16 above, a 200-pixel plot, and 52 below for hour
  // labels, dates and the legend. Bars are 720 / bars wide, kept between 2 and 24: 2 bars give 24,
  // 100 give 7 and 500 give 2.
  const int kLeft = 40, kTop = 16, kHeight = 200, kBottom = 52;
  const int bar_width =
      bars > 0 ? std::max(2, std::min(24, 720 / static_cast<int>(bars))) : 24;
  const int bars_end = kLeft + static_cast<int>(bars) * bar_width + 16;
  // Wide enough for the legend too, or a short log's bands are cut off.
  const int legend_width =
      kLeft + 60 * static_cast<int>(std::min<size_t>(bands.size(), 24));
  // With two bars and two bands, bars_end is 104 but the legend needs 160, so the width is 160.
  const int width = std::max(bars_end, legend_width);
  // peak is the largest stacked total, so the tallest bar fills the full 200 pixels. Its floor of
  // 1 keeps the scaling from dividing by zero when every hour is empty.
  int32_t peak = 1;
  for (const HourCount& h : hours) {
    int32_t sum = 0;
    for (int32_t c : h.per_band) sum += c;
    peak = std::max(peak, sum);
  }
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    Number(width) + "\" height=\"" +
                    Number(kTop + kHeight + kBottom) +
                    "\" role=\"img\" aria-label=\"QSOs per hour by band\">\n";
  // SVG's y grows downward, so base (216) is the zero line and the shares stack upward from it.
  const int base = kTop + kHeight;
  svg += "<line x1=\"" + Number(kLeft) + "\" y1=\"" + Number(base) +
         "\" x2=\"" + Number(bars_end - 8) + "\" y2=\"" + Number(base) +
         "\" stroke=\"#333\"/>\n";
  svg += "<text x=\"4\" y=\"" + Number(kTop + 4) + "\" font-size=\"11\">" +
         Number(peak) + "</text>\n";
  svg += "<text x=\"4\" y=\"" + Number(base) + "\" font-size=\"11\">0</text>\n";
  for (size_t i = 0; i < bars; ++i) {
    const HourCount& h = hours[i];
    const int x = kLeft + static_cast<int>(i) * bar_width;
    int y = base;
    // Each hour's per_band must be no longer than bands, since bands[b] titles every nonzero
    // share. Zero shares draw no rect, and colours repeat every eight bands.
    for (size_t b = 0; b < h.per_band.size(); ++b) {
      if (h.per_band[b] == 0) continue;
      // The product is taken in 64 bits so count times 200 cannot overflow int, and it truncates:
      // a count of 1 at peak 2 gives 100 pixels.
      const int height = static_cast<int>(static_cast<int64_t>(h.per_band[b]) *
                                          kHeight / peak);
      y -= height;
      svg += "<rect x=\"" + Number(x + 1) + "\" y=\"" + Number(y) +
             "\" width=\"" + Number(bar_width - 2) + "\" height=\"" +
             Number(height) + "\" fill=\"" + kBandColours[b % 8] +
             "\"><title>" + Escaped(BandLabel(bands[b])) + ", " +
             DayLabel(h.tour_hour) + " " + HourLabel(h.tour_hour) +
             " UTC: " + Number(h.per_band[b]) +
             "</title></rect>\n";
    }
    // Narrow bars label only every third hour, starting with the first, so the labels do not run
    // into each other.
    if (bar_width >= 14 || i % 3 == 0) {
      svg += "<text x=\"" + Number(x + bar_width / 2) + "\" y=\"" +
             Number(base + 14) + "\" font-size=\"10\" text-anchor=\"middle\">" +
             HourLabel(h.tour_hour) + "</text>\n";
    }
    // Each day's first bar carries its date, so two days' hours differ.
    const int64_t day = DayOf(h.tour_hour);
    if (i == 0 || day != DayOf(hours[i - 1].tour_hour)) {
      svg += "<text x=\"" + Number(x) + "\" y=\"" + Number(base + 26) +
             "\" font-size=\"10\">" + DayLabel(h.tour_hour) + "</text>\n";
    }
  }
  int legend_x = kLeft;
  // The legend stops at the 24 bands that legend_width allows for, 60 pixels apart. Labels are cut
  // to 12 bytes before escaping, so no entity or UTF-8 sequence is split.
  for (size_t b = 0; b < bands.size() && b < 24; ++b) {
    svg += "<rect x=\"" + Number(legend_x) + "\" y=\"" + Number(base + 36) +
           "\" width=\"10\" height=\"10\" fill=\"" + kBandColours[b % 8] +
           "\"/><text x=\"" + Number(legend_x + 14) + "\" y=\"" +
           Number(base + 45) + "\" font-size=\"11\">" +
           Escaped(BandLabel(bands[b]).substr(0, 12)) + "</text>\n";
    legend_x += 60;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace stats::html
