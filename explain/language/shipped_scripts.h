#ifndef EXPLAIN_LANGUAGE_SHIPPED_SCRIPTS_H
#define EXPLAIN_LANGUAGE_SHIPPED_SCRIPTS_H

#include <span>
#include <string_view>

// The scripts that come with the program, built into it: first slice_demo's
// own run, the default, then the examples'.
struct ShippedScript {
    std::string_view name;
    std::string_view text;
};

[[nodiscard]] std::span<const ShippedScript> ShippedScripts();

#endif
