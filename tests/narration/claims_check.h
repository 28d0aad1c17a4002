#ifndef TESTS_NARRATION_CLAIMS_CHECK_H
#define TESTS_NARRATION_CLAIMS_CHECK_H

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "questions.h"
#include "quoted_text.h"
#include "step_record.h"
#include "string_slice.h"

// Holds what a step's words claim to the step's record, read back from the
// words themselves: each why's "In fact" part, each question's prompt and
// options, and the narration's counts. A why's every number must be in a
// claim held here, so that a new claim cannot slip past unchecked. Each
// step stands alone, so a step can be checked without those before it.
class ClaimsCheck {
public:
    // What is wrong with the step's words; nothing when every claim holds.
    std::vector<std::string> Check(const StepRecord& step, const std::vector<Question>& questions,
                                   const std::vector<std::string>& narration)
    {
        problems_.clear();
        for (const std::string& sentence : narration) {
            CheckCounted(sentence);
            CheckMoreThan(step, sentence);
        }
        for (const Question& question : questions) {
            CheckCounted(question.prompt);
            CheckPrompt(step, question.prompt);
            for (const QuestionOption& option : question.options) {
                CheckCounted(option.text);
                CheckSlotsExist(step, option.text);
                CheckCounted(option.why);
                CheckSlotsExist(step, option.why);
                if (!option.right) {
                    CheckWhy(step, option.why);
                    // The caller sees what a routine writes into the block
                    // they share: a why of the caller's view must say so.
                    Expect(!AsksOfTheCaller(question.prompt) || !WroteShared(step) ||
                               option.why.find(". But ") != std::string::npos,
                           "a why of the caller's view that leaves out the shared slot written: " +
                               option.why);
                }
            }
        }
        return problems_;
    }

private:
    using Match = std::smatch;

    // A view as the words name it: "`x`", "main's `x`", or "R's copy" (the
    // routine's copy, as it was given: main's view the call read).
    static constexpr const char* kName = R"(((\w+)'s copy|(?:(\w+)'s )?`([^`]+)`))";

    void Expect(bool holds, const std::string& what)
    {
        if (!holds) {
            problems_.push_back(what);
        }
    }

    static const ViewState* Find(const MemoryState& state, const std::string& frame, const std::string& name)
    {
        const auto found = std::ranges::find_if(
            state.views, [&](const ViewState& view) { return view.frame == frame && view.name == name; });
        return found == state.views.end() ? nullptr : &*found;
    }

    // The view a name of kName refers to in state, outer the number of the
    // name's own group in match.
    static const ViewState* Named(const StepRecord& step, const MemoryState& state, const Match& match,
                                  std::size_t outer)
    {
        if (match[outer + 1].matched) {
            // A routine's copy is main's view the call was given, as it was.
            return Find(step.before, "main", step.statement->arguments[0].text);
        }
        const std::string frame = match[outer + 2].matched ? match[outer + 2].str() : "main";
        return Find(state, frame, match[outer + 3].str());
    }

    static std::int64_t Number(const Match& match, std::size_t group)
    {
        return std::stoll(match[group].str());
    }

    static bool HasBlock(const MemoryState& state, int number)
    {
        return std::ranges::find(state.blocks, number, &BlockState::number) != state.blocks.end();
    }

    static std::optional<std::int64_t> SlotsOf(const MemoryState& state, int number)
    {
        const auto found = std::ranges::find(state.blocks, number, &BlockState::number);
        return found == state.blocks.end() ? std::nullopt : std::optional(found->slots);
    }

    // A block the step made, of that many slots, as its picture shows.
    static bool MadeOf(const StepRecord& step, std::int64_t slots)
    {
        return std::ranges::any_of(step.Shown().blocks, [&](const BlockState& block) {
            return block.slots == slots && !HasBlock(step.before, block.number);
        });
    }

    static std::optional<std::string> TextAt(const MemoryState& state, int block, std::int64_t slot)
    {
        const auto found = std::ranges::find_if(
            state.texts, [&](const SlotText& text) { return text.block == block && text.slot == slot; });
        return found == state.texts.end() ? std::nullopt : std::optional(found->text);
    }

    // The words quote the text, whole or cut in the middle.
    static bool Quotes(const std::string& quoted, const std::string& text)
    {
        return quoted == QuotedText(text) || quoted.find("\"...\"") != std::string::npos;
    }

    static std::string Appended(const StepRecord& step) { return step.statement->arguments.back().text; }

