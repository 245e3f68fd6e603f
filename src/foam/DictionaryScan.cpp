/*
 * Splits a dictionary text into its top-level items in one pass of a small lexer. scanDictionary
 * reads a keyword lexeme and then does one of two things. For a '#' directive it takes the rest of
 * the line; otherwise it collects value lexemes up to the ';', skipping each bracketed group whole
 * with skipGroup. A '{' right after the keyword makes a sub-dictionary that ends at its matching
 * '}'. Every position is a byte offset into the caller's text, so items and tokens can be cut out
 * of it or spliced back in. The first malformed spot stops the scan with a message, and the items
 * found before it are kept.
 */
#include "foam/DictionaryScan.h"

namespace korvane::foam {
namespace {

// One token as the half-open byte range [begin, end) of the text; an Error lexeme's message is
// held by the lexer, not here.
struct Lexeme {
    enum class Kind { End, Word, String, Open, Close, Semicolon, Error };
    Kind kind = Kind::End;
    std::size_t begin = 0;
    std::size_t end = 0;
    char bracket = 0;   // Open/Close: which one
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

class Lexer {
public:
    explicit Lexer(std::string_view text) : t_(text) {}

    std::size_t position() const { return p_; }
    void moveTo(std::size_t p) { p_ = p; }
    const std::string &error() const { return error_; }

    // Returns the lexeme at the first byte that is neither blank nor inside a comment; once the
    // text is used up, every further call returns End again, since the position stays at the
    // text's size.
    Lexeme next()
    {
        if (!skipBlanksAndComments())
            return {Lexeme::Kind::Error, p_, p_};
        if (p_ >= t_.size())
            return {Lexeme::Kind::End, p_, p_};
        const std::size_t begin = p_;
        const char c = t_[p_];
        switch (c) {
        case ';':
            ++p_;
            return {Lexeme::Kind::Semicolon, begin, p_};
        case '{':
        case '(':
        case '[':
            ++p_;
            return {Lexeme::Kind::Open, begin, p_, c};
        case '}':
        case ')':
        case ']':
            ++p_;
            return {Lexeme::Kind::Close, begin, p_, c};
        case '"':
            return quoted(begin);
        default:
            return word(begin);
        }
    }

private:
    // False at a comment that never ends.
    bool skipBlanksAndComments()
    {
        while (p_ < t_.size()) {
            if (isBlank(t_[p_])) {
                ++p_;
            } else if (t_.substr(p_, 2) == "//") {
                while (p_ < t_.size() && t_[p_] != '\n')
                    ++p_;
            } else if (t_.substr(p_, 2) == "/*") {
                const std::size_t close = t_.find("*/", p_ + 2);
                if (close == std::string_view::npos) {
                    error_ = "a comment /* ... */ that never ends";
                    return false;
                }
                p_ = close + 2;
            } else {
                return true;
            }
        }
        return true;
    }

    Lexeme quoted(std::size_t begin)
    {
        // A backslash skips the byte after it, so an escaped quote does not end the string, and
        // the lexeme keeps both quotes. An escape as the last byte moves the position past the
        // end, which the size check below also treats as unterminated.
        ++p_;
        while (p_ < t_.size() && t_[p_] != '"')
            p_ += t_[p_] == '\\' ? 2 : 1;
        if (p_ >= t_.size()) {
            error_ = "a quoted text that never ends";
            return {Lexeme::Kind::Error, begin, t_.size()};
        }
        ++p_;
        return {Lexeme::Kind::String, begin, p_};
    }

    // A word runs to a blank, a ";", a bracket, a quote or a comment; parentheses right after
    // word characters belong to it ("div(phi,U)", "residuals(p, U)") up to the one that closes.
    Lexeme word(std::size_t begin)
    {
        // depth counts parentheses opened inside the word. While it is above zero, blanks, ';',
        // braces and quotes belong to the word, so "residuals(p, U)" is one word of 15 bytes.
        int depth = 0;
        while (p_ < t_.size()) {
            const char c = t_[p_];
            // A '(' joins the word only after at least one word byte; a '(' at a lexeme's start is
            // split off by next() as an Open lexeme.
            if (c == '(' && p_ > begin) {
                ++depth;
            } else if (c == ')' && depth > 0) {
                --depth;
            } else if (depth == 0 &&
                       (isBlank(c) || c == ';' || c == '{' || c == '}' || c == '(' || c == ')' ||
                        c == '[' || c == ']' || c == '"' || t_.substr(p_, 2) == "//" ||
                        t_.substr(p_, 2) == "/*")) {
                break;
            } else if (depth > 0 && c == '\n') {
                break;   // an unbalanced "(" in a word ends it at its line
            }
            ++p_;
        }
        return {Lexeme::Kind::Word, begin, p_};
    }

