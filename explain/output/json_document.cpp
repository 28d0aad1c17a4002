#include "json_document.h"

#include <vector>

#include "shipped_scripts.h"
#include "step_layout.h"
#include "svg_picture.h"
#include "text_picture.h"
#include "vocabulary.h"

namespace {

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

}  // namespace

std::string ScriptsJson()
{
    JsonWriter json;
    json.BeginObject().Key("scripts").BeginArray();
    for (const ShippedScript& script : ShippedScripts()) {
        json.BeginObject().Key("name").String(script.name).Key("text").String(script.text).EndObject();
    }
    json.EndArray().EndObject().LineFeed();
    return json.Take();
}

std::string JsonRunDocument::Begin()
{
    if (pictures_.lines) {
        return {};
    }
    if (!begun_) {
        begun_ = true;
        writer_.BeginObject().Key("steps").BeginArray();
    }
    return writer_.Take();
}

std::string JsonRunDocument::Step(const StepPicture& step, std::span<const Question> questions)
{
    std::string before = Begin();
    if (pictures_.lines) {
        writer_.BeginObject().Key("step");
    } else {
        writer_.LineFeed();
    }
    writer_.BeginObject();
    writer_.Key("index").Number(step.index).Key("count").Number(step.count).Key("code").String(step.code);
    writer_.Key("printed");
    if (step.printed) {
        writer_.String(*step.printed);
    } else {
        writer_.Null();
    }
    writer_.Key("narration");
    WriteArray(writer_, step.narration, [this](const std::string& sentence) { writer_.String(sentence); });
    writer_.Key("frames");
    WriteArray(writer_, step.frames, [this](const FramePicture& frame) { WriteFrame(writer_, frame); });
    writer_.Key("blocks");
    WriteArray(writer_, step.blocks, [this](const BlockPicture& block) { WriteBlock(writer_, block); });
    writer_.Key("written");
    WriteArray(writer_, step.written, [this](const SlotWrite& write) {
        writer_.BeginObject().Key("block").Number(write.block).Key("slot").Number(write.slot).EndObject();
    });
    writer_.Key("reclaimed");
    WriteNumbers(writer_, step.reclaimed);
    writer_.Key("reclaimedOnReturn");
    WriteNumbers(writer_, step.reclaimedOnReturn);
    writer_.Key("questions").BeginArray();
    for (const Question& question : questions) {
        writer_.BeginObject().Key("prompt").String(question.prompt).Key("options").BeginArray();
        for (const QuestionOption& option : question.options) {
            writer_.BeginObject().Key("text").String(option.text).Key("right").Bool(option.right);
            if (option.misconception) {
                writer_.Key("misconception")
                    .String(RowOf(*option.misconception).name)
                    .Key("why")
                    .String(option.why);
            }
            writer_.EndObject();
        }
        writer_.EndArray().EndObject();
    }
    writer_.EndArray();
    if (pictures_.lines) {
        const StepLayout layout = LayOutStep(step, pictures_.columns);
        const SvgPicture svg = SvgStep(layout);
        writer_.Key("svg")
            .String(svg.document)
            .Key("width")
            .Number(svg.width)
            .Key("height")
            .Number(svg.height);
        writer_.Key("text").String(TextPicture(layout, false));
        writer_.Key("position")
            .String(StepPosition(step))
            .Key("heading")
            .String(StepHeading(step) + step.code);
        writer_.Key("alt").String(PictureDescription(step)).Key("printedLine");
        if (step.printed) {
            writer_.String("printed: " + std::string(LineOf(*step.printed)));
        } else {
            writer_.Null();
        }
        writer_.EndObject().EndObject().LineFeed();
        return writer_.Take();
    }
    if (pictures_.svg) {
        writer_.Key("svg").String(SvgStep(step, pictures_.columns));
    }
    writer_.EndObject();
    return before + writer_.Take();
}

std::string JsonRunDocument::End(std::string_view sourceName, std::string_view source, ErrorStage stage,
                                 std::span<const ScriptError> errors, bool stoppedEarly)
{
    std::string before = Begin();
    if (pictures_.lines) {
        writer_.BeginObject().Key("end").BeginObject();
    } else {
        writer_.LineFeed().EndArray();
    }
    writer_.Key("errors").BeginArray();
    for (const ScriptError& error : errors) {
        writer_.BeginObject().Key("stage").String(stage == ErrorStage::kRead ? "read" : "run");
        writer_.Key("file").String(sourceName);
        writer_.Key("line").Number(error.where.line).Key("column").Number(error.where.column);
        writer_.Key("message").String(error.message);
        writer_.Key("text").String(FormatScriptError(sourceName, source, error));
        writer_.EndObject();
    }
    writer_.EndArray();
    writer_.Key("diagnostics")
        .String(errors.empty() ? std::string()
                               : FormatScriptErrors(sourceName, source, errors, stoppedEarly));
    if (pictures_.lines) {
        writer_.EndObject();
    }
    writer_.EndObject().LineFeed();
    return before + writer_.Take();
}
