// main() of the test programs: an application object of the kind the tests
// need (core, GUI or widgets), the C locale for numbers, then every test.
#include <gtest/gtest.h>

#include <clocale>

#if defined(KESTRUNE_TEST_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(KESTRUNE_TEST_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Test programs never need a display (CTest also lists the tests by
    // running the program, outside the tests' own environment).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
