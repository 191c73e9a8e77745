/*
 * Compiles math expression texts into flat lists of evaluation records and runs them.
 * AddExpression looks the lower-cased text up among those already compiled; a new one goes through
 * ExpressionCompiler, which makes tokens, checks and rewrites them, builds a tree of node indexes,
 * folds its constant parts and links the rest into a list. Evaluate then runs that list front to
 * back, and its last record holds the result. Records keep raw addresses of words and doubles, so
 * replaced words are retired rather than destroyed, and a list must keep its storage. SetCStyle
 * swaps operator spellings through the same replacement path that redirects compiled records.
 */
#include "reports/ParseExpr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

const QString kPrefix = QStringLiteral("Error in math expression: ");

[[noreturn]] void SyntaxError(const QString& text)
{
    throw EParserException(ParserErrorKind::Syntax, kPrefix + text);
}

[[noreturn]] void TooFewArguments()
{
    SyntaxError(QStringLiteral("Syntax error: function or operand has too few arguments"));
}

[[noreturn]] void TooManyArguments()
{
    SyntaxError(QStringLiteral("Syntax error: function or operand has too many arguments"));
}

[[noreturn]] void NestedTooDeeply() { SyntaxError(QStringLiteral("Expression nested too deeply")); }

bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool IsDigit(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'0' && u <= u'9';
}

// Only lower-case letters count, because compile() lower-cases the text before it is split into
// tokens.
bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return IsDigit(c) || (u >= u'a' && u <= u'f');
}

bool IsNameChar(QChar c) { return IsAsciiLetter(c) || IsDigit(c) || c == QLatin1Char('_'); }

