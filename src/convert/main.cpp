#include <QApplication>

#include <clocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestrune"));
    QApplication::setApplicationName(QStringLiteral("Convert_RLO_RLV"));
    std::setlocale(LC_NUMERIC, "C");
    return 0;
}
