// The language of the program: every window the main window opens, its
// tool windows and the pages they host included, shows the chosen language's
// texts in both languages, apart from the texts given in Spanish only (listed
// below); switching keeps the user's choices; Qt's own dialogs and the
// month and weekday names follow the language.

#include "app/MainAreas.h"
#include "contacts/RLV_Data.h"
#include "contacts/forms/RLV_ItemPersona.h"
#include "platform/LangLibrary.h"
#include "platform/Paths.h"
#include "reports/forms/KSTR_ModTxt.h"

#include "tests/app/AppFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDockWidget>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

// A text as the user reads it: without the accelerator's "&", trimmed.
QString Shown(QString text) { return text.remove(QLatin1Char('&')).trimmed(); }

// The texts of one language of both catalogues that the other language
// writes differently (Spanish base 1000, English 2000).
QSet<QString> OnlyIn(int base, int other)
{
    QSet<QString> own;
    QSet<QString> others;
    for (const QString& file : {kLangRLVFileName, kLangKSTRFileName}) {
        const std::optional<LangLibrary> catalogue =
            LangLibrary::load(ProgramFolder() + QStringLiteral("dll/") + file);
        EXPECT_TRUE(catalogue.has_value()) << file.toStdString();
        if (!catalogue)
            continue;
        for (int n = 1; n < 1000; ++n) {
            own.insert(Shown(catalogue->text(base + n)));
            others.insert(Shown(catalogue->text(other + n)));
        }
    }
    own.subtract(others);
    own.remove(QString());
    return own;
}

using LanguageTest = ProgramTest;

// Where a widget is: the names of its chain of parents.
QString PathOf(const QObject* o)
{
    QStringList names;
    for (; o; o = o->parent())
        if (!o->objectName().isEmpty())
            names.prepend(o->objectName());
    return names.join(QLatin1Char('/'));
}

// Every text a window and its children show, keyed by where it is.
QMap<QString, QString> AllTexts(QWidget* window)
{
    QMap<QString, QString> texts;
    auto add = [&](const QObject* owner, const QString& what, const QString& text) {
        if (!Shown(text).isEmpty())
            texts.insert(PathOf(owner) + QLatin1Char(':') + what, Shown(text));
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        add(w, QStringLiteral("tip"), w->toolTip());
        if (w->isWindow() || qobject_cast<QDockWidget*>(w))
            add(w, QStringLiteral("title"), w->windowTitle());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(w, QStringLiteral("text"), b->text());
        if (auto* l = qobject_cast<QLabel*>(w))
            add(w, QStringLiteral("text"), l->text());
        if (auto* g = qobject_cast<QGroupBox*>(w))
            add(w, QStringLiteral("title"), g->title());
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                add(w, QStringLiteral("tab%1").arg(i), t->tabText(i));
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                add(w, QStringLiteral("item%1").arg(i), c->itemText(i));
        if (auto* list = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i)
                add(w, QStringLiteral("item%1").arg(i), list->item(i)->text());
        for (QAction* a : w->actions()) {
            add(a, QStringLiteral("action"), a->text());
            add(a, QStringLiteral("actiontip"), a->toolTip());
        }
    }
    for (QAction* a : window->findChildren<QAction*>()) {
        add(a, QStringLiteral("action"), a->text());
    }
    return texts;
}

