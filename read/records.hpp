// Splitting delimited text into records of fields. A comma, semicolon,
// tab or bar separator is read by libcsv, with RFC 4180 quoting: a field
// in double quotes may hold the separator, line ends and "" for a quote,
// and spaces around a field are trimmed. The space separator stands for
// runs of spaces and tabs, with the same double quotes around a field (as
// R's write.table writes them).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "read/text_lines.hpp"

struct csv_parser;

// Runs of spaces and tabs.
constexpr char SPACE_SEPARATOR = ' ';

struct Record {
  std::vector<std::string> fields;
  std::uint64_t line = 0;  // the line it starts on, from 1
  std::string text;        // that line, cut at QUOTED_LINE_BYTES, for messages
};

// A record's quoting that cannot be read.
struct BadQuoting {
  std::uint64_t line;
  std::string text;
};

// True for the lines passed over between records: blank ones and those
// starting with '#' or '%'.
bool is_comment_or_blank(std::string_view line);

class RecordReader {
 public:
  // `whole`: the end of the lines is the end of the text, where a quote
  // left open is an error; else the record it holds is dropped.
  RecordReader(TextLines& lines, char separator, bool whole = true);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // The next record with a field that is not empty; false at the end.
  // Throws BadQuoting.
  bool next(Record& record);

 private:
  void feed(std::string_view line);
  void split_spaced(std::string_view line);
  void end_record();
  static void on_field(void* text, std::size_t size, void* self);
  static void on_end(int, void* self);

  TextLines& lines_;
  char separator_;
  csv_parser* parser_ = nullptr;  // null for the space separator
  Record current_;
  bool started_ = false;          // current_ has a field
  std::deque<Record> ready_;
  bool ended_ = false;
  bool whole_;
};

// The records of a whole text (lines ending at `line_end`), at most `most`
// of them; a record cut off by the text's end is dropped unless `whole`.
// Throws BadQuoting.
std::vector<Record> records_of(std::string_view text, char separator, char line_end, bool whole, std::size_t most);
