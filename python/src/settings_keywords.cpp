/*
 * Checks Python keywords against the option table and writes them into a SolveSettings.
 * settings_from_keywords finds the row of each keyword, and the type of the member pointer in that
 * row decides whether set_integer or set_real checks and stores the value. Fields not named keep
 * the defaults of SolveSettings, the same ones option_table reports. Engine parts are turned off
 * last, from a separate list of names.
 */
#include "python/src/settings_keywords.hpp"

#include <cmath>

namespace {

std::string keyword_of(const OptionRow& row) { return python_spelling(row.name); }

void set_integer(SolveSettings& settings, const OptionRow& row, std::uint64_t SolveSettings::*field,
                 const py::handle& value) {
  const std::string name = keyword_of(row);
  // Python's bool is a subclass of int, so True would otherwise pass as 1.
  if (PyBool_Check(value.ptr()) || !PyLong_Check(value.ptr()))
    throw py::type_error(name + " must be an int, got " + py::repr(value).cast<std::string>());
  // Compared as Python ints, which have no size limit, so -1 or 2**70 gets this message rather
  // than failing in the conversion to 64 bits below.
  if (value.cast<py::int_>() < py::int_(row.least) || value.cast<py::int_>() > py::int_(row.most))
    throw py::value_error(name + " must lie in " + std::to_string(row.least) + ".." + std::to_string(row.most) +
                          ", got " + py::repr(value).cast<std::string>());
  settings.*field = value.cast<std::uint64_t>();
}

void set_real(SolveSettings& settings, const OptionRow& row, double SolveSettings::*field, const py::handle& value) {
  const std::string name = keyword_of(row);
  if (PyBool_Check(value.ptr()) || !(PyLong_Check(value.ptr()) || PyFloat_Check(value.ptr())))
    throw py::type_error(name + " must be a number, got " + py::repr(value).cast<std::string>());
  const double number = value.cast<double>();
  // NaN needs its own test because NaN < 0 is false. Infinity passes.
  if (std::isnan(number) || number < 0)
    throw py::value_error(name + " must be a number >= 0, got " + py::repr(value).cast<std::string>());
  settings.*field = number;
}

}  // namespace

SolveSettings settings_from_keywords(const py::dict& keywords, const std::vector<std::string>& without) {
  SolveSettings settings;
  for (auto [key, value] : keywords) {
    const std::string name = py::str(key);
    // A name with '-' is refused before the lookup, so only the spelling with '_' counts as a
    // keyword.
    const OptionRow* row = name.find('-') == std::string::npos ? find_option(name) : nullptr;
    if (!row) throw py::type_error("solve() got an unexpected keyword argument '" + name + "'");
    // Tested after the lookup, so an unknown keyword raises even when its value is None.
    if (value.is_none()) continue;
    if (auto integer = std::get_if<std::uint64_t SolveSettings::*>(&row->field))
      set_integer(settings, *row, *integer, value);
    else
      set_real(settings, *row, std::get<double SolveSettings::*>(row->field), value);
  }
  // An empty result means that every name was known.
  if (std::string unknown = turn_off_parts(settings.parts, without); !unknown.empty()) {
    std::string known;
    for (const PartRow& part : part_rows()) known += (known.empty() ? "" : ", ") + std::string(part.name);
    throw py::value_error("without: no engine part is called '" + unknown + "'; the parts are " + known);
  }
  return settings;
}

py::list option_table() {
  const SolveSettings defaults;
  py::list rows;
  for (const OptionRow& row : option_rows()) {
    py::dict entry;
    entry["name"] = row.name;
    entry["keyword"] = keyword_of(row);
    entry["help"] = row.help;
    if (auto integer = std::get_if<std::uint64_t SolveSettings::*>(&row.field)) {
      entry["kind"] = "int";
      // integer points to the member pointer inside the row: the inner * yields that member
      // pointer, and .* applies it to defaults.
      entry["default"] = defaults.**integer;
      entry["least"] = row.least;
      entry["most"] = row.most;
    } else {
      const double value = defaults.*std::get<double SolveSettings::*>(row.field);
      entry["kind"] = "float";
      // A negative default is shown as None. set_real refuses negative numbers, so a caller keeps
      // such a default by passing None or leaving the keyword out.
      entry["default"] = value < 0 ? py::object(py::none()) : py::object(py::float_(value));
      entry["least"] = 0;
      entry["most"] = py::none();
    }
    // Comes after both branches because it overrides the number either of them stored.
    if (row.default_text) entry["default"] = py::none();
    rows.append(entry);
  }
  return rows;
}

py::list part_table() {
  py::list rows;
  for (const PartRow& row : part_rows()) rows.append(py::make_tuple(row.name, row.help));
  return rows;
}