// The texts the program shows in Spanish whatever the language: captions
// and list entries the windows carry in Spanish only (the chart
// set-up dialog, the tool windows, the time-step menu...).
const char16_t* const kFixedSpanish[] = {
    u"Sí",
    u"sí",
    u"año",
    u"2 año",
    u"y",
    u"+  : Domicilio",
    u"++ : Exaltación",
    u"-   : Caida",
    u"- - : Exilio",
    u"1 seg",
    u"100 ms",
    u"12 primeros",
    u"15 días",
    u"2 meses",
    u"2 seg",
    u"200 ms",
    u"300 ms",
    u"500 ms",
    u"7 días (1 semana)",
    u"Abrir",
    u"Acu",
    u"Agua",
    u"Aire",
    u"Antigua",
    u"Aplicación",
    u"Arco prog.",
    u"Area",
    u"Area casas",
    u"Area signos",
    u"Ari",
    u"Ascensional",
    u"Asp",
    u"Asp.",
    u"Asp. Eclip/Asc",
    u"Asp.pos. real",
    u"Asp2",
    u"Aspectos",
    u"Automático",
    u"CC",
    u"Calc",
    u"Calcular",
    u"Calcular Nodo Verdadero",
    u"Can",
    u"Cap",
    u"Cardinal",
    u"Casa",
    u"Casas",
    u"Centro",
    u"Centro Radix",
    u"Circulos",
    u"Con Polo Topocentrico",
    u"Configurar",
    u"Contacto a:",
    u"Contactos",
    u"Copiar Directorio",
    u"Correg. de cuspides desde 3º",
    u"Cuad.",
    u"Cursor Items:",
    u"Cusp-",
    u"Cuspide",
    u"Cuspides",
    u"DE",
    u"DST",
    u"Datos",
    u"Deshacer",
    u"Detener Cálculos",
    u"Direcc.",
    u"Dracónica (Nodo Medio)",
    u"Dracónica (Nodo Verdadero)",
    u"Ecuación",
    u"Edad Prog.",
    u"Efemerides",
    u"Efemerides Contactos",
    u"Ejes",
    u"Ejes:",
    u"Eliminar Directorio",
    u"Encab.",
    u"Esc",
    u"Escala Radix",
    u"Estilo:",
    u"Exportar",
    u"Externo",
    u"Fecha",
    u"Fecha prog.",
    u"Fijo",
    u"Fijos:",
    u"Fill",
    u"Fin",
    u"Fin X",
    u"Fin Y",
    u"Fondo",
    u"Fuego",
    u"GMT",
    u"Gem",
    u"Glifo",
    u"Glifo Item",
    u"Glifo item",
    u"Glifos Signos",
    u"Grados",
    u"Grupos",
    u"Gráfico de:",
    u"Guardar",
    u"Hora gtm",
    u"Hora local",
    u"Hoy",
    u"Humano",
    u"II",
    u"III",
    u"IV",
    u"IX",
    u"Icono",
    u"Id casa",
    u"Id romano",
    u"Imprimir",
    u"Ini.",
    u"Inicia",
    u"Inicio",
    u"Inicio X",
    u"Inicio Y",
    u"Interno",
    u"Item",
    u"Items",
    u"Items punto",
    u"Items/dom.",
    u"Izq.",
    u"Kestrune",
    u"L.geo. prog.",
    u"Lat.",
    u"Leo",
    u"Lib",
    u"Lilith calculada como Apogeo Lunar Verdadero",
    u"Linea Casas",
    u"Linea Signos",
    u"Lineas",
    u"Lista Contactos",
    u"Lon.",
    u"Lugar Geo.",
    u"Modelo:",
    u"Moderna",
    u"Mutable",
    u"NP",
    u"Natal",
    u"Natal:",
    u"Neutro",
    u"No.",
    u"Nombre",
    u"OS",
    u"Orbe (min)",
    u"Orbe para Casa I y  X como orbe de Items especificado en A I.",
    u"Orbes Fijos:",
    u"Otros",
    u"PE",
    u"PL",
    u"Panel Control",
    u"Para items ocupantes tener en cuenta orbe de conj. a cuspides",
    u"Partes Arabigas Topocentricas:",
    u"Per",
    u"Pis",
    u"Plantilla",
    u"Pos",
    u"Pos.",
    u"Pos. aparente:",
    u"Punto",
    u"Punto item",
    u"RTF",
    u"Radix",
    u"Raya Punto",
    u"Reg=Ocu ->1",
    u"Solo P. Grupo",
    u"Ambos",
    u"Resaltar",
    u"Revolución",
    u"Rueda (Parte) Fortuna:",
    u"SHIFT Q, SHIFTW",
    u"Sag",
    u"Sat",
    u"Seleccionar en  Rueda",
    u"Ser Humano",
    u"Sideral (Fagan/Bradley)",
    u"Signo",
    u"Signo cusp.",
    u"Signos",
    u"TP",
    u"TZS",
    u"Tabla",
    u"Tau",
    u"Texto Item",
    u"Texto cusp.",
    u"Tierra",
    u"Todas las casas como las primeras 4",
    u"Todos",
    u"Transito",
    u"Tripl.",
    u"Tropical",
    u"Txt cusp.",
    u"Ultimos calculados",
    u"VB",
    u"VI",
    u"VII",
    u"VIII",
    u"VR",
    u"VT",
    u"Valores",
    u"Velocidad según tamaño casa",
    u"Ver por:",
    u"Vir",
    u"Visualizar Aspecto",
    u"XI",
    u"XII",
    u"a Natal",
    u"and",
    u"autom.",
    u"año tropical",
    u"día (24 horas)",
    u"et",
    u"fendrow",
    u"full",
    u"hora",
    u"id",
    u"inf. der.",
    u"inf. izq.",
    u"mes",
    u"milisegundo",
    u"min",
    u"minuto",
    u"ms",
    u"no",
    u"or",
    u"seg",
    u"segundo",
    u"selecciona un contacto de la lista",
    u"solido",
    u"sup. der.",
    u"sup. izq.",
    u"trop.",
    u"título",
    u"ut",
    // The graphs window's marks and the aspect table's choices.
    u"Ver en Etiqueta:",
    u"Valor",
    u"%  Gráf.",
    u"Etiqueta",
    u"Etiq. y Val.",
    u"Val. y Etiq.",
    u"Etiq. y %",
    u"Ninguna",
    u"VC",
    u"UC",
    u"Solo Prog.",
    u"Sendral",
};

