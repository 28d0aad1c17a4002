#ifndef EXPLAIN_OUTPUT_HELP_TEXT_H
#define EXPLAIN_OUTPUT_HELP_TEXT_H

#include <string>

// slice_explain --help: the options, the language and the pictures' marks,
// each worded from the table that the program itself works by.
[[nodiscard]] std::string HelpText();

#endif
