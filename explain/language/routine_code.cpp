/*
 * Finds a routine's code by its exact name in the built-in table, and lays it out for reading.
 */
#include "routine_code.h"

#include <algorithm>
#include <cstddef>

const RoutineCode* FindRoutineCode(std::string_view routine)
{
    const auto routines = RoutineCodes();
    const auto found = std::ranges::find(routines, routine, &RoutineCode::routine);
    return found == routines.end() ? nullptr : &*found;
}

std::string RoutineListing(const RoutineCode& routine)
{
    std::string listing =
        std::string(routine.routine) + ", as slice_demo runs it (" + std::string(routine.source) + "):\n";
    for (std::string_view rest = routine.code; !rest.empty();) {
        // Without a line feed, find gives npos and the minimum ends the line at the last byte, so
        // each pass removes something.
        const std::size_t end = std::min(rest.find('\n'), rest.size() - 1) + 1;
        const std::string_view line = rest.substr(0, end);
        listing += (line == "\n" ? "" : "  ") + std::string(line);
        rest.remove_prefix(end);
    }
    return listing;
}