// Texts written from fixed Spanish patterns with values in them (totals,
// counts, the transit graph's summaries).
const char* const kFixedSpanishPatterns[] = {
    "^Cuspides: ",
    "^Items: ",
    "^Todos: ",
    "^\\d+ contactos",
    "^\\d+ días\\. Fecha Referencia Efemerides:",
    " tran - .* natal, ",
    "^\\d+° \\d+' \\d+\" ",
    "^(GIF|RTF|PDF|Web)$",
    "^\\[?Tamsel - v\\.4\\.00\\.020",
};

// The windows of the report module speak Spanish only.
bool ReportModule(const QString& where)
{
    return where.startsWith(QLatin1String("FormMain/FormReporte")) ||
           where.startsWith(QLatin1String("FormMain/FormModTxt")) ||
           where.startsWith(QLatin1String("frmPreview"));
}

// Lists and labels whose entries are names: of the user's files and
// records (chart setups, astro templates, aspect files and their aspect
// names, point matrices, template sets, the chart setup's point names, the
// user points with their values), of the languages and of the system's
// fonts; and the window title with the contacts file's name.
bool Names(const QString& where)
{
    static const QStringList owners = {
        QStringLiteral("/CBLanguage:"),       QStringLiteral("/LBTemplateAstroFM:"),
        QStringLiteral("/LBAstroTempFM:"),    QStringLiteral("/LBFilesRdxFM:"),
        QStringLiteral("/CBFilesRdx:"),       QStringLiteral("/CBAspFile:"),
        QStringLiteral("/CBPtoMatFile:"),     QStringLiteral("/LBDirTemplates:"),
        QStringLiteral("/LBTemplateAstro:"),  QStringLiteral("/CBTemplateAstro:"),
        QStringLiteral("/RxLBViewItemsFM:"),  QStringLiteral("/ListBoxItems:"),
        QStringLiteral("/LabelNameFileASP:"), QStringLiteral("/LabelFileWeb:"),
        QStringLiteral("/LabelTemplate:"),    QStringLiteral("Font"),
    };
    static const QRegularExpression rows(
        QStringLiteral("/(CBItemCas|CBItemPla)\\d:|/CBAsp\\d+:tip|/RGSelectTipoFijoFirst12:"));
    if (where == QLatin1String("FormMain:title") || where.contains(rows))
        return true;
    for (const QString& owner : owners)
        if (where.contains(owner))
            return true;
    return false;
}

