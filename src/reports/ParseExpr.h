#pragma once

// The expression parser: compiles arithmetic and logical expressions over
// doubles once into a flat list of evaluation records and runs that list as
// often as asked, without lookups or allocation.
//
// Words (operators, functions, constants, variables) live in a dictionary. A
// caller binds its own doubles to names with DefineVariable; any other name
// becomes a variable of its own whose value is NaN. Compiled expressions are
// kept by their text (letter case ignored), so evaluating a text again costs
// no compilation.
//
// Lower precedence numbers bind tighter:
//   5 "++" "--" | 10 "!" "%" "-@" "+@" "in" | 20 "^" | 30 "*" "/" "div" "mod" |
//   40 "+" "-" | 50 comparisons | 60 "not" | 70 "and" "or" "xor" | 200 ":="
// (word spellings; TCStyleParser switches to the C ones).

#include "reports/ParseClass.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

class ExpressionCompiler;

class TExpressionParser {
public:
    // Texts longer than this, or brackets nested deeper, are refused with a
    // clear error instead of exhausting the stack.
    static constexpr int kMaxTextLength = 65536;
    static constexpr int kMaxBracketDepth = 100;

    // decimalSeparator reads number texts ("." or ","); argumentSeparator
    // separates function arguments ("," or ";"). Both are this parser's own:
    // the process-wide locale is never read or changed.
    explicit TExpressionParser(QChar decimalSeparator = QLatin1Char('.'),
                               QChar argumentSeparator = QLatin1Char(','));
    virtual ~TExpressionParser();
    TExpressionParser(const TExpressionParser&) = delete;
    TExpressionParser& operator=(const TExpressionParser&) = delete;

    QChar DecimalSeparator() const { return m_decimalSeparator; }
    QChar ArgumentSeparator() const { return m_argumentSeparator; }

    // Fold the parts of an expression that cannot vary while compiling (on
    // after creation).
    bool Optimize() const { return m_optimize; }
    void SetOptimize(bool on) { m_optimize = on; }

    // Binds name to a double the caller owns (and keeps alive as long as the
    // parser). A word of that name is replaced, also in compiled expressions.
    void DefineVariable(const QString& name, double* address);
    // Adds a function over string literals, called as name('a') or name('a', 'b').
    void DefineStringFunction(const QString& name, const QString& description, StringFunctionPtr func);
    // Takes a word out of the dictionary: later texts treat the name as an
    // unknown one. Compiled expressions keep working.
    void RemoveWord(const QString& name);
    bool HasWord(const QString& name) const;

    // Compiles text (or finds it compiled) and makes it current; returns its
    // index, -1 for an empty text. Throws EParserException.
    int AddExpression(const QString& text);
    // Runs the expression at index; NaN for a negative index. Throws
    // EParserException for a floating-point error.
    double Evaluate(int index);
    // Evaluates; the expression must be boolean (a comparison, "not", "and",
    // "or", "xor", "in" or a string comparison at the top). True when the value
    // is at least 0.1 or at most -0.1.
    bool AsBoolean(int index);

    QString CurrentExpression() const;
    int CurrentIndex() const { return m_current; }
    int ExpressionCount() const { return int(m_expressions.size()); }
    void ClearExpressions();
    // How many texts were compiled (not found in the cache) so far.
    int CompileCount() const { return m_compileCount; }

protected:
    // Inserts word, replacing a word of the same name (also in compiled
    // expressions; the argument counts must match).
    void AddReplaceExprWord(std::unique_ptr<TExprWord> word);
    // The same for the word named oldName (which may differ from word's name).
    void ReplaceFunction(const QString& oldName, std::unique_ptr<TExprWord> word);

private:
    friend class ExpressionCompiler;

    struct QStringHash {
        size_t operator()(const QString& s) const noexcept { return qHash(s); }
    };
    struct Compiled;

    void DefineFunctions();
    TExprWord* AddWord(std::unique_ptr<TExprWord> word);
    TExprWord* FindWord(const QString& lowerName) const;
    void ReplaceExprWord(TExprWord* oldWord, TExprWord* newWord);
    void Retire(const QString& lowerName);
    Compiled& Expression(int index);

    QChar m_hexPrefix = QLatin1Char('$');
    QChar m_decimalSeparator;
    QChar m_argumentSeparator;
    bool m_optimize = true;
    // The dictionary, by lower-case name. Words taken out of it are kept
    // until the parser ends, so compiled expressions never point to freed
    // values.
    std::unordered_map<QString, std::unique_ptr<TExprWord>, QStringHash> m_dictionary;
    std::vector<std::unique_ptr<TExprWord>> m_retired;
    std::vector<std::unique_ptr<Compiled>> m_expressions;
    std::unordered_map<QString, int, QStringHash> m_byText; // lower-case text -> index
    int m_current = -1;
    int m_compileCount = 0;
    std::mt19937_64 m_random;
};

// The parser as the report module uses it: it starts with the C spellings
// ("&&", "||", "!", "==", "!=", "%" for mod, "=" for assignment, "fact",
// "perc", "div(x, y)"); SetCStyle(false) switches to the word spellings
// ("and", "or", "not", "=", "<>", "mod", ":=", "!" for the factorial, "%"
// for the percentage, "x div y").
class TCStyleParser : public TExpressionParser {
public:
    explicit TCStyleParser(QChar decimalSeparator = QLatin1Char('.'),
                           QChar argumentSeparator = QLatin1Char(','));
    bool CStyle() const { return m_cStyle; }
    void SetCStyle(bool on);

private:
    bool m_cStyle = false;
};
