// Writes the factory data tree: make_factory_tree <chart-setup tables folder> <tree root>.
// The build runs it into the program folder's "factory/Fendrow".

#include "data/factory/FactoryTree.h"

#include "model/KSTR_DataRdx.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_factory_tree <chart-setup tables folder> <tree root>\n");
        return 2;
    }
    // The chart data unit makes folders in the user's data folder: keep it
    // away from the real one.
    QTemporaryDir documents;
    SetDocumentsFolderOverride(documents.path());
    try {
        TDMRdx unit;
        BuildFactoryTree(args[2], args[1]);
    } catch (const KestruneError& e) {
        std::fprintf(stderr, "make_factory_tree: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
