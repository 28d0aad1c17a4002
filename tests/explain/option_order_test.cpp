#include "option_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "explain_test_support.h"
#include "questions.h"

namespace {

// splitmix64's own first outputs from state 0, which any port must give: the
// order is the same wherever the program runs.
TEST(OptionOrder, DrawsSplitMix64)
{
    std::uint64_t state = 0;
    EXPECT_EQ(SplitMix64(state), 0xe220a8397b1dcdafU);
    EXPECT_EQ(SplitMix64(state), 0x6e789e6aa1b965f4U);
    EXPECT_EQ(SplitMix64(state), 0x06c45d188009454fU);
}

TEST(OptionOrder, IsAPermutationThatTheSameSeedGivesAgain)
{
    for (const std::uint64_t seed : {std::uint64_t{0}, kDefaultSeed, ~std::uint64_t{0}}) {
        for (std::size_t count = 0; count <= kMostOptions; ++count) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << count << " options");
            std::vector<std::size_t> order = OptionOrder(seed, 7, 1, count);
            EXPECT_EQ(OptionOrder(seed, 7, 1, count), order);
            std::ranges::sort(order);
            std::vector<std::size_t> each(count);
            for (std::size_t i = 0; i < count; ++i) {
                each[i] = i;
            }
            EXPECT_EQ(order, each);
        }
    }
}

struct AskedAt {
    int step = 0;
    std::size_t question = 0;
    std::size_t options = 0;
    std::size_t right = 0;  // the right option's place
};

// Every question of the demo and of random scripts, with the seed given.
std::vector<AskedAt> QuestionsAsked(std::uint64_t seed)
{
    std::vector<std::string> scripts{std::string(ShippedText("demo_run"))};
    for (unsigned n = 1; n <= 150; ++n) {
        scripts.push_back(RandomScript(n));
    }
    std::vector<AskedAt> asked;
    for (const std::string& script : scripts) {
        const ReadResult read = ReadScript(script);
        std::ignore =
            Explain(read.script, [&](const StepPicture&, const StepFacts& facts, const StepRecord& record) {
                const std::vector<Question> questions = QuestionsOf(record, facts, {}, seed);
                for (std::size_t q = 0; q < questions.size(); ++q) {
                    const auto& options = questions[q].options;
                    const auto right = std::ranges::find(options, true, &QuestionOption::right);
                    asked.push_back(
                        {record.index, q, options.size(), static_cast<std::size_t>(right - options.begin())});
                }
            });
    }
    return asked;
}

// With a fixed seed, the right option takes every place, and neither the
// step's index nor the step's with the question's number decides which:
// the place tells nothing of the answer.
TEST(OptionOrder, PutsTheRightOptionAnywhere)
{
    const std::vector<AskedAt> asked = QuestionsAsked(kDefaultSeed);
    std::map<std::size_t, std::set<std::size_t>> places;  // by the number of options
    std::map<std::pair<int, std::size_t>, std::set<std::size_t>> byStep;
    bool unlikeTheOldRule = false;
    for (const AskedAt& question : asked) {
        places[question.options].insert(question.right);
        byStep[{question.step, question.options}].insert(question.right);
        unlikeTheOldRule = unlikeTheOldRule ||
                           question.right != (static_cast<std::size_t>(question.step) + question.question) %
                                                 question.options;
    }
    for (std::size_t options = 2; options <= kMostOptions; ++options) {
        SCOPED_TRACE(options);
        ASSERT_TRUE(places.contains(options));
        EXPECT_EQ(places[options].size(), options);
    }
    EXPECT_TRUE(std::ranges::any_of(byStep, [](const auto& step) { return step.second.size() > 1; }));
    EXPECT_TRUE(unlikeTheOldRule);
}

// Another seed moves the options, and only moves them.
TEST(OptionOrder, AnotherSeedOrdersTheSameOptionsOtherwise)
{
    const std::vector<AskedAt> first = QuestionsAsked(kDefaultSeed);
    const std::vector<AskedAt> again = QuestionsAsked(kDefaultSeed);
    const std::vector<AskedAt> other = QuestionsAsked(kDefaultSeed + 1);
    ASSERT_EQ(first.size(), other.size());
    bool moved = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].right, again[i].right);
        EXPECT_EQ(first[i].options, other[i].options);
        moved = moved || first[i].right != other[i].right;
    }
    EXPECT_TRUE(moved);
}

}  // namespace
