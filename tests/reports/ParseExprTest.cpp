/*
 * Compiles short texts with the expression parser, evaluates them and compares value, boolean
 * flag, error kind and message with expected ones. Table rows and the reference file go through
 * Compute, which turns the parser's exceptions into an Outcome that can be compared. The later
 * tests mostly call the parser directly, because they depend on the index that AddExpression
 * returns, on variable storage that outlives one evaluation, or on the number of compilations.
 * Most tests use the word spellings from WordParser; one uses the C spellings and switches between
 * the two on a live parser.
 */
#include "reports/ParseExpr.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using K = ParserErrorKind;

// What one text gave: a value (and whether it was boolean) or an error.
struct Outcome {
    // Stays 0 when an error stopped the computation, so check error before reading it.
    double value = 0;
    // True only when AsBoolean accepted the expression; a plain number such as 14 leaves it false
    // without counting as an error.
    bool boolean = false;
    std::optional<K> error;
    // Filled together with error; empty after a success.
    QString message;
};

// Errors from compiling and from evaluating land in the same fields, so a caller cannot tell which
// step failed. That keeps the tables independent of constant folding, which can raise an error
// such as 1/0 while the text is still being compiled.
Outcome Compute(TExpressionParser& parser, const QString& text)
{
    Outcome out;
    try {
        const int index = parser.AddExpression(text);
        out.value = parser.Evaluate(index);
        // AsBoolean throws for an expression that is not boolean. The inner handler swallows that,
        // since otherwise every plain number would be reported as an error by the outer one.
        try {
            parser.AsBoolean(index);
            out.boolean = true;
        } catch (const EParserException&) {
        }
    } catch (const EParserException& e) {
        out.error = e.kind();
        out.message = e.text();
    }
    return out;
}

// A parser in the word spellings, as the condition parser uses it.
std::unique_ptr<TCStyleParser> WordParser(QChar dec = QLatin1Char('.'), QChar sep = QLatin1Char(','))
{
    // The parser starts in the C spellings, so they must be switched off before the first text is
    // added: "not", "and", "mod" and the postfix "!" are wanted here.
    auto parser = std::make_unique<TCStyleParser>(dec, sep);
    parser->SetCStyle(false);
    return parser;
}

// Not every message carries this prefix: "Unequal brackets" and the floating point messages come
// without it, so the rows spell out which form they expect.
const QString P = QStringLiteral("Error in math expression: ");
const QString TooFew = P + QStringLiteral("Syntax error: function or operand has too few arguments");
const QString TooMany = P + QStringLiteral("Syntax error: function or operand has too many arguments");
// NaN equals nothing, itself included, so the table test recognises this expected value with
// std::isnan and not by comparison.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One line of a table. In a row that expects an error the value is ignored; by convention it is 0
// with boolean -1. An empty {} for error means that the text must succeed.
struct Row {
    const char* text;
    double value;           // expected value (NaN: expect NaN) when no error
    int boolean;            // 1 boolean, 0 number, -1 not checked
    std::optional<K> error; // expected error kind
    QString message = {};   // expected message, when it matters
};

// GoogleTest finds this by argument-dependent lookup and prints the text of a failing row; without
// it the parameter would be shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const Row& r) { return os << r.text; }

// Shared by all the tables below and without state of its own.
class WordStyleTable : public ::testing::TestWithParam<Row> {};

TEST_P(WordStyleTable, GivesTheValueOrTheError)
{
    const Row& row = GetParam();
    // Each row gets a new parser, so a name generated or assigned by one text, such as "zz",
    // cannot change the result of another.
    auto parser = WordParser();
    const Outcome out = Compute(*parser, QString::fromUtf8(row.text));
    if (row.error) {
        // Must be an ASSERT: the next line dereferences the optional, which is undefined when no
        // error was raised.
        ASSERT_TRUE(out.error.has_value()) << "value " << out.value;
        EXPECT_EQ(*out.error, *row.error) << out.message.toStdString();
        // Rows without a message fix only the kind of error and leave its wording open.
        if (!row.message.isEmpty()) {
            EXPECT_EQ(out.message, row.message);
        }
        return;
    }
    ASSERT_FALSE(out.error.has_value()) << out.message.toStdString();
    if (std::isnan(row.value)) {
        EXPECT_TRUE(std::isnan(out.value)) << out.value;
    } else {
        // Allows a difference of 4 units in the last place, which rows such as 3 + 2 % = 3.02 may
        // need because their values have no exact binary form.
        EXPECT_DOUBLE_EQ(out.value, row.value);
    }
    if (row.boolean >= 0) {
        EXPECT_EQ(out.boolean, row.boolean == 1);
    }
}

