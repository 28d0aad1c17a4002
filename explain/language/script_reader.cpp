/*
 * Turns a script's text into statements whose views are numbered, or into a list of errors with
 * their positions. ReadScript cuts the source into lines and passes each through LineLexer, then
 * through StatementParser, which checks the tokens against the operation table; ViewNames then
 * gives the names their indices. The stages share one token vector, refilled for each line, and
 * hand back an optional error, so an empty optional means success. A line adds its names and its
 * statement only after both stages accept it, so a bad line leaves nothing behind in the script.
 */
#include "script_reader.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "script_language.h"

namespace {

bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where char is signed, bytes from 0x80 up are negative and fall below the space, so non-ASCII
// fails whichever sign char has. A tab fails too, which is why Lex skips blanks before it asks.
bool IsPrintable(char c) { return c >= ' ' && c <= '~'; }

std::string ByteName(char c)
{
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    // As a signed char, 0xE9 would be negative and index outside kHex. As unsigned it is 233,
    // which splits into 14 and 9 and reads "E9".
    const auto byte = static_cast<unsigned char>(c);
    std::string name = "byte 0x";
    name += kHex[byte >> 4U];
    name += kHex[byte & 0xFU];
    return name;
}

struct Token {
    enum class Kind { kWord, kCount, kText, kEquals, kOther };
    Kind kind = Kind::kOther;
    std::string value;  // the word, the text's bytes, or the character
    // Set for kCount tokens only; value then holds the digits as written.
    std::int64_t count = 0;
    SourcePosition where;
};

// Words an error's "found ..." part. A text's contents are left out, and a number shows as typed,
// so 007 stays 007.
std::string Describe(const Token& token)
{
    switch (token.kind) {
    case Token::Kind::kWord:
        return "'" + token.value + "'";
    case Token::Kind::kCount:
        return "the number " + token.value;
    case Token::Kind::kText:
        return "a text";
    case Token::Kind::kEquals:
    case Token::Kind::kOther:
        break;
    }
    return "'" + token.value + "'";
}

// Splits one line into tokens, or says what in it cannot be a token.
class LineLexer {
public:
    LineLexer(std::string_view text, int number) : line(text), lineNumber(number) {}

    // Appends without clearing, so the caller empties the vector between lines. After an error,
    // the tokens read before it are still there.
    std::optional<ScriptError> Lex(std::vector<Token>& tokens)
    {
        while (at < line.size()) {
            const char c = line[at];
            if (c == ' ' || c == '\t') {
                ++at;
            } else if (c == '#') {
                // The rest of the line is not looked at, so a comment may hold bytes refused
                // elsewhere. A # inside a text does not end the line, since LexText has already
                // consumed it.
                return std::nullopt;
            } else if (!IsPrintable(c)) {
                return Error(at, "unexpected " + ByteName(c) + ": a script holds printable ASCII only");
            } else {
                Token token;
                token.where = Position(at);
                // On success LexToken has moved at past at least one character, which is what
                // brings this loop to its end.
                if (auto error = LexToken(token)) {
                    return error;
                }
                tokens.push_back(std::move(token));
            }
        }
        return std::nullopt;
    }

private:
    [[nodiscard]] SourcePosition Position(std::size_t offset) const
    {
        // Columns start at 1 and count bytes, so a tab is one column.
        return {lineNumber, static_cast<int>(offset) + 1};
    }

    [[nodiscard]] ScriptError Error(std::size_t offset, std::string message) const
    {
        return {Position(offset), std::move(message)};
    }

    // One past the last character of the run that starts at at; it leaves at alone, so an error
    // can still point at the token's start.
    std::size_t EndOf(bool (*belongs)(char)) const
    {
        std::size_t end = at;
        while (end < line.size() && belongs(line[end])) {
            ++end;
        }
        return end;
    }

    std::optional<ScriptError> LexToken(Token& token)
    {
        const char c = line[at];
        if (IsNameStart(c)) {
            const std::size_t end = EndOf([](char d) { return IsNameStart(d) || IsDigit(d); });
            token.kind = Token::Kind::kWord;
            token.value = line.substr(at, end - at);
            if (token.value.size() > script_limits::kNameBytes) {
                return Error(at, "a name is at most " + std::to_string(script_limits::kNameBytes) +
                                     " characters");
            }
            at = end;
        } else if (IsDigit(c)) {
            // Only digits belong to the run, and no space is needed after it: "12ab" becomes the
            // count 12 and then the word ab.
            const std::size_t end = EndOf(IsDigit);
            token.kind = Token::Kind::kCount;
            token.value = line.substr(at, end - at);
            // The run is all digits, so overflow is the one way this fails: 9223372036854775807
            // passes and 9223372036854775808 does not. A minus sign is a token of its own, so no
            // count is negative.
            const auto [last, status] = std::from_chars(line.data() + at, line.data() + end, token.count);
            if (status != std::errc{}) {
                return Error(at, "this number does not fit in a 64-bit count");
            }
            at = end;
        } else if (c == '"') {
            return LexText(token);
        } else {
            // Any other printable character is a token rather than an error here; the parser can
            // then say what it expected in its place.
            token.kind = c == '=' ? Token::Kind::kEquals : Token::Kind::kOther;
            token.value = std::string(1, c);
            ++at;
        }
        return std::nullopt;
    }

