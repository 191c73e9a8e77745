/*
 * Starts the program: the application object comes first, because on Unix its constructor adopts
 * the user's locale, number format included.
 */
#include "app/KestruneApplication.h"
#include "app/ProgramBlock.h"

#include <clocale>

int main(int argc, char* argv[])
{
    KestruneApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestrune"));
    QApplication::setApplicationName(QStringLiteral("Kestrune"));
    // Number texts never follow the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    return RunKestrunex();
}
