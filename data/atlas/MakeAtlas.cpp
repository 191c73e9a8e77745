// Writes the world atlas of places: make_atlas <places list> <zone.tab> <atlas file>.
// The build runs it on the list that atlas-places.js makes from the pinned
// data packages.

#include "data/atlas/Atlas.h"

#include "platform/KestruneError.h"

#include <QCoreApplication>

#include <clocale>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: make_atlas <places list> <zone.tab> <atlas file>\n");
        return 2;
    }
    try {
        const AtlasSummary summary = BuildAtlasFile(args[1], args[2], args[3]);
        std::printf("Atlas: %d places, %d countries, %d zones, %d places given their own country's zone\n",
                    summary.Places, summary.Countries, summary.Zones, summary.ZonesOfCountry);
    } catch (const KestruneError& e) {
        std::fprintf(stderr, "make_atlas: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
