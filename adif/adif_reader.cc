// Reads an ADIF log (the .adi text form) into header fields and QSO records.
#include "adif/adif_reader.h"

#include "base/ascii.h"

#include <algorithm>
#include <utility>

namespace stats::adif {
namespace {

// Parses a plain decimal length; refuses signs, blanks and empty text.
AdifErrorKind ParseLength(std::string_view digits, size_t* length) {
  if (digits.empty()) return AdifErrorKind::kBadLength;
  size_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return AdifErrorKind::kBadLength;
    value = value * 10 + static_cast<size_t>(c - '0');
    if (value > kMaxAdifFieldLength) return AdifErrorKind::kLengthTooLarge;
  }
  *length = value;
  return AdifErrorKind::kNone;
}

const char* Describe(AdifErrorKind kind) {
  switch (kind) {
    case AdifErrorKind::kNone:
      return "no error";
    case AdifErrorKind::kUnterminatedTag:
      return "tag not closed by '>'";
    case AdifErrorKind::kBadName:
      return "bad field name";
    case AdifErrorKind::kBadLength:
      return "length is not a number";
    case AdifErrorKind::kLengthTooLarge:
      return "length is too large";
    case AdifErrorKind::kTruncatedData:
      return "data shorter than its length (file truncated)";
    case AdifErrorKind::kMarkerWithLength:
      return "<EOH> and <EOR> take no length";
    case AdifErrorKind::kMisplacedHeader:
      return "<EOH> after a record, or a second <EOH>";
    case AdifErrorKind::kMissingEor:
      return "last record not closed by <EOR>";
  }
  return "unknown error";
}

class Parser {
 public:
  Parser(std::string_view text, AdifLog* log, AdifError* error)
      : text_(text), log_(log), error_(error) {}

  bool Run() {
    *log_ = AdifLog();
    *error_ = AdifError();
    // ADIF marks a header by a first character other than '<'. A file that
    // starts with a tag may still carry header fields up to an <EOH>.
    size_t first = 0;
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") first = 3;
    while (first < text_.size() && IsAsciiBlank(text_[first])) ++first;
    in_header_ = first < text_.size() && text_[first] != '<';

    size_t pos = 0;
    size_t record_start = 0;
    while (true) {
      size_t open = text_.find('<', pos);
      if (open == std::string_view::npos) break;
      if (pending_.empty()) record_start = open;
      // A plain scan: find_first_of asks memchr of its set for every byte.
      size_t close = open + 1;
      while (close < text_.size() && text_[close] != '<' && text_[close] != '>') {
        ++close;
      }
      if (close == text_.size() || text_[close] == '<') {
        return Fail(AdifErrorKind::kUnterminatedTag, open, "");
      }
      std::string_view tag = text_.substr(open + 1, close - open - 1);
      size_t colon = tag.find(':');
      std::string_view name = tag.substr(0, colon);
      if (name.empty() || IsAsciiBlank(name.front()) || IsAsciiBlank(name.back())) {
        return Fail(AdifErrorKind::kBadName, open, name);
      }
      bool is_eoh = EqualsIgnoringAsciiCase(name, "EOH");
      bool is_eor = EqualsIgnoringAsciiCase(name, "EOR");
      if (is_eoh || is_eor) {
        if (colon != std::string_view::npos) {
          return Fail(AdifErrorKind::kMarkerWithLength, open, name);
        }
        if (is_eoh && !CloseHeader()) {
          return Fail(AdifErrorKind::kMisplacedHeader, open, name);
        }
        if (is_eor) CloseRecord(record_start);
        pos = close + 1;
        continue;
      }
      if (colon == std::string_view::npos) {
        // An application's marker with no data: nothing to read.
        AdifSkippedTag skipped;
        skipped.name = std::string(name);
        skipped.offset = open;
        skipped.line = LineOf(open);
        log_->skipped.push_back(std::move(skipped));
        pos = close + 1;
        continue;
      }
      std::string_view length_and_type = tag.substr(colon + 1);
      size_t type_colon = length_and_type.find(':');
      size_t length = 0;
      AdifErrorKind kind = ParseLength(length_and_type.substr(0, type_colon), &length);
      if (kind != AdifErrorKind::kNone) return Fail(kind, open, name);
      size_t data_start = close + 1;
      if (length > text_.size() - data_start) {
        return Fail(AdifErrorKind::kTruncatedData, open, name);
      }
      // Filled in place: a record's fields are read by the million.
      AdifField& field = pending_.emplace_back();
      field.name.assign(name);
      for (char& c : field.name) c = AsciiUpper(c);
      if (type_colon != std::string_view::npos) {
        field.type.assign(length_and_type.substr(type_colon + 1));
      }
      field.data.assign(text_.substr(data_start, length));
      pos = data_start + length;
    }
    if (!pending_.empty()) {
      return Fail(AdifErrorKind::kMissingEor, text_.size(), "");
    }
    return true;
  }

 private:
  bool CloseHeader() {
    if (log_->has_header || !log_->records.empty()) return false;
    log_->has_header = true;
    log_->header = std::move(pending_);
    pending_.clear();
    in_header_ = false;
    return true;
  }

  void CloseRecord(size_t record_start) {
    // A file with free text in front but no <EOH>: the text was a comment.
    in_header_ = false;
    AdifRecord record;
    // The next record most likely has as many fields as this one.
    const size_t fields = pending_.size();
    record.fields = std::move(pending_);
    pending_.clear();
    pending_.reserve(fields);
    record.offset = record_start;
    log_->records.push_back(std::move(record));
  }

  bool Fail(AdifErrorKind kind, size_t offset, std::string_view name) {
    error_->kind = kind;
    error_->offset = offset;
    error_->line = LineOf(offset);
    error_->record = in_header_ ? 0 : log_->records.size() + 1;
    error_->field = std::string(name);
    return false;
  }

  size_t LineOf(size_t offset) const {
    return 1 + static_cast<size_t>(
                   std::count(text_.begin(), text_.begin() + offset, '\n'));
  }

  std::string_view text_;
  AdifLog* log_;
  AdifError* error_;
  std::vector<AdifField> pending_;
  bool in_header_ = false;
};

}  // namespace

const std::string* FindAdifField(const std::vector<AdifField>& fields,
                                 std::string_view name) {
  for (const AdifField& field : fields) {
    if (EqualsIgnoringAsciiCase(field.name, name)) return &field.data;
  }
  return nullptr;
}

std::string AdifError::Message() const {
  std::string message = "line " + std::to_string(line) + ", byte " +
                        std::to_string(offset) + ", ";
  message +=
      record == 0 ? std::string("header") : "record " + std::to_string(record);
  // A name cut from a damaged file may be long or hold control bytes.
  if (!field.empty()) {
    std::string shown = field.substr(0, 40);
    for (char& c : shown) {
      if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    message += ", field " + shown;
  }
  message += ": ";
  message += Describe(kind);
  return message;
}

std::string AdifSkippedTag::Note() const {
  // A name from a damaged file may be long or hold control bytes.
  std::string shown = name.substr(0, 40);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return "line " + std::to_string(line) + ", byte " + std::to_string(offset) +
         ": skipped <" + shown + ">, a tag without a length";
}

bool ParseAdif(std::string_view text, AdifLog* log, AdifError* error) {
  return Parser(text, log, error).Run();
}

}  // namespace stats::adif