// Expected values are worked out by hand from the precedence levels and the
// word definitions (lower level binds tighter; equal levels group from the left).
INSTANTIATE_TEST_SUITE_P(
    Precedence, WordStyleTable,
    ::testing::Values(Row{"2 + 3 * 4", 14, 0, {}}, Row{"2 * 3 + 4", 10, 0, {}}, Row{"8 - 3 - 2", 3, 0, {}},
                      Row{"2 ^ 3 ^ 2", 64, 0, {}}, // left-associative power
                      Row{"-2 ^ 2", 4, 0, {}},     // the sign binds first
                      Row{"- 2 ^ 2", 4, 0, {}}, Row{"2 ^ -3", 0.125, 0, {}},
                      Row{"2 ^ 2.5", 5.656854249492380195, 0, {}}, // real power: 4 * sqrt(2)
                      Row{"2 ^ 3", 8, 0, {}},                      // integer power
                      Row{"not 1 = 2", 1, 1, {}},                  // comparison binds before not
                      Row{"1 = 1 and 2 = 3", 0, 1, {}}, Row{"not (1 = 1) and 1", 0, 1, {}},
                      Row{"1 + 2 in 3", 1, 0, {}}, // "in" binds tighter than "+"
                      Row{"1 < 2 < 3", 1, 1, {}}, Row{"3 > 2 > 1", 0, 1, {}}, Row{"2 = 2 = 2", 0, 1, {}},
                      Row{"1 = 1 not", 0, 1, {}}, // a one-operand word after a tree applies to it
                      Row{"(((1 + 2)) * (3))", 9, 0, {}}, Row{"max(1 + 1, 3) * 2 - min(4, 2 ^ 3)", 2, 0, {}},
                      Row{"if(1 = 1, 10, 20) + 1", 11, 0, {}},
                      Row{"max(1,2) max(3)", 3, 0, {}} // the tree so far is max's first argument
                      ));

// Postfix words bind tighter than the power: 2^3! is 2^6 = 64, not 8!. A percent applies to its
// own operand only, so 3 + 2 % is 3 + 0.02. A run of separate signs folds into one: in 2 * - + - 3
// the two minus signs cancel, leaving 2 * 3. The largest factorial that fits a double is 170!, so
// 171! is the first to overflow.
INSTANTIATE_TEST_SUITE_P(
    SignsAndPostfix, WordStyleTable,
    ::testing::Values(Row{"--5", 4, 0, {}},   // one word: decrement
                      Row{"- - 5", 5, 0, {}}, // two signs collapse to plus
                      Row{"5--", 4, 0, {}}, Row{"- - - 5", -5, 0, {}}, Row{"2 * - + - 3", 6, 0, {}},
                      Row{"-3!", 1, 0, {}}, // (-3)! = 1
                      Row{"3!", 6, 0, {}}, Row{"3! !", 720, 0, {}}, Row{"2^3!", 64, 0, {}},
                      Row{"170!", 7.257415615307998967e306, 0, {}},
                      Row{"171!", 0, -1, K::Overflow, QStringLiteral("Floating point overflow")},
                      Row{"1e9!", 0, -1, K::Overflow}, // a loop, not a recursion as deep as the value
                      Row{"50 % * 2", 1, 0, {}}, Row{"3 + 2 %", 3.02, 0, {}},
                      Row{"2 ^ 3 %", 1, 0, {}} // integer power of round(0.03)
                      ));

