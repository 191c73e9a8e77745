/*
 * Implements the words of an expression parser and the routines that compute their results. A word
 * holds its class, its routine and either a value of its own or the address of a variable. The
 * numeric routines read their operands through the pointers in a TExprRec, store the result in Res
 * and return an FpError instead of throwing; RaiseFpError turns such a code into an exception.
 * When a routine returns an error, Res is not to be used. The string routines at the end take
 * texts directly and answer with a number.
 */
#include "reports/ParseClass.h"

#include <QStringList>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

// ---------------------------------------------------------------------------
// Words

TExprWord::TExprWord(WordClass cls, const QString& name) : m_name(AsciiLower(name)), m_class(cls)
{
    // Value words get Copy, which passes the first operand on as the result, so they carry a
    // routine just as functions do.
    if (IsValue())
        m_func = ParseRoutines::Copy;
}

std::unique_ptr<TExprWord> TExprWord::NewConstant(WordClass cls, const QString& name, double value)
{
    auto word = std::make_unique<TExprWord>(cls, name);
    word->m_value = value;
    return word;
}

std::unique_ptr<TExprWord> TExprWord::NewVariable(const QString& name, double* address)
{
    // Only the address is kept: the variable must outlive the word, and a later change to it is
    // seen without touching the word.
    auto word = std::make_unique<TExprWord>(WordClass::DoubleVariable, name);
    word->m_address = address;
    return word;
}

std::unique_ptr<TExprWord> TExprWord::NewFunction(WordClass cls, const QString& name, ExprFunctionPtr func,
                                                  int argCount, bool isOperator, int precedence,
                                                  const QString& description)
{
    // Only the upper limit is checked. A count of 0 is accepted, and IsFunctionWord then answers
    // false for the word.
    if (argCount > kMaxArgs)
        throw EParserException(ParserErrorKind::Internal, QStringLiteral("Too many arguments"));
    auto word = std::make_unique<TExprWord>(cls, name);
    word->m_func = func;
    word->m_argCount = argCount;
    word->m_isOperator = isOperator;
    word->m_precedence = precedence;
    word->m_description = description;
    return word;
}

bool TExprWord::IsValue() const
{
    switch (m_class) {
    case WordClass::DoubleConstant:
    case WordClass::Constant:
    case WordClass::BooleanConstant:
    case WordClass::GeneratedVariable:
    case WordClass::DoubleVariable: return true;
    default: return false;
    }
}

bool TExprWord::IsFunctionWord() const { return m_argCount > 0; }

bool TExprWord::CanVary() const
{
    // Goes by class alone: a BoundStringOper answers false even though SetBoundValue can replace
    // its value.
    return m_class == WordClass::DoubleVariable || m_class == WordClass::GeneratedVariable ||
           m_class == WordClass::VaryingFunction;
}

ValueKind TExprWord::ResultKind() const
{
    switch (m_class) {
    case WordClass::BooleanConstant:
    case WordClass::BooleanFunction: return ValueKind::Boolean;
    case WordClass::StringConstant: return ValueKind::String;
    case WordClass::LeftBracket: return ValueKind::LeftBracket;
    case WordClass::RightBracket: return ValueKind::RightBracket;
    case WordClass::Comma: return ValueKind::Comma;
    // The kind last given to SetBoundValue, since this class has no fixed kind of its own.
    case WordClass::BoundStringOper: return m_boundKind;
    default: return ValueKind::Number;
    }
}

// A variable yields the outside address; the other value classes and BoundStringOper yield the
// word's own m_value, so that pointer is good only while the word lives and shows what
// SetBoundValue stores later. Other classes hold no number and give null, which callers must
// expect.
double* TExprWord::ValuePointer()
{
    switch (m_class) {
    case WordClass::DoubleVariable: return m_address;
    case WordClass::DoubleConstant:
    case WordClass::Constant:
    case WordClass::BooleanConstant:
    case WordClass::GeneratedVariable:
    case WordClass::BoundStringOper: return &m_value;
    default: return nullptr;
    }
}

void TExprWord::SetBoundValue(double value, ValueKind kind)
{
    m_value = value;
    m_boundKind = kind;
}

// Only A-Z change, by adding 32 ('A' 65 becomes 97). Accented letters keep their case, so names
// differing only in the case of an Ñ stay different, whatever the locale.
QString AsciiLower(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + 32));
    }
    return out;
}

