// Fuzzer for slice_explain's script reader and runner. The input is a script,
// untrusted as any user's. When it reads, it runs, and every step is drawn as
// text (with and without colour) and as SVG and checked: the text within 80
// columns of printable ASCII, the steps numbered 1..count in order, each SVG
// one whole document, the text and the SVG marking every cell alike at the
// terminal's width and a phone's, and each printed line the one FormLine
// gives for views the fuzzer runs beside the runner's. Each step's narration
// is held to the pictures before and after it: every fact it tells holds
// there, and every change they show is told. Every error must say where
// (line and column from 1) and what. A failed check prints the script and
// aborts.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "explain_pipeline.h"
#include "line_questions.h"
#include "narration_check.h"
#include "picture_marks.h"
#include "picture_width.h"
#include "print_line.h"
#include "questions.h"
#include "run_error.h"
#include "script.h"
#include "script_error.h"
#include "script_reader.h"
#include "slice_routines.h"
#include "step_picture.h"
#include "string_slice.h"
#include "svg_picture.h"
#include "text_picture.h"
#include "vocabulary.h"
#include "wrong_machines.h"

namespace {

constexpr std::size_t kColumns = 80;

class Checker {
public:
    explicit Checker(std::string_view scriptText) : source(scriptText) {}

    void Run()
    {
        const ReadResult read = ReadScript(source);
        if (!read.errors.empty()) {
            CheckReadErrors(read);
            return;
        }
        WrongMachines machines;
        int lines = 0;
        const std::optional<RunError> stopped = Explain(
            read.script, [this, &read, &machines, &lines](const StepPicture& step, const StepFacts& facts,
                                                          const StepRecord& record) {
                CheckStep(step, read.script.statements);
                CheckQuestions(QuestionsOf(record, facts), step);
                lines += record.printed ? 1 : 0;
                CheckLineQuestion(LineQuestionOf(record, facts, machines.Step(record, facts), lines), step);
                for (const std::string& problem : narration.Check(step, facts)) {
                    Fail("step " + std::to_string(step.index) + "'s narration: " + problem);
                }
            });
        const std::optional<ScriptError> error = stopped ? std::optional(Worded(*stopped)) : std::nullopt;
        const std::size_t count = read.script.statements.size() + 1;
        if (error) {
            CheckError(*error, "running");
            Expect(FormatScriptError("fuzz", source, *error).ends_with("^\n"),
                   "a run error shown with no caret");
            Expect(seen < count, "the run stopped with an error after drawing every step");
        } else {
            Expect(seen == count,
                   "the run drew " + std::to_string(seen) + " steps of " + std::to_string(count));
        }
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        std::fprintf(stderr, "slice_explain's script run broke a rule: %s\nscript:\n%.*s\n", what.c_str(),
                     static_cast<int>(source.size()), source.data());
        std::abort();
    }

    void Expect(bool holds, const std::string& what) const
    {
        if (!holds) {
            Fail(what);
        }
    }

    // At most the cap, a line apart each, and shown whole in printable ASCII.
    void CheckReadErrors(const ReadResult& read) const
    {
        Expect(read.errors.size() <= script_limits::kReportedErrors, "more errors than the cap");
        Expect(!read.stoppedEarly || read.errors.size() == script_limits::kReportedErrors,
               "reading stopped before the cap");
        int lastLine = 0;
        for (const ScriptError& error : read.errors) {
            CheckError(error, "reading");
            Expect(error.where.line > lastLine, "two errors on one line, or out of order");
            lastLine = error.where.line;
        }
        const std::string shown = FormatScriptErrors("fuzz", source, read.errors, read.stoppedEarly);
        Expect(std::ranges::all_of(shown,
                                   [](char c) { return (c >= ' ' && c <= '~') || c == '\t' || c == '\n'; }),
               "an error shown with a byte that is not printable ASCII:\n" + shown);
    }

