/*
 * Picks the run's one writer from the command line's format and hands it the options it needs;
 * only the text format looks at whether predictions were asked for.
 */
#include "writer_choice.h"

#include <optional>

#include "given_answers.h"
#include "json_document_writer.h"
#include "json_lines_writer.h"
#include "svg_writer.h"
#include "text_writer.h"

std::unique_ptr<RunWriter> WriterFor(const CommandLine& commandLine, const ExplainProgram& program,
                                     OutputStreams& output, Console& console)
{
    using Format = CommandLine::Format;
    const int columns = commandLine.columns;
    // Made before the format is known, though only the two JSON writers are given it.
    const std::optional<GivenAnswers> answers =
        commandLine.answers ? std::optional(GivenAnswers(*commandLine.answers, AnswersLines(commandLine)))
                            : std::nullopt;
    switch (commandLine.format) {
    case Format::kText:
        if (commandLine.predict) {
            return program.predict(output, console, columns, commandLine.predictMode);
        }
        return std::make_unique<TextWriter>(output, console.ColourWanted(), columns);
    case Format::kSvg:
        return std::make_unique<SvgWriter>(output, columns, commandLine.step.has_value());
    case Format::kJson:
    case Format::kJsonSvg:
        return std::make_unique<JsonDocumentWriter>(
            output, JsonDocumentPictures{.svg = commandLine.format == Format::kJsonSvg, .columns = columns},
            answers);
    case Format::kJsonLines:
        // Leaves the switch for the return below, so the function returns a writer for a value
        // outside the enumerators too.
        break;
    }
    return std::make_unique<JsonLinesWriter>(output, columns, answers);
}