// The logical words work on bits and still count as boolean: 2 and 1 share no bit and give 0,
// while 2 or 1 gives 3. The "not" rows fit flipping the lowest bit of the low byte: 2 becomes 3,
// 256 has low byte 0 and becomes 1, -1 has low byte 255 and becomes 254. Operands of div are
// rounded first, halves to even, so 7.5 counts as 8. The lowest 64-bit integer mod -1 needs care
// in the parser, as the plain C++ operation is undefined.
INSTANTIATE_TEST_SUITE_P(IntegersAndRounding, WordStyleTable,
                         ::testing::Values(Row{"$ff + 1", 256, 0, {}}, Row{"$10", 16, 0, {}},
                                           Row{"if(256,1,2)", 2, 0, {}}, // low eight bits of 256 are 0
                                           Row{"if(0,1,2)", 2, 0, {}}, Row{"not 0", 1, 1, {}},
                                           Row{"not 256", 1, 1, {}}, Row{"not 2", 3, 1, {}},
                                           Row{"not (-1)", 254, 1, {}}, Row{"2 and 1", 0, 1, {}},
                                           Row{"2 or 1", 3, 1, {}}, Row{"3 xor 1", 2, 1, {}},
                                           Row{"round(2.5)", 2, 0, {}}, // halves to even
                                           Row{"round(3.5)", 4, 0, {}}, Row{"round(-2.5)", -2, 0, {}},
                                           Row{"round(-0.5)", 0, 0, {}}, Row{"trunc(-2.7)", -2, 0, {}},
                                           Row{"-7 div 2", -3, 0, {}}, // quotient toward zero
                                           Row{"-7 mod 3", -1, 0, {}}, // remainder with the sign of x
                                           Row{"7 mod -3", 1, 0, {}}, Row{"-7 mod -3", -1, 0, {}},
                                           Row{"7.5 div 2", 4, 0, {}}, // 8 div 2
                                           Row{"-9223372036854775808 mod -1", 0, 0, {}},
                                           Row{"intpower(2, -2)", 0.25, 0, {}},
                                           Row{"intpower(10, -400)", 0, 0, {}} // underflow is no error
                                           ));

// A pole gives ZeroDivide and an undefined result gives InvalidOp: 1/0 against 0/0, ln(0) against
// ln(-1). logN(1, 5) is a pole because ln(1) is 0 in the denominator. Integer division by zero is
// InvalidOp, unlike 1/0. The limits are those of the types: exp overflows above about 709.78, 1e19
// exceeds the 64-bit maximum of about 9.22e18, and 17 hexadecimal digits need more than 64 bits.
// Too small a result becomes 0 without an error.
INSTANTIATE_TEST_SUITE_P(
    FloatingPointErrors, WordStyleTable,
    ::testing::Values(
        Row{"1/0", 0, -1, K::ZeroDivide, QStringLiteral("Floating point division by zero")},
        Row{"0/0", 0, -1, K::InvalidOp, QStringLiteral("Invalid floating point operation")},
        Row{"sqrt(-1)", 0, -1, K::InvalidOp}, Row{"ln(0)", 0, -1, K::ZeroDivide},
        Row{"ln(-1)", 0, -1, K::InvalidOp}, Row{"logN(1, 5)", 0, -1, K::ZeroDivide},
        Row{"arcsin(2)", 0, -1, K::InvalidOp}, Row{"arctanh(1)", 0, -1, K::ZeroDivide},
        Row{"0 ^ -1", 0, -1, K::ZeroDivide}, Row{"(-8) ^ 0.5", 0, -1, K::InvalidOp},
        Row{"1e308*10", 0, -1, K::Overflow}, Row{"exp(710)", 0, -1, K::Overflow},
        Row{"sqr(1e200)", 0, -1, K::Overflow}, Row{"intpower(10, 400)", 0, -1, K::Overflow},
        Row{"exp(-1000)", 0, 0, {}}, Row{"5 mod 0", 0, -1, K::InvalidOp}, Row{"5 div 0", 0, -1, K::InvalidOp},
        Row{"round(1e19)", 0, -1, K::InvalidOp}, // outside the 64-bit range
        Row{"-9223372036854775808 div -1", 0, -1, K::Overflow, QStringLiteral("Integer overflow")},
        Row{"if(1,2,1/0)", 0, -1, K::ZeroDivide}, // both branches are evaluated
        Row{"1e400", 0, -1, K::Conversion, QStringLiteral("'1e400' is not a valid floating point value")},
        Row{"1e", 0, -1, K::Conversion}, Row{"$12345678901234567", 0, -1, K::Conversion},
        Row{"1e-400", 0, 0, {}}, Row{"zz", NaN, 0, {}}, // an unknown name is NaN ...
        Row{"zz + 1", NaN, 0, {}},                      // ... through arithmetic ...
        Row{"zz = 1", 0, -1, K::InvalidOp},             // ... but not compared ...
        Row{"round(zz)", 0, -1, K::InvalidOp},          // ... or rounded
        Row{"max(zz, 1)", 0, -1, K::InvalidOp}));

