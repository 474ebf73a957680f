// twoclub-options: the settings table of twoclub-solve, for the
// documentation and for scripts. With no argument, the options and the
// engine parts as Markdown tables; with --parts, the part names one per
// line; with --names, the option names one per line.
#include <cstring>
#include <iostream>

#include "solve/settings/options.hpp"

int main(int argc, char** argv) {
  if (argc == 1) {
    std::cout << options_markdown();
  } else if (argc == 2 && std::strcmp(argv[1], "--parts") == 0) {
    for (const PartRow& row : part_rows()) std::cout << row.name << '\n';
  } else if (argc == 2 && std::strcmp(argv[1], "--names") == 0) {
    for (const OptionRow& row : option_rows()) std::cout << row.name << '\n';
  } else {
    std::cerr << "usage: twoclub-options [--parts | --names]\n";
    return 2;
  }
  return std::cout ? 0 : 3;
}