    std::optional<ScriptError> LexText(Token& token)
    {
        // The opening quote's place is kept for errors about the text as a whole, while a bad byte
        // or escape is reported where it stands.
        const std::size_t opening = at++;
        token.kind = Token::Kind::kText;
        while (at < line.size()) {
            char c = line[at];
            if (c == '"') {
                ++at;
                return std::nullopt;
            }
            if (!IsPrintable(c)) {
                return Error(at,
                             "unexpected " + ByteName(c) + " in a text: a text holds printable ASCII only");
            }
            if (c == '\\') {
                // The end of the line is tested first, so the character after a final backslash is
                // not read. Such a line is told of as an unknown escape, not as a missing quote.
                if (at + 1 == line.size() || (line[at + 1] != '"' && line[at + 1] != '\\')) {
                    return Error(at, R"(unknown escape in a text: only \" and \\ are escapes)");
                }
                // Steps onto the escaped character, so the backslash is dropped and a \" does not
                // close the text.
                c = line[++at];
            }
            // Tested before the byte is added, so a text of exactly the limit passes. Escapes are
            // already undone: \" counts as one byte.
            if (token.value.size() == script_limits::kTextBytes) {
                return Error(opening,
                             "a text is at most " + std::to_string(script_limits::kTextBytes) + " bytes");
            }
            token.value += c;
            ++at;
        }
        return Error(opening, "missing closing quote: the text runs to the end of the line");
    }

    std::string_view line;
    int lineNumber;
    std::size_t at = 0;
};

// "MakeList, Prefix, Append or a view name": what may follow "name =".
std::string ValueWording()
{
    // Built from the operation table, so the message follows any operation added there. Entries
    // without a word are skipped, as there is nothing to show for them.
    std::string words;
    for (const OperationSyntax& syntax : kOperationSyntax) {
        if (syntax.givesView && !syntax.word.empty()) {
            words += words.empty() ? "" : ", ";
            words += syntax.word;
        }
    }
    return words + " or a view name";
}

// "; did you mean 'Prefix'?" for a word near an operation's; else nothing.
std::string Suggestion(std::string_view word)
{
    const std::optional<std::string_view> nearest = NearestOperationWord(word);
    return nearest ? "; did you mean '" + std::string(*nearest) + "'?" : "";
}

// Whether a token's kind can stand for a parameter. Only kOperand takes two kinds, a literal text
// or a view's name; "=" and stray characters fit none.
bool Fits(ArgumentKind wanted, Token::Kind kind)
{
    switch (wanted) {
    case ArgumentKind::kName:
        return kind == Token::Kind::kWord;
    case ArgumentKind::kCount:
        return kind == Token::Kind::kCount;
    case ArgumentKind::kText:
        return kind == Token::Kind::kText;
    case ArgumentKind::kOperand:
        return kind == Token::Kind::kText || kind == Token::Kind::kWord;
    }
    return false;
}

// Checks one line's tokens against the operation table and makes its
// statement.
class StatementParser {
public:
    // Keeps a reference to the tokens, so they must outlive the parser and stay unchanged while it
    // runs. There must be at least one, since Parse reads the first unasked.
    StatementParser(const std::vector<Token>& lineTokens, SourcePosition lineEnd)
        : tokens(lineTokens), end(lineEnd)
    {
    }

