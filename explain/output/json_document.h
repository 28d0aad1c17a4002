#ifndef EXPLAIN_OUTPUT_JSON_DOCUMENT_H
#define EXPLAIN_OUTPUT_JSON_DOCUMENT_H

#include <span>
#include <string>

#include "diagnosis.h"
#include "json_writer.h"
#include "questions.h"
#include "run_writer.h"
#include "step_picture.h"

// A run as JSON, for programs to read: the members both of its forms hold,
// the whole document (json_document_writer.h) and a JSON object a line
// (json_lines_writer.h). They are those of json_members.h, which --help and
// the manual page word.

// A step's members, into the step's object: the step, with the questions
// asked before it and the question of the line it prints, if any.
void WriteStepMembers(JsonWriter& writer, const StepPicture& step, std::span<const Question> questions,
                      const AskedLine* line = nullptr);

// The members of the run's end, into its object: the errors that stopped
// the script, each as standard error shows it, and "diagnostics", all that
// standard error got for them, which the page shows as it is.
void WriteEndMembers(JsonWriter& writer, const RunEnd& end);

// The members of the diagnosis of --answers, into its object: the score,
// each answer's verdict, the rules held and those ruled out, and the
// summary's text.
void WriteDiagnosisMembers(JsonWriter& writer, const Diagnosis& diagnosis);

// The shipped scripts, {"scripts":[{"name":...,"text":...},...]}, on one line.
[[nodiscard]] std::string ScriptsJson();

#endif
