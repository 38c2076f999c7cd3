// Text, JSON and HTML forms of a log check.
#include "logcheck/report_writers.h"

#include <algorithm>
#include <cstdio>

#include "base/ascii.h"
#include "html_page/html_page.h"

namespace stats::logcheck {
namespace {

std::string Number(int64_t value) { return std::to_string(value); }

std::string BandLabel(const std::string& band) {
  // A band text left empty shows as "?", so no row and no grid label is ever blank.
  return band.empty() ? std::string("?") : band;
}


std::string Json(std::string_view cp1251) {
  // The log's texts are cp1251 bytes, so they become UTF-8 first. Every byte of a multi-byte UTF-8
  // character is 0x80 or above and passes through unchanged.
  std::string utf8 = html::Cp1251ToUtf8(cp1251);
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

std::string Html(std::string_view cp1251) { return html::Escaped(cp1251); }

std::string FindingLine(const FinishedLog& log, const CheckReport& report,
                        const Finding& f) {
  std::string line = std::string(PlaceName(report.format)) + " " +
                     Number(static_cast<int64_t>(f.place)) + ": " + f.text;
  // A negative index marks a finding about the file rather than about a QSO. Otherwise f.qso
  // indexes log.qsos.
  if (f.qso >= 0) {
    line += ": " + QsoFields(log.qsos[static_cast<size_t>(f.qso)]);
  }
  return line;
}

const char* FormatName(LogFormat format) {
  // Every format other than Cabrillo is named ADIF.
  return format == LogFormat::kCabrillo ? "Cabrillo" : "ADIF";
}

std::string JsonTally(const Tally& t) {
  return "{\"qsos\": " + Number(t.qsos) + ", \"mults\": " + Number(t.mults) +
         ", \"points\": " + Number(t.points) + "}";
}

Tally Lost(const Tally& plugin, const Tally& checked) {
  // The lost tally is a field-by-field difference. In the test log, 80 m has plug-in 3/2/9 and
  // checked 1/1/4, which gives 2/1/5 lost.
  return Tally{plugin.qsos - checked.qsos, plugin.mults - checked.mults,
               plugin.points - checked.points};
}

std::string HourlyChart(const CheckReport& report) {
  std::vector<std::string> bands;
  // Only the band names go to the chart, in report.bands order, so its bands follow the table's
  // rows.
  for (const BandRow& b : report.bands) bands.push_back(b.band);
  return html::HourlyChart(bands, report.hours);
}

}  // namespace

std::string TextReport(std::string_view file_name, const FinishedLog& log,
                       const CheckReport& report) {
  // The file name is masked like the log's texts, because it goes to the terminal.
  std::string out = "logcheck: " + MaskControlBytes(file_name) + ": " +
                    FormatName(report.format) + " log, " +
                    Number(static_cast<int64_t>(report.qso_count)) + " QSOs\n";
  for (const Finding& f : report.findings) {
    out += FindingLine(log, report, f) + "\n";
  }
  if (report.findings.empty()) {
    out += "No findings.\n";
  } else {
    // Findings and listed QSOs are counted separately: the two totals come from report.findings
    // and report.listed_count.
    out += Number(static_cast<int64_t>(report.findings.size())) +
           " findings, " + Number(static_cast<int64_t>(report.listed_count)) +
           " QSOs listed\n";
  }
  // Columns as wide as their largest number needs, at least the usual
  // 5 (QSOs, mults) and 6 (points), so a big log keeps its columns.
  size_t count_width = 5, points_width = 6;
  // Every number that will be printed is measured first, including the lost columns, because the
  // headings depend on the final widths.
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
  // The group width is two count columns, one points column and the two single spaces between
  // them. The defaults 5, 5 and 6 give 18; widths of 7, 7 and 7 give 23.
  const size_t group_width = 2 * count_width + points_width + 2;
  auto right = [](const std::string& text, size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') +
           text;
  };
  // "---- plug-in ----": the label amid dashes over its group's columns.
  auto group_label = [&](const std::string& label) {
    // The dashes are what is left after the leading space, the label and its two flanking spaces.
    // With a group width of 23, "plug-in" leaves 23-1-7-2 = 13 dashes: 6 before the label and 7
    // after, so an odd dash goes to the right. "lost" leaves 16, split 8 and 8.
    const size_t dashes = group_width - 1 - label.size() - 2;
    return " " + std::string(dashes / 2, '-') + " " + label + " " +
           std::string(dashes - dashes / 2, '-');
  };
  // The nine spaces match the 8-byte band column plus the single space before the first group.
  // Later groups are separated by three spaces, exactly as in the rows.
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
    // Labels are cut to 8 bytes and padded to 8, so a long band text cannot shift the numbers out
    // from under their headings.
    std::string line = MaskControlBytes(label.substr(0, 8));
    line += std::string(8 - std::min<size_t>(8, line.size()), ' ');
    bool first = true;
    // Each row prints plug-in, checked and lost in that order, the same order as the header
    // groups.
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
  // The total row prints the report's own totals; the band rows are not summed here.
  row("Total", report.plugin_total, report.checked_total);
  out += "\nScore as the plug-in computes it: " + Number(report.score);
  if (report.has_claimed_score) {
    // The claimed text is cut to 20 bytes and masked before it is printed beside the computed
    // score.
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
  // The place name becomes the key of each finding's position. For the Cabrillo test log, that key
  // is "line".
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
    // Every element after the first is preceded by a comma, so the array never ends with a
    // trailing comma.
    out += i == 0 ? "\n    {" : ",\n    {";
    out += "\"kind\": \"" + std::string(FindingKindName(f.kind)) + "\", \"" +
           place + "\": " + Number(static_cast<int64_t>(f.place)) +
           ", \"text\": " + Json(f.text);
    if (f.repeated_place != 0) {
      out += ", \"repeats\": " + Number(static_cast<int64_t>(f.repeated_place));
    }
    if (f.qso >= 0) {
      const LogQso& q = log.qsos[static_cast<size_t>(f.qso)];
      // All ten of the QSO's texts are written, each converted from cp1251.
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
  // An empty array closes on the same line ("[]"). A filled one closes on its own indented line.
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
  // The file name is escaped for both the title and the heading. The grid's colours are passed as
  // an inline style.
  std::string out = html::PageStart(
      "logcheck: " + Html(file_name),
      "table.grid td,table.grid th{text-align:center;font-family:monospace;"
      "font-size:11px;padding:1px 2px}\n"
      "td.w{background:#8fd19e}td.s{background:#f6c177}td.m{background:#f2f2f2;"
      "color:#aaa}\n");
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

  // With no findings, the findings table is left out entirely; only the "No findings." span
  // remains.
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
  // The total row puts its label in a th cell, and band rows use td. The test looks for
  // "<tr><td>80</td>" followed by nine number cells.
  auto row = [&out](const std::string& label, const Tally& p, const Tally& c,
                    bool total) {
    out += total ? "<tr><th>" : "<tr><td>";
    out += Html(label);
    out += total ? "</th>" : "</td>";
    // Each row has nine number cells: the three values of each of the three tallies.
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

  out += "<h2>QSOs per hour (UTC) by band</h2>\n" + HourlyChart(report);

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
  // report.codes is indexed [band][code], in the orders of report.bands and kDistrictCodes. The
  // classes w, s and m match the three spans of the legend above.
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
  out += "</table>\n";
  // kPageEnd closes the page that PageStart opened.
  out += html::kPageEnd;
  return out;
}

}  // namespace stats::logcheck
