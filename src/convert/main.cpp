#include "contacts/forms/Comun_Aviso.h"
#include "convert/forms/FormConvert.h"
#include "model/forms/EmptyPasteFilter.h"

#include <QApplication>

#include <clocale>

// Convert_RLO_RLV: converts an older contact file into a new contacts
// database. It reads no command line; the user works in its one window.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestrune"));
    QApplication::setApplicationName(QStringLiteral("Convert_RLO_RLV"));
    std::setlocale(LC_NUMERIC, "C");
    // The converter's notices have raised buttons.
    SetAvisoFlatButtons(false);
    // A paste with nothing on the clipboard does nothing.
    EmptyPasteFilter::install();
    TFormConvert form;
    form.show();
    return app.exec();
}