// The order of the parser's checks shows in the messages: ")1(" is unbalanced too but reports the
// missing operand, while "1)+(2", with as many opening as closing brackets, reports them as
// unequal. "2--3" is not 5: "--" is read as one decrement word, which leaves the 3 without a
// place. "max(1,2) max(3,4)" fails where "max(1,2) max(3)" passes, because the first result
// already takes one of the two places.
INSTANTIATE_TEST_SUITE_P(
    SyntaxErrors, WordStyleTable,
    ::testing::Values(
        Row{"a b", 0, -1, K::Syntax, P + QStringLiteral("a two space limited variables/constants")},
        Row{"foo(1)", 0, -1, K::Syntax, P + QStringLiteral("foo is an unknown function")},
        Row{"()", 0, -1, K::Syntax, P + QStringLiteral("Empty brackets ()")},
        Row{"(1", 0, -1, K::Syntax, QStringLiteral("Unequal brackets")},
        Row{"1)+(2", 0, -1, K::Syntax, QStringLiteral("Unequal brackets")},
        Row{"1 +", 0, -1, K::Syntax, TooFew},
        Row{"1 , 2", 0, -1, K::Syntax, P + QStringLiteral("Syntax error in expression 1 , 2")},
        Row{"(1)(2)", 0, -1, K::Syntax, P + QStringLiteral("Missing operand between )(")},
        Row{"(1) 2", 0, -1, K::Syntax, P + QStringLiteral("Missing operand between ) and constant/variable")},
        Row{")1(", 0, -1, K::Syntax, P + QStringLiteral("Missing operand between ) and constant/variable")},
        Row{"1 (2)", 0, -1, K::Syntax, P + QStringLiteral("Missing operand between constant/variable and (")},
        Row{"not -1", 0, -1, K::Syntax, TooFew}, Row{"a + not b", 0, -1, K::Syntax, TooFew},
        Row{"2 in -3", 0, -1, K::Syntax, TooFew},
        Row{"sqrt 4", 0, -1, K::Syntax, P + QStringLiteral("sqrt needs a bracketed argument list")},
        Row{"max(1,)", 0, -1, K::Syntax},
        Row{"'a' + 1", 0, -1, K::Syntax, P + QStringLiteral("String used as a number")},
        Row{"'a' + 'b'", 0, -1, K::Syntax, QStringLiteral("+ is not a valid string operand")},
        Row{"pos('a' 'b')", 0, -1, K::Syntax},
        Row{"  ", 0, -1, K::Syntax, P + QStringLiteral("Empty expression")},
        Row{"not not 1", 1, 0, {}}, // the pair cancels: plain 1, not boolean
        // Operands the tree would have no place for.
        Row{"2 not 3", 0, -1, K::Syntax, TooMany}, Row{"5 % 3", 0, -1, K::Syntax, TooMany},
        Row{"2--3", 0, -1, K::Syntax, TooMany}, Row{"2++3", 0, -1, K::Syntax, TooMany},
        Row{"max(1,2,3)", 0, -1, K::Syntax, TooMany}, Row{"3! 2", 0, -1, K::Syntax, TooMany},
        Row{"(1+2) max(3,4)", 0, -1, K::Syntax, TooMany},
        Row{"max(1,2) max(3,4)", 0, -1, K::Syntax, TooMany}));

// Positions count from 1, and 0 means not found: pos('c','abc') + pos('a','abc') is 3 + 1 = 4.
// With "in", the right-hand string is split at commas, so 'a, b' has the parts "a" and " b", and
// 'b' matches neither.
INSTANTIATE_TEST_SUITE_P(Strings, WordStyleTable,
                         ::testing::Values(Row{"'abc' = 'ABC'", 1, 1, {}}, // the whole text is lower-cased
                                           Row{"'abc' < 'abd'", 1, 1, {}}, Row{"'b' in 'a,b,c'", 1, 1, {}},
                                           Row{"'b' in 'a, b'", 0, 1, {}}, // parts are not trimmed
                                           Row{"pos('b','abc')", 2, 0, {}}, Row{"pos('z','abc')", 0, 0, {}},
                                           Row{"pos('b') = 0", 1, 1, {}},
                                           Row{"pos('c','abc') + pos('a','abc')", 4, 0, {}},
                                           Row{"'it''s'", 0, -1, K::Syntax}
                                           // no escapes: two literals in a row
                                           ));

