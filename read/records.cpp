/*
 * Cuts lines of text into records of fields, passing over comments and blank lines between
 * records. Fields separated by spaces are split here, a line at a time; for other separators
 * libcsv is fed each line and calls back with fields and record ends, so a record may span lines.
 * Both ways finish in end_record, which queues the record for next to hand out. Quoting that
 * cannot be read is thrown as BadQuoting with the line the record started on.
 */
#include "read/records.hpp"

#include <csv.h>

#include <istream>
#include <new>
#include <sstream>

#include "read/fields.hpp"

namespace {

// Fields in double quotes after runs of spaces and tabs: "" inside a
// quoted field is one quote. False when a quote is not closed on the line
// or is followed by other characters than a separator.
bool split_spaced_line(std::string_view line, std::vector<std::string>& fields) {
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    // Spaces at the end of a line make no empty field; only a quoted "" does.
    if (at == line.size()) return true;
    std::string field;
    if (line[at] == '"') {
      for (++at;; ++at) {
        if (at == line.size()) return false;
        if (line[at] == '"') {
          // A doubled quote is looked for before a closing one: "a""b" gives a"b as one field.
          if (at + 1 < line.size() && line[at + 1] == '"') {
            field += '"';
            ++at;
            continue;
          }
          ++at;
          break;
        }
        field += line[at];
      }
      if (at < line.size() && line[at] != ' ' && line[at] != '\t') return false;
    } else {
      // A quote inside a bare field is an ordinary character here.
      const std::size_t start = at;
      while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
      field.assign(line.substr(start, at - start));
    }
    fields.push_back(std::move(field));
  }
}

}  // namespace

bool is_comment_or_blank(std::string_view line) {
  // The blank test comes first so that line[0] is not read on an empty line.
  return is_blank(line) || line[0] == '#' || line[0] == '%';
}

RecordReader::RecordReader(TextLines& lines, char separator, bool whole)
    : lines_(lines), separator_(separator), whole_(whole) {
  // parser_ stays null for spaces, which is how next and the destructor tell the two ways apart.
  if (separator == SPACE_SEPARATOR) return;
  parser_ = new csv_parser;
  // The strict flags make libcsv report misplaced quotes, and at the end an unclosed one, instead
  // of accepting them. The last flag passes empty unquoted fields as null, which on_field turns
  // into empty strings.
  if (csv_init(parser_, CSV_STRICT | CSV_STRICT_FINI | CSV_EMPTY_IS_NULL) != 0) {
    // The destructor does not run when the constructor throws, so the parser is deleted here.
    delete parser_;
    throw std::bad_alloc();
  }
  csv_set_delim(parser_, static_cast<unsigned char>(separator));
}

RecordReader::~RecordReader() {
  if (parser_ == nullptr) return;
  csv_free(parser_);
  delete parser_;
}

void RecordReader::on_field(void* text, std::size_t size, void* self) {
  auto& reader = *static_cast<RecordReader*>(self);
  reader.started_ = true;
  reader.current_.fields.emplace_back(text == nullptr ? "" : std::string(static_cast<const char*>(text), size));
}

void RecordReader::on_end(int, void* self) { static_cast<RecordReader*>(self)->end_record(); }

void RecordReader::end_record() {
  bool any = false;
  for (const std::string& field : current_.fields) any = any || !field.empty();
  // A record such as ",," is dropped, so callers get at least one field that is not empty.
  if (any) ready_.push_back(std::move(current_));
  current_ = Record{};
  started_ = false;
}

void RecordReader::split_spaced(std::string_view line) {
  current_.line = lines_.line_number();
  current_.text = without_return(line.substr(0, QUOTED_LINE_BYTES));
  if (!split_spaced_line(without_return(line), current_.fields))
    throw BadQuoting{current_.line, current_.text};
  end_record();
}

void RecordReader::feed(std::string_view line) {
  // A line between records: the record starts here.
  const bool between = parser_->pstate == 0 && !started_;
  if (between) {
    current_.line = lines_.line_number();
    current_.text = without_return(line.substr(0, QUOTED_LINE_BYTES));
  }
  const auto fail = [this] { throw BadQuoting{current_.line, current_.text}; };
  if (csv_parse(parser_, line.data(), line.size(), on_field, on_end, this) != line.size()) fail();
  // The line comes without its end, so one is fed here: it closes the record, or joins the field
  // when a quote is still open.
  if (csv_parse(parser_, "\n", 1, on_field, on_end, this) != 1) fail();
}

bool RecordReader::next(Record& record) {
  while (ready_.empty() && !ended_) {
    std::string_view line;
    if (!lines_.next(line)) {
      ended_ = true;
      // Closes a last record still open. When the text is only a sample, an open record is left
      // out instead.
      if (parser_ != nullptr && whole_ && csv_fini(parser_, on_field, on_end, this) != 0)
        throw BadQuoting{current_.line, current_.text};
      break;
    }
    const bool between = parser_ == nullptr || (parser_->pstate == 0 && !started_);
    // Inside an open quoted field a line starting with '#' is data, so comments are skipped only
    // between records.
    if (between && is_comment_or_blank(line)) continue;
    if (parser_ == nullptr)
      split_spaced(line);
    else
      feed(line);
  }
  if (ready_.empty()) return false;
  record = std::move(ready_.front());
  ready_.pop_front();
  return true;
}

std::vector<Record> records_of(std::string_view text, char separator, char line_end, bool whole, std::size_t most) {
  // The last line of a sample may be cut short: "a,b\nc" keeps only "a,b\n", and a text without a
  // line end gives no records.
  if (!whole) {
    const std::size_t last = text.rfind(line_end);
    text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
  }
  std::istringstream in{std::string(text)};
  TextLines lines(in);
  lines.set_line_end(line_end);
  RecordReader reader(lines, separator, whole);
  std::vector<Record> records;
  Record record;
  while (records.size() < most && reader.next(record)) records.push_back(std::move(record));
  return records;
}