// Texts the two catalogues write alike in both languages ("Radix", "Info").
QSet<QString> AlikeInBoth()
{
    QSet<QString> alike;
    for (const QString& file : {kLangRLVFileName, kLangKSTRFileName}) {
        const LangLibrary catalogue = LangLibrary::load(ProgramFolder() + QStringLiteral("dll/") + file);
        for (int n = 1; n < 1000; ++n) {
            const QString es = Shown(catalogue.text(1000 + n));
            if (!es.isEmpty() && es == Shown(catalogue.text(2000 + n)))
                alike.insert(es);
        }
    }
    return alike;
}

// The texts of every window open: the main window with its tool windows
// and the pages they host, and the windows it opened.
QMap<QString, QString> OpenWindowTexts()
{
    QMap<QString, QString> texts;
    for (QWidget* top : QApplication::topLevelWidgets())
        texts.insert(AllTexts(top));
    return texts;
}

TEST_F(LanguageTest, EveryWindowSpeaksTheChosenLanguage)
{
    // The windows the main window opens beside its own tool windows.
    main().areas().hosted->ActionControlSetUpKSTRExecute();
    main().areas().hosted->ActionViewSetupAspectsExecute();
    main().areas().hosted->ActionViewGraphsTransitosExecute();
    QSet<QString> fixed;
    for (const char16_t* text : kFixedSpanish)
        fixed.insert(QString::fromUtf16(text));
    struct Case {
        int language; // CBLanguage's index
        int base;     // of its texts in the catalogues
        int other;
    };
    QMap<QString, QString> texts[2];
    for (const Case c : {Case{1, 2000, 1000}, Case{0, 1000, 2000}}) {
        SCOPED_TRACE(c.language);
        controls(main().setupPanel()).CBLanguage->setCurrentIndex(c.language);
        main().CBLanguageChange(c.language);
        // The report window and its editor are made in the language chosen
        // (the first pass) and follow the next choice.
        main().reportWindow();
        texts[c.language] = OpenWindowTexts();
        // No text of the other language is left.
        const QSet<QString> foreign = OnlyIn(c.other, c.base);
        const QSet<QString> own = OnlyIn(c.base, c.other);
        ASSERT_GT(foreign.size(), 300);
        int shown = 0;
        for (auto it = texts[c.language].cbegin(); it != texts[c.language].cend(); ++it) {
            if (ReportModule(it.key()) || fixed.contains(it.value()))
                continue;
            EXPECT_FALSE(foreign.contains(it.value()))
                << it.key().toStdString() << ": " << it.value().toStdString();
            shown += own.contains(it.value());
        }
        EXPECT_GT(shown, 300) << "the windows show the chosen language";
    }
    QList<QRegularExpression> patterns;
    for (const char* pattern : kFixedSpanishPatterns)
        patterns.append(QRegularExpression(QString::fromUtf8(pattern)));
    const QSet<QString> alike = AlikeInBoth();
    static const QRegularExpression word(QStringLiteral("[A-Za-zÁÉÍÓÚáéíóúñÑ]{2}"));

    int compared = 0;
    for (auto it = texts[1].cbegin(); it != texts[1].cend(); ++it) {
        const QString& where = it.key();
        const QString& text = it.value();
        if (ReportModule(where) || texts[0].value(where) != text)
            continue;
        ++compared;
        if (!text.contains(word) || alike.contains(text) || fixed.contains(text) || Names(where))
            continue;
        if (std::any_of(patterns.cbegin(), patterns.cend(),
                        [&](const QRegularExpression& p) { return text.contains(p); }))
            continue;
        ADD_FAILURE() << "the same in both languages: " << where.toStdString() << " \"" << text.toStdString()
                      << "\"";
    }
    EXPECT_GT(texts[1].size(), 1500) << "every window was walked";
    EXPECT_GT(compared, 100);
    // The month and weekday names follow the language too.
    EXPECT_TRUE(controls(main().datePanel())
                    .PickerDateFM->text()
                    .contains(QLocale(QLocale::Spanish, QLocale::Spain)
                                  .dayName(QDate::currentDate().dayOfWeek(), QLocale::ShortFormat)));
    controls(main().setupPanel()).CBLanguage->setCurrentIndex(1);
    main().CBLanguageChange(1);
    EXPECT_TRUE(controls(main().datePanel())
                    .PickerDateFM->text()
                    .contains(QLocale(QLocale::English, QLocale::UnitedStates)
                                  .dayName(QDate::currentDate().dayOfWeek(), QLocale::ShortFormat)));
    EXPECT_TRUE(
        controls(main().datePanel())
            .LabelDateGMTFM->text()
            .contains(
                QLocale(QLocale::English, QLocale::UnitedStates).monthName(QDate::currentDate().month())))
        << controls(main().datePanel()).LabelDateGMTFM->text().toStdString();
}