// ---------------------------------------------------------------------------
// Floating-point errors

void RaiseFpError(FpError error)
{
    // No path returns normally: None and unknown codes end in the Internal exception below, so
    // call this only with a real error. Integer and floating-point overflow share one kind and
    // differ only in their text.
    switch (error) {
    case FpError::InvalidOp:
        throw EParserException(ParserErrorKind::InvalidOp,
                               QStringLiteral("Invalid floating point operation"));
    case FpError::ZeroDivide:
        throw EParserException(ParserErrorKind::ZeroDivide,
                               QStringLiteral("Floating point division by zero"));
    case FpError::Overflow:
        throw EParserException(ParserErrorKind::Overflow, QStringLiteral("Floating point overflow"));
    case FpError::IntOverflow:
        throw EParserException(ParserErrorKind::Overflow, QStringLiteral("Integer overflow"));
    case FpError::None: break;
    }
    throw EParserException(ParserErrorKind::Internal, QStringLiteral("Unknown floating point error"));
}

// ---------------------------------------------------------------------------
// Evaluation routines
//
// Each routine checks its own result, as the processor would with invalid
// operation, division by zero and overflow reported: a NaN input passes
// through arithmetic unreported, a NaN made from numbers is an invalid
// operation, an infinity made from finite numbers an overflow (or a division
// by zero at a pole). Underflow and inexact results are not errors.

