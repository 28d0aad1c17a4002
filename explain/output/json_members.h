#ifndef EXPLAIN_OUTPUT_JSON_MEMBERS_H
#define EXPLAIN_OUTPUT_JSON_MEMBERS_H

#include <span>
#include <string>
#include <string_view>

// The members of the JSON the explainer writes, each written once: what
// --help and the manual page say of them, and what a test holds every
// document to, member by member and in order.
struct JsonMember {
    std::string_view name;
    std::string_view note;                // what it holds, where its name does not say
    std::span<const JsonMember> members;  // an object's, or each element's of an array
    bool onlySome = false;                // only some objects have it, last of their members
    bool object = false;                  // an object with those members, or null, not an array
};

namespace json_members {

inline constexpr JsonMember kView[]{
    {"name", "", {}},
    {"len", "", {}},
    {"cap", "", {}},
    {"block", "", {}},
    {"lenBefore", "null if len did not change", {}},
    {"made", "", {}},
};
inline constexpr JsonMember kFrame[]{{"routine", "", {}}, {"views", "", kView}};
inline constexpr JsonMember kCell[]{
    {"slot", "", {}}, {"omitted", "", {}}, {"text", "", {}}, {"shown", "", {}}};
inline constexpr JsonMember kBlock[]{
    {"number", "", {}}, {"slots", "", {}}, {"made", "", {}}, {"cells", "", kCell}};
inline constexpr JsonMember kWrite[]{{"block", "", {}}, {"slot", "", {}}};
inline constexpr JsonMember kOption[]{
    {"text", "", {}},
    {"right", "", {}},
    {"misconceptions", "every rule that gives it; the right one's, those whose whole run agrees", {}},
    {"why", "a wrong option's: what its rules would do, and the real rule", {}, true},
};
inline constexpr JsonMember kQuestion[]{{"prompt", "", {}}, {"options", "", kOption}};
inline constexpr JsonMember kLineQuestion[]{
    {"line", "its number in the run's output, from 1", {}}, {"prompt", "", {}}, {"options", "", kOption}};

// A step, as --format=json writes it.
inline constexpr JsonMember kStep[]{
    {"index", "", {}},
    {"count", "", {}},
    {"code", "", {}},
    {"printed", "null if nothing", {}},
    {"narration", "sentences", {}},
    {"frames", "", kFrame},
    {"blocks", "", kBlock},
    {"written", "", kWrite},
    {"reclaimed", "", {}},
    {"reclaimedOnReturn", "", {}},
    {"questions", "", kQuestion},
    {"lineQuestion", "null unless the step prints a line some wrong rule's run prints otherwise",
     kLineQuestion, false, true},
};

// What --format=json+svg adds to a step.
inline constexpr JsonMember kStepSvg[]{{"svg", "", {}}};

// What --format=json-lines adds to a step, for a page.
inline constexpr JsonMember kStepShown[]{
    {"svg", "", {}},      {"width", "", {}},   {"height", "", {}}, {"text", "", {}},
    {"position", "", {}}, {"heading", "", {}}, {"alt", "", {}},    {"printedLine", "", {}},
};

// An error that stopped the script.
inline constexpr JsonMember kError[]{
    {"stage", "read or run", {}},
    {"file", "", {}},
    {"line", "", {}},
    {"column", "", {}},
    {"message", "", {}},
    {"text", "its line and caret as standard error shows them", {}},
};

// The end of a run: --format=json's document, after "steps", and the last
// line of json-lines.
inline constexpr JsonMember kEnd[]{{"errors", "", kError},
                                   {"diagnostics", "all standard error got for them", {}}};

// A verdict, a rule held and a rule ruled out, of the diagnosis.
inline constexpr JsonMember kVerdict[]{
    {"step", "", {}},
    {"question", "its number among the step's, from 1", {}},
    {"right", "", {}},
    {"held", "the rules the answers up to it fit", {}},
};
inline constexpr JsonMember kHeldRule[]{
    {"rule", "", {}},
    {"steps", "where an option it gives was chosen, wrongly", {}},
    {"shownWrongBy", "the first shipped script whose run it gets wrong, or null", {}},
};
inline constexpr JsonMember kPossibleRule[]{{"rule", "", {}},
                                            {"steps", "where an option it gives was chosen, wrongly", {}}};
inline constexpr JsonMember kRuledOutRule[]{{"rule", "", {}},
                                            {"steps", "where an answer went against it", {}}};

// What --answers adds to the document, after "steps": the diagnosis of the
// answers, as --predict gives it at the end.
inline constexpr JsonMember kDiagnosis[]{
    {"answered", "", {}},
    {"right", "", {}},
    {"verdicts", "", kVerdict},
    {"held", "", kHeldRule},
    {"possible", "fit, unopposed, but by too few answers to hold", kPossibleRule},
    {"ruledOut", "", kRuledOutRule},
    {"text", "the summary, as --predict words it", {}},
};

}  // namespace json_members

// "index, count, printed (null if nothing), frames (each: routine, ...)":
// the members, with what each holds.
[[nodiscard]] std::string MembersSentence(std::span<const JsonMember> members);

#endif
