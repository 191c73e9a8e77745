#include "app/ProgramBlock.h"

#include <QApplication>

#include <clocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestrune"));
    QApplication::setApplicationName(QStringLiteral("Kestrune"));
    // Number texts never follow the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    return RunKestrunex();
}
