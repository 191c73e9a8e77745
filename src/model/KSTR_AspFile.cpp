#include "model/KSTR_AspFile.h"

#include "model/KSTR_DataRdx.h"
#include "platform/CommandGuard.h"
#include "platform/IniFile.h"
#include "platform/KestruneError.h"
#include "platform/Numbers.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

const QString kFileSection = QStringLiteral("File");
const QString kOrbsSection = QStringLiteral("OrbesFix");

QString angleSection(int i) { return QStringLiteral("AngleVal%1").arg(i); }

QString orbKey(int i) { return QStringLiteral("O%1").arg(i); }

// Reads the values of one file as the profile functions of the platform the
// files come from read them: a missing key, and an integer key whose text is
// no integer, give the key's default; a number key (an angle or an orb) that
// is there with a text that is no number, an empty one too, refuses the
// whole file. Values outside the range the program works in are put back
// into it and named in one warning.
class AspReader {
public:
    explicit AspReader(const QString& path) : m_ini(path) {}

    const IniFile& ini() const { return m_ini; }

    int integer(const QString& section, const QString& key, int def) const
    {
        return m_ini.ReadInteger(section, key, def);
    }

    float single(const QString& section, const QString& key) const
    {
        if (!m_ini.ValueExists(section, key))
            return 0;
        const auto value = TryStrToFloatAnySep(m_ini.ReadString(section, key, QString()));
        if (!value || std::abs(*value) > std::numeric_limits<float>::max())
            refuse();
        return static_cast<float>(*value);
    }

    // An integer key (default def) that must lie within low-high: outside,
    // it takes fallback and is named in the warning.
    int inRange(const QString& section, const QString& key, int def, int low, int high, int fallback)
    {
        const int value = integer(section, key, def);
        if (value >= low && value <= high)
            return value;
        m_adjusted << QStringLiteral("%1 %2=%3").arg(section, key).arg(value);
        return fallback;
    }

    // The one warning of the file, empty when nothing was put back in range.
    QString warning() const
    {
        if (m_adjusted.isEmpty())
            return QString();
        return QStringLiteral("Archivo %1: valores fuera de rango corregidos (%2).")
            .arg(QFileInfo(m_ini.fileName()).fileName(), m_adjusted.join(QStringLiteral(", ")));
    }

    [[noreturn]] void refuse() const { throw FormatError(m_ini.fileName()); }

private:
    IniFile m_ini;
    QStringList m_adjusted;
};

// Definition i of the file. Row i of the set-up and box i of the main
// window stand for the definition whose Id is i: an "Id" that is absent or
// outside 0-29 takes the definition's place in the file. A "Tipo" outside
// 0-2 takes the class "+/-" (0).
TInfoAspecto readDefinition(AspReader& r, int i)
{
    const QString s = angleSection(i);
    TInfoAspecto a;
    a.Id = r.inRange(s, QStringLiteral("Id"), i, 0, kAspectDefinitionCount - 1, i);
    a.Color = r.integer(s, QStringLiteral("Color"), 0);
    a.Style = r.integer(s, QStringLiteral("Style"), 0);
    a.Ancho = r.integer(s, QStringLiteral("Ancho"), 0);
    a.Tipo = r.inRange(s, QStringLiteral("Tipo"), 0, 0, 2, 0);
    a.Ppal = r.integer(s, QStringLiteral("Ppal"), 0);
    a.Icon = r.ini().ReadString(s, QStringLiteral("Icon"), QString());
    a.Name = r.ini().ReadString(s, QStringLiteral("Name"), QString());
    a.Desc = r.ini().ReadString(s, QStringLiteral("Desc"), QString());
    a.AspectoValue = r.single(s, QStringLiteral("AspectoValue"));
    a.Orbe1A = r.single(s, QStringLiteral("Orbe1A"));
    a.Orbe1B = r.single(s, QStringLiteral("Orbe1B"));
    a.Orbe2 = r.single(s, QStringLiteral("Orbe2"));
    a.PtoAsp = r.integer(s, QStringLiteral("PtoAsp"), 0);
    return a;
}

// The shortest text with "." that reads back as exactly the single v.
QString singleText(float v)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

int AspectWholeDegrees(float angle)
{
    const double whole = std::trunc(double(angle));
    if (!(whole > std::numeric_limits<int>::min()))
        return whole < 0 ? std::numeric_limits<int>::min() : 0;
    return whole < std::numeric_limits<int>::max() ? static_cast<int>(whole)
                                                   : std::numeric_limits<int>::max();
}

bool AspectBoxShown(int k, float angle) { return k == 0 || AspectWholeDegrees(angle) >= 1; }

void ApplyAspectBoxRules(std::vector<TInfoAspecto>& definitions)
{
    for (std::size_t k = 0; k < definitions.size(); ++k)
        definitions[k].IsActive = AspectBoxShown(int(k), definitions[k].AspectoValue);
}

