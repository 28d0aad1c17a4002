/*
 * Writes a run's steps, its end and its diagnosis as JSON through the caller's JsonWriter. The
 * three Write...Members functions put keys and values into an object that the caller has begun and
 * must end, which lets the whole document and the object-a-line form share them. Smaller helpers
 * write the nested values, and commas are left to the writer. The order of the calls is the order
 * of the members, and it has to stay that of the tables in json_members.h. ScriptsJson stands
 * apart, with a writer of its own.
 */
#include "json_document.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnosis_words.h"
#include "shipped_scripts.h"
#include "shown_wrong.h"

namespace {

// Writes a whole array as one value, so it may follow a Key. writeItem must write exactly one
// value for each item; no items give [].
template <typename Item, typename WriteItem>
void WriteArray(JsonWriter& writer, const std::vector<Item>& items, WriteItem writeItem)
{
    writer.BeginArray();
    for (const Item& item : items) {
        writeItem(item);
    }
    writer.EndArray();
}

void WriteNumbers(JsonWriter& writer, const std::vector<int>& numbers)
{
    WriteArray(writer, numbers, [&writer](int number) { writer.Number(number); });
}

void WriteFrame(JsonWriter& writer, const FramePicture& frame)
{
    writer.BeginObject().Key("routine").String(frame.routine).Key("views");
    WriteArray(writer, frame.views, [&writer](const ViewPicture& view) {
        writer.BeginObject().Key("name").String(view.name);
        writer.Key("len").Number(view.len).Key("cap").Number(view.cap).Key("block").Number(view.block);
        writer.Key("lenBefore");
        // The key is written either way, so every view has the same members. The test is for a
        // value being there, not for its size: an earlier length of 0 is written as 0, not null.
        if (view.lenBefore) {
            writer.Number(*view.lenBefore);
        } else {
            writer.Null();
        }
        writer.Key("made").Bool(view.made).EndObject();
    });
    writer.EndObject();
}

void WriteBlock(JsonWriter& writer, const BlockPicture& block)
{
    writer.BeginObject().Key("number").Number(block.number).Key("slots").Number(block.slots);
    writer.Key("made").Bool(block.made).Key("cells");
    WriteArray(writer, block.cells, [&writer](const CellPicture& cell) {
        writer.BeginObject().Key("slot").Number(cell.slot).Key("omitted").Number(cell.omitted);
        writer.Key("text").String(cell.text).Key("shown").Bool(cell.shown).EndObject();
    });
    writer.EndObject();
}

// Unlike the frame and block helpers, writes its own key too, so it must be called inside an open
// object. Both a step's questions and its line question go through it.
void WriteOptions(JsonWriter& writer, const Question& question)
{
    writer.Key("options").BeginArray();
    for (const QuestionOption& option : question.options) {
        writer.BeginObject().Key("text").String(option.text).Key("right").Bool(option.right);
        writer.Key("misconceptions");
        // Rules go out by the name in their table row, so renaming a row changes the JSON.
        WriteArray(writer, option.misconceptions,
                   [&writer](Misconception rule) { writer.String(RowOf(rule).name); });
        // Only a wrong option has "why", and it comes last; a reader must expect it to be absent
        // from the right one.
        if (!option.right) {
            writer.Key("why").String(option.why);
        }
        writer.EndObject();
    }
    writer.EndArray();
}

}  // namespace

// The caller opens and closes the object around these members. All the lists are written even when
// empty, as [].
void WriteDiagnosisMembers(JsonWriter& writer, const Diagnosis& diagnosis)
{
    const auto writeRule = [&writer](Misconception rule) { writer.String(RowOf(rule).name); };
    writer.Key("answered").Number(diagnosis.answered).Key("right").Number(diagnosis.right).Key("verdicts");
    WriteArray(writer, diagnosis.verdicts, [&](const AnswerVerdict& verdict) {
        writer.BeginObject().Key("step").Number(verdict.step).Key("question").Number(verdict.question);
        writer.Key("right").Bool(verdict.right).Key("held");
        // Here "held" is a plain list of rule names, as it stood at this answer; the diagnosis's
        // own "held" below is a list of objects, with steps.
        WriteArray(writer, verdict.held, writeRule);
        writer.EndObject();
    });
    writer.Key("held");
    WriteArray(writer, diagnosis.held, [&writer](const RuleSteps& held) {
        writer.BeginObject().Key("rule").String(RowOf(held.rule).name).Key("steps");
        WriteNumbers(writer, held.steps);
        writer.Key("shownWrongBy");
        // Only held rules get this member. It is null where no shipped script is found for the
        // rule, so the key is still there.
        if (const std::optional<std::string_view> script = ShippedScriptShowingWrong(held.rule)) {
            writer.String(*script);
        } else {
            writer.Null();
        }
        writer.EndObject();
    });
    writer.Key("possible");
    WriteArray(writer, diagnosis.possible, [&writer](const RuleSteps& possible) {
        writer.BeginObject().Key("rule").String(RowOf(possible.rule).name).Key("steps");
        WriteNumbers(writer, possible.steps);
        writer.EndObject();
    });
    writer.Key("ruledOut");
    WriteArray(writer, diagnosis.ruledOut, [&writer](const RuleSteps& ruledOut) {
        writer.BeginObject().Key("rule").String(RowOf(ruledOut.rule).name).Key("steps");
        WriteNumbers(writer, ruledOut.steps);
        writer.EndObject();
    });
    writer.Key("text").String(SummaryText(diagnosis));
}

