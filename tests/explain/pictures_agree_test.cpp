// Both pictures of every step of every shipped script and every seed of the
// script fuzzer, at the terminal's width and a phone's, read back from what
// they wrote: each must mark every cell of every block alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "explain_test_support.h"
#include "picture_marks.h"
#include "script_reader.h"
#include "step_layout.h"
#include "svg_picture.h"
#include "text_picture.h"

namespace {

// Holds its own copies, so that shipped scripts and files read from disk can stand in one list.
// The name serves to tell which script failed.
struct NamedScript {
    std::string name;
    std::string text;
};

std::vector<NamedScript> AllScripts()
{
    std::vector<NamedScript> scripts;
    std::ranges::transform(ShippedScripts(), std::back_inserter(scripts), [](const ShippedScript& shipped) {
        return NamedScript{std::string(shipped.name), std::string(shipped.text)};
    });
    // The order in which a directory is listed is not specified; sorting makes each run go through
    // the seeds in the same order. The directory must exist, as the iterator throws otherwise.
    std::vector<std::filesystem::path> seeds(std::filesystem::directory_iterator(SLICE_SCRIPT_CORPUS),
                                             std::filesystem::directory_iterator{});
    std::ranges::sort(seeds);
    for (const std::filesystem::path& seed : seeds) {
        // Binary mode hands over the seed's bytes as they are, with no change to line ends.
        std::ifstream file(seed, std::ios::binary);
        scripts.push_back({seed.filename().string(), std::string(std::istreambuf_iterator<char>(file), {})});
    }
    return scripts;
}

TEST(PicturesAgree, OnEveryCellOfEveryStepAtBothWidths)
{
    std::size_t stepsSeen = 0;
    for (const auto& [name, text] : AllScripts()) {
        const ReadResult read = ReadScript(text);
        if (!read.errors.empty()) {
            continue;  // a seed of a reading error draws nothing
        }
        // The callback gets each picture by reference, so the steps are copied and drawn after the
        // run.
        std::vector<StepPicture> steps;
        std::ignore = Explain(read.script, [&steps](const StepPicture& step, const StepFacts&,
                                                    const StepRecord&) { steps.push_back(step); });
        for (const StepPicture& step : steps) {
            SCOPED_TRACE(name + ", step " + std::to_string(step.index));
            // The marks at the width before. Text and SVG are compared at each width and the text
            // across widths, so all four pictures of a step are tied together.
            std::optional<picture_marks::Marks> first;
            for (const int columns : {kWideColumns, kNarrowColumns}) {
                SCOPED_TRACE(columns);
                const std::string textPicture = TextPicture(step, false, columns);
                const std::optional<picture_marks::Marks> fromText = picture_marks::FromText(textPicture);
                const std::optional<picture_marks::Marks> fromSvg =
                    picture_marks::FromSvg(SvgStep(step, columns));
                ASSERT_TRUE(fromText) << textPicture;
                ASSERT_TRUE(fromSvg);
                EXPECT_EQ(*fromText, *fromSvg) << textPicture;
                // A block that both readers missed would pass the comparison above, so the count
                // is held against the step itself.
                EXPECT_EQ(fromText->blocks.size(), step.blocks.size()) << textPicture;
                if (first) {
                    EXPECT_EQ(*fromText, *first) << textPicture;
                }
                first = fromText;
            }
            ++stepsSeen;
        }
    }
    // Scripts with reading errors are passed over, so without this the test could pass having
    // drawn nothing.
    EXPECT_GT(stepsSeen, 100U);
}

}  // namespace
