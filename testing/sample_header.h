// A Cabrillo header as an operator confirms it in the dialog, for tests.
#ifndef STATS_TESTING_SAMPLE_HEADER_H_
#define STATS_TESTING_SAMPLE_HEADER_H_

#include "cabrillo/header_dialog.h"

namespace stats {

// Every field filled, the address and soapbox with CR LF line breaks, the
// CLAIMED field left empty.
inline HeaderDialogFields SampleHeader() {
  HeaderDialogFields fields;
  fields.callsign = "QQ1AAA";
  fields.operators = "QQ1AAA QQ1BBB";
  fields.name = "Ivan Petrov";
  fields.address = "Line one\r\nLine two";
  fields.email = "qq1aaa@example.org";
  fields.club = "Tarvok Radio Club";
  fields.soapbox = "First line\r\nSecond line\r\nThird line";
  fields.contest = "TARVOK MELINDRASTU";
  fields.category_operator = "SINGLE-OP";
  fields.category_band = "ALL";
  fields.category_power = "HIGH";
  fields.category_overlay = "ROOKIE";
  fields.location = "MA";
  return fields;
}

}  // namespace stats

#endif  // STATS_TESTING_SAMPLE_HEADER_H_