std::string ScriptsJson()
{
    JsonWriter json;
    json.BeginObject().Key("scripts").BeginArray();
    for (const ShippedScript& script : ShippedScripts()) {
        json.BeginObject().Key("name").String(script.name).Key("text").String(script.text).EndObject();
    }
    // LineFeed only marks a line end as due; Take, below, adds it, so the text ends in a line
    // feed.
    json.EndArray().EndObject().LineFeed();
    return json.Take();
}

void WriteStepMembers(JsonWriter& writer, const StepPicture& step, std::span<const Question> questions,
                      const AskedLine* line)
{
    writer.Key("index").Number(step.index).Key("count").Number(step.count).Key("code").String(step.code);
    writer.Key("printed");
    // A step that printed an empty string gives "", while one that printed nothing gives null.
    if (step.printed) {
        writer.String(*step.printed);
    } else {
        writer.Null();
    }
    writer.Key("narration");
    WriteArray(writer, step.narration, [&writer](const std::string& sentence) { writer.String(sentence); });
    writer.Key("frames");
    WriteArray(writer, step.frames, [&writer](const FramePicture& frame) { WriteFrame(writer, frame); });
    writer.Key("blocks");
    WriteArray(writer, step.blocks, [&writer](const BlockPicture& block) { WriteBlock(writer, block); });
    writer.Key("written");
    WriteArray(writer, step.written, [&writer](const SlotWrite& write) {
        writer.BeginObject().Key("block").Number(write.block).Key("slot").Number(write.slot).EndObject();
    });
    writer.Key("reclaimed");
    WriteNumbers(writer, step.reclaimed);
    writer.Key("reclaimedOnReturn");
    WriteNumbers(writer, step.reclaimedOnReturn);
    writer.Key("questions").BeginArray();
    // Looped by hand because the questions come as a span, while WriteArray takes a vector.
    for (const Question& question : questions) {
        writer.BeginObject().Key("prompt").String(question.prompt);
        WriteOptions(writer, question);
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("lineQuestion");
    // A null pointer, the parameter's default, means that the step has no line question; the key
    // is still written, with null.
    if (line != nullptr) {
        writer.BeginObject().Key("line").Number(line->line).Key("prompt").String(line->question.prompt);
        WriteOptions(writer, line->question);
        writer.EndObject();
    } else {
        writer.Null();
    }
}

// Like the step's members, these go into an object the caller has begun. A run without errors
// gives "errors":[] and "diagnostics":"".
void WriteEndMembers(JsonWriter& writer, const RunEnd& end)
{
    writer.Key("errors").BeginArray();
    for (const ScriptError& error : end.errors) {
        // The stage belongs to the run's end, not to one error, so all errors listed share it.
        writer.BeginObject().Key("stage").String(end.stage == ErrorStage::kRead ? "read" : "run");
        writer.Key("file").String(end.sourceName);
        writer.Key("line").Number(error.where.line).Key("column").Number(error.where.column);
        writer.Key("message").String(error.message);
        // Each error is worded alone here, while "diagnostics" below formats all of them in one
        // call, which also takes stoppedEarly.
        writer.Key("text").String(FormatScriptError(end.sourceName, end.source, error));
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("diagnostics")
        .String(end.errors.empty()
                    ? std::string()
                    : FormatScriptErrors(end.sourceName, end.source, end.errors, end.stoppedEarly));
}