    std::optional<ScriptError> Parse(Statement& statement)
    {
        const Token& first = tokens.front();
        statement.where = first.where;
        if (first.kind != Token::Kind::kWord) {
            return Expected("an operation or a view name");
        }
        // The operation table is asked before "=" is looked for, so an operation's word cannot be
        // a target: "Prefix = a" gets the error for a view left unassigned.
        const OperationSyntax* syntax = FindOperationSyntax(first.value);
        ++next;
        if (syntax == nullptr) {
            if (next < tokens.size() && tokens[next].kind == Token::Kind::kEquals) {
                ++next;
                statement.target = first.value;
                return ParseValue(statement);
            }
            if (next == tokens.size()) {
                return ScriptError{first.where, "'" + first.value +
                                                    "' alone does nothing: expected an operation, or '" +
                                                    first.value + " = ...'" + Suggestion(first.value)};
            }
            return UnknownOperation(first);
        }
        if (syntax->givesView) {
            return ScriptError{first.where, "'" + first.value + "' gives a view: assign it, as in 'name = " +
                                                first.value + " ...'"};
        }
        return ParseArguments(*syntax, statement);
    }

private:
    std::optional<ScriptError> ParseValue(Statement& statement)
    {
        if (next == tokens.size() || tokens[next].kind != Token::Kind::kWord) {
            return Expected(ValueWording());
        }
        const Token& word = tokens[next];
        const OperationSyntax* syntax = FindOperationSyntax(word.value);
        if (syntax == nullptr) {
            // A name alone is the copy's argument; more after it, a misspelt operation.
            if (next + 1 < tokens.size()) {
                // In "b = Prefx a 2" words follow the unknown one, so it is taken for a misspelt
                // operation; in "b = a" nothing follows, so a is a view to copy.
                return UnknownOperation(word);
            }
            // next stays on the name here, unlike in the branch that steps past an operation's
            // word, because ParseArguments has still to take it as the copy's argument.
            syntax = &SyntaxOf(Operation::kCopy);
        } else if (!syntax->givesView) {
            return ScriptError{word.where, "'" + word.value + "' prints and gives no view to assign"};
        } else {
            ++next;
        }
        return ParseArguments(*syntax, statement);
    }

    static ScriptError UnknownOperation(const Token& word)
    {
        return {word.where, "unknown operation '" + word.value + "'" + Suggestion(word.value)};
    }

    // The operation's arguments, in order, and nothing after them.
    std::optional<ScriptError> ParseArguments(const OperationSyntax& syntax, Statement& statement)
    {
        statement.operation = syntax.operation;
        const std::span<const Parameter> parameters = syntax.Parameters();
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const ArgumentKind kind = parameters[i].kind;
            // Only the last parameter may repeat; those before it take exactly one token each.
            if (i + 1 < parameters.size() || syntax.repeat == OperationSyntax::Repeat::kNo) {
                if (auto error = Take(kind, statement)) {
                    return error;
                }
                continue;
            }
            std::size_t taken = 0;
            // With kOneOrMore and no token left, the loop is still entered once, so that Take
            // reports the missing argument. Other repeats accept none.
            while (next < tokens.size() ||
                   (taken == 0 && syntax.repeat == OperationSyntax::Repeat::kOneOrMore)) {
                // Tested before taking, so the error points at the first text beyond the limit.
                if (syntax.operation == Operation::kMakeList && taken == script_limits::kTextsPerList) {
                    return ScriptError{tokens[next].where, "a list is made of at most " +
                                                               std::to_string(script_limits::kTextsPerList) +
                                                               " texts"};
                }
                if (auto error = Take(kind, statement)) {
                    return error;
                }
                ++taken;
            }
        }
        return End();
    }

    static Argument ArgumentOf(const Token& token)
    {
        // Fits has let through only texts, counts and words, so what is neither a text nor a count
        // is a name. The argument's view index is filled in later, by ReadScript.
        const Argument::Kind kind = token.kind == Token::Kind::kText    ? Argument::Kind::kText
                                    : token.kind == Token::Kind::kCount ? Argument::Kind::kCount
                                                                        : Argument::Kind::kName;
        return {kind, token.value, token.count, token.where};
    }

    std::optional<ScriptError> Take(ArgumentKind kind, Statement& statement)
    {
        if (next == tokens.size() || !Fits(kind, tokens[next].kind)) {
            return Expected(KindWording(kind));
        }
        const Token& token = tokens[next++];
        // Operation words are reserved as arguments too, so "b = Prefix Append 2" is refused here
        // instead of naming a view Append.
        if (token.kind == Token::Kind::kWord && FindOperationSyntax(token.value) != nullptr) {
            return ScriptError{token.where, "'" + token.value + "' is an operation, not a view name"};
        }
        statement.arguments.push_back(ArgumentOf(token));
        return std::nullopt;
    }

    [[nodiscard]] std::optional<ScriptError> End() const
    {
        if (next < tokens.size()) {
            return ScriptError{tokens[next].where, "the statement ends before " + Describe(tokens[next])};
        }
        return std::nullopt;
    }

    [[nodiscard]] ScriptError Expected(std::string_view what) const
    {
        // With no token left to point at, the error goes one past the line's last character: for
        // "x =" that is column 4.
        if (next == tokens.size()) {
            return {end, "expected " + std::string(what) + ", found the end of the line"};
        }
        return {tokens[next].where, "expected " + std::string(what) + ", found " + Describe(tokens[next])};
    }