// The report-text editor's labels and file hints take the texts of the
// language chosen while it is open.
TEST_F(LanguageTest, TheReportEditorTakesTheChosenLanguage)
{
    TFormModTxt* editor = main().reportEditor();
    ASSERT_NE(editor, nullptr);
    const LangLibrary astro = LangLibrary::load(ProgramFolder() + QStringLiteral("dll/") + kLangKSTRFileName);
    const LangLibrary contacts =
        LangLibrary::load(ProgramFolder() + QStringLiteral("dll/") + kLangRLVFileName);
    ASSERT_FALSE(astro.text(2071).isEmpty());
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        const int base = language == 0 ? 1000 : 2000;
        controls(main().setupPanel()).CBLanguage->setCurrentIndex(language);
        main().CBLanguageChange(language);
        EXPECT_EQ(editor->picture().LabelFilterEsquemas->text(), astro.text(base + 71));
        EXPECT_EQ(editor->picture().LabelTemplatesFM->text(), astro.text(base + 46));
        EXPECT_EQ(editor->picture().LabelConfiguraciones->text(), astro.text(base + 174));
        EXPECT_EQ(editor->files().SBFileOpen->toolTip(), contacts.text(base + 4));
        EXPECT_EQ(editor->files().SBFileNew->toolTip(), contacts.text(base + 5));
        EXPECT_EQ(editor->files().SBFileSaveAs->toolTip(), contacts.text(base + 6));
        EXPECT_EQ(editor->files().SBFileDelete->toolTip(), contacts.text(base + 244));
    }
}

