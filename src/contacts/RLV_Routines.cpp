#include "contacts/RLV_Routines.h"

#include "contacts/RLV_Formatting.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Recompute.h"
#include "platform/LangLibrary.h"
#include "platform/Paths.h"
#include "platform/Texts.h"

namespace {

TDM* g_instance = nullptr;

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The base of the language at index, the first language when the list does
// not offer index, 0 when it offers none.
int baseOfLanguage(const LangNames& names, int index)
{
    if (names.empty())
        return 0;
    if (index < 0 || index >= int(names.size()))
        index = 0;
    return names[size_t(index)].Base;
}

} // namespace

TDM::TDM(const QString& catalogueFolder)
    : m_catalogueFolder(
          withSlash(catalogueFolder.isEmpty() ? ProgramFolder() + QStringLiteral("dll/") : catalogueFolder))
{
    if (g_instance)
        throw KestruneError(QStringLiteral("The contacts data unit exists already."));

    CurrentIdByKind.fill(-1);
    PersonSlotIds.fill(-1);
    PersonSlotEvent = {0, 1, 2, 3};
    EventSlotIds.fill(-1);

    LangNamesRLV = LoadLanguageList(m_catalogueFolder + kLangRLVFileName);
    LangNamesKSTR = LoadLanguageList(m_catalogueFolder + kLangKSTRFileName);

    g_instance = this;
    // The chart side counts its recomputations and progression runs here.
    SetUsageCounters(UsageCounters);
    // The lower layers' messages in the chosen language.
    SetTextSource([](int n) { return DMExists() ? GetLangTextContacts(n) : QString(); });
    // A chart is named after its event's person as the contacts file has it now.
    SetChartNameSource([](const TEvento& event) {
        return DMExists() ? GetPersonFullName(event.Id_Persona, event.IdEvento, false) : QString();
    });
}

TDM::~TDM()
{
    if (g_instance == this) {
        g_instance = nullptr;
        SetUsageCounters({});
        SetTextSource({});
        SetChartNameSource({});
    }
}

void TDM::LoadLanguage(int index)
{
    TDMRdx& rdx = DMRdx();
    const LangLibrary rlv = LoadLangCatalogue(m_catalogueFolder + kLangRLVFileName);
    const LangLibrary kstr = LoadLangCatalogue(m_catalogueFolder + kLangKSTRFileName);

    if (const int base = baseOfLanguage(LangNamesRLV, index))
        CopyLangTexts(rlv, base, LangTextsRLV.data(), kLangTextCountRLV);
    if (const int base = baseOfLanguage(LangNamesKSTR, index))
        rdx.loadLangTexts(kstr, base);
}

TDM& DM()
{
    if (!g_instance)
        throw KestruneError(QStringLiteral("The contacts data unit has not been created."));
    return *g_instance;
}

bool DMExists() { return g_instance != nullptr; }

QString GetLangTextContacts(int n)
{
    if (n < 1 || n > kLangTextCountRLV)
        return QString();
    return DM().LangTextsRLV[size_t(n)];
}