    // The views, "a", "a and b", that show the slot as the picture does.
    static std::vector<std::string> ShownBy(const StepRecord& step, int block, std::int64_t slot,
                                            bool mainOnly)
    {
        std::vector<std::string> names;
        for (const ViewState& view : step.Shown().views) {
            if (view.block == block && view.len > slot && (!mainOnly || view.frame == "main")) {
                names.push_back(view.frame + "'s `" + view.name + "`");
            }
        }
        std::ranges::sort(names);
        return names;
    }

    static std::vector<std::string> NamesIn(const std::string& list)
    {
        std::vector<std::string> names;
        static const std::regex name(R"((?:(\w+)'s )?`([^`]+)`)");
        for (std::sregex_iterator at(list.begin(), list.end(), name), end; at != end; ++at) {
            const Match& match = *at;
            const bool framed = match[1].matched;
            names.push_back((framed ? match[1].str() : std::string("main")) + "'s `" + match[2].str() + "`");
        }
        std::ranges::sort(names);
        return names;
    }

    // The question of the caller's view once its routine returned.
    static bool AsksOfTheCaller(const std::string& prompt) { return prompt.ends_with(" returns?"); }

    // Whether the step changed a slot of a block that was there before it:
    // the slot at the len of the view appended to, which had room (a text
    // written over the same text changes nothing the caller could see).
    static bool WroteShared(const StepRecord& step)
    {
        const ViewState* source = Find(step.before, "main", step.statement->arguments[0].text);
        return step.statement->operation == Operation::kGrowSlice && source != nullptr &&
               source->len < source->cap &&
               TextAt(step.Shown(), source->block, source->len) == Appended(step) &&
               TextAt(step.before, source->block, source->len) != Appended(step);
    }

    // No count of one in the plural.
    void CheckCounted(const std::string& words)
    {
        for (const std::string_view plural : {" 1 slots", " 1 texts"}) {
            Expect(words.find(plural) == std::string::npos, "a plural of one: " + words);
        }
    }

    // "len 3, 2 more than `p`'s 1": the difference, and the len it is from.
    void CheckMoreThan(const StepRecord& step, const std::string& sentence)
    {
        static const std::regex more(std::string(R"(len (\d+), (one|\d+) more than )") + kName + "'s (\\d+)");
        Match match;
        if (sentence.find(" more than ") == std::string::npos || !std::regex_search(sentence, match, more)) {
            return;
        }
        const std::int64_t len = Number(match, 1);
        const std::int64_t from = Number(match, 7);
        const std::int64_t told = match[2].str() == "one" ? 1 : Number(match, 2);
        Expect(len - from == told, "told " + match[2].str() + " more where it is " +
                                       std::to_string(len - from) + ": " + sentence);
        const ViewState* source = Named(step, step.before, match, 3);
        Expect(source != nullptr && source->len == from, "the view's len told is not its own: " + sentence);
    }

    // Every "slot S of block B" names a slot the block has.
    void CheckSlotsExist(const StepRecord& step, const std::string& words)
    {
        static const std::regex slot(R"(slot (\d+) of block (\d+))");
        if (words.find(" of block ") == std::string::npos) {
            return;
        }
        for (std::sregex_iterator at(words.begin(), words.end(), slot), end; at != end; ++at) {
            const std::optional<std::int64_t> slots = SlotsOf(step.before, static_cast<int>(Number(*at, 2)));
            Expect(slots && Number(*at, 1) < *slots, "a slot the block does not have: " + words);
        }
    }

    void CheckPrompt(const StepRecord& step, const std::string& prompt)
    {
        if (prompt == "Where do the list's texts go?") {
            Expect(!step.statement->arguments.empty(), "the texts of an empty list asked of");
        }
        if (prompt.ends_with(" once it is written?")) {
            const std::string text = Appended(step);
            const bool shown = std::ranges::any_of(step.before.texts, [&](const SlotText& slot) {
                return slot.text == text &&
                       std::ranges::any_of(step.before.views, [&](const ViewState& view) {
                           return view.block == slot.block && view.len > slot.slot;
                       });
            });
            Expect(!shown, "the text asked of shows already, and its slot is not named: " + prompt);
        }
    }

    // A claim: the words that mark it, its pattern, and what must hold of a
    // match, which it reports. Each pattern is compiled once, and searched
    // for only where its mark is (std::regex is slow).
    template <class Holds>
    void Claim(std::string& rest, const StepRecord& step, std::string_view mark, const std::string& pattern,
               Holds holds)
    {
        if (rest.find(mark) == std::string::npos) {
            return;
        }
        static std::map<std::string, std::regex> compiled;
        const std::regex& claim = compiled.try_emplace(pattern, pattern).first->second;
        Match match;
        while (std::regex_search(rest, match, claim)) {
            holds(match, step);
            rest = match.prefix().str() + "#" + match.suffix().str();
        }
    }

