#pragma once

// The words of the expression parser (operators, functions, constants,
// variables) and the evaluation records they run in. The parser itself is in
// ParseExpr.h.

#include "platform/KestruneError.h"

#include <QString>
#include <cstdint>

// What went wrong while compiling or evaluating an expression.
enum class TParserErrorKind {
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
    EParserException(TParserErrorKind kind, const QString& text) : KestruneError(text), m_kind(kind) {}
    TParserErrorKind kind() const noexcept { return m_kind; }

private:
    TParserErrorKind m_kind;
};

// The result of one evaluation routine: None, or the floating-point error it
// detected. Routines check their results explicitly; no signal traps.
enum class TFpError : uint8_t { None, InvalidOp, ZeroDivide, Overflow, IntOverflow };

// Throws the EParserException for a floating-point error (not None).
[[noreturn]] void RaiseFpError(TFpError error);

// What a word's value means (ResultKind).
enum TResultKind : uint8_t {
    rkNumber = 0,
    rkBoolean = 1,
    rkString = 2,
    rkLeftBracket = 3,
    rkRightBracket = 4,
    rkComma = 5,
};

struct TExprRec;
class TExprWord;

// An evaluation routine: reads the doubles its arguments point to and writes
// Res. Returns the floating-point error it detected, if any.
using TExprFunc = TFpError (*)(TExprRec& rec);

// A string routine: two strings in, a number out.
using TStringFunc = double (*)(const QString& s1, const QString& s2);

constexpr int MaxArgs = 6;

// One record of a compiled expression's evaluation list. Its arguments are
// addresses of doubles: a constant's or variable's value, or the Res of an
// earlier record of the same list.
struct TExprRec {
    TExprFunc Func = nullptr;
    double Res = 0;
    double* Args[MaxArgs] = {};
    TExprWord* Word = nullptr; // the word this record runs
    void* Context = nullptr;   // the parser's random generator, for "random" and "randg"
};

// The kinds of word. Value words (constants and variables) hold or point to
// a double; functions and operators have an evaluation routine.
enum class TWordClass : uint8_t {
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
    TExprWord(TWordClass cls, const QString& name);

    // Value words.
    static TExprWord* NewConstant(TWordClass cls, const QString& name, double value);
    static TExprWord* NewVariable(const QString& name, double* address);
    // Functions and operators: precedence 0 and isOperator false for a function.
    static TExprWord* NewFunction(TWordClass cls, const QString& name, TExprFunc func, int argCount,
                                  bool isOperator, int precedence, const QString& description);

    const QString& Name() const { return m_name; }
    TWordClass Class() const { return m_class; }
    TExprFunc Func() const { return m_func; }

    bool IsOperator() const { return m_isOperator; }
    bool IsValue() const;        // a constant or variable (its routine copies its value)
    bool IsFunctionWord() const; // a function or operator with arguments
    bool CanVary() const;
    TResultKind ResultKind() const;
    int ArgCount() const { return m_argCount; }
    int Precedence() const { return m_precedence; }
    const QString& Description() const { return m_description; }
    // The address of a value word's double (null for other words).
    double* ValuePointer();

    // String constants and bound string operations.
    const QString& Text() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    TStringFunc StringFunc() const { return m_stringFunc; }
    void SetStringFunc(TStringFunc f) { m_stringFunc = f; }
    // A bound string operation's value, computed when it is bound, and its kind.
    void SetBoundValue(double value, TResultKind kind);

private:
    QString m_name;
    TWordClass m_class;
    TExprFunc m_func = nullptr;
    bool m_isOperator = false;
    int m_precedence = 0;
    int m_argCount = 0;
    QString m_description;
    double m_value = 0;          // constants and generated variables
    double* m_address = nullptr; // bound variables
    QString m_text;              // string constants
    TStringFunc m_stringFunc = nullptr;
    TResultKind m_boundKind = rkNumber;
};

// Lower-cases ASCII letters only (other characters stay as they are).
QString AsciiLower(const QString& text);

// Evaluation routines of the standard words.
namespace ParseRoutines {
TFpError Copy(TExprRec& r);
TFpError Add(TExprRec& r);
TFpError Subtract(TExprRec& r);
TFpError Multiply(TExprRec& r);
TFpError Divide(TExprRec& r);
TFpError Negate(TExprRec& r);
TFpError Plus(TExprRec& r);
TFpError Percent(TExprRec& r);
TFpError Factorial(TExprRec& r);
TFpError Power(TExprRec& r);
TFpError IntPower(TExprRec& r);
TFpError Div(TExprRec& r);
TFpError Mod(TExprRec& r);
TFpError Increment(TExprRec& r);
TFpError Decrement(TExprRec& r);
TFpError Assign(TExprRec& r);
TFpError Greater(TExprRec& r);
TFpError Less(TExprRec& r);
TFpError GreaterEqual(TExprRec& r);
TFpError LessEqual(TExprRec& r);
TFpError Equal(TExprRec& r);
TFpError NotEqual(TExprRec& r);
TFpError Not(TExprRec& r);
TFpError And(TExprRec& r);
TFpError Or(TExprRec& r);
TFpError Xor(TExprRec& r);
TFpError Exp(TExprRec& r);
TFpError Sqr(TExprRec& r);
TFpError Sqrt(TExprRec& r);
TFpError Abs(TExprRec& r);
TFpError Round(TExprRec& r);
TFpError Trunc(TExprRec& r);
TFpError Ln(TExprRec& r);
TFpError Log10(TExprRec& r);
TFpError LogN(TExprRec& r);
TFpError If(TExprRec& r);
TFpError Random(TExprRec& r);
TFpError RandG(TExprRec& r);
TFpError Max(TExprRec& r);
TFpError Min(TExprRec& r);
TFpError Sin(TExprRec& r);
TFpError Cos(TExprRec& r);
TFpError Tan(TExprRec& r);
TFpError ArcSin(TExprRec& r);
TFpError ArcCos(TExprRec& r);
TFpError ArcTan(TExprRec& r);
TFpError ArcTan2(TExprRec& r);
TFpError Sinh(TExprRec& r);
TFpError Cosh(TExprRec& r);
TFpError Tanh(TExprRec& r);
TFpError ArcSinh(TExprRec& r);
TFpError ArcCosh(TExprRec& r);
TFpError ArcTanh(TExprRec& r);
TFpError DegToRad(TExprRec& r);
TFpError RadToDeg(TExprRec& r);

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
