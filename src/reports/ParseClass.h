#pragma once

// The words of the expression parser (operators, functions, constants,
// variables) and the evaluation records they run in. The parser itself is in
// ParseExpr.h.

#include "platform/KestruneError.h"

#include <QString>
#include <cstdint>
#include <memory>

// What went wrong while compiling or evaluating an expression.
enum class ParserErrorKind {
    Syntax,     // the text is not a well-formed expression
    Conversion, // a number text that does not read as a finite number
    InvalidOp,  // invalid operation: NaN compared or rounded, 0/0, sqrt(-1), div by 0 ...
    ZeroDivide, // x/0 with x not 0, ln(0) ...
    Overflow,   // a finite operation with an infinite result, or an integer overflow
    Internal,   // a word replaced by one of another argument count
};

// The parser's one error type; text() is the message to show.
class EParserException : public KestruneError {
public:
    EParserException(ParserErrorKind kind, const QString& text) : KestruneError(text), m_kind(kind) {}
    ParserErrorKind kind() const noexcept { return m_kind; }

private:
    ParserErrorKind m_kind;
};

// The result of one evaluation routine: None, or the floating-point error it
// detected. Routines check their results explicitly; no signal traps.
enum class FpError : uint8_t { None, InvalidOp, ZeroDivide, Overflow, IntOverflow };

// Throws the EParserException for a floating-point error (not None).
[[noreturn]] void RaiseFpError(FpError error);

// What a word's value means (ResultKind).
enum class ValueKind : uint8_t {
    Number = 0,
    Boolean = 1,
    String = 2,
    LeftBracket = 3,
    RightBracket = 4,
    Comma = 5,
};

struct TExprRec;
class TExprWord;

// An evaluation routine: reads the doubles its arguments point to and writes
// Res. Returns the floating-point error it detected, if any.
using ExprFunctionPtr = FpError (*)(TExprRec& rec);

// A string routine: two strings in, a number out.
using StringFunctionPtr = double (*)(const QString& s1, const QString& s2);

constexpr int kMaxArgs = 6;

// One record of a compiled expression's evaluation list. Its arguments are
// addresses of doubles: a constant's or variable's value, or the Res of an
// earlier record of the same list.
struct TExprRec {
    ExprFunctionPtr Func = nullptr;
    double Res = 0;
    double* Args[kMaxArgs] = {};
    TExprWord* Word = nullptr; // the word this record runs
    void* Context = nullptr;   // the parser's random generator, for "random" and "randg"
};

// The kinds of word. Value words (constants and variables) hold or point to
// a double; functions and operators have an evaluation routine.
enum class WordClass : uint8_t {
    DoubleConstant,    // a number of the text, or a folded constant
    Constant,          // a named constant ("pi")
    BooleanConstant,   // a folded constant whose expression was boolean
    GeneratedVariable, // a name not in the dictionary: value NaN
    DoubleVariable,    // bound to a double the caller owns
    StringConstant,    // a quoted literal
    LeftBracket,
    RightBracket,
    Comma,           // the argument separator
    Function,        // a function or operator
    VaryingFunction, // a function never folded ("random", "randg")
    BooleanFunction, // a function or operator with a boolean result
    StringFunction,  // a function over string literals ("pos")
    BoundStringOper, // a string function or comparison bound to its literals
};

// A word of the dictionary, or one made while compiling (number and string
// constants, bound string operations, folded constants).
class TExprWord {
public:
    TExprWord(WordClass cls, const QString& name);

    // Value words.
    static std::unique_ptr<TExprWord> NewConstant(WordClass cls, const QString& name, double value);
    static std::unique_ptr<TExprWord> NewVariable(const QString& name, double* address);
    // Functions and operators: precedence 0 and isOperator false for a function.
    static std::unique_ptr<TExprWord> NewFunction(WordClass cls, const QString& name, ExprFunctionPtr func,
                                                  int argCount, bool isOperator, int precedence,
                                                  const QString& description);

    const QString& Name() const { return m_name; }
    WordClass Class() const { return m_class; }
    ExprFunctionPtr Func() const { return m_func; }

