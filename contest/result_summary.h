// The tab-separated summary text that GetResult0 hands to the host.
#ifndef STATS_CONTEST_RESULT_SUMMARY_H_
#define STATS_CONTEST_RESULT_SUMMARY_H_

#include <string>

#include "contest/scoring.h"

namespace stats {

// Replaces `text` with the summary of `score`: title, column header, one row
// per band in band order, the total row and the score line, CR LF line ends.
void BuildResultText(const LogScore& score, std::string* text);

}  // namespace stats

#endif  // STATS_CONTEST_RESULT_SUMMARY_H_
