#ifndef EXPLAIN_LANGUAGE_ROUTINE_CODE_H
#define EXPLAIN_LANGUAGE_ROUTINE_CODE_H

#include <span>
#include <string>
#include <string_view>

// The C++ of each routine a script can call, taken by the build from the
// very source slice_demo and the runner compile it from, so that a learner
// asked to predict a call can read what it does.
struct RoutineCode {
    std::string_view routine;  // "UpdateSlice"
    std::string_view source;   // the file, from the source folder: "demo/slice_routines.h"
    // Its definition, from its signature through its closing brace, each
    // line ended by a line feed.
    std::string_view code;
};

[[nodiscard]] std::span<const RoutineCode> RoutineCodes();

// The routine's code; null for a frame that is no routine's, main's.
[[nodiscard]] const RoutineCode* FindRoutineCode(std::string_view routine);

// The routine's code as --help and --predict show it: a line that says
// where it comes from, then the code, indented.
[[nodiscard]] std::string RoutineListing(const RoutineCode& routine);

#endif
