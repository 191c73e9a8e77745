#include "model/KSTR_AspFile.h"

#include "model/KSTR_DataRdx.h"
#include "platform/IniFile.h"
#include "platform/KestruneError.h"
#include "platform/Numbers.h"

#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

const QString kFileSection = QStringLiteral("File");
const QString kOrbsSection = QStringLiteral("OrbesFix");

QString angleSection(int i) { return QStringLiteral("AngleVal%1").arg(i); }

QString orbKey(int i) { return QStringLiteral("O%1").arg(i); }

// Reads the numbers of one file; any bad number refuses the whole file.
class AspReader {
public:
    explicit AspReader(const QString& path) : m_ini(path) {}

    const IniFile& ini() const { return m_ini; }

    int integer(const QString& section, const QString& key, int def) const
    {
        if (!m_ini.ValueExists(section, key))
            return def;
        const QString text = m_ini.ReadString(section, key, QString()).trimmed();
        if (text.isEmpty())
            return def;
        const auto value = TryStrToInt(text);
        if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
            refuse();
        return static_cast<int>(*value);
    }

    // A number text; a key that is there with an empty value is no number.
    float single(const QString& section, const QString& key) const
    {
        if (m_ini.ValueExists(section, key) && m_ini.ReadString(section, key, QString()).trimmed().isEmpty())
            refuse();
        const auto value = m_ini.ReadFloatStrict(section, key, 0.0);
        if (!value || std::abs(*value) > std::numeric_limits<float>::max())
            refuse();
        return static_cast<float>(*value);
    }

    int inRange(const QString& section, const QString& key, int low, int high) const
    {
        const int value = integer(section, key, 0);
        if (value < low || value > high)
            refuse();
        return value;
    }

    [[noreturn]] void refuse() const { throw FormatError(m_ini.fileName()); }

private:
    IniFile m_ini;
};

TInfoAspecto readDefinition(const AspReader& r, int i)
{
    const QString s = angleSection(i);
    TInfoAspecto a;
    a.Id = r.inRange(s, QStringLiteral("Id"), 0, kAspectDefinitionCount - 1);
    a.Color = r.integer(s, QStringLiteral("Color"), 0);
    a.Style = r.integer(s, QStringLiteral("Style"), 0);
    a.Ancho = r.integer(s, QStringLiteral("Ancho"), 0);
    a.Tipo = r.inRange(s, QStringLiteral("Tipo"), 0, 2);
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

// Clears AspectSetupBusy however the load ends.
struct BusyScope {
    BusyScope() { AspectSetupBusy = true; }
    ~BusyScope() { AspectSetupBusy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

} // namespace

AspFileData ReadAspFile(const QString& path)
{
    const AspReader r(path);
    const IniFile& ini = r.ini();
    if (!ini.SectionExists(kFileSection))
        r.refuse();

    AspFileData data;
    data.Desc = ini.ReadString(kFileSection, QStringLiteral("Desc"), QString());
    const bool countGiven = ini.ValueExists(kFileSection, QStringLiteral("Count"));
    const int count = r.integer(kFileSection, QStringLiteral("Count"), kAspectDefinitionCount);
    data.Casa110isItems = ini.ReadBool(kFileSection, QStringLiteral("Casa110isItems"), true);
    data.PlanetaOcupanteConj = ini.ReadBool(kFileSection, QStringLiteral("PlanetaOcupanteConj"), true);
    data.CorregenciaDesde3 = ini.ReadBool(kFileSection, QStringLiteral("CorregenciaDesde3"), true);

    const int stored = std::clamp(count, 0, kAspectDefinitionCount);
    if (countGiven) {
        // A file written whole has every section it counts, and the orbs last.
        for (int i = 0; i < stored; ++i)
            if (!ini.SectionExists(angleSection(i)))
                r.refuse();
        if (!ini.SectionExists(kOrbsSection))
            r.refuse();
    }

    data.Aspects.reserve(kAspectDefinitionCount);
    for (int i = 0; i < kAspectDefinitionCount; ++i) {
        // Definitions beyond the file's count are empty slots.
        TInfoAspecto a = i < stored ? readDefinition(r, i) : TInfoAspecto{};
        a.IsActive = i == 0 || a.AspectoValue > 0;
        a.IsShown = false;
        data.Aspects.push_back(std::move(a));
    }
    for (int i = 0; i < kFixedOrbCount; ++i)
        data.OrbesFix[i] = r.single(kOrbsSection, orbKey(i));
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

bool LoadAspFile(const QString& path, QString& description)
{
    const BusyScope busy;
    if (!QFileInfo::exists(path))
        return false;
    AspFileData data = ReadAspFile(path);

    TDMRdx& d = DMRdx();
    d.InfoAspectos = std::move(data.Aspects);
    d.OrbesFix = data.OrbesFix;
    d.AppOpcionesCurrent.Casa110isItems = data.Casa110isItems;
    d.AppOpcionesCurrent.PlanetaOcupanteConj = data.PlanetaOcupanteConj;
    d.AppOpcionesCurrent.CorregenciaDesde3 = data.CorregenciaDesde3;
    description = data.Desc;
    return true;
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