    // The "In fact" part of a why: each claim held to the record, and no
    // number left that no claim took.
    void CheckWhy(const StepRecord& step, const std::string& why)
    {
        const std::size_t at = why.find(". In fact ");
        Expect(at != std::string::npos, "a why with no \"In fact\": " + why);
        if (at == std::string::npos) {
            return;
        }
        std::string rest = why.substr(at);
        const auto fails = [&](bool holds, const char* what) {
            Expect(holds, std::string(what) + ": " + why);
        };
        const Statement& statement = *step.statement;
        const std::string name(kName);

        Claim(rest, step, " has room (", name + R"( has room \(len (\d+) < cap (\d+)\))",
              [&](const Match& m, const StepRecord& s) {
                  const ViewState* view = Named(s, s.before, m, 1);
                  fails(view != nullptr && view->len == Number(m, 5) && view->cap == Number(m, 6) &&
                            view->len < view->cap,
                        "a view told to have room has not, or other numbers");
              });
        std::optional<ViewState> full;
        Claim(rest, step, " is full (", name + R"( is full \(len = cap = (\d+)\))",
              [&](const Match& m, const StepRecord& s) {
                  const ViewState* view = Named(s, s.before, m, 1);
                  fails(view != nullptr && view->len == Number(m, 5) && view->cap == Number(m, 5),
                        "a view told as full is not, or other numbers");
                  if (view != nullptr) {
                      full = *view;
                  }
              });
        Claim(rest, step, "twice the cap", R"(makes a new block of twice the cap, (\d+) slots?)",
              [&](const Match& m, const StepRecord& s) {
                  fails(full && Number(m, 1) == 2 * full->cap && MadeOf(s, Number(m, 1)),
                        "a block told as twice the cap is not");
              });
        Claim(rest, step, "one slot more than len",
              R"(makes a new block of one slot more than len (\d+), (\d+) slots?)",
              [&](const Match& m, const StepRecord& s) {
                  fails(full && full->cap == 0 && full->len == Number(m, 1) &&
                            Number(m, 2) == Number(m, 1) + 1 && MadeOf(s, Number(m, 2)),
                        "a block told as one more than len is not");
              });
        Claim(rest, step, "makes a new block of", R"(makes a new block of (\d+) slots?)",
              [&](const Match& m, const StepRecord& s) {
                  fails(MadeOf(s, Number(m, 1)), "a new block told of slots it has not");
                  fails(!full || Number(m, 1) != GrownBlockSlots(full->len, full->cap),
                        "a block grown by the rule told without it");
              });
        Claim(rest, step, "goes into slot", R"(goes into slot (\d+) of block (\d+))",
              [&](const Match& m, const StepRecord& s) {
                  const int block = static_cast<int>(Number(m, 2));
                  fails(HasBlock(s.before, block) && TextAt(s.Shown(), block, Number(m, 1)) == Appended(s),
                        "the text told as written there is not");
              });
        Claim(rest, step, "goes into slot", R"(goes into slot (\d+) of a new block of (\d+) slots?)",
              [&](const Match& m, const StepRecord& s) {
                  const bool there = std::ranges::any_of(s.Shown().blocks, [&](const BlockState& block) {
                      return block.slots == Number(m, 2) && !HasBlock(s.before, block.number) &&
                             TextAt(s.Shown(), block.number, Number(m, 1)) == Appended(s);
                  });
                  fails(there, "the text told as written in a new block is not");
              });
        Claim(rest, step, "they go into", R"(they go into a new block of (\d+) slots?)",
              [&](const Match& m, const StepRecord& s) {
                  fails(static_cast<std::int64_t>(statement.arguments.size()) == Number(m, 1) &&
                            MadeOf(s, Number(m, 1)),
                        "the list told in a block it is not in");
              });
        // What the view asked of is: the caller's after the return, or the
        // view assigned.
        const std::string asked = statement.target.empty() ? statement.arguments[0].text : statement.target;
        Claim(rest, step, " len ",
              "(?:it|" + name + R"() is (still )?len (\d+), cap (\d+), (?:block (\d+)|a new block))",
              [&](const Match& m, const StepRecord& s) {
                  // A view told by name is that view (PrintLine's why names
                  // each it prints); "it" is the one asked of.
                  const std::string told = m[4].matched ? m[4].str() : asked;
                  const ViewState* view = Find(s.after, "main", told);
                  const ViewState* was = Find(s.before, "main", told);
                  const bool made = !m[8].matched;
                  fails(view != nullptr && view->len == Number(m, 6) && view->cap == Number(m, 7) &&
                            (made ? !HasBlock(s.before, view->block) : view->block == Number(m, 8)),
                        "the view told is not so after the step");
                  fails(!m[5].matched || (view != nullptr && was != nullptr && *view == *was),
                        "a view told as still so changed");
              });
        Claim(rest, step, "But ",
              R"re(But (\w+) writes (".*?") into slot (\d+) of block (\d+), which (.*?) shows?\.)re",
              [&](const Match& m, const StepRecord& s) {
                  const int block = static_cast<int>(Number(m, 4));
                  const std::int64_t slot = Number(m, 3);
                  fails(Quotes(m[2].str(), Appended(s)) && HasBlock(s.before, block) &&
                            TextAt(s.Shown(), block, slot) == Appended(s),
                        "a routine told to write a shared slot does not");
                  const std::string who = m[5].str();
                  const std::vector<std::string> named =
                      who == "no view of main's" ? std::vector<std::string>{} : NamesIn(who);
                  fails(named == ShownBy(s, block, slot, true), "the caller's views told to show it do not");
              });
        Claim(rest, step, " it.", R"(: (.*) shows? it\.)", [&](const Match& m, const StepRecord& s) {
            const std::optional<std::int64_t> slot = WrittenSlot(s);
            const std::vector<std::string> named =
                m[1].str() == "no view" ? std::vector<std::string>{} : NamesIn(m[1].str());
            fails(slot && named == ShownBy(s, WrittenBlock(s), *slot, false),
                  "the views told to show it do not");
        });
        Claim(rest, step, "it prints", R"(: it prints (.*)\.$)", [&](const Match& m, const StepRecord& s) {
            fails(s.printed && s.printed->starts_with(m[1].str().substr(0, m[1].str().find("..."))),
                  "the line told is not the one printed");
        });
        Claim(rest, step, "Prefix keeps", R"(Prefix keeps the view's block and cap)",
              [&](const Match&, const StepRecord& s) {
                  const ViewState* made = Find(s.after, "main", statement.target);
                  const ViewState* from = Find(s.before, "main", statement.arguments[0].text);
                  fails(made != nullptr && from != nullptr && made->block == from->block &&
                            made->cap == from->cap,
                        "a Prefix told to keep the block and cap does not");
              });
        Claim(rest, step, "a copy shares", R"(a copy shares the block of the view it copies)",
              [&](const Match&, const StepRecord& s) {
                  const ViewState* made = Find(s.after, "main", statement.target);
                  const ViewState* from = Find(s.before, "main", statement.arguments[0].text);
                  fails(made != nullptr && from != nullptr && made->block == from->block,
                        "a copy told to share does not");
              });
        Claim(rest, step, "MakeList puts", R"(MakeList puts its texts in a new block)",
              [&](const Match&, const StepRecord& s) {
                  const ViewState* made = Find(s.after, "main", statement.target);
                  fails(made != nullptr && !HasBlock(s.before, made->block),
                        "a list told in a new block is not");
              });
        Claim(rest, step, "changes only", R"((\w+) changes only its own copy's len, cap and block)",
              [&](const Match&, const StepRecord& s) {
                  const ViewState* now = Find(s.after, "main", statement.arguments[0].text);
                  const ViewState* was = Find(s.before, "main", statement.arguments[0].text);
                  fails(now != nullptr && was != nullptr && *now == *was,
                        "the caller's view told as kept changed");
              });
        Claim(rest, step, "UpdateSlice prints",
              R"re(UpdateSlice prints its own copy, cut before the first (".*?") in it if there is one)re",
              [&](const Match& m, const StepRecord&) {
                  fails(statement.operation == Operation::kUpdateSlice && Quotes(m[1].str(), Appended(step)),
                        "an UpdateSlice told to cut at a text it was not given");
              });
        Expect(std::ranges::none_of(rest, [](char c) { return c >= '0' && c <= '9'; }),
               "a number no claim took: " + rest);
    }

    // The slot the step wrote, as its picture shows: the appended text's
    // slot at the len of the view it was appended to.
    static std::optional<std::int64_t> WrittenSlot(const StepRecord& step)
    {
        const ViewState* source = Find(step.before, "main", step.statement->arguments[0].text);
        return source == nullptr ? std::nullopt : std::optional(source->len);
    }

    // The block that slot is in: the view's own where it had room, else the
    // one the step made.
    static int WrittenBlock(const StepRecord& step)
    {
        const ViewState* source = Find(step.before, "main", step.statement->arguments[0].text);
        if (source == nullptr) {
            return 0;
        }
        if (source->len < source->cap) {
            return source->block;
        }
        const auto made = std::ranges::find_if(step.Shown().blocks, [&step](const BlockState& block) {
            return !HasBlock(step.before, block.number);
        });
        return made == step.Shown().blocks.end() ? 0 : made->number;
    }

    std::vector<std::string> problems_;
};

#endif