    bool IsOperator() const { return m_isOperator; }
    bool IsValue() const;        // a constant or variable (its routine copies its value)
    bool IsFunctionWord() const; // a function or operator with arguments
    bool CanVary() const;
    ValueKind ResultKind() const;
    int ArgCount() const { return m_argCount; }
    int Precedence() const { return m_precedence; }
    const QString& Description() const { return m_description; }
    // The address of a value word's double (null for other words).
    double* ValuePointer();

    // String constants and bound string operations.
    const QString& Text() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    StringFunctionPtr StringFunc() const { return m_stringFunc; }
    void SetStringFunc(StringFunctionPtr f) { m_stringFunc = f; }
    // A bound string operation's value, computed when it is bound, and its kind.
    void SetBoundValue(double value, ValueKind kind);

private:
    QString m_name;
    WordClass m_class;
    ExprFunctionPtr m_func = nullptr;
    bool m_isOperator = false;
    int m_precedence = 0;
    int m_argCount = 0;
    QString m_description;
    double m_value = 0;          // constants and generated variables
    double* m_address = nullptr; // bound variables
    QString m_text;              // string constants
    StringFunctionPtr m_stringFunc = nullptr;
    ValueKind m_boundKind = ValueKind::Number;
};

// Lower-cases ASCII letters only (other characters stay as they are).
QString AsciiLower(const QString& text);

// Evaluation routines of the standard words.
namespace ParseRoutines {
FpError Copy(TExprRec& r);
FpError Add(TExprRec& r);
FpError Subtract(TExprRec& r);
FpError Multiply(TExprRec& r);
FpError Divide(TExprRec& r);
FpError Negate(TExprRec& r);
FpError Plus(TExprRec& r);
FpError Percent(TExprRec& r);
FpError Factorial(TExprRec& r);
FpError Power(TExprRec& r);
FpError IntPower(TExprRec& r);
FpError Div(TExprRec& r);
FpError Mod(TExprRec& r);
FpError Increment(TExprRec& r);
FpError Decrement(TExprRec& r);
FpError Assign(TExprRec& r);
FpError Greater(TExprRec& r);
FpError Less(TExprRec& r);
FpError GreaterEqual(TExprRec& r);
FpError LessEqual(TExprRec& r);
FpError Equal(TExprRec& r);
FpError NotEqual(TExprRec& r);
FpError Not(TExprRec& r);
FpError And(TExprRec& r);
FpError Or(TExprRec& r);
FpError Xor(TExprRec& r);
FpError Exp(TExprRec& r);
FpError Sqr(TExprRec& r);
FpError Sqrt(TExprRec& r);
FpError Abs(TExprRec& r);
FpError Round(TExprRec& r);
FpError Trunc(TExprRec& r);
FpError Ln(TExprRec& r);
FpError Log10(TExprRec& r);
FpError LogN(TExprRec& r);
FpError If(TExprRec& r);
FpError Random(TExprRec& r);
FpError RandG(TExprRec& r);
FpError Max(TExprRec& r);
FpError Min(TExprRec& r);
FpError Sin(TExprRec& r);
FpError Cos(TExprRec& r);
FpError Tan(TExprRec& r);
FpError ArcSin(TExprRec& r);
FpError ArcCos(TExprRec& r);
FpError ArcTan(TExprRec& r);
FpError ArcTan2(TExprRec& r);
FpError Sinh(TExprRec& r);
FpError Cosh(TExprRec& r);
FpError Tanh(TExprRec& r);
FpError ArcSinh(TExprRec& r);
FpError ArcCosh(TExprRec& r);
FpError ArcTanh(TExprRec& r);
FpError DegToRad(TExprRec& r);
FpError RadToDeg(TExprRec& r);

// String routines.
double Pos(const QString& s1, const QString& s2);
double StrEqual(const QString& s1, const QString& s2);
double StrGreater(const QString& s1, const QString& s2);
double StrLess(const QString& s1, const QString& s2);
double StrGreaterEqual(const QString& s1, const QString& s2);
double StrLessEqual(const QString& s1, const QString& s2);
double StrNotEqual(const QString& s1, const QString& s2);
double StrIn(const QString& s1, const QString& s2);
} // namespace ParseRoutines