    std::string_view t_;
    std::size_t p_ = 0;
    std::string error_;
};

// Any bracket other than '{' or '(' is taken as '['.
char closing(char open) { return open == '{' ? '}' : open == '(' ? ')' : ']'; }

// Skips a bracketed group whose opening bracket was just read; false when it is not closed.
bool skipGroup(Lexer &lex, char open, std::string &error)
{
    // stack holds the closers still expected, innermost last; "{ a ( b ] }" therefore fails at ']'
    // with ')' expected.
    std::string stack(1, closing(open));
    while (!stack.empty()) {
        const Lexeme l = lex.next();
        switch (l.kind) {
        case Lexeme::Kind::Open:
            stack.push_back(closing(l.bracket));
            break;
        case Lexeme::Kind::Close:
            if (l.bracket != stack.back()) {
                error = std::string("a '") + l.bracket + "' where '" + stack.back() + "' was expected";
                return false;
            }
            stack.pop_back();
            break;
        case Lexeme::Kind::End:
            error = std::string("a '") + open + "' that is never closed";
            return false;
        case Lexeme::Kind::Error:
            error = lex.error();
            return false;
        default:
            break;
        }
    }
    return true;
}

} // namespace

DictionaryScan scanDictionary(std::string_view text)
{
    DictionaryScan scan;
    Lexer lex(text);
    // Records the message and returns the scan by value, so the items pushed before the failure
    // stay in the result.
    auto fail = [&](std::string why) {
        scan.error = std::move(why);
        return scan;
    };
    for (;;) {
        const Lexeme key = lex.next();
        if (key.kind == Lexeme::Kind::End)
            return scan;
        if (key.kind == Lexeme::Kind::Error)
            return fail(lex.error());
        // This also consumes a ';' written after a sub-dictionary's '}', since the '}' already
        // ended that item.
        if (key.kind == Lexeme::Kind::Semicolon)
            continue;   // a stray ";" changes nothing
        if (key.kind == Lexeme::Kind::Open || key.kind == Lexeme::Kind::Close)
            return fail(std::string("a '") + text[key.begin] + "' where a keyword was expected");

        DictionaryItem item;
        // A String keyword keeps its quotes, because its range runs from the opening quote to the
        // closing one.
        item.keyword = std::string(text.substr(key.begin, key.end - key.begin));
        item.begin = key.begin;
        if (key.kind == Lexeme::Kind::Word && item.keyword.front() == '#') {
            // A directive and its arguments fill the rest of the line.
            item.kind = DictionaryItem::Kind::Directive;
            std::size_t eol = text.find('\n', key.end);
            if (eol == std::string_view::npos)
                eol = text.size();
            // This second lexer works on the text cut at the line end, so nothing on the next line
            // can join the directive; an error inside the line just ends the directive's tokens.
            Lexer args(text.substr(0, eol));
            args.moveTo(key.end);
            for (Lexeme a = args.next(); a.kind != Lexeme::Kind::End && a.kind != Lexeme::Kind::Error;
                 a = args.next())
                item.tokens.push_back({std::string(text.substr(a.begin, a.end - a.begin)), a.begin, a.end});
            // end is the '\n' itself (or the text's size), not one past it, and the main lexer
            // resumes from there.
            item.end = eol;
            lex.moveTo(eol);
            scan.items.push_back(std::move(item));
            continue;
        }

        std::string error;
        // first is true only for the lexeme right after the keyword, the only place where '{'
        // makes a sub-dictionary.
        for (bool first = true;; first = false) {
            const Lexeme v = lex.next();
            if (v.kind == Lexeme::Kind::Error)
                return fail(lex.error());
            if (v.kind == Lexeme::Kind::End)
                return fail("the entry '" + item.keyword + "' has no ';' at its end");
            if (v.kind == Lexeme::Kind::Semicolon) {
                item.end = v.end;
                break;
            }
            if (v.kind == Lexeme::Kind::Close)
                return fail(std::string("a '") + text[v.begin] + "' in the entry '" + item.keyword + "'");
            if (v.kind == Lexeme::Kind::Open) {
                if (!skipGroup(lex, v.bracket, error))
                    return fail(error);
                // A '{' after other values, as in "a b { c };", is kept as a token, and the entry
                // still needs its ';'.
                if (first && v.bracket == '{') {
                    item.kind = DictionaryItem::Kind::SubDict;
                    item.end = lex.position();
                    break;
                }
                // Each other bracketed group becomes a single token spanning its brackets: "value
                // uniform (0 0 1);" gives the tokens "uniform" and "(0 0 1)".
                item.tokens.push_back({std::string(text.substr(v.begin, lex.position() - v.begin)),
                                       v.begin, lex.position()});
                continue;
            }
            item.tokens.push_back({std::string(text.substr(v.begin, v.end - v.begin)), v.begin, v.end});
        }
        scan.items.push_back(std::move(item));
    }
}

} // namespace korvane::foam