AspFileData ReadAspFile(const QString& path)
{
    AspReader r(path);
    const IniFile& ini = r.ini();

    AspFileData data;
    data.Desc = ini.ReadString(kFileSection, QStringLiteral("Desc"), QString());
    const int count = r.integer(kFileSection, QStringLiteral("Count"), kAspectDefinitionCount);
    data.Casa110isItems = ini.ReadBool(kFileSection, QStringLiteral("Casa110isItems"), true);
    data.PlanetaOcupanteConj = ini.ReadBool(kFileSection, QStringLiteral("PlanetaOcupanteConj"), true);
    data.CorregenciaDesde3 = ini.ReadBool(kFileSection, QStringLiteral("CorregenciaDesde3"), true);

    const int stored = std::clamp(count, 0, kAspectDefinitionCount);
    data.Aspects.reserve(kAspectDefinitionCount);
    for (int i = 0; i < kAspectDefinitionCount; ++i) {
        // Definitions beyond the file's count are empty slots, each with its
        // own row.
        TInfoAspecto a = i < stored ? readDefinition(r, i) : TInfoAspecto{};
        if (i >= stored)
            a.Id = i;
        a.IsActive = i == 0 || a.AspectoValue > 0;
        a.IsShown = false;
        data.Aspects.push_back(std::move(a));
    }
    for (int i = 0; i < kFixedOrbCount; ++i)
        data.OrbesFix[i] = r.single(kOrbsSection, orbKey(i));
    data.Warning = r.warning();
    return data;
}

void WriteAspFile(const QString& path, const AspFileData& data)
{
    IniFile ini(path);
    ini.WriteString(kFileSection, QStringLiteral("Name"), QFileInfo(path).fileName());
    ini.WriteString(kFileSection, QStringLiteral("Desc"), data.Desc);
    ini.WriteInteger(kFileSection, QStringLiteral("Count"), static_cast<int>(data.Aspects.size()));
    ini.WriteBool(kFileSection, QStringLiteral("Casa110isItems"), data.Casa110isItems);
    ini.WriteBool(kFileSection, QStringLiteral("PlanetaOcupanteConj"), data.PlanetaOcupanteConj);
    ini.WriteBool(kFileSection, QStringLiteral("CorregenciaDesde3"), data.CorregenciaDesde3);
    for (int i = 0; i < static_cast<int>(data.Aspects.size()); ++i) {
        const TInfoAspecto& a = data.Aspects[i];
        const QString s = angleSection(i);
        ini.WriteInteger(s, QStringLiteral("Id"), a.Id);
        ini.WriteInteger(s, QStringLiteral("Color"), a.Color);
        ini.WriteInteger(s, QStringLiteral("Style"), a.Style);
        ini.WriteInteger(s, QStringLiteral("Ancho"), a.Ancho);
        ini.WriteInteger(s, QStringLiteral("Tipo"), a.Tipo);
        ini.WriteInteger(s, QStringLiteral("Ppal"), a.Ppal);
        ini.WriteString(s, QStringLiteral("Icon"), a.Icon);
        ini.WriteString(s, QStringLiteral("Name"), a.Name);
        ini.WriteString(s, QStringLiteral("Desc"), a.Desc);
        ini.WriteString(s, QStringLiteral("AspectoValue"), singleText(a.AspectoValue));
        ini.WriteString(s, QStringLiteral("Orbe1A"), singleText(a.Orbe1A));
        ini.WriteString(s, QStringLiteral("Orbe1B"), singleText(a.Orbe1B));
        ini.WriteString(s, QStringLiteral("Orbe2"), singleText(a.Orbe2));
        ini.WriteInteger(s, QStringLiteral("PtoAsp"), a.PtoAsp);
    }
    for (int i = 0; i < kFixedOrbCount; ++i)
        ini.WriteString(kOrbsSection, orbKey(i), singleText(data.OrbesFix[i]));
    ini.UpdateFile();
}

AspFileLoad LoadAspFile(const QString& path)
{
    const FlagScope busy(AspectSetupBusy);
    AspFileLoad load;
    if (!QFileInfo::exists(path))
        return load;
    AspFileData data = ReadAspFile(path);

    TDMRdx& d = DMRdx();
    d.InfoAspectos = std::move(data.Aspects);
    d.OrbesFix = data.OrbesFix;
    d.AppOpcionesCurrent.Casa110isItems = data.Casa110isItems;
    d.AppOpcionesCurrent.PlanetaOcupanteConj = data.PlanetaOcupanteConj;
    d.AppOpcionesCurrent.CorregenciaDesde3 = data.CorregenciaDesde3;
    load.Loaded = true;
    load.Description = data.Desc;
    load.Warning = data.Warning;
    return load;
}

void SaveAspFile(const QString& path, const QString& description)
{
    const TDMRdx& d = DMRdx();
    AspFileData data;
    data.Desc = description;
    data.Aspects = d.InfoAspectos;
    data.OrbesFix = d.OrbesFix;
    data.Casa110isItems = d.AppOpcionesCurrent.Casa110isItems;
    data.PlanetaOcupanteConj = d.AppOpcionesCurrent.PlanetaOcupanteConj;
    data.CorregenciaDesde3 = d.AppOpcionesCurrent.CorregenciaDesde3;
    WriteAspFile(path, data);
}