    // The line and column must lie in the script: a column may stand just
    // past a line's last byte, where "found the end of the line" points.
    void CheckError(const ScriptError& error, std::string_view when) const
    {
        const std::string where = std::string(when) + ": " + std::to_string(error.where.line) + ":" +
                                  std::to_string(error.where.column) + ": " + error.message;
        Expect(!error.message.empty(), "an error with no message, " + where);
        Expect(error.where.line >= 1 && error.where.column >= 1,
               "an error before the script's start, " + where);
        const std::vector<std::string_view> lines = picture_marks::Lines(source);
        Expect(static_cast<std::size_t>(error.where.line) <= std::max<std::size_t>(lines.size(), 1),
               "an error past the script's last line, " + where);
        if (!lines.empty()) {
            const std::string_view line = lines[static_cast<std::size_t>(error.where.line) - 1];
            Expect(static_cast<std::size_t>(error.where.column) <= line.size() + 1,
                   "an error past the end of its line, " + where);
        }
    }

    void CheckStep(const StepPicture& step, const std::vector<Statement>& statements)
    {
        ++seen;
        const std::size_t count = statements.size() + 1;
        Expect(step.index == static_cast<int>(seen) && step.count == static_cast<int>(count),
               "step " + std::to_string(step.index) + " of " + std::to_string(step.count) + " where step " +
                   std::to_string(seen) + " of " + std::to_string(count) + " was due");
        const std::optional<std::string> expected =
            seen < count ? ExpectedLine(statements[seen - 1]) : std::nullopt;
        Expect(step.printed == expected, "step " + std::to_string(seen) + " printed " + Shown(step.printed) +
                                             ", not " + Shown(expected));

        const std::string plain = TextPicture(step, false);
        const std::string coloured = TextPicture(step, true);
        CheckText(plain, false, step);
        CheckText(coloured, true, step);
        Expect(WithoutColour(coloured) == plain, "the coloured picture of step " + std::to_string(seen) +
                                                     " differs from the plain one in more than colour:\n" +
                                                     coloured + "\n" + plain);

        const std::string svg = SvgStep(step);
        Expect(svg.starts_with("<svg") && svg.ends_with("</svg>\n"),
               "step " + std::to_string(seen) + "'s SVG is not one whole document:\n" + svg);

        // At the terminal's width and a phone's, both pictures mark every
        // cell alike, as read back from what each wrote.
        std::optional<picture_marks::Marks> wideMarks;
        for (const int columns : {kWideColumns, kNarrowColumns}) {
            const std::string text = columns == kWideColumns ? plain : TextPicture(step, false, columns);
            if (columns != kWideColumns) {
                CheckText(text, false, step, static_cast<std::size_t>(columns));
            }
            const std::optional<picture_marks::Marks> fromText = picture_marks::FromText(text);
            const std::optional<picture_marks::Marks> fromSvg =
                picture_marks::FromSvg(columns == kWideColumns ? svg : SvgStep(step, columns));
            const auto fail = [&](std::string_view what) {
                Fail(std::string(what) + ", step " + std::to_string(seen) + " at " + std::to_string(columns) +
                     " columns:\n" + text);
            };
            if (!fromText || !fromSvg) {
                fail("a picture's marks cannot be read back");
            }
            if (*fromText != *fromSvg) {
                fail("the text and the SVG mark the cells differently");
            }
            if (wideMarks && *wideMarks != *fromText) {
                fail("the narrow pictures mark the cells otherwise than the wide ones");
            }
            wideMarks = fromText;
        }
    }

    // At most three questions, each of two to four options in distinct
    // words, exactly one right, each wrong one with its rule and why.
    void CheckQuestions(const std::vector<Question>& questions, const StepPicture& step) const
    {
        const std::string where = "step " + std::to_string(step.index) + "'s questions: ";
        Expect(questions.size() <= kMostQuestions, where + "too many");
        Expect(step.index < step.count || questions.empty(), where + "asked of main's return");
        for (const Question& question : questions) {
            Expect(question.options.size() >= 2 && question.options.size() <= kMostOptions,
                   where + std::to_string(question.options.size()) + " options");
            Expect(std::ranges::count_if(question.options, &QuestionOption::right) == 1,
                   where + "not one right");
            for (const QuestionOption& option : question.options) {
                Expect(std::ranges::count(question.options, option.text, &QuestionOption::text) == 1,
                       where + "two options alike: " + option.text);
                Expect(option.right || (!option.misconceptions.empty() && !option.why.empty()),
                       where + "a wrong option without its rule or why: " + option.text);
                Expect(!option.right || option.why.empty(),
                       where + "a right option with a why: " + option.text);
            }
        }
    }

