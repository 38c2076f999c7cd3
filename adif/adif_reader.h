// Reads an ADIF log (the .adi text form) into header fields and QSO records.
#ifndef STATS_ADIF_ADIF_READER_H_
#define STATS_ADIF_ADIF_READER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace stats::adif {

// One data specifier <NAME:LENGTH[:TYPE]>data.
struct AdifField {
  std::string name;  // upper-cased: ADIF field names ignore case
  std::string type;  // the optional type indicator as written, often empty
  std::string data;  // exactly LENGTH bytes, any values (cp1251 included)
};

// Returns the data of the first field called `name` (any case), or null.
const std::string* FindAdifField(const std::vector<AdifField>& fields,
                                 std::string_view name);

// The fields between two <EOR> markers.
struct AdifRecord {
  std::vector<AdifField> fields;
  size_t offset = 0;  // byte offset of the record's first tag in the text

  const std::string* Find(std::string_view name) const {
    return FindAdifField(fields, name);
  }
};

// A tag without a length other than <EOH> and <EOR>, such as the
// <APP_LoTW_EOF> that closes an ARRL LoTW report. It carries no data and is
// skipped.
struct AdifSkippedTag {
  std::string name;   // as written
  size_t offset = 0;  // byte offset of its '<'
  size_t line = 0;    // 1-based line of `offset`

  // One line, e.g. "line 9, byte 310: skipped <APP_LoTW_EOF>, a tag without
  // a length". No line end.
  std::string Note() const;
};

struct AdifLog {
  bool has_header = false;        // an <EOH> was read
  std::vector<AdifField> header;  // fields before <EOH>; free text is dropped
  std::vector<AdifRecord> records;
  std::vector<AdifSkippedTag> skipped;  // in the order of the text
};

enum class AdifErrorKind {
  kNone,
  kUnterminatedTag,   // '<' with no '>' before the next '<' or the end
  kBadName,           // empty name, or a name holding a blank
  kBadLength,         // length missing or not a plain decimal number
  kLengthTooLarge,    // length above kMaxAdifFieldLength
  kTruncatedData,     // fewer bytes left than the length announces
  kMarkerWithLength,  // <EOH:...> or <EOR:...>
  kMisplacedHeader,   // <EOH> after a record, or a second <EOH>
  kMissingEor,        // fields after the last <EOR>
};

// Larger lengths are refused before any data is read: no real field comes
// near it, and it keeps a corrupt length from reading as a huge request.
inline constexpr size_t kMaxAdifFieldLength = 64u << 20;

// Where and why a log could not be read.
struct AdifError {
  AdifErrorKind kind = AdifErrorKind::kNone;
  size_t offset = 0;  // byte offset of the offending tag (or of the end)
  size_t line = 0;    // 1-based line of `offset`
  size_t record = 0;  // 1-based number of the record being read; 0 = header
  std::string field;  // the tag's name as written, when there is one

  bool ok() const { return kind == AdifErrorKind::kNone; }
  // One line, e.g. "line 3, byte 57, record 2, field CALL: length is not a
  // number". No line end.
  std::string Message() const;
};

// Parses `text`. A header is the part up to <EOH>; without <EOH> every field
// belongs to a record. Text outside tags and data (comments, line ends) is
// ignored, and so is a tag without a length (listed in `skipped`). Returns true and fills `log` when the whole text is well formed;
// otherwise returns false, fills `error` and leaves `log` holding what was
// read before the fault.
bool ParseAdif(std::string_view text, AdifLog* log, AdifError* error);

}  // namespace stats::adif

#endif  // STATS_ADIF_ADIF_READER_H_