// Qt's own dialogs (files, printing, colours) speak the chosen language.
TEST_F(LanguageTest, QtsOwnDialogsFollowTheLanguage)
{
    controls(main().setupPanel()).CBLanguage->setCurrentIndex(0);
    main().CBLanguageChange(0);
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
    controls(main().setupPanel()).CBLanguage->setCurrentIndex(1);
    main().CBLanguageChange(1);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

TEST_F(LanguageTest, SwitchingKeepsTheHorizonAndTheItemChecks)
{
    Ui::SetupPanel& s = controls(main().setupPanel());
    s.CBHorizonte->setCurrentIndex(15);
    ASSERT_GT(s.RxLBViewItemsFM->count(), 3);
    const Qt::CheckState second =
        s.RxLBViewItemsFM->item(2)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    s.RxLBViewItemsFM->item(2)->setCheckState(second);
    main().CBLanguageChange(1);
    EXPECT_EQ(s.CBHorizonte->currentIndex(), 15);
    EXPECT_EQ(s.CBHorizonte->count(), 24);
    EXPECT_EQ(s.CBHorizonte->itemText(0), GetLangText(91));
    EXPECT_EQ(s.RxLBViewItemsFM->item(2)->checkState(), second);
    // The two last time-step kinds are told apart.
    EXPECT_NE(main().findChild<QAbstractButton*>(QStringLiteral("RBMD8"))->text(),
              main().findChild<QAbstractButton*>(QStringLiteral("RBMD9"))->text());
    EXPECT_TRUE(DM().ViewsEnabled);
}

// The buttons bound to the actions that have hints show those hints, in
// the language chosen; the numerology window keeps its own name.
TEST_F(LanguageTest, ButtonsShowTheirActionsHintsInTheLanguageChosen)
{
    const struct {
        const char* button;
        const char* action;
        int text; // its contacts text
    } bound[] = {
        {"SBItemAdd", "ActionItemAdd", 20},
        {"SBItemEdit", "ActionItemEdit", 21},
        {"SBItemDel", "ActionItemDel", 22},
        {"SBItemDelSelect", "ActionItemDelList", 23},
        {"SBViewPanelFilter", "ActionControlViewFilter", 119},
        {"SBMAbout", "ActionViewAbout", 163},
        {"SBSliderTime", "ActionViewSliderTime", 279},
        {"SBTWAllShowHide", "ActionViewAllShowHide", 166},
        {"SBTWModeViewJoin", "ActionTWModeViewJoin", 167},
        {"SBTWModeView", "ActionTWModeView", 168},
        {"SBFullScreen", "ActionFullScreen", 170},
        {"SBTWFloat", "ActionViewFloat", 171},
        {"SBResaltAsp", "ActionResaltAspect", 247},
    };
    QComboBox* language = controls(main().setupPanel()).CBLanguage;
    ASSERT_GT(language->count(), 1);
    language->setFocus();
    QStringList spanish;
    for (int index : {0, 1, 0}) {
        SCOPED_TRACE(index);
        // Chosen with the keys, as from the list.
        while (language->currentIndex() != index)
            QTest::keyClick(language, index > language->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(DMRdx().AppOpcionesCurrent.TipLanguage, index);
        QStringList hints;
        for (const auto& b : bound) {
            auto* button = main().findChild<QAbstractButton*>(QLatin1String(b.button));
            ASSERT_NE(button, nullptr) << b.button;
            EXPECT_EQ(button->toolTip(), GetLangTextContacts(b.text)) << b.button;
            EXPECT_EQ(button->toolTip(), main().findChild<QAction*>(QLatin1String(b.action))->toolTip())
                << b.button;
            hints << button->toolTip();
        }
        if (index == 0 && spanish.isEmpty())
            spanish = hints;
        else if (index == 1) {
            EXPECT_NE(hints, spanish) << "the English hints";
        }
        EXPECT_EQ(main().toolWindow(QStringLiteral("TWNumerar"))->windowTitle(), QStringLiteral("Sendral"));
    }
}

// A caption as a button shows it: "&&" an "&", a single "&" marking the
// shortcut letter left out.
QString Displayed(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// The dignity window's "Mod. & Ant." keeps its "&" after a language pass, in
// either language: shown as written, not taken for a shortcut mark.
TEST_F(LanguageTest, AnAmpersandInACaptionIsShownAsWritten)
{
    auto* both = main().findChild<QAbstractButton*>(QStringLiteral("SBRegModAnt"));
    ASSERT_NE(both, nullptr);
    QComboBox* language = controls(main().setupPanel()).CBLanguage;
    language->setFocus();
    const std::pair<int, const char*> cases[] = {{1, "Mod. & Anc."}, {0, "Mod. & Ant."}};
    for (const auto& [index, caption] : cases) {
        SCOPED_TRACE(index);
        while (language->currentIndex() != index)
            QTest::keyClick(language, index > language->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(Displayed(both->text()), QString::fromUtf8(caption));
        EXPECT_TRUE(QKeySequence::mnemonic(both->text()).isEmpty()) << both->text().toStdString();
    }
}

// The person editor shows its whole captions in either language: every
// button, label and check box at least as wide as its text, inside the
// dialog.
TEST_F(LanguageTest, ThePersonEditorFitsItsWindowInBothLanguages)
{
    const int person = addPersonBornAt(CalendarDateTime{1990, 5, 17, 10, 30, 0, 0});
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        controls(main().setupPanel()).CBLanguage->setCurrentIndex(language);
        main().CBLanguageChange(language);
        TFormItemPersona editor(&main());
        editor.SetupPerson(person, 1);
        editor.show();
        QApplication::processEvents();
        EXPECT_GE(editor.width(), editor.minimumSizeHint().width());
        EXPECT_GE(editor.height(), editor.minimumSizeHint().height());
        for (QWidget* w : editor.findChildren<QWidget*>()) {
            if (!w->isVisibleTo(&editor) || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)))
                continue;
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
            const QRect inDialog(w->mapTo(&editor, QPoint(0, 0)), w->size());
            EXPECT_TRUE(editor.rect().contains(inDialog)) << w->objectName().toStdString();
        }
    }
}

} // namespace