    const std::vector<Token>& tokens;
    SourcePosition end;
    std::size_t next = 0;
};

// Gives each name an index, in the order the script first uses them. The
// indices, sorted by their names, find a name again in logarithmic time.
class ViewNames {
public:
    // Writes into the caller's vector, which must outlive this object. It has to start empty,
    // because byName starts empty and must list each index in it.
    explicit ViewNames(std::vector<std::string>& indexed) : names(indexed) {}

    std::size_t IndexOf(const std::string& name)
    {
        // byName holds indices, so the search compares the names they stand for. After b and then
        // a, names is {b, a} and byName is {1, 0}.
        const auto nameOf = [this](std::size_t index) -> const std::string& { return names[index]; };
        const auto at = std::ranges::lower_bound(byName, name, {}, nameOf);
        if (at != byName.end() && names[*at] == name) {
            return *at;
        }
        // names.size() is the index the new name is about to get, so this comes before the
        // push_back. Inserting at the place found keeps byName sorted for the next search.
        byName.insert(at, names.size());
        names.push_back(name);
        return names.size() - 1;
    }

private:
    std::vector<std::string>& names;
    std::vector<std::size_t> byName;
};

// Where the byte at offset stands.
SourcePosition PositionOf(std::string_view source, std::size_t offset)
{
    // Counts from the start of the source, and offset must not go beyond its end. A newline
    // belongs to the line it ends.
    SourcePosition where;
    for (std::size_t i = 0; i < offset; ++i) {
        if (source[i] == '\n') {
            ++where.line;
            where.column = 1;
        } else {
            ++where.column;
        }
    }
    return where;
}

}  // namespace

ReadResult ReadScript(std::string_view source)
{
    ReadResult result;
    // An oversized script gets this one error, placed at the first byte over the limit, and none
    // of its lines are read.
    if (source.size() > script_limits::kScriptBytes) {
        result.errors.push_back(
            {PositionOf(source, script_limits::kScriptBytes),
             "a script is at most " + std::to_string(script_limits::kScriptBytes) + " bytes"});
        return result;
    }
    // Each bad line is told of, up to the cap; the reader goes on at the next.
    const auto report = [&result](ScriptError error) {
        // The error that finds the list full is dropped and only sets the flag, so a script with
        // exactly the limit's number of errors does not count as stopped early.
        if (result.errors.size() == script_limits::kReportedErrors) {
            result.stoppedEarly = true;
        } else {
            result.errors.push_back(std::move(error));
        }
    };
    ViewNames names(result.script.viewNames);
    std::vector<Token> tokens;
    bool full = false;  // the statements' limit reached and told of: the lines after it are only checked
    int lineNumber = 0;
    while (!source.empty() && !result.stoppedEarly) {
        ++lineNumber;
        const std::size_t newline = source.find('\n');
        std::string_view line = source.substr(0, newline);
        // On a last line without a newline, npos + 1 would wrap to 0, remove nothing and loop
        // forever, so the whole rest is removed instead.
        source.remove_prefix(newline == std::string_view::npos ? source.size() : newline + 1);
        // A script saved with Windows line ends reads the same.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Lex only appends, so without this the last line's tokens would be parsed again.
        tokens.clear();
        if (auto error = LineLexer(line, lineNumber).Lex(tokens)) {
            report(std::move(*error));
            continue;
        }
        if (tokens.empty()) {
            continue;
        }
        // Blank and comment lines have been passed over by now, so they do not count. The limit is
        // told of once, at the first statement too many.
        if (result.script.statements.size() == script_limits::kStatements && !full) {
            full = true;
            report({tokens.front().where,
                    "a script holds at most " + std::to_string(script_limits::kStatements) + " statements"});
            continue;
        }
        Statement statement;
        const SourcePosition lineEnd{lineNumber, static_cast<int>(line.size()) + 1};
        if (auto error = StatementParser(tokens, lineEnd).Parse(statement)) {
            report(std::move(*error));
            continue;
        }
        // Comes before the names are indexed, so a statement that is not kept adds no view to the
        // script.
        if (full) {
            continue;
        }
        // The target is numbered before the arguments: if "b = a" is the first statement, b is 0
        // and a is 1.
        if (!statement.target.empty()) {
            statement.targetView = names.IndexOf(statement.target);
        }
        for (Argument& argument : statement.arguments) {
            if (argument.kind == Argument::Kind::kName) {
                argument.view = names.IndexOf(argument.text);
            }
        }
        result.script.statements.push_back(std::move(statement));
    }
    return result;
}