// 4000 texts, mostly well formed, some random, with the values of an
// independent model of the tree rules (fixtures/make_tree_reference.py): the
// parser agrees on every text the rules accept whole, and refuses the others.
TEST(ExpressionParser, AgreesWithTheReferenceModelOfTheTreeRules)
{
    QFile file(QStringLiteral(KESTRUNE_TEST_DATA_DIR "/tree_reference.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One parser serves all the rows, so this also checks that a refused text leaves nothing
    // behind that spoils the texts after it.
    auto parser = WordParser();
    int rows = 0, values = 0, mismatches = 0;
    while (!file.atEnd()) {
        // trimmed() removes the line end but also a trailing tab, so a row with an empty second
        // column splits into one part and stops the test at the size check.
        const QStringList parts = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char('\t'));
        ASSERT_EQ(parts.size(), 2);
        const QString& text = parts[0];
        const QString& expected = parts[1];
        const Outcome out = Compute(*parser, text);
        ++rows;
        bool ok;
        // An error of any kind satisfies both words; the kinds are checked in the tables above.
        if (expected == QLatin1String("error") || expected == QLatin1String("dropped")) {
            ok = out.error.has_value();
        } else if (expected == QLatin1String("nan")) {
            ok = !out.error && std::isnan(out.value);
            ++values;
        } else {
            ok = !out.error && out.value == expected.toDouble();
            ++values;
        }
        // The count goes up only for a mismatch, thanks to the short circuit, and goes on past 20.
        // Only the first 20 are printed, so one broken rule does not flood the log.
        if (!ok && ++mismatches <= 20) {
            ADD_FAILURE() << text.toStdString() << " -> expected " << expected.toStdString() << ", got "
                          << (out.error ? out.message.toStdString() : std::to_string(out.value));
        }
    }
    // These two counts guard against a test that passes on too little: a truncated file fails the
    // first, a file of mostly refused texts the second.
    EXPECT_EQ(rows, 4000);
    EXPECT_GT(values, 1000);
    EXPECT_EQ(mismatches, 0);
}

TEST(ExpressionParser, SeparatorsAreTheParsersOwn)
{
    auto comma = WordParser(QLatin1Char(','), QLatin1Char(';'));
    // With the comma as decimal separator the arguments are 1.5 and 2. Read as an argument
    // separator, the comma would give max three arguments.
    EXPECT_EQ(Compute(*comma, QStringLiteral("max(1,5;2)")).value, 2);
    EXPECT_EQ(Compute(*comma, QStringLiteral("2,5 * 2")).value, 5);
    auto dot = WordParser();
    EXPECT_EQ(Compute(*dot, QStringLiteral("max(1.5,2)")).value, 2);
    EXPECT_EQ(Compute(*dot, QStringLiteral("2 ^ 2.0")).value, 4); // "2.0" has a separator: real power
}

TEST(ExpressionParser, CompilesEachTextOnceWhateverItsCase)
{
    auto parser = WordParser();
    const int a = parser->AddExpression(QStringLiteral("Max(1, 2) + PI"));
    const int b = parser->AddExpression(QStringLiteral("max(1, 2) + pi"));
    // The lookup ignores case, so both spellings share one index and one compilation.
    EXPECT_EQ(a, b);
    EXPECT_EQ(parser->CompileCount(), 1);
    EXPECT_DOUBLE_EQ(parser->Evaluate(a), 2 + M_PI);
    // The text is kept as it was first added; the second spelling does not replace it.
    EXPECT_EQ(parser->CurrentExpression(), QStringLiteral("Max(1, 2) + PI"));
    // A null string is no error but gives the index -1, and evaluating -1 gives NaN. A text of
    // blanks differs: it is refused as an empty expression.
    EXPECT_EQ(parser->AddExpression(QString()), -1);
    EXPECT_TRUE(std::isnan(parser->Evaluate(-1)));
    parser->ClearExpressions();
    EXPECT_EQ(parser->CurrentIndex(), -1);
    parser->AddExpression(QStringLiteral("max(1, 2) + pi"));
    // Clearing forgets the compiled texts but not the count: the known text is compiled again and
    // the count goes from 1 to 2.
    EXPECT_EQ(parser->CompileCount(), 2);
}

TEST(ExpressionParser, BoundVariablesAreReadAtEachEvaluation)
{
    auto parser = WordParser();
    double x = 2;
    // The parser keeps the address and not the value, so x must live as long as anything that uses
    // it is evaluated. The name is bound as "X" and found as "x".
    parser->DefineVariable(QStringLiteral("X"), &x);
    const int index = parser->AddExpression(QStringLiteral("x * 10 + 1"));
    EXPECT_EQ(parser->Evaluate(index), 21);
    x = -4;
    // Same index, no new compilation: -4 * 10 + 1 = -39.
    EXPECT_EQ(parser->Evaluate(index), -39);
    EXPECT_TRUE(parser->AsBoolean(parser->AddExpression(QStringLiteral("x < 0"))));
    EXPECT_THROW(parser->AsBoolean(index), EParserException); // not boolean
}

TEST(ExpressionParser, DefiningAVariableRebindsCompiledTexts)
{
    auto parser = WordParser();
    const int index = parser->AddExpression(QStringLiteral("y + 1"));
    EXPECT_TRUE(std::isnan(parser->Evaluate(index))); // y is unknown so far
    double y = 41;
    parser->DefineVariable(QStringLiteral("y"), &y);
    // The index compiled before y was defined now reads the new storage: 41 + 1 = 42. Callers may
    // therefore keep their indices when they define variables later.
    EXPECT_EQ(parser->Evaluate(index), 42);
    EXPECT_EQ(parser->Evaluate(parser->AddExpression(QStringLiteral("y"))), 41);
}

TEST(ExpressionParser, AFunctionCannotBecomeAVariable)
{
    auto parser = WordParser();
    const int index = parser->AddExpression(QStringLiteral("max(1, 2)"));
    double x = 0;
    try {
        // max takes two arguments and a variable none, so the replacement is refused.
        parser->DefineVariable(QStringLiteral("max"), &x);
        FAIL() << "replaced";
    } catch (const EParserException& e) {
        EXPECT_EQ(e.kind(), K::Internal);
        // The message is compared letter for letter, "NFuntionArg" included, so a change of its
        // wording in the parser must be made here too.
        EXPECT_EQ(e.text(), P + QStringLiteral("Cannot replace variable/function NFuntionArg doesn't match"));
    }
    // The refused definition leaves the function and the text compiled with it usable.
    EXPECT_EQ(parser->Evaluate(index), 2);
}

TEST(ExpressionParser, AssignmentAndStepsChangeTheStorage)
{
    auto parser = WordParser();
    double v = 1;
    parser->DefineVariable(QStringLiteral("v"), &v);
    EXPECT_EQ(parser->Evaluate(parser->AddExpression(QStringLiteral("v := 3"))), 3);
    EXPECT_EQ(v, 3);
    parser->Evaluate(parser->AddExpression(QStringLiteral("v++")));
    // Exactly 4, not 5: adding "v++" does not run it, only Evaluate does. Evaluating a text that
    // assigns or steps a second time would change the storage again.
    EXPECT_EQ(v, 4);
    parser->Evaluate(parser->AddExpression(QStringLiteral("x := 3")));
    EXPECT_EQ(parser->Evaluate(parser->AddExpression(QStringLiteral("x"))),
              3); // generated variables keep state
    // Unfolded, a literal's storage changes at every evaluation.
    parser->SetOptimize(false);
    // The option must be off before the text is added, since folding happens while compiling. The
    // literal 7 then has storage that each run lowers, giving 6 and then 5; folded, the result
    // would stay the same.
    const int dec = parser->AddExpression(QStringLiteral("--7"));
    EXPECT_EQ(parser->Evaluate(dec), 6);
    EXPECT_EQ(parser->Evaluate(dec), 5);
}

TEST(ExpressionParser, OptimizeOffGivesTheSameValuesAndErrorsLater)
{
    auto parser = WordParser();
    parser->SetOptimize(false);
    // 2 ^ 3 ^ 2 groups from the left to 64, plus 2 is 66, the same rule as in the folded case.
    EXPECT_EQ(Compute(*parser, QStringLiteral("2 ^ 3 ^ 2 + max(1, 2)")).value, 66);
    EXPECT_TRUE(Compute(*parser, QStringLiteral("1 = 1")).boolean);
    // With folding on, the constant 1/0 would already throw inside AddExpression. Code that turns
    // folding off must therefore expect errors from Evaluate as well.
    const int index = parser->AddExpression(QStringLiteral("if(1, 2, 1/0)")); // compiles ...
    EXPECT_THROW(parser->Evaluate(index), EParserException);                  // ... fails when run
}

TEST(ExpressionParser, CSpellings)
{
    // Built without arguments and without SetCStyle, so the defaults are under test here.
    TCStyleParser parser;
    EXPECT_TRUE(parser.CStyle());
    EXPECT_EQ(Compute(parser, QStringLiteral("1 == 1 && 2 != 3")).value, 1);
    EXPECT_EQ(Compute(parser, QStringLiteral("!0 || 0")).value, 1);
    EXPECT_EQ(Compute(parser, QStringLiteral("fact(4)")).value, 24);
    // The same sign means different things in the two spellings: % is the remainder here and
    // percent in the word style, where "50 %" is 0.5. Likewise "!" is negation here, which is why
    // the factorial is written fact(4).
    EXPECT_EQ(Compute(parser, QStringLiteral("7 % 3")).value, 1);
    EXPECT_EQ(Compute(parser, QStringLiteral("perc(50)")).value, 0.5);
    EXPECT_EQ(Compute(parser, QStringLiteral("div(7, 2)")).value, 3);
    // A single = assigns in the C spellings, while == compares. The generated variable k keeps its
    // 5 for the next text.
    EXPECT_EQ(Compute(parser, QStringLiteral("k = 5")).value, 5);
    EXPECT_EQ(Compute(parser, QStringLiteral("k")).value, 5);
    // Switching keeps what was compiled: the stored texts use the new words.
    const int index = parser.AddExpression(QStringLiteral("fact(3) == 6 && !(7 % 3 == 0)"));
    // The index compiled under the old spellings must survive the switch: fact(3) is 6 and 7 % 3
    // is 1, not 0, so both sides hold.
    parser.SetCStyle(false);
    EXPECT_TRUE(parser.AsBoolean(index));
    EXPECT_EQ(Compute(parser, QStringLiteral("3! = 6 and not (7 mod 3 = 0)")).value, 1);
}

TEST(ExpressionParser, RefusesTooLongAndTooDeepTexts)
{
    auto parser = WordParser();
    // One level above the limit; the text with exactly kMaxBracketDepth levels below must still
    // pass, so the limit itself is allowed.
    const QString deep = QString(TExpressionParser::kMaxBracketDepth + 1, QLatin1Char('(')) +
                         QStringLiteral("1") +
                         QString(TExpressionParser::kMaxBracketDepth + 1, QLatin1Char(')'));
    EXPECT_EQ(Compute(*parser, deep).message, P + QStringLiteral("Expression nested too deeply"));
    const QString ok = QString(TExpressionParser::kMaxBracketDepth, QLatin1Char('(')) + QStringLiteral("1") +
                       QString(TExpressionParser::kMaxBracketDepth, QLatin1Char(')'));
    EXPECT_EQ(Compute(*parser, ok).value, 1);
    // Made of digits only, so nothing but its length and the size of the number could be refused;
    // the message shows that the length is what stops it.
    EXPECT_EQ(Compute(*parser, QString(TExpressionParser::kMaxTextLength + 1, QLatin1Char('1'))).message,
              P + QStringLiteral("Expression too long"));
    // A long flat chain is no problem: the tree passes do not recurse.
    QString chain = QStringLiteral("1");
    // The chain has 1 + 2 * 20000 = 40001 characters, so kMaxTextLength must not drop below that
    // or this check fails for another reason. Its value is 1 + 20000 = 20001.
    for (int i = 0; i < 20000; ++i)
        chain += QStringLiteral("+1");
    EXPECT_EQ(Compute(*parser, chain).value, 20001);
}

} // namespace