namespace ParseRoutines {
namespace {

using E = FpError;

// X, Y and Z follow the operand pointers without a check, so the record must have as many set as
// the routine reads.
inline double X(const TExprRec& r) { return *r.Args[0]; }
inline double Y(const TExprRec& r) { return *r.Args[1]; }
inline double Z(const TExprRec& r) { return *r.Args[2]; }

// Checks the result v against its operand a before storing it. The square root of -1 is a NaN made
// from a number, hence InvalidOp; exp(1000) is an infinity made from a finite number, hence pole.
// An infinite operand may give an infinite result without error.
inline E Result1(TExprRec& r, double a, double v, E pole = E::Overflow)
{
    if (std::isnan(v)) {
        if (!std::isnan(a))
            return E::InvalidOp;
    } else if (std::isinf(v) && std::isfinite(a)) {
        return pole;
    }
    r.Res = v;
    return E::None;
}

// Infinity minus infinity gives a NaN although neither operand is one, so it is reported as
// InvalidOp.
inline E Result2(TExprRec& r, double a, double b, double v)
{
    if (std::isnan(v)) {
        if (!std::isnan(a) && !std::isnan(b))
            return E::InvalidOp;
    } else if (std::isinf(v) && std::isfinite(a) && std::isfinite(b)) {
        return E::Overflow;
    }
    r.Res = v;
    return E::None;
}

// Rounds to the nearest 64-bit integer, halves to even. NaN and values
// outside the 64-bit range are invalid operations.
inline E ToInt64(double x, int64_t& out)
{
    if (std::isnan(x))
        return E::InvalidOp;
    // Halves go to even under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    const double n = std::nearbyint(x);
    // The upper bound is exclusive because 2^63 exists as a double but not as an int64_t, while
    // -2^63 fits. Casting a value outside the range would be undefined behaviour.
    if (!(n >= -9223372036854775808.0 && n < 9223372036854775808.0))
        return E::InvalidOp;
    out = static_cast<int64_t>(n);
    return E::None;
}

inline E Bool(TExprRec& r, bool value)
{
    r.Res = value ? 1.0 : 0.0;
    return E::None;
}

inline bool AnyNaN(double a, double b) { return std::isnan(a) || std::isnan(b); }

// x raised to the power y, as the real power function: y = 0 gives 1.
E RealPower(TExprRec& r, double x, double y)
{
    // Tested before NaN, so even NaN to the power 0 gives 1.
    if (y == 0) {
        r.Res = 1;
        return E::None;
    }
    if (AnyNaN(x, y)) {
        r.Res = std::numeric_limits<double>::quiet_NaN();
        return E::None;
    }
    // std::pow would return an infinity here, which Result2 would report as an overflow instead of
    // a division by zero.
    if (x == 0 && y < 0)
        return E::ZeroDivide;
    // A negative base with a fractional exponent, such as -8 to the 0.5, comes back as NaN and so
    // becomes InvalidOp.
    return Result2(r, x, y, std::pow(x, y));
}

// x raised to the integer power n by repeated squaring, in extended
// precision so that a negative power of a large base underflows quietly.
E IntegerPower(TExprRec& r, double x, int64_t n)
{
    if (n == 0) {
        r.Res = 1;
        return E::None;
    }
    if (std::isnan(x)) {
        r.Res = x;
        return E::None;
    }
    if (x == 0 && n < 0)
        return E::ZeroDivide;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude 2^63
    // has no signed form.
    uint64_t m = n < 0 ? uint64_t(0) - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    long double base = x;
    long double result = 1;
    // For n = 5 (binary 101): result becomes x, base goes to x^2 and then x^4, and the last bit
    // makes result x^5. The final squaring is skipped, as nothing would use it.
    while (m != 0) {
        if (m & 1u)
            result *= base;
        m >>= 1;
        if (m != 0)
            base *= base;
    }
    if (n < 0)
        result = 1 / result;
    const double v = static_cast<double>(result);
    // The value may fit a long double and still become infinite when narrowed to double, so the
    // check comes after the conversion.
    if (std::isinf(v) && std::isfinite(x))
        return E::Overflow;
    r.Res = v;
    return E::None;
}

E Logarithm(double x, double& out)
{
    if (std::isnan(x)) {
        out = x;
        return E::None;
    }
    // Negative zero is not below 0, so it goes on to the next test and counts as the pole at zero.
    if (x < 0)
        return E::InvalidOp;
    if (x == 0)
        return E::ZeroDivide;
    out = std::log(x);
    return E::None;
}

E Quotient(TExprRec& r, double x, double y)
{
    if (AnyNaN(x, y)) {
        r.Res = std::numeric_limits<double>::quiet_NaN();
        return E::None;
    }
    // 0/0 is invalid and a finite number over zero is a division by zero, but an infinity over
    // zero stays infinite, with its sign flipped for a negative zero.
    if (y == 0) {
        if (x == 0)
            return E::InvalidOp;
        if (std::isfinite(x))
            return E::ZeroDivide;
        r.Res = std::signbit(y) ? -x : x;
        return E::None;
    }
    return Result2(r, x, y, x / y);
}

// The cast is unchecked: Context must point to a live std::mt19937_64 for Random and RandG. Each
// draw advances that generator.
std::mt19937_64& Generator(TExprRec& r) { return *static_cast<std::mt19937_64*>(r.Context); }

} // namespace

E Copy(TExprRec& r)
{
    r.Res = X(r);
    return E::None;
}

E Add(TExprRec& r) { return Result2(r, X(r), Y(r), X(r) + Y(r)); }
E Subtract(TExprRec& r) { return Result2(r, X(r), Y(r), X(r) - Y(r)); }
E Multiply(TExprRec& r) { return Result2(r, X(r), Y(r), X(r) * Y(r)); }
E Divide(TExprRec& r) { return Quotient(r, X(r), Y(r)); }

// Changing the sign can neither overflow nor create a NaN, so the result needs no check.
E Negate(TExprRec& r)
{
    r.Res = -X(r);
    return E::None;
}

E Plus(TExprRec& r)
{
    r.Res = X(r);
    return E::None;
}

E Percent(TExprRec& r) { return Result1(r, X(r), X(r) * 0.01); }

// The operand is rounded first, so 3.5 becomes 4 and gives 4 * 3 * 2 = 24. Zero, one and negative
// numbers skip the loop and give 1. The largest factorial that fits is that of 170.
E Factorial(TExprRec& r)
{
    int64_t n = 0;
    if (E e = ToInt64(X(r), n); e != E::None)
        return e;
    // f(v) = 1 for v <= 1.1, else v * f(v - 1); as a loop, which ends by
    // overflow after at most 171 steps.
    double result = 1;
    for (double v = static_cast<double>(n); v > 1.1; v -= 1) {
        result *= v;
        if (std::isinf(result))
            return E::Overflow;
    }
    r.Res = result;
    return E::None;
}

E Power(TExprRec& r) { return RealPower(r, X(r), Y(r)); }

// Unlike Power, rounds the exponent to an integer: 2 with exponent 2.5 gives 2^2 = 4. A NaN
// exponent is therefore an error, while a NaN base passes through.
E IntPower(TExprRec& r)
{
    int64_t n = 0;
    if (E e = ToInt64(Y(r), n); e != E::None)
        return e;
    return IntegerPower(r, X(r), n);
}

namespace {
// Both operands rounded to 64-bit integers.
E Integers(const TExprRec& r, int64_t& a, int64_t& b)
{
    if (E e = ToInt64(X(r), a); e != E::None)
        return e;
    return ToInt64(Y(r), b);
}
} // namespace

E Div(TExprRec& r)
{
    int64_t a = 0, b = 0;
    if (E e = Integers(r, a, b); e != E::None)
        return e;
    // Tested after rounding, so a divisor of 0.4 also counts as zero. It is reported as InvalidOp,
    // where Divide reports ZeroDivide.
    if (b == 0)
        return E::InvalidOp;
    // The quotient would be 2^63, which int64_t cannot hold; the division itself would be
    // undefined behaviour.
    if (a == std::numeric_limits<int64_t>::min() && b == -1)
        return E::IntOverflow;
    // Integer division cuts toward zero: -7 by 2 gives -3.
    r.Res = static_cast<double>(a / b);
    return E::None;
}

E Mod(TExprRec& r)
{
    int64_t a = 0, b = 0;
    if (E e = Integers(r, a, b); e != E::None)
        return e;
    if (b == 0)
        return E::InvalidOp;
    // A remainder by -1 is 0 anyway, and answering it directly avoids the overflow of the smallest
    // int64_t % -1. Otherwise the sign follows the dividend: -7 by 2 gives -1.
    r.Res = b == -1 ? 0.0 : static_cast<double>(a % b);
    return E::None;
}

// Writes through the operand pointer, so the variable itself changes as well as the result. The
// first operand must therefore point to storage meant to be modified; Decrement and Assign need
// the same.
E Increment(TExprRec& r)
{
    *r.Args[0] += 1;
    r.Res = *r.Args[0];
    return E::None;
}

E Decrement(TExprRec& r)
{
    *r.Args[0] -= 1;
    r.Res = *r.Args[0];
    return E::None;
}

E Assign(TExprRec& r)
{
    // The first operand is only written, never read, so its old value may be NaN. A NaN on the
    // right is stored without an error.
    const double y = Y(r);
    *r.Args[0] = y;
    r.Res = y;
    return E::None;
}

E Greater(TExprRec& r)
{
    // A comparison with NaN would quietly come out false, so it is reported instead, here and in
    // the other comparisons.
    if (AnyNaN(X(r), Y(r)))
        return E::InvalidOp;
    return Bool(r, X(r) > Y(r));
}

E Less(TExprRec& r)
{
    if (AnyNaN(X(r), Y(r)))
        return E::InvalidOp;
    return Bool(r, X(r) < Y(r));
}

E GreaterEqual(TExprRec& r)
{
    if (AnyNaN(X(r), Y(r)))
        return E::InvalidOp;
    // The tolerance matters only near zero: 0 counts as >= 5e-31, but 1 + 1e-30 is still exactly 1
    // in a double.
    return Bool(r, X(r) + 1e-30 >= Y(r));
}

E LessEqual(TExprRec& r)
{
    if (AnyNaN(X(r), Y(r)))
        return E::InvalidOp;
    return Bool(r, Y(r) + 1e-30 >= X(r));
}

E Equal(TExprRec& r)
{
    // The NaN test on the difference covers NaN operands and also two infinities of the same sign.
    // The tolerance is absolute, so 1 and 1.000001 are different.
    const double d = std::fabs(X(r) - Y(r));
    if (std::isnan(d))
        return E::InvalidOp;
    return Bool(r, d < 1e-30);
}

E NotEqual(TExprRec& r)
{
    const double d = std::fabs(X(r) - Y(r));
    if (std::isnan(d))
        return E::InvalidOp;
    return Bool(r, d > 1e-30);
}

E Not(TExprRec& r)
{
    int64_t a = 0;
    if (E e = ToInt64(X(r), a); e != E::None)
        return e;
    // Keeps the low byte and flips its lowest bit: 0 gives 1 and 1 gives 0, but 2 gives 3, which
    // If still takes as true.
    r.Res = static_cast<double>((a & 0xFF) ^ 1);
    return E::None;
}

namespace {
// Serves And, Or and Xor on operands rounded to integers: 6 and 3 give 2, 7 and 5. For 0 and 1
// this matches the logical operators. A result beyond 2^53 may lose low bits on the way back to
// double.
template <typename Op>
E Bitwise(TExprRec& r, Op op)
{
    int64_t a = 0, b = 0;
    if (E e = Integers(r, a, b); e != E::None)
        return e;
    r.Res = static_cast<double>(op(a, b));
    return E::None;
}
} // namespace

E And(TExprRec& r)
{
    return Bitwise(r, [](int64_t a, int64_t b) { return a & b; });
}
E Or(TExprRec& r)
{
    return Bitwise(r, [](int64_t a, int64_t b) { return a | b; });
}
E Xor(TExprRec& r)
{
    return Bitwise(r, [](int64_t a, int64_t b) { return a ^ b; });
}

E Exp(TExprRec& r) { return Result1(r, X(r), std::exp(X(r))); }
E Sqr(TExprRec& r) { return Result1(r, X(r), X(r) * X(r)); }
E Sqrt(TExprRec& r) { return Result1(r, X(r), std::sqrt(X(r))); }

E Abs(TExprRec& r)
{
    r.Res = std::fabs(X(r));
    return E::None;
}

E Round(TExprRec& r)
{
    int64_t a = 0;
    if (E e = ToInt64(X(r), a); e != E::None)
        return e;
    // The trip through an integer also turns a small negative such as -0.4 into plain 0.
    r.Res = static_cast<double>(a);
    return E::None;
}

E Trunc(TExprRec& r)
{
    const double x = X(r);
    if (std::isnan(x))
        return E::InvalidOp;
    const double t = std::trunc(x);
    // Same range rule as in ToInt64, but the fraction is dropped instead of rounded: -2.7 gives
    // -2.
    if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0))
        return E::InvalidOp;
    r.Res = static_cast<double>(static_cast<int64_t>(t));
    return E::None;
}