// Characters up to and including the blank are trimmed, as by the platform's Trim.
QString TrimControl(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// Reads a decimal number text with "." as separator, independent of the
// process locale. Underflow reads as 0 or a denormal; overflow fails.
bool ReadDouble(const QByteArray& text, double& out)
{
    // Created once, on the first call, and kept for the life of the process, so a number text
    // reads the same whatever locale the application sets.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (text.isEmpty())
        return false;
    char* end = nullptr;
    const double v = strtod_l(text.constData(), &end, cLocale);
    // The whole text has to be consumed: "2e" stops after the 2 and a lone separator reads
    // nothing, so both fail here. The finite test turns an overflow such as 1e999 into a failure
    // too.
    if (end != text.constData() + text.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// A compiled expression: its evaluation list and the constants it owns.

struct TExpressionParser::Compiled {
    // The text in its first caller's spelling and case; lookups use the lower-cased key instead.
    QString Text;
    // Args of later records point at the Res of earlier ones in this same buffer. Moving the
    // vector keeps those addresses, but copying it or letting it grow would leave them pointing at
    // the old storage.
    std::vector<TExprRec> List;
    // Records point into these words for their constants' values, so they have to live as long as
    // List.
    std::vector<std::unique_ptr<TExprWord>> OwnedWords;
};

// ---------------------------------------------------------------------------
// The compiler: text -> tokens -> checked tokens -> tree -> folded tree ->
// evaluation list. The tree builder follows the precedence rules below; it
// recurses only into brackets and into operands of tighter precedence, so
// its depth is bounded by the bracket depth. Every pass over the tree itself
// is iterative.

class ExpressionCompiler {
public:
    // The text is held by reference, so the caller's string has to outlive the compiler.
    ExpressionCompiler(TExpressionParser& parser, const QString& text) : m_parser(parser), m_text(text) {}

    std::unique_ptr<TExpressionParser::Compiled> compile();

private:
    // One tree node. Children are indexes into m_nodes, not pointers, because the vector may
    // reallocate while the tree is still being built.
    struct Node {
        TExprWord* Word = nullptr;
        int Count = 0;
        int Args[kMaxArgs] = {};
        bool Varying = false;
    };

    void Tokenize(const QString& text);
    void addToken(const QString& rawToken, bool isConstant);
    void CheckTokens();
    void bindStrings();
    int MakeTree(int lo, int hi, int depth);
    int NextTopLevelFunction(int from, int hi, int minPrecedence) const;
    int newNode(TExprWord* word);
    void addArg(int node, int child);
    int leaf(TExprWord* word);
    void CheckArguments() const;
    void markVarying(int root);
    void FoldConstants(int root);
    std::vector<TExprRec> link(int root);
    template <typename Visit>
    void postOrder(int root, Visit visit) const;

    // Keeps a word made during this compilation alive and returns a plain pointer to it. The
    // pointer stays valid when m_owned grows or is moved, since only the unique_ptr moves and not
    // the word.
    TExprWord* own(std::unique_ptr<TExprWord> word)
    {
        m_owned.push_back(std::move(word));
        return m_owned.back().get();
    }
    bool isLeft(const TExprWord* w) const { return w->Class() == WordClass::LeftBracket; }
    bool isRight(const TExprWord* w) const { return w->Class() == WordClass::RightBracket; }
    bool isComma(const TExprWord* w) const { return w->Class() == WordClass::Comma; }
    // A bound string operation counts as a leaf because its value was computed when it was bound;
    // link() then reads its address instead of making a record for it.
    bool isValueLeaf(const TExprWord* w) const
    {
        return w->IsValue() || w->Class() == WordClass::BoundStringOper;
    }
    [[noreturn]] void syntaxErrorInExpression() const
    {
        SyntaxError(QStringLiteral("Syntax error in expression ") + m_text);
    }

    TExpressionParser& m_parser;
    const QString& m_text;
    // Handed over to the Compiled record at the end; if compilation throws, these words go away
    // with the compiler.
    std::vector<std::unique_ptr<TExprWord>> m_owned;
    std::vector<TExprWord*> m_tokens;
    std::vector<int> m_match; // position of the matching bracket
    std::vector<Node> m_nodes;
    bool m_dropped = false; // an operand or argument did not fit its word
};

// Runs the passes in a fixed order, each relying on the one before. A failure in any of them
// throws before the parser stores an expression, though unknown names met by then stay in the
// dictionary as variables.
std::unique_ptr<TExpressionParser::Compiled> ExpressionCompiler::compile()
{
    if (m_text.size() > TExpressionParser::kMaxTextLength)
        SyntaxError(QStringLiteral("Expression too long"));
    // The whole text is lower-cased, quoted literals included, so 'ABC' and 'abc' compare as equal
    // strings.
    Tokenize(AsciiLower(m_text));
    if (m_tokens.empty())
        SyntaxError(QStringLiteral("Empty expression"));
    // Has to come before the bracket matching: it merges signs, cancels "not" pairs and collapses
    // string calls, all of which shift token positions.
    CheckTokens();

    // Matching brackets (CheckTokens made sure they pair up).
    m_match.assign(m_tokens.size(), -1);
    // Positions of the brackets still open, innermost last. For "(1+(2))" the tokens are numbered
    // 0 to 6; the bracket at 5 closes 3 and the one at 6 closes 0.
    std::vector<int> open;
    for (int i = 0; i < int(m_tokens.size()); ++i) {
        if (isLeft(m_tokens[i])) {
            open.push_back(i);
        } else if (isRight(m_tokens[i])) {
            m_match[i] = open.back();
            m_match[open.back()] = i;
            open.pop_back();
        }
    }

    const int root = MakeTree(0, int(m_tokens.size()), 0);
    // Missing arguments are reported ahead of surplus ones, so m_dropped is looked at only after
    // this check has passed.
    CheckArguments();
    if (m_dropped)
        TooManyArguments();
    // FoldConstants relies on the Varying flags set here.
    markVarying(root);
    if (m_parser.m_optimize)
        FoldConstants(root);

    auto compiled = std::make_unique<TExpressionParser::Compiled>();
    compiled->Text = m_text;
    compiled->List = link(root);
    // Moved only after link(), which may have put addresses of these words' values into the list;
    // the words themselves do not move.
    compiled->OwnedWords = std::move(m_owned);
    return compiled;
}

// --- Tokenizer -------------------------------------------------------------

void ExpressionCompiler::Tokenize(const QString& lowerText)
{
    const QString s = TrimControl(lowerText);
    const QChar dec = m_parser.m_decimalSeparator;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Looks ahead without a bounds test at the call sites: past the end it gives a null character,
    // which matches none of the characters compared with it.
    auto at = [&](qsizetype k) { return k < n ? s[k] : QChar(); };
    while (i < n) {
        const QChar c = s[i];
        // Only the blank is skipped here. A tab or line break falls through to the last branch as
        // a token of its own, and addToken drops it once trimming leaves it empty.
        if (c == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool constant = false;
        // Tested before the names and operators. With $ as the prefix, "$ff" is a constant, while
        // "$total" has no hex digit after the prefix and is read as a name that includes it.
        if (c == m_parser.m_hexPrefix) {
            qsizetype j = i + 1;
            while (j < n && IsHexDigit(s[j]))
                ++j;
            if (j > i + 1) {
                constant = true;
            } else {
                while (j < n && IsNameChar(s[j]))
                    ++j;
            }
            i = j;
        } else if (c == dec || IsDigit(c)) {
            qsizetype j = i;
            while (j < n && IsDigit(s[j]))
                ++j;
            if (at(j) == dec) {
                ++j;
                while (j < n && IsDigit(s[j]))
                    ++j;
            }
            // An "e" right after a number is taken as its exponent without looking further. "1e+3"
            // is therefore one token, and "2exp(1)" gives the token "2e", which fails as a number.
            if (at(j) == QLatin1Char('e')) {
                ++j;
                if (at(j) == QLatin1Char('+') || at(j) == QLatin1Char('-'))
                    ++j;
                while (j < n && IsDigit(s[j]))
                    ++j;
            }
            constant = true;
            i = j;
        } else if (c == QLatin1Char('\'')) {
            // There is no escape for a quote inside a literal: the next quote ends it, and an
            // unclosed literal runs to the end of the text.
            const qsizetype close = s.indexOf(QLatin1Char('\''), i + 1);
            i = close < 0 ? n : close + 1;
            constant = true;
        } else if (IsAsciiLetter(c) || c == QLatin1Char('_')) {
            qsizetype j = i + 1;
            while (j < n && IsNameChar(s[j]))
                ++j;
            i = j;
        } else {
            const QChar d = at(i + 1);
            const char16_t u = c.unicode();
            int len = 1;
            // Two-character operators are joined before the dictionary is consulted, so "a<=b"
            // gives "<=" and not "<" followed by "=".
            if ((u == u'!' && d == QLatin1Char('=')) || (u == u'&' && d == QLatin1Char('&')) ||
                (u == u'|' && d == QLatin1Char('|')) || (u == u':' && d == QLatin1Char('='))) {
                len = 2;
            } else if ((u == u'<' || u == u'>' || u == u'=') &&
                       (d == QLatin1Char('<') || d == QLatin1Char('=') || d == QLatin1Char('>'))) {
                // Signs are joined only while the dictionary holds "++" or "--". With those words
                // present "1--2" reads as 1, "--", 2 and fails for too many arguments, whereas "1-
                // -2" keeps two separate signs and gives 3.
                len = 2;
            } else if ((u == u'+' || u == u'-') && d == c && m_parser.FindWord(QString(2, c)) != nullptr) {
                // A surrogate pair is kept together so that one character outside the basic plane
                // does not become two tokens.
                len = 2;
            } else if (c.isHighSurrogate() && d.isLowSurrogate()) {
                len = 2;
            }
            i += len;
        }
        addToken(s.mid(start, i - start), constant);
    }
}

// Turns raw token text into a word. Constants get a new word owned by this compilation, while
// other tokens resolve to the parser's shared dictionary words, so two uses of a name give the
// same pointer.
void ExpressionCompiler::addToken(const QString& rawToken, bool isConstant)
{
    const QString token = TrimControl(rawToken);
    if (token.isEmpty())
        return;
    if (isConstant) {
        if (token.startsWith(QLatin1Char('\''))) {
            QString text = token;
            // The length test matters for a lone quote, which both starts and ends with the quote
            // character.
            if (text.size() >= 2 && text.endsWith(QLatin1Char('\'')))
                text = text.mid(1, text.size() - 2);
            // The name keeps the quotes as written; the string routines receive the text set on
            // the next line.
            TExprWord* word = own(std::make_unique<TExprWord>(WordClass::StringConstant, token));
            word->SetText(text);
            m_tokens.push_back(word);
            return;
        }
        QString name = token;
        double value = 0;
        if (token.startsWith(m_parser.m_hexPrefix)) {
            const QString digits = token.mid(1);
            // Sixteen hex digits fill 64 bits. A longer text is refused even if its leading digits
            // are zeros.
            bool ok = digits.size() <= 16;
            const quint64 v = ok ? digits.toULongLong(&ok, 16) : 0;
            if (!ok)
                throw EParserException(ParserErrorKind::Conversion,
                                       QStringLiteral("'%1' is not a valid integer value").arg(token));
            // The name becomes the decimal text, "16" for hex 10, so it cannot contain the decimal
            // separator and the "^" test in CheckTokens treats it as an integer. Values above 2^53
            // may be rounded when converted to double.
            name = QString::number(v);
            value = static_cast<double>(v);
        } else {
            // The tokenizer admits only digits, the separator, "e" and a sign here, so replacing
            // the separator cannot touch anything else. With a comma as separator, "1,5" becomes
            // "1.5".
            QByteArray latin = token.toLatin1();
            if (m_parser.m_decimalSeparator != QLatin1Char('.'))
                latin.replace(char(m_parser.m_decimalSeparator.toLatin1()), '.');
            if (!ReadDouble(latin, value))
                throw EParserException(ParserErrorKind::Conversion,
                                       QStringLiteral("'%1' is not a valid floating point value").arg(token));
        }
        m_tokens.push_back(own(TExprWord::NewConstant(WordClass::DoubleConstant, name, value)));
        return;
    }
    // Operators, brackets and the argument separator are found here as well; the tokenizer gives
    // them no meaning of its own.
    TExprWord* word = m_parser.FindWord(token);
    if (!word) {
        // An unknown name: a variable of its own, NaN, kept for later texts.
        word = m_parser.AddWord(TExprWord::NewConstant(WordClass::GeneratedVariable, token,
                                                       std::numeric_limits<double>::quiet_NaN()));
    }
    m_tokens.push_back(word);
}

// --- Checks and rewrites ---------------------------------------------------

void ExpressionCompiler::CheckTokens()
{
    const auto count = [this](WordClass cls) {
        return std::count_if(m_tokens.begin(), m_tokens.end(),
                             [cls](const TExprWord* w) { return w->Class() == cls; });
    };
    if (count(WordClass::LeftBracket) != count(WordClass::RightBracket))
        throw EParserException(ParserErrorKind::Syntax, QStringLiteral("Unequal brackets"));

    // Looked up for each text, since words can be replaced or removed between compilations. A
    // missing one is null and simply switches off the rewrite that needs it.
    TExprWord* const minus = m_parser.FindWord(QStringLiteral("-"));
    TExprWord* const plus = m_parser.FindWord(QStringLiteral("+"));
    TExprWord* const negate = m_parser.FindWord(QStringLiteral("-@"));
    TExprWord* const positive = m_parser.FindWord(QStringLiteral("+@"));
    TExprWord* const power = m_parser.FindWord(QStringLiteral("^"));
    TExprWord* const intPower = m_parser.FindWord(QStringLiteral("^@"));
    auto isSign = [&](const TExprWord* w) { return w != nullptr && (w == minus || w == plus); };
    // Recognised by its routine and not its name, because the same operator is spelled "not" in
    // one style and "!" in the other.
    auto isNot = [&](const TExprWord* w) { return w->Func() == ParseRoutines::Not && w->IsOperator(); };

    std::vector<TExprWord*> out;
    out.reserve(m_tokens.size());
    const size_t n = m_tokens.size();
    size_t i = 0;
    while (i < n) {
        TExprWord* t = m_tokens[i];
        TExprWord* const prev = out.empty() ? nullptr : out.back();
        // A sign is unary at the start, after a comma or "(", or after an operator with two
        // operands. After a one-operand operator it stays binary, so "5! - 2" subtracts.
        if (isSign(t) && negate && positive &&
            (!prev || isComma(prev) || isLeft(prev) || (prev->IsOperator() && prev->ArgCount() == 2))) {
            // A unary sign takes the run of signs after it.
            int minuses = 0;
            size_t j = i;
            while (j < n && isSign(m_tokens[j])) {
                if (m_tokens[j] == minus)
                    ++minuses;
                ++j;
            }
            // Only the parity of the minuses counts: in "2*---3" three of them give one negation,
            // and in "2*-+-3" two of them give a plain plus.
            t = (minuses % 2 != 0) ? negate : positive;
            // Leaves i on the last sign of the run, so that the neighbour looked up below is the
            // operand after it.
            i = j - 1;
        } else if (isNot(t) && (!prev || isLeft(prev) || prev->IsOperator())) {
            size_t j = i;
            while (j < n && m_tokens[j] == t)
                ++j;
            // "not not x" compiles as x itself, without any record for the operator; three in a
            // row leave one.
            if ((j - i) % 2 == 0) {
                i = j; // an even run cancels; the token after it is checked in its place
                continue;
            }
            i = j - 1;
        }
        const TExprWord* next = i + 1 < n ? m_tokens[i + 1] : nullptr;
        if (t->IsValue() && next && next->IsValue())
            SyntaxError(t->Name() + QStringLiteral(" two space limited variables/constants"));
        // Of the value words only a name made up by addToken gets this message; a known constant
        // or variable before "(" is caught when the bracket itself is the current token.
        if (t->Class() == WordClass::GeneratedVariable && next && isLeft(next))
            SyntaxError(t->Name() + QStringLiteral(" is an unknown function"));
        // This also refuses "random()": that word takes no arguments and is written without
        // brackets.
        if (isLeft(t) && (!next || isRight(next)))
            SyntaxError(QStringLiteral("Empty brackets ()"));
        if (isRight(t) && next && isLeft(next))
            SyntaxError(QStringLiteral("Missing operand between )("));
        if (isRight(t) && next && next->IsValue())
            SyntaxError(QStringLiteral("Missing operand between ) and constant/variable"));
        if (isLeft(t) && prev && prev->IsValue())
            SyntaxError(QStringLiteral("Missing operand between constant/variable and ("));
        // An exponent written as a plain number without the separator selects the integer power
        // routine: "x^2" does so, while "x^2.0" and "x^-2" keep the general one. Both words have
        // precedence 20, so the grouping does not change.
        if (t == power && intPower && next && next->Class() == WordClass::DoubleConstant &&
            !next->Name().contains(m_parser.m_decimalSeparator))
            t = intPower;
        out.push_back(t);
        ++i;
    }
    m_tokens = std::move(out);

    // Brackets closed before they open (")1+(2") are as unequal as missing
    // ones; nesting is capped so that building the tree stays shallow.
    int depth = 0;
    for (const TExprWord* w : m_tokens) {
        if (isLeft(w)) {
            if (++depth > TExpressionParser::kMaxBracketDepth)
                NestedTooDeeply();
        } else if (isRight(w) && --depth < 0) {
            throw EParserException(ParserErrorKind::Syntax, QStringLiteral("Unequal brackets"));
        }
    }
    // Comes last because it expects paired brackets and may remove some of them, always in pairs.
    bindStrings();
}

// Replaces calls and comparisons on string literals by leaves holding their numeric result. The
// string routines thus run once, at compile time, and no string reaches the evaluation list.
void ExpressionCompiler::bindStrings()
{
    // The position in this list selects the routine in opFuncs, so the two have to keep the same
    // order.
    static const QStringList validOps = {QStringLiteral("="),  QStringLiteral(">"),  QStringLiteral("<"),
                                         QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"),
                                         QStringLiteral("in")};
    static const StringFunctionPtr opFuncs[] = {ParseRoutines::StrEqual,     ParseRoutines::StrGreater,
                                                ParseRoutines::StrLess,      ParseRoutines::StrGreaterEqual,
                                                ParseRoutines::StrLessEqual, ParseRoutines::StrNotEqual,
                                                ParseRoutines::StrIn};
    auto isString = [](const TExprWord* w) { return w->Class() == WordClass::StringConstant; };
    auto& t = m_tokens;
    // Goes from right to left, so erasing tokens after p leaves the positions still to be visited
    // unchanged. It starts at the last but one token because a literal at the very end has nothing
    // after it to bind to.
    for (int p = int(t.size()) - 2; p >= 0; --p) {
        if (!isString(t[p]))
            continue;
        if (p >= 2 && t[p - 2]->Class() == WordClass::StringFunction) {
            // F ( s1 ) or F ( s1 , s2 ): one bound leaf in F's place.
            const TExprWord* f = t[p - 2];
            const int size = int(t.size());
            int removed = 0;
            QString s2;
            if (!isLeft(t[p - 1]))
                syntaxErrorInExpression();
            // The one-argument form passes a null QString as the second string.
            if (p + 1 < size && isRight(t[p + 1])) {
                removed = 3;
            } else if (p + 3 < size && isComma(t[p + 1]) && isString(t[p + 2]) && isRight(t[p + 3])) {
                s2 = t[p + 2]->Text();
                removed = 5;
            } else {
                syntaxErrorInExpression();
            }
            TExprWord* bound = own(std::make_unique<TExprWord>(WordClass::BoundStringOper, f->Name()));
            bound->SetBoundValue(f->StringFunc()(t[p]->Text(), s2), ValueKind::Number);
            t[p - 2] = bound;
            // For "pos('a','b')" p is 2: the bound word takes place 0 and the five tokens at 1 to
            // 5 are erased, leaving a single token.
            t.erase(t.begin() + (p - 1), t.begin() + (p - 1 + removed));
            // Steps back to the bound word, so the loop continues with the token before it.
            p -= 2;
        } else if (p + 2 < int(t.size()) && isString(t[p + 2])) {
            // s1 OP s2: a comparison of two literals.
            const TExprWord* op = t[p + 1];
            const qsizetype k = validOps.indexOf(op->Name());
            if (k < 0)
                throw EParserException(ParserErrorKind::Syntax,
                                       op->Name() + QStringLiteral(" is not a valid string operand"));
            TExprWord* bound = own(std::make_unique<TExprWord>(WordClass::BoundStringOper, op->Name()));
            bound->SetBoundValue(opFuncs[k](t[p]->Text(), t[p + 2]->Text()), ValueKind::Boolean);
            t[p] = bound;
            // Removes the operator and the second literal. In 'a'='b'='c' the right pair is bound
            // first; 'a' then has no literal two places on, stays a string and is refused by
            // leaf().
            t.erase(t.begin() + p + 1, t.begin() + p + 3);
        }
    }
}

// --- Tree -------------------------------------------------------------------
//
// The token list splits at its first top-level operator or function F1 (at
// bracket depth zero, with arguments). An operator takes the tokens before it
// as its first operand and, as its next operand, the tokens up to the next
// top-level operator F2 whose precedence is not smaller than its own; F2 then
// takes the tree so far as its first operand, and so on. Equal precedence
// groups from the left; a prefix operator takes what follows up to an
// operator of its own or a looser level; an operator with one operand after a
// tree applies to that whole tree (postfix). A function takes its bracketed,
// separated arguments. An operand that would not fit into its word's argument
// count (as in "5 % 3" or "max(1,2,3)") is a syntax error.

int ExpressionCompiler::newNode(TExprWord* word)
{
    Node node;
    node.Word = word;
    m_nodes.push_back(node);
    return int(m_nodes.size()) - 1;
}

// Appends a child in operand order. A child beyond the word's argument count is only flagged,
// which also keeps the write inside Args as long as no word declares more than kMaxArgs arguments.
void ExpressionCompiler::addArg(int node, int child)
{
    Node& n = m_nodes[node];
    if (n.Count >= n.Word->ArgCount()) {
        m_dropped = true; // reported after the missing arguments, if any
        return;
    }
    n.Args[n.Count++] = child;
}

// Makes the node for a single token and refuses words that cannot be an operand. A function
// standing alone, such as "sin", passes here and is caught by CheckArguments.
int ExpressionCompiler::leaf(TExprWord* word)
{
    switch (word->Class()) {
    case WordClass::StringConstant: SyntaxError(QStringLiteral("String used as a number"));
    case WordClass::StringFunction:
        SyntaxError(word->Name() + QStringLiteral(" needs a bracketed argument list"));
    case WordClass::LeftBracket:
    case WordClass::RightBracket:
    case WordClass::Comma: syntaxErrorInExpression();
    default: return newNode(word);
    }
}

// Finds the next word with arguments in the range from..hi, jumping over bracketed parts, and
// returns hi if there is none. A larger precedence number binds more loosely; functions have 0, so
// a search with an operator's precedence passes over them and leaves them inside its operand.
int ExpressionCompiler::NextTopLevelFunction(int from, int hi, int minPrecedence) const
{
    int i = from;
    while (i < hi) {
        const TExprWord* w = m_tokens[i];
        if (isLeft(w)) {
            i = m_match[i] + 1;
            continue;
        }
        if (w->IsFunctionWord() && w->Precedence() >= minPrecedence)
            return i;
        ++i;
    }
    return hi;
}

// Builds the tree for tokens lo up to but not including hi and returns its root index. The loop
// carries the tree built so far to the left and hands it to the next operator as its first
// operand.
int ExpressionCompiler::MakeTree(int lo, int hi, int depth)
{
    // Bracket depth is capped by CheckTokens; each bracket level adds at most
    // one recursion per precedence level.
    if (depth > 16 * (TExpressionParser::kMaxBracketDepth + 1))
        NestedTooDeeply();
    // Strips brackets only when the first one matches the last token: "(1+2)" loses them,
    // "(1)+(2)" does not.
    while (hi - lo >= 2 && isLeft(m_tokens[lo]) && m_match[lo] == hi - 1) {
        ++lo;
        --hi;
    }
    if (hi - lo == 1)
        return leaf(m_tokens[lo]);

    int tree = -1;
    int pos = lo;
    do {
        const int f = NextTopLevelFunction(pos, hi, 0);
        // Reached by several tokens without an operator among them, and by an empty range such as
        // the second argument of "max(1,)".
        if (f >= hi)
            syntaxErrorInExpression();
        TExprWord* const word = m_tokens[f];
        const int rec = newNode(word);
        if (tree >= 0)
            addArg(rec, tree);
        if (!word->IsOperator()) {
            // A function: the tokens before it would be dropped.
            if (tree < 0 && f > lo)
                m_dropped = true;
            if (f + 1 >= hi || !isLeft(m_tokens[f + 1]))
                SyntaxError(word->Name() + QStringLiteral(" needs a bracketed argument list"));
            const int close = m_match[f + 1];
            int start = f + 2;
            // Splits at the commas of this call only. In "max(1,min(2,3))" the jump over the inner
            // bracket hides the second comma, so max gets two arguments.
            for (int i = start; i < close;) {
                if (isLeft(m_tokens[i])) {
                    i = m_match[i] + 1;
                    continue;
                }
                if (isComma(m_tokens[i])) {
                    addArg(rec, MakeTree(start, i, depth + 1));
                    start = i + 1;
                }
                ++i;
            }
            addArg(rec, MakeTree(start, close, depth + 1));
            // Tokens left between the closing bracket and the next word with arguments are offered
            // as one more argument; if the function is already full, addArg flags them.
            const int g = NextTopLevelFunction(close + 1, hi, 0);
            if (g > close + 1)
                addArg(rec, MakeTree(close + 1, g, depth + 1));
            pos = g;
        } else {
            // Only the first operator takes the tokens before it; later ones already received the
            // tree. For a prefix operator f equals lo and there is nothing to take.
            if (tree < 0 && f > lo)
                addArg(rec, MakeTree(lo, f, depth + 1));
            // The operand ends at the first operator binding as loosely or more so. In "1+2*3" the
            // "*" (30) is below 40, so 2*3 is the operand of "+"; in "8-3-2" the second "-" stops
            // the search, giving (8-3)-2 = 3. Unary minus has 10, so "-2^2" groups as (-2)^2 = 4,
            // while "not a=b" negates the whole comparison.
            const int g = NextTopLevelFunction(f + 1, hi, word->Precedence());
            if (g > f + 1)
                addArg(rec, MakeTree(f + 1, g, depth + 1));
            pos = g;
        }
        tree = rec;
    } while (pos < hi);
    return tree;
}

// Visits children from left to right and before their parent, using an explicit stack of a node
// and its next child, so tree depth costs no call stack.
template <typename Visit>
void ExpressionCompiler::postOrder(int root, Visit visit) const
{
    std::vector<std::pair<int, int>> stack;
    stack.emplace_back(root, 0);
    while (!stack.empty()) {
        const int node = stack.back().first;
        const int next = stack.back().second;
        if (next < m_nodes[node].Count) {
            // Advanced before the push, which may reallocate the stack.
            ++stack.back().second;
            stack.emplace_back(m_nodes[node].Args[next], 0);
        } else {
            stack.pop_back();
            visit(node);
        }
    }
}

// Looks through the whole node vector, so subtrees that addArg left out of the tree are checked as
// well.
void ExpressionCompiler::CheckArguments() const
{
    for (const Node& n : m_nodes)
        if (n.Count < n.Word->ArgCount())
            TooFewArguments();
}

// Children are visited first, so their flags are final when the parent combines them with its own
// word's.
void ExpressionCompiler::markVarying(int root)
{
    postOrder(root, [this](int node) {
        Node& n = m_nodes[node];
        n.Varying = n.Word->CanVary();
        for (int k = 0; k < n.Count; ++k)
            n.Varying = n.Varying || m_nodes[n.Args[k]].Varying;
    });
}

// Walks from the root down and replaces the largest subtrees that cannot vary by one constant. In
// "x*(2+3)" with x a variable, the product stays and the sum becomes the constant 5.
void ExpressionCompiler::FoldConstants(int root)
{
    std::vector<int> stack{root};
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        Node& n = m_nodes[node];
        if (isValueLeaf(n.Word))
            continue;
        if (n.Varying) {
            for (int k = 0; k < n.Count; ++k)
                stack.push_back(n.Args[k]);
            continue;
        }
        // Nothing below can vary: run it now and keep the value.
        std::vector<TExprRec> list = link(node);
        for (TExprRec& rec : list)
            if (FpError e = rec.Func(rec); e != FpError::None)
                RaiseFpError(e);
        // Read before the node's word is overwritten. It keeps "1<2" boolean after folding, which
        // AsBoolean depends on.
        const bool boolean = m_nodes[node].Word->ResultKind() == ValueKind::Boolean;
        TExprWord* folded = own(TExprWord::NewConstant(
            boolean ? WordClass::BooleanConstant : WordClass::DoubleConstant, QString(), list.back().Res));
        Node& same = m_nodes[node];
        same.Word = folded;
        // Cuts the old children off; they stay in m_nodes, but no walk from the root reaches them
        // any more.
        same.Count = 0;
    }
}

// Flattens the tree into records in the order they have to run. "x*2+1" gives two: the product,
// then the sum whose first argument is the address of the product's Res.
std::vector<TExprRec> ExpressionCompiler::link(int root)
{
    std::vector<TExprRec> list;
    // A lone constant or variable still gets one Copy record, so a linked list is never empty and
    // its last Res is the result.
    if (isValueLeaf(m_nodes[root].Word)) {
        TExprRec rec;
        rec.Func = ParseRoutines::Copy;
        rec.Word = m_nodes[root].Word;
        rec.Args[0] = rec.Word->ValuePointer();
        rec.Context = &m_parser.m_random;
        list.push_back(rec);
        return list;
    }
    // Counts first, so that the reserve below is exact. If push_back had to reallocate, the Res
    // addresses already handed out would dangle.
    int records = 0;
    postOrder(root, [&](int node) { records += isValueLeaf(m_nodes[node].Word) ? 0 : 1; });
    list.reserve(size_t(records)); // the records' results stay where they are
    // Where each node's value is found, by node index; post-order fills in a child's entry before
    // its parent reads it.
    std::vector<double*> address(m_nodes.size(), nullptr);
    postOrder(root, [&](int node) {
        const Node& n = m_nodes[node];
        if (isValueLeaf(n.Word)) {
            address[node] = n.Word->ValuePointer();
            return;
        }
        TExprRec rec;
        rec.Func = n.Word->Func();
        rec.Word = n.Word;
        rec.Context = &m_parser.m_random;
        for (int k = 0; k < n.Count; ++k)
            rec.Args[k] = address[n.Args[k]];
        list.push_back(rec);
        address[node] = &list.back().Res;
    });
    return list;
}

// ---------------------------------------------------------------------------
// The parser

TExpressionParser::TExpressionParser(QChar decimalSeparator, QChar argumentSeparator)
    : m_decimalSeparator(decimalSeparator), m_argumentSeparator(argumentSeparator),
      m_random(std::random_device{}())
{
    DefineFunctions();
}

// Defined here, where Compiled is a complete type and can be destroyed.
TExpressionParser::~TExpressionParser() = default;

namespace {

// A word of the standard dictionary. Precedence -1 marks a function (called
// with brackets); operators have a precedence.
struct WordSpec {
    const char* name;
    WordClass cls;
    ExprFunctionPtr func;
    int args;
    int precedence;
    const char* description;
};

using C = WordClass;
using namespace ParseRoutines;

// The operators and functions, in the word spellings and dictionary order.
const WordSpec kStandardWords[] = {
    {"random", C::VaryingFunction, Random, 0, -1, "a uniform random number in [0, 1)"},
    {"!", C::Function, Factorial, 1, 10, "factorial of x rounded"},
    {"++", C::Function, Increment, 1, 5, "adds 1 to x and yields it"},
    {"--", C::Function, Decrement, 1, 5, "subtracts 1 from x and yields it"},
    {"%", C::Function, Percent, 1, 10, "x percent (x * 0.01)"},
    {"-@", C::Function, Negate, 1, 10, "minus x"},
    {"+@", C::Function, Plus, 1, 10, "x"},
    {"^", C::Function, Power, 2, 20, "x raised to the power y"},
    {"^@", C::Function, IntPower, 2, 20, "x raised to the integer power y"},
    {"*", C::Function, Multiply, 2, 30, "x times y"},
    {"/", C::Function, Divide, 2, 30, "x divided by y"},
    {"div", C::Function, Div, 2, 30, "integer quotient of x and y"},
    {"mod", C::Function, Mod, 2, 30, "integer remainder of x and y"},
    {"+", C::Function, Add, 2, 40, "x plus y"},
    {"-", C::Function, Subtract, 2, 40, "x minus y"},
    {">", C::BooleanFunction, Greater, 2, 50, "x greater than y"},
    {"<", C::BooleanFunction, Less, 2, 50, "x less than y"},
    {">=", C::BooleanFunction, GreaterEqual, 2, 50, "x greater than or equal to y"},
    {"<=", C::BooleanFunction, LessEqual, 2, 50, "x less than or equal to y"},
    {"=", C::BooleanFunction, Equal, 2, 50, "x equal to y"},
    {"<>", C::BooleanFunction, NotEqual, 2, 50, "x not equal to y"},
    {"in", C::BooleanFunction, Equal, 2, 10, "x equal to y"},
    {"not", C::BooleanFunction, Not, 1, 60, "logical not of x"},
    {"or", C::BooleanFunction, Or, 2, 70, "bitwise or of x and y"},
    {"and", C::BooleanFunction, And, 2, 70, "bitwise and of x and y"},
    {"xor", C::BooleanFunction, Xor, 2, 70, "bitwise exclusive or of x and y"},
    {":=", C::Function, Assign, 2, 200, "stores y into x"},
    {"exp", C::Function, Exp, 1, -1, "e raised to the power x"},
    {"sqr", C::Function, Sqr, 1, -1, "x squared"},
    {"sqrt", C::Function, Sqrt, 1, -1, "square root of x"},
    {"abs", C::Function, Abs, 1, -1, "absolute value of x"},
    {"round", C::Function, Round, 1, -1, "x rounded to the nearest integer, halves to even"},
    {"trunc", C::Function, Trunc, 1, -1, "x truncated toward zero"},
    {"ln", C::Function, Ln, 1, -1, "natural logarithm of x"},
    {"log10", C::Function, Log10, 1, -1, "decimal logarithm of x"},
    {"logN", C::Function, LogN, 2, -1, "logarithm of y to the base x"},
    {"power", C::Function, Power, 2, -1, "x raised to the power y"},
    {"pow", C::Function, Power, 2, -1, "x raised to the power y"},
    {"intpower", C::Function, IntPower, 2, -1, "x raised to the integer power y"},
    {"if", C::Function, If, 3, -1, "y when x is true, else z"},
    {"randg", C::VaryingFunction, RandG, 2, -1, "a normal random number with mean x and deviation y"},
    {"max", C::Function, Max, 2, -1, "the larger of x and y"},
    {"min", C::Function, Min, 2, -1, "the smaller of x and y"},
    {"sin", C::Function, Sin, 1, -1, "sine of x (radians)"},
    {"cos", C::Function, Cos, 1, -1, "cosine of x (radians)"},
    {"tan", C::Function, Tan, 1, -1, "tangent of x (radians)"},
    {"arcsin", C::Function, ArcSin, 1, -1, "arc sine of x (radians)"},
    {"arccos", C::Function, ArcCos, 1, -1, "arc cosine of x (radians)"},
    {"arctan", C::Function, ArcTan, 1, -1, "arc tangent of x (radians)"},
    {"arctan2", C::Function, ArcTan2, 2, -1, "the angle whose tangent is x / y (radians)"},
    {"sinh", C::Function, Sinh, 1, -1, "hyperbolic sine of x"},
    {"cosh", C::Function, Cosh, 1, -1, "hyperbolic cosine of x"},
    {"tanh", C::Function, Tanh, 1, -1, "hyperbolic tangent of x"},
    {"arcsinh", C::Function, ArcSinh, 1, -1, "inverse hyperbolic sine of x"},
    {"arccosh", C::Function, ArcCosh, 1, -1, "inverse hyperbolic cosine of x"},
    {"arctanh", C::Function, ArcTanh, 1, -1, "inverse hyperbolic tangent of x"},
    {"degtorad", C::Function, DegToRad, 1, -1, "x degrees in radians"},
    {"radtodeg", C::Function, RadToDeg, 1, -1, "x radians in degrees"},
};

// The words of the C spellings.
const WordSpec kCStyleWords[] = {
    {"fact", C::Function, Factorial, 1, -1, "factorial of x rounded"},
    {"div", C::Function, Div, 2, -1, "integer quotient of x and y"},
    {"perc", C::Function, Percent, 1, -1, "x percent (x * 0.01)"},
    {"%", C::Function, Mod, 2, 30, "integer remainder of x and y"},
    {"||", C::BooleanFunction, Or, 2, 70, "bitwise or of x and y"},
    {"&&", C::BooleanFunction, And, 2, 70, "bitwise and of x and y"},
    {"==", C::BooleanFunction, Equal, 2, 50, "x equal to y"},
    {"=", C::Function, Assign, 2, 200, "stores y into x"},
    {"!=", C::BooleanFunction, NotEqual, 2, 50, "x not equal to y"},
    {"!", C::BooleanFunction, Not, 1, 60, "logical not of x"},
};

// Which word replaces which, in this order, when switching to the C
// spellings (then from the word spellings' table) and back.
const std::pair<const char*, const char*> kToCStyle[] = {
    {"!", "fact"}, {"div", "div"}, {"%", "perc"}, {"mod", "%"}, {"or", "||"},
    {"and", "&&"}, {"=", "=="},    {":=", "="},   {"<>", "!="}, {"not", "!"}};
// Order matters: a spelling has to be given up before another word takes it. Were "fact" turned
// into "!" first, the next "!" replacement would find the factorial and redirect its compiled
// records to "not".
const std::pair<const char*, const char*> kToWordStyle[] = {
    {"!", "not"}, {"fact", "!"}, {"div", "div"}, {"%", "mod"}, {"perc", "%"},
    {"||", "or"}, {"&&", "and"}, {"=", ":="},    {"==", "="},  {"!=", "<>"}};

// A negative precedence in the table becomes "not an operator" with precedence 0, which is how
// MakeTree tells called functions from operators.
std::unique_ptr<TExprWord> MakeWord(const WordSpec& w)
{
    return TExprWord::NewFunction(w.cls, QLatin1String(w.name), w.func, w.args, w.precedence >= 0,
                                  std::max(w.precedence, 0), QLatin1String(w.description));
}

// The comparison is exact, case included, and the first match wins. A name missing from the table
// is an internal error, as the replacement lists and the word tables have to agree.
template <size_t N>
const WordSpec& FindSpec(const WordSpec (&table)[N], const char* name)
{
    for (const WordSpec& w : table)
        if (qstrcmp(w.name, name) == 0)
            return w;
    throw EParserException(ParserErrorKind::Internal, QStringLiteral("No word ") + QLatin1String(name));
}

} // namespace

void TExpressionParser::DefineFunctions()
{
    AddWord(std::make_unique<TExprWord>(C::LeftBracket, QStringLiteral("(")));
    AddWord(std::make_unique<TExprWord>(C::RightBracket, QStringLiteral(")")));
    // The separator is a dictionary word named by its character, so the tokenizer needs no case
    // for it.
    AddWord(std::make_unique<TExprWord>(C::Comma, QString(m_argumentSeparator)));
    AddWord(TExprWord::NewConstant(C::Constant, QStringLiteral("pi"), 3.1415926535897932385));
    for (const WordSpec& w : kStandardWords)
        AddWord(MakeWord(w));
    DefineStringFunction(QStringLiteral("pos"), QStringLiteral("position of s1 in s2 (0 when absent)"), Pos);
}

// Takes ownership and returns a pointer that stays valid after a later replacement, because the
// old word is retired. Expressions already compiled keep the old word; use ReplaceFunction to
// redirect them.
TExprWord* TExpressionParser::AddWord(std::unique_ptr<TExprWord> word)
{
    const QString key = word->Name();
    if (m_dictionary.count(key))
        Retire(key);
    TExprWord* added = word.get();
    m_dictionary[key] = std::move(word);
    return added;
}

// Expects a name already in lower case; HasWord converts for its callers.
TExprWord* TExpressionParser::FindWord(const QString& lowerName) const
{
    const auto it = m_dictionary.find(lowerName);
    return it == m_dictionary.end() ? nullptr : it->second.get();
}

bool TExpressionParser::HasWord(const QString& name) const { return FindWord(AsciiLower(name)) != nullptr; }

void TExpressionParser::Retire(const QString& lowerName)
{
    const auto it = m_dictionary.find(lowerName);
    if (it == m_dictionary.end())
        return;
    // Kept alive because records of compiled expressions may still point to the word or to its
    // value.
    m_retired.push_back(std::move(it->second));
    m_dictionary.erase(it);
}

// Compiled expressions go on using the removed word. A later text with that name treats it as
// unknown and makes a NaN variable of it.
void TExpressionParser::RemoveWord(const QString& name) { Retire(AsciiLower(name)); }

// Redirects records in place, without recompiling. Words already folded into a constant or bound
// to literals left no record behind, so those results do not change. The argument counts have to
// agree because a record's Args were filled for the old word; the check comes before anything is
// modified.
void TExpressionParser::ReplaceExprWord(TExprWord* oldWord, TExprWord* newWord)
{
    if (oldWord->ArgCount() != newWord->ArgCount())
        throw EParserException(
            ParserErrorKind::Internal,
            kPrefix + QStringLiteral("Cannot replace variable/function NFuntionArg doesn't match"));
    double* const oldValue = oldWord->ValuePointer();
    double* const newValue = newWord->ValuePointer();
    for (auto& expression : m_expressions) {
        for (TExprRec& rec : expression->List) {
            // A word without an evaluation routine, such as a string function, is never put into a
            // record.
            if (rec.Word == oldWord && newWord->Func()) {
                rec.Word = newWord;
                // A Copy record stays one when a value replaces a value, and takes the new routine
                // when a function without arguments comes in.
                if (rec.Func != ParseRoutines::Copy || !newWord->IsValue())
                    rec.Func = newWord->Func();
            }
            // Values used as operands have no record of their own, only an address among the
            // arguments, so those are patched separately. Unused arguments are null and never
            // match.
            if (oldValue && newValue) {
                for (double*& arg : rec.Args)
                    if (arg == oldValue)
                        arg = newValue;
            }
        }
    }
}

void TExpressionParser::AddReplaceExprWord(std::unique_ptr<TExprWord> word)
{
    const QString name = word->Name();
    ReplaceFunction(name, std::move(word));
}

// The new word may have another name, which is how spellings change. Redirecting comes first: if
// it throws, the old word is still in the dictionary. An unknown old name just adds the new word.
void TExpressionParser::ReplaceFunction(const QString& oldName, std::unique_ptr<TExprWord> word)
{
    const QString oldKey = AsciiLower(oldName);
    if (TExprWord* old = FindWord(oldKey)) {
        ReplaceExprWord(old, word.get());
        Retire(oldKey);
    }
    AddWord(std::move(word));
}

void TExpressionParser::DefineVariable(const QString& name, double* address)
{
    AddReplaceExprWord(TExprWord::NewVariable(name, address));
}

void TExpressionParser::DefineStringFunction(const QString& name, const QString& description,
                                             StringFunctionPtr func)
{
    // Checked here because bindStrings calls the routine without a test.
    if (!func)
        throw EParserException(ParserErrorKind::Internal, QStringLiteral("No string routine for ") + name);
    // Declared with no arguments, since bindStrings consumes the brackets and literals before the
    // tree is built.
    std::unique_ptr<TExprWord> word =
        TExprWord::NewFunction(WordClass::StringFunction, name, nullptr, 0, false, 0, description);
    word->SetStringFunc(func);
    AddReplaceExprWord(std::move(word));
}

// Returns the index to evaluate, or -1 for an empty text, which leaves the current expression as
// it was. Texts differing only in ASCII case share one index; a difference in blanks compiles
// again.
int TExpressionParser::AddExpression(const QString& text)
{
    if (text.isEmpty())
        return -1;
    const QString key = AsciiLower(text);
    if (const auto it = m_byText.find(key); it != m_byText.end()) {
        m_current = it->second;
        return m_current;
    }
    ExpressionCompiler compiler(*this, text);
    std::unique_ptr<Compiled> compiled = compiler.compile();
    // Reached only after a successful compilation, so neither failures nor repeated texts are
    // counted.
    ++m_compileCount;
    m_expressions.push_back(std::move(compiled));
    m_current = int(m_expressions.size()) - 1;
    m_byText.emplace(key, m_current);
    return m_current;
}

// Also makes the expression current, so evaluating one changes what CurrentExpression returns.
TExpressionParser::Compiled& TExpressionParser::Expression(int index)
{
    if (index < 0 || index >= int(m_expressions.size()))
        SyntaxError(QStringLiteral("Empty expression"));
    m_current = index;
    return *m_expressions[size_t(index)];
}

double TExpressionParser::Evaluate(int index)
{
    // Accepts the -1 that AddExpression gives for an empty text and answers NaN instead of
    // throwing.
    if (index < 0)
        return std::numeric_limits<double>::quiet_NaN();
    Compiled& expression = Expression(index);
    // All records run, in list order, so both branches of an "if" are computed and an error in the
    // unused one is still raised.
    for (TExprRec& rec : expression.List)
        if (FpError e = rec.Func(rec); e != FpError::None)
            RaiseFpError(e);
    return expression.List.back().Res;
}

bool TExpressionParser::AsBoolean(int index)
{
    if (index < 0)
        SyntaxError(QStringLiteral("Empty expression"));
    // Evaluated before the kind is checked, so a floating-point error is reported ahead of "not
    // boolean".
    const double value = Evaluate(index);
    // The last record is the root of the tree, so its word decides the kind of the whole
    // expression.
    if (Expression(index).List.back().Word->ResultKind() != ValueKind::Boolean)
        SyntaxError(QStringLiteral("Expression is not boolean"));
    // Values closer to zero than 0.1 are false: 0.05 gives false and -1 gives true. NaN fails both
    // comparisons and is false as well.
    return value >= 0.1 || value <= -0.1;
}

QString TExpressionParser::CurrentExpression() const
{
    return m_current < 0 ? QString() : m_expressions[size_t(m_current)]->Text;
}

// Indexes handed out earlier become invalid. The dictionary stays, including variables made for
// unknown names.
void TExpressionParser::ClearExpressions()
{
    m_expressions.clear();
    m_byText.clear();
    m_current = -1;
}

// ---------------------------------------------------------------------------

TCStyleParser::TCStyleParser(QChar decimalSeparator, QChar argumentSeparator)
    : TExpressionParser(decimalSeparator, argumentSeparator)
{
    // The base constructor has installed the word spellings by now; this exchanges them for the C
    // ones.
    SetCStyle(true);
}

void TCStyleParser::SetCStyle(bool on)
{
    if (on == m_cStyle)
        return;
    m_cStyle = on;
    // Towards the C style "!" first becomes "fact", which frees "!" for "not" at the end of the
    // list. Words not listed, such as "+" or "in", are the same in both styles.
    for (const auto& [oldName, newName] : on ? kToCStyle : kToWordStyle) {
        const WordSpec& word = on ? FindSpec(kCStyleWords, newName) : FindSpec(kStandardWords, newName);
        // Expressions compiled before the switch keep their meaning, as their records move to
        // words with the same routines. The form of a call can change, though: "7 div 2" is
        // written "div(7,2)" in the C style, with the argument separator in place of the comma.
        ReplaceFunction(QLatin1String(oldName), MakeWord(word));
    }
}
