// Text, JSON and HTML forms of a log check.
#include "logcheck/report_writers.h"

#include <algorithm>
#include <cstdio>

#include "base/ascii.h"
#include "contest/date_time.h"

namespace stats::logcheck {
namespace {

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


std::string Json(std::string_view cp1251) {
  std::string utf8 = Cp1251ToUtf8(cp1251);
  std::string out = "\"";
  for (char c : utf8) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Html(std::string_view cp1251) {
  std::string utf8 = Cp1251ToUtf8(MaskControlBytes(cp1251));
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string FindingLine(const FinishedLog& log, const CheckReport& report,
                        const Finding& f) {
  std::string line = std::string(PlaceName(report.format)) + " " +
                     Number(static_cast<int64_t>(f.place)) + ": " + f.text;
  if (f.qso >= 0) {
    line += ": " + QsoFields(log.qsos[static_cast<size_t>(f.qso)]);
  }
  return line;
}

// "14" for the clock hour of a tour; "2012-03-04" for its day.
std::string HourLabel(int64_t tour_hour) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d",
                static_cast<int>(((tour_hour % 24) + 24) % 24));
  return text;
}

int64_t DayOf(int64_t tour_hour) {
  return tour_hour >= 0 ? tour_hour / 24 : (tour_hour - 23) / 24;
}

std::string DayLabel(int64_t tour_hour) {
  int y = 0, m = 0, d = 0;
  CivilFromDays(DayOf(tour_hour), &y, &m, &d);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
  return text;
}

const char* FormatName(LogFormat format) {
  return format == LogFormat::kCabrillo ? "Cabrillo" : "ADIF";
}

std::string JsonTally(const Tally& t) {
  return "{\"qsos\": " + Number(t.qsos) + ", \"mults\": " + Number(t.mults) +
         ", \"points\": " + Number(t.points) + "}";
}

Tally Lost(const Tally& plugin, const Tally& checked) {
  return Tally{plugin.qsos - checked.qsos, plugin.mults - checked.mults,
               plugin.points - checked.points};
}

std::string SvgChart(const CheckReport& report) {
  const size_t bars = report.hours.size();
  const int kLeft = 40, kTop = 16, kHeight = 200, kBottom = 52;
  const int bar_width =
      bars > 0 ? std::max(2, std::min(24, 720 / static_cast<int>(bars))) : 24;
  const int width = kLeft + static_cast<int>(bars) * bar_width + 16;
  int32_t peak = 1;
  for (const HourCount& h : report.hours) {
    int32_t sum = 0;
    for (int32_t c : h.per_band) sum += c;
    peak = std::max(peak, sum);
  }
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    Number(width) + "\" height=\"" +
                    Number(kTop + kHeight + kBottom) +
                    "\" role=\"img\" aria-label=\"QSOs per hour by band\">\n";
  const int base = kTop + kHeight;
  svg += "<line x1=\"" + Number(kLeft) + "\" y1=\"" + Number(base) +
         "\" x2=\"" + Number(width - 8) + "\" y2=\"" + Number(base) +
         "\" stroke=\"#333\"/>\n";
  svg += "<text x=\"4\" y=\"" + Number(kTop + 4) + "\" font-size=\"11\">" +
         Number(peak) + "</text>\n";
  svg += "<text x=\"4\" y=\"" + Number(base) + "\" font-size=\"11\">0</text>\n";
  for (size_t i = 0; i < bars; ++i) {
    const HourCount& h = report.hours[i];
    const int x = kLeft + static_cast<int>(i) * bar_width;
    int y = base;
    for (size_t b = 0; b < h.per_band.size(); ++b) {
      if (h.per_band[b] == 0) continue;
      const int height = static_cast<int>(static_cast<int64_t>(h.per_band[b]) *
                                          kHeight / peak);
      y -= height;
      svg += "<rect x=\"" + Number(x + 1) + "\" y=\"" + Number(y) +
             "\" width=\"" + Number(bar_width - 2) + "\" height=\"" +
             Number(height) + "\" fill=\"" + kBandColours[b % 8] +
             "\"><title>" + Html(BandLabel(report.bands[b].band)) + ", " +
             DayLabel(h.tour_hour) + " " + HourLabel(h.tour_hour) +
             " UTC: " + Number(h.per_band[b]) +
             "</title></rect>\n";
    }
    if (bar_width >= 14 || i % 3 == 0) {
      svg += "<text x=\"" + Number(x + bar_width / 2) + "\" y=\"" +
             Number(base + 14) + "\" font-size=\"10\" text-anchor=\"middle\">" +
             HourLabel(h.tour_hour) + "</text>\n";
    }
    // Each day's first bar carries its date, so two days' hours differ.
    const int64_t day = DayOf(h.tour_hour);
    if (i == 0 || day != DayOf(report.hours[i - 1].tour_hour)) {
      svg += "<text x=\"" + Number(x) + "\" y=\"" + Number(base + 26) +
             "\" font-size=\"10\">" + DayLabel(h.tour_hour) + "</text>\n";
    }
  }
  int legend_x = kLeft;
  for (size_t b = 0; b < report.bands.size() && b < 24; ++b) {
    svg += "<rect x=\"" + Number(legend_x) + "\" y=\"" + Number(base + 36) +
           "\" width=\"10\" height=\"10\" fill=\"" + kBandColours[b % 8] +
           "\"/><text x=\"" + Number(legend_x + 14) + "\" y=\"" +
           Number(base + 45) + "\" font-size=\"11\">" +
           Html(BandLabel(report.bands[b].band).substr(0, 12)) + "</text>\n";
    legend_x += 60;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      out += c;
      continue;
    }
    const uint16_t code = kCp1251High[u - 0x80];
    if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

std::string TextReport(std::string_view file_name, const FinishedLog& log,
                       const CheckReport& report) {
  std::string out = "logcheck: " + MaskControlBytes(file_name) + ": " +
                    FormatName(report.format) + " log, " +
                    Number(static_cast<int64_t>(report.qso_count)) + " QSOs\n";
  for (const Finding& f : report.findings) {
    out += FindingLine(log, report, f) + "\n";
  }
  if (report.findings.empty()) {
    out += "No findings.\n";
  } else {
    out += Number(static_cast<int64_t>(report.findings.size())) +
           " findings, " + Number(static_cast<int64_t>(report.listed_count)) +
           " QSOs listed\n";
  }
  // Columns as wide as their largest number needs, at least the usual
  // 5 (QSOs, mults) and 6 (points), so a big log keeps its columns.
  size_t count_width = 5, points_width = 6;
  auto widen = [&](const Tally& t) {
    for (int32_t v : {t.qsos, t.mults}) {
      count_width = std::max(count_width, Number(v).size());
    }
    points_width = std::max(points_width, Number(t.points).size());
  };
  for (const BandRow& band : report.bands) {
    widen(band.plugin);
    widen(band.checked);
    widen(Lost(band.plugin, band.checked));
  }
  widen(report.plugin_total);
  widen(report.checked_total);
  widen(Lost(report.plugin_total, report.checked_total));
  const size_t group_width = 2 * count_width + points_width + 2;
  auto right = [](const std::string& text, size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') +
           text;
  };
  // "---- plug-in ----": the label amid dashes over its group's columns.
  auto group_label = [&](const std::string& label) {
    const size_t dashes = group_width - 1 - label.size() - 2;
    return " " + std::string(dashes / 2, '-') + " " + label + " " +
           std::string(dashes - dashes / 2, '-');
  };
  out += "\n" + std::string(9, ' ') + group_label("plug-in") + "   " +
         group_label("checked") + "   " + group_label("lost") + "\n";
  out += "band    ";
  for (int g = 0; g < 3; ++g) {
    out += std::string(g == 0 ? " " : "   ") + right("QSOs", count_width) +
           " " + right("mults", count_width) + " " +
           right("points", points_width);
  }
  out += "\n";
  auto row = [&](const std::string& label, const Tally& p, const Tally& c) {
    std::string line = MaskControlBytes(label.substr(0, 8));
    line += std::string(8 - std::min<size_t>(8, line.size()), ' ');
    bool first = true;
    for (const Tally& t : {p, c, Lost(p, c)}) {
      line += first ? " " : "   ";
      first = false;
      line += right(Number(t.qsos), count_width) + " " +
              right(Number(t.mults), count_width) + " " +
              right(Number(t.points), points_width);
    }
    out += line + "\n";
  };
  for (const BandRow& band : report.bands) {
    row(BandLabel(band.band), band.plugin, band.checked);
  }
  row("Total", report.plugin_total, report.checked_total);
  out += "\nScore as the plug-in computes it: " + Number(report.score);
  if (report.has_claimed_score) {
    out += " (CLAIMED-SCORE: " + MaskControlBytes(report.claimed_text.substr(0, 20)) +
           ")";
  }
  out +=
      "\nScore with the listed QSOs struck: " + Number(report.checked_score) +
      "\n";
  return out;
}

std::string JsonReport(std::string_view file_name, const FinishedLog& log,
                       const CheckReport& report) {
  const std::string place = PlaceName(report.format);
  std::string out =
      "{\n  \"file\": " + Json(file_name) + ",\n  \"format\": " +
      (report.format == LogFormat::kCabrillo ? "\"cabrillo\"" : "\"adif\"") +
      ",\n  \"qsos\": " + Number(static_cast<int64_t>(report.qso_count)) +
      ",\n  \"listed_qsos\": " +
      Number(static_cast<int64_t>(report.listed_count)) +
      ",\n  \"findings\": [";
  for (size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& f = report.findings[i];
    out += i == 0 ? "\n    {" : ",\n    {";
    out += "\"kind\": \"" + std::string(FindingKindName(f.kind)) + "\", \"" +
           place + "\": " + Number(static_cast<int64_t>(f.place)) +
           ", \"text\": " + Json(f.text);
    if (f.repeated_place != 0) {
      out += ", \"repeats\": " + Number(static_cast<int64_t>(f.repeated_place));
    }
    if (f.qso >= 0) {
      const LogQso& q = log.qsos[static_cast<size_t>(f.qso)];
      out += ", \"qso\": {\"freq\": " + Json(q.freq_text) +
             ", \"mode\": " + Json(q.mode_text) +
             ", \"date\": " + Json(q.date_text) +
             ", \"time\": " + Json(q.time_text) +
             ", \"my_call\": " + Json(q.my_call) +
             ", \"rst_sent\": " + Json(q.rst_sent) +
             ", \"exch_sent\": " + Json(q.exch_sent) +
             ", \"call\": " + Json(q.call) +
             ", \"rst_rcvd\": " + Json(q.rst_rcvd) +
             ", \"exch_rcvd\": " + Json(q.exch_rcvd) + "}";
    }
    out += "}";
  }
  out += report.findings.empty() ? "],\n" : "\n  ],\n";
  out += "  \"bands\": [";
  for (size_t i = 0; i < report.bands.size(); ++i) {
    const BandRow& b = report.bands[i];
    out += i == 0 ? "\n    {" : ",\n    {";
    out += "\"band\": " + Json(b.band) +
           ", \"plugin\": " + JsonTally(b.plugin) +
           ", \"checked\": " + JsonTally(b.checked) +
           ", \"lost\": " + JsonTally(Lost(b.plugin, b.checked)) + "}";
  }
  out += report.bands.empty() ? "],\n" : "\n  ],\n";
  out += "  \"total\": {\"plugin\": " + JsonTally(report.plugin_total) +
         ", \"checked\": " + JsonTally(report.checked_total) + ", \"lost\": " +
         JsonTally(Lost(report.plugin_total, report.checked_total)) + "},\n";
  out += "  \"score\": " + Number(report.score) +
         ",\n  \"checked_score\": " + Number(report.checked_score) +
         ",\n  \"claimed_score\": " +
         (report.has_claimed_score ? Json(report.claimed_text)
                                   : std::string("null")) +
         "\n}\n";
  return out;
}

std::string HtmlReport(std::string_view file_name, const FinishedLog& log,
                       const CheckReport& report) {
  const std::string place = PlaceName(report.format);
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>logcheck: " +
      Html(file_name) +
      "</title>\n<style>\n"
      "body{font-family:sans-serif;margin:16px;color:#222;background:#fff}\n"
      "h1{font-size:20px;margin:0 0 4px}h2{font-size:16px;margin:18px 0 6px}\n"
      "table{border-collapse:collapse;font-size:13px}\n"
      "td,th{border:1px solid #bbb;padding:2px 6px}th{background:#eee}\n"
      "td.n{text-align:right}td.q{font-family:monospace;white-space:pre}\n"
      ".ok{color:#1a7f37;font-weight:bold}.bad{color:#b42318;font-weight:bold}"
      "\n"
      "table.grid td,table.grid th{text-align:center;font-family:monospace;"
      "font-size:11px;padding:1px 2px}\n"
      "td.w{background:#8fd19e}td.s{background:#f6c177}td.m{background:#f2f2f2;"
      "color:#aaa}\n"
      "</style>\n</head>\n<body>\n";
  out += "<h1>logcheck: " + Html(file_name) + "</h1>\n<p>" +
         FormatName(report.format) + " log, " +
         Number(static_cast<int64_t>(report.qso_count)) + " QSOs. ";
  if (report.findings.empty()) {
    out += "<span class=\"ok\">No findings.</span>";
  } else {
    out += "<span class=\"bad\">" +
           Number(static_cast<int64_t>(report.findings.size())) +
           " findings, " + Number(static_cast<int64_t>(report.listed_count)) +
           " QSOs listed.</span>";
  }
  out += "<br>Score as the plug-in computes it: <b>" + Number(report.score) +
         "</b>";
  if (report.has_claimed_score) {
    out += " (CLAIMED-SCORE: " + Html(report.claimed_text) + ")";
  }
  out += "; with the listed QSOs struck: <b>" + Number(report.checked_score) +
         "</b>.</p>\n";

  if (!report.findings.empty()) {
    out += "<h2>Findings</h2>\n<table>\n<tr><th>" + place +
           "</th><th>finding</th><th>QSO</th></tr>\n";
    for (const Finding& f : report.findings) {
      out += "<tr><td class=\"n\">" + Number(static_cast<int64_t>(f.place)) +
             "</td><td>" + Html(f.text) + "</td><td class=\"q\">" +
             (f.qso >= 0 ? Html(QsoFields(log.qsos[static_cast<size_t>(f.qso)]))
                         : std::string()) +
             "</td></tr>\n";
    }
    out += "</table>\n";
  }

  out +=
      "<h2>Score by band</h2>\n<table>\n"
      "<tr><th rowspan=\"2\">band</th><th colspan=\"3\">as the plug-in "
      "scores</th><th colspan=\"3\">with the listed QSOs struck</th>"
      "<th colspan=\"3\">lost</th></tr>\n<tr>";
  for (int i = 0; i < 3; ++i)
    out += "<th>QSOs</th><th>mults</th><th>points</th>";
  out += "</tr>\n";
  auto row = [&out](const std::string& label, const Tally& p, const Tally& c,
                    bool total) {
    out += total ? "<tr><th>" : "<tr><td>";
    out += Html(label);
    out += total ? "</th>" : "</td>";
    for (const Tally& t : {p, c, Lost(p, c)}) {
      for (int32_t v : {t.qsos, t.mults, t.points}) {
        out += "<td class=\"n\">" + Number(v) + "</td>";
      }
    }
    out += "</tr>\n";
  };
  for (const BandRow& b : report.bands) {
    row(BandLabel(b.band), b.plugin, b.checked, false);
  }
  row("Total", report.plugin_total, report.checked_total, true);
  out += "</table>\n";

  out += "<h2>QSOs per hour (UTC) by band</h2>\n" + SvgChart(report);

  out +=
      "<h2>District codes by band</h2>\n<p><span style=\"background:#8fd19e"
      "\">&nbsp;worked&nbsp;</span> <span style=\"background:#f6c177\">"
      "&nbsp;only in listed QSOs&nbsp;</span> <span style=\"background:"
      "#f2f2f2\">&nbsp;missing&nbsp;</span></p>\n<table class=\"grid\">\n"
      "<tr><th>band</th>";
  for (std::string_view code : kDistrictCodes) {
    out += "<th>" + std::string(code) + "</th>";
  }
  out += "</tr>\n";
  for (size_t b = 0; b < report.bands.size(); ++b) {
    out += "<tr><th>" + Html(BandLabel(report.bands[b].band)) + "</th>";
    for (size_t c = 0; c < kDistrictCodes.size(); ++c) {
      const CodeState state = report.codes[b][c];
      out += state == CodeState::kWorked   ? "<td class=\"w\">"
             : state == CodeState::kOnlyListed ? "<td class=\"s\">"
                                           : "<td class=\"m\">";
      out += std::string(kDistrictCodes[c]) + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</table>\n</body>\n</html>\n";
  return out;
}

}  // namespace stats::logcheck