E Ln(TExprRec& r)
{
    double v = 0;
    if (E e = Logarithm(X(r), v); e != E::None)
        return e;
    r.Res = v;
    return E::None;
}

E Log10(TExprRec& r)
{
    const double x = X(r);
    double v = 0;
    // Called for its checks only; v is discarded and std::log10 computes the result from x itself.
    if (E e = Logarithm(x, v); e != E::None)
        return e;
    r.Res = std::isnan(x) ? x : std::log10(x);
    return E::None;
}

E LogN(TExprRec& r)
{
    double base = 0, value = 0;
    // The first operand is the base and the second the value: 2 and 8 give ln 8 / ln 2 = 3. The
    // value is checked first, so its error wins when both are bad. A base of 1 has logarithm 0,
    // which Quotient reports.
    if (E e = Logarithm(Y(r), value); e != E::None)
        return e;
    if (E e = Logarithm(X(r), base); e != E::None)
        return e;
    return Quotient(r, value, base);
}

E If(TExprRec& r)
{
    int64_t a = 0;
    if (E e = ToInt64(X(r), a); e != E::None)
        return e;
    // Only the low byte of the rounded condition counts, so 0.4 and 256 are both false. The value
    // not chosen is never read, and a NaN in the chosen one passes through.
    r.Res = (a & 0xFF) != 0 ? Y(r) : Z(r);
    return E::None;
}