    // Only of a step that prints, its right option the whole line printed,
    // and otherwise as every question is.
    void CheckLineQuestion(const std::optional<Question>& line, const StepPicture& step) const
    {
        if (!line) {
            return;
        }
        const std::string where = "step " + std::to_string(step.index) + "'s line question: ";
        Expect(step.printed.has_value(), where + "asked of a step that prints nothing");
        const auto right = std::ranges::find_if(line->options, &QuestionOption::right);
        Expect(!step.printed || right == line->options.end() || right->text == LineOf(*step.printed),
               where + "the right option is not the line printed");
        CheckQuestions({*line}, step);
    }

    static std::string Shown(const std::optional<std::string>& line)
    {
        return line ? "\"" + *line + "\"" : std::string("nothing");
    }

    // ANSI marks: ESC [ digits m.
    static std::string WithoutColour(std::string_view text)
    {
        std::string plain;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
                std::size_t end = i + 2;
                while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
                    ++end;
                }
                if (end < text.size() && text[end] == 'm') {
                    i = end;
                    continue;
                }
            }
            plain += text[i];
        }
        return plain;
    }

    void CheckText(const std::string& picture, bool colour, const StepPicture& step,
                   std::size_t columns = kColumns) const
    {
        const std::string kind = colour ? "coloured" : "plain";
        Expect(picture.ends_with('\n'), "the " + kind + " picture of step " + std::to_string(step.index) +
                                            " does not end its last line");
        const std::string text = colour ? WithoutColour(picture) : picture;
        for (const std::string_view line : picture_marks::Lines(text)) {
            Expect(line.size() <= columns, "a line of " + std::to_string(line.size()) + " columns in the " +
                                               kind + " picture of step " + std::to_string(step.index) +
                                               ":\n" + std::string(line));
            Expect(std::ranges::all_of(line, [](char c) { return c >= ' ' && c <= '~'; }),
                   "a byte that is not printable ASCII in the " + kind + " picture of step " +
                       std::to_string(step.index) + ":\n" + std::string(line));
        }
    }

    // The script's views, kept by the fuzzer as the demo would keep them,
    // for the line each step must print: from a statement the runner ran.
    std::optional<std::string> ExpectedLine(const Statement& statement)
    {
        const std::vector<Argument>& arguments = statement.arguments;
        switch (statement.operation) {
        case Operation::kMakeList: {
            std::vector<std::string_view> texts(arguments.size());
            std::ranges::transform(arguments, texts.begin(),
                                   [](const Argument& argument) { return std::string_view(argument.text); });
            views[statement.target] = StringSlice(texts);
            break;
        }
        case Operation::kCopy:
            views[statement.target] = View(arguments[0]);
            break;
        case Operation::kPrefix:
            views[statement.target] = View(arguments[0]).Prefix(arguments[1].count);
            break;
        case Operation::kAppend:
            views[statement.target] = View(arguments[0]).Append(arguments[1].text);
            break;
        case Operation::kUpdateSlice:
        case Operation::kGrowSlice: {
            std::string line;
            const auto print = [&line](const StringSlice& strSlice) { line = FormLine(strSlice); };
            if (statement.operation == Operation::kUpdateSlice) {
                UpdateSlice(View(arguments[0]), arguments[1].text, print);
            } else {
                GrowSlice(View(arguments[0]), arguments[1].text, print);
            }
            return line;
        }
        case Operation::kPrintLine: {
            // Each operand as FormLine forms it alone, less its line feed.
            std::string line;
            for (const Argument& argument : arguments) {
                std::string operand = argument.kind == Argument::Kind::kText
                                          ? FormLine(std::string_view(argument.text))
                                          : FormLine(View(argument));
                operand.pop_back();
                if (&argument != arguments.data()) {
                    line += ' ';
                }
                line += operand;
            }
            return line + "\n";
        }
        }
        return std::nullopt;
    }

    [[nodiscard]] const StringSlice& View(const Argument& name) const
    {
        const auto named = views.find(name.text);
        if (named == views.end()) {
            Fail("the runner ran a statement with no view named '" + name.text + "'");
        }
        return named->second;
    }

    std::string_view source;
    std::map<std::string, StringSlice, std::less<>> views;
    std::size_t seen = 0;
    NarrationCheck narration;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Bytes as chars: the reader takes any byte and must refuse what it cannot read.
    Checker(std::string_view(reinterpret_cast<const char*>(data), size)).Run();
    return 0;
}