E Random(TExprRec& r)
{
    // Reads no operand; the result lies from 0 up to, but not including, 1.
    r.Res = std::uniform_real_distribution<double>(0.0, 1.0)(Generator(r));
    return E::None;
}

E RandG(TExprRec& r)
{
    const double mean = X(r);
    const double sd = Y(r);
    // The distribution is created anew for each call, so nothing carries over between draws except
    // the generator's state. With mean 10 and sd 2, a draw of -0.5 gives 9.
    const double g = std::normal_distribution<double>(0.0, 1.0)(Generator(r));
    return Result2(r, mean, sd, mean + sd * g);
}

E Max(TExprRec& r)
{
    // Without this test a NaN would make the comparison false and the routine would silently pick
    // the second operand.
    if (AnyNaN(X(r), Y(r)))
        return E::InvalidOp;
    r.Res = X(r) >= Y(r) ? X(r) : Y(r);
    return E::None;
}

E Min(TExprRec& r)
{
    if (AnyNaN(X(r), Y(r)))
        return E::InvalidOp;
    r.Res = X(r) > Y(r) ? Y(r) : X(r);
    return E::None;
}

// Operands outside a function's domain need no tests in this group: the library returns NaN, as
// for the sine of an infinity or the arcsine of 2, and Result1 reports InvalidOp.
E Sin(TExprRec& r) { return Result1(r, X(r), std::sin(X(r))); }
E Cos(TExprRec& r) { return Result1(r, X(r), std::cos(X(r))); }
E Tan(TExprRec& r) { return Result1(r, X(r), std::tan(X(r))); }
E ArcSin(TExprRec& r) { return Result1(r, X(r), std::asin(X(r))); }
E ArcCos(TExprRec& r) { return Result1(r, X(r), std::acos(X(r))); }
E ArcTan(TExprRec& r) { return Result1(r, X(r), std::atan(X(r))); }
// The first operand is the ordinate and the second the abscissa: 1 and 0 give pi/2.
E ArcTan2(TExprRec& r) { return Result2(r, X(r), Y(r), std::atan2(X(r), Y(r))); }
E Sinh(TExprRec& r) { return Result1(r, X(r), std::sinh(X(r))); }
E Cosh(TExprRec& r) { return Result1(r, X(r), std::cosh(X(r))); }
E Tanh(TExprRec& r) { return Result1(r, X(r), std::tanh(X(r))); }
E ArcSinh(TExprRec& r) { return Result1(r, X(r), std::asinh(X(r))); }
E ArcCosh(TExprRec& r) { return Result1(r, X(r), std::acosh(X(r))); }

E ArcTanh(TExprRec& r)
{
    const double x = X(r);
    // At 1 and -1 std::atanh returns an infinity, which Result1 would report as an overflow.
    // Beyond them it returns NaN, hence InvalidOp.
    if (std::fabs(x) == 1)
        return E::ZeroDivide;
    return Result1(r, x, std::atanh(x));
}

E DegToRad(TExprRec& r) { return Result1(r, X(r), X(r) * (std::numbers::pi / 180.0)); }
E RadToDeg(TExprRec& r) { return Result1(r, X(r), X(r) * (180.0 / std::numbers::pi)); }

// String words compare byte by byte (the UTF-8 bytes, whose order is the
// order of the characters).

double Pos(const QString& s1, const QString& s2)
{
    // indexOf finds an empty text at index 0, which would come out as position 1.
    if (s1.isEmpty())
        return 0;
    // Positions count from 1 in QString units: "b" in "abc" gives 2. A missing text has index -1
    // and so gives 0.
    return static_cast<double>(s2.indexOf(s1, 0, Qt::CaseSensitive) + 1);
}

namespace {
// QString's own comparison goes by UTF-16 units, which would sort characters beyond U+FFFF before
// those from U+E000 to U+FFFF; UTF-8 bytes keep code point order.
int ByteCompare(const QString& a, const QString& b) { return a.toUtf8().compare(b.toUtf8()); }
} // namespace

double StrEqual(const QString& s1, const QString& s2) { return ByteCompare(s1, s2) == 0 ? 1 : 0; }
double StrGreater(const QString& s1, const QString& s2) { return ByteCompare(s1, s2) > 0 ? 1 : 0; }
double StrLess(const QString& s1, const QString& s2) { return ByteCompare(s1, s2) < 0 ? 1 : 0; }
double StrGreaterEqual(const QString& s1, const QString& s2) { return ByteCompare(s1, s2) >= 0 ? 1 : 0; }
double StrLessEqual(const QString& s1, const QString& s2) { return ByteCompare(s1, s2) <= 0 ? 1 : 0; }
double StrNotEqual(const QString& s1, const QString& s2) { return ByteCompare(s1, s2) != 0 ? 1 : 0; }

double StrIn(const QString& s1, const QString& s2)
{
    // The parts of s2 cut at a literal comma, untrimmed.
    const QStringList parts = s2.split(QLatin1Char(','), Qt::KeepEmptyParts);
    // "b" is found in "a,b" but not in "a, b", whose second part is " b". An empty s1 matches any
    // empty part, including the single one that an empty s2 yields.
    for (const QString& part : parts)
        if (ByteCompare(s1, part) == 0)
            return 1;
    return 0;
}

} // namespace ParseRoutines
