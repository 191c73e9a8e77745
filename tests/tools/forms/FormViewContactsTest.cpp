#include "tools/forms/FormViewContacts.h"

#include "contacts/forms/RLV_FileDialogs.h"
#include "model/KSTR_DataRdx.h"
#include "platform/DayCount.h"
#include "platform/FileUtil.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"
#include "tests/support/TestSupport.h"
#include "tools/forms/ContactsPanel.h"
#include "tools/forms/KSTR_PrintDirect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

double At(int y, int mo, int d, int h = 0, int mi = 0) { return EncodeDayCount({y, mo, d, h, mi, 0, 0}); }

TContactoObject Contact(const QString& desc, double entry, double exit)
{
    TContactoObject c;
    c.Desc = desc;
    c.DateEntry = entry;
    c.DateExact = entry;
    c.DateExit = exit;
    return c;
}

class FormViewContactsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDocumentsFolderOverride(docs.path());
        unit.emplace();
    }
    void TearDown() override
    {
        view.reset();
        unit.reset();
        SetDocumentsFolderOverride(QString());
    }
    TFormViewContacts& open()
    {
        view = std::make_unique<TFormViewContacts>();
        view->setAttribute(Qt::WA_DeleteOnClose, false);
        view->resize(900, 500);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return *view;
    }
    std::vector<QAreaSeries*> series() const
    {
        std::vector<QAreaSeries*> all;
        for (QAbstractSeries* s : view->ChartContact->chart()->series())
            all.push_back(static_cast<QAreaSeries*>(s));
        return all;
    }

    TempFolder docs;
    std::optional<TDMRdx> unit;
    std::unique_ptr<TFormViewContacts> view;
};

TEST_F(FormViewContactsTest, EmptyList)
{
    TFormViewContacts& v = open();
    EXPECT_TRUE(series().empty());
    EXPECT_EQ(v.seriesData().Days, 2);
    EXPECT_TRUE(v.LabelRango->text().startsWith(QStringLiteral("0 contactos entre\n")));
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Tamsel v.4.00.020 - Contactos"));
    EXPECT_TRUE(v.windowFlags() & Qt::WindowStaysOnTopHint);
}

// One stacked area per description, in the contacts' colours for the first
// ten and the chart's own for the eleventh; an unchecked series leaves the
// stack.
TEST_F(FormViewContactsTest, SeriesColoursAndStacking)
{
    const double day = At(2024, 3, 20);
    for (int i = 0; i < 11; ++i)
        unit->ContactosCalc.push_back(Contact(QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0')),
                                              day + 0.25, day + 0.25 + (i + 1) / 24.0));
    TFormViewContacts& v = open();
    const std::vector<QAreaSeries*> all = series();
    ASSERT_EQ(all.size(), 11u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(all[std::size_t(i)]->brush().color(),
                  WinColorToQColor(unit->ColorsContactos[std::size_t(i)]))
            << i;
    for (int colour : unit->ColorsContactos)
        EXPECT_NE(all[10]->brush().color(), WinColorToQColor(colour));
    EXPECT_EQ(v.RxCBListSeries->count(), 11);

    // The day of the contacts: series 1 stands on series 0 (1 hour).
    const int k = int(DayCountToLinear(day) - v.seriesData().FirstDay);
    EXPECT_NEAR(all[1]->lowerSeries()->at(k).y(), 1.0, 1e-6);
    EXPECT_NEAR(all[1]->upperSeries()->at(k).y(), 3.0, 1e-6);
    v.RxCBListSeries->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(all[0]->isVisible());
    EXPECT_NEAR(all[1]->lowerSeries()->at(k).y(), 0.0, 1e-6);
    EXPECT_NEAR(all[1]->upperSeries()->at(k).y(), 2.0, 1e-6);
    v.SBContactNone->click();
    for (QAreaSeries* s : all)
        EXPECT_FALSE(s->isVisible());
    v.SBContactAll->click();
    for (QAreaSeries* s : all)
        EXPECT_TRUE(s->isVisible());
}

// A click on the chart marks the nearest day and asks for its contact; the
// day option off, clicks mark nothing.
TEST_F(FormViewContactsTest, ClickMarksADay)
{
    unit->ContactosCalc = {Contact(QStringLiteral("A"), At(2024, 3, 10, 6), At(2024, 3, 12, 6))};
    TFormViewContacts& v = open();
    QSignalSpy selected(&v, &TFormViewContacts::daySelected);
    QChart* chart = v.ChartContact->chart();
    const QPointF point =
        chart->mapToPosition(QPointF(TFormViewContacts::chartX(DayCountToLinear(At(2024, 3, 11))), 1));
    v.ChartContactMouseDown(point);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toDouble(), At(2024, 3, 11));
    EXPECT_EQ(v.markedDay(), int(DayCountToLinear(At(2024, 3, 11)) - v.seriesData().FirstDay));
    EXPECT_TRUE(v.LabelInfoDate->text().contains(QStringLiteral("2024-")));

    v.CBViewDate->setChecked(false);
    v.ChartContactMouseDown(point + QPointF(40, 0));
    EXPECT_EQ(selected.size(), 1);
}

// Printing puts the title, the program's line and the chart on a landscape
// page; the legend shows only while printing.
TEST_F(FormViewContactsTest, PrintsToPdf)
{
    unit->ContactosCalc = {Contact(QStringLiteral("A"), At(2024, 3, 10, 6), At(2024, 3, 12, 6))};
    TFormViewContacts& v = open();
    const QString pdf = docs.path(QStringLiteral("contactos.pdf"));
    v.printer().setOutputFormat(QPrinter::PdfFormat);
    v.printer().setOutputFileName(pdf);
    v.EditTextTitle->setText(QStringLiteral("Contactos de prueba"));
    v.OkBtnClick();
    EXPECT_GT(ReadFileBytes(pdf).size(), 1000);
    EXPECT_TRUE(v.printer().docName().startsWith(QStringLiteral("Kestrune_v.9.00.135_Contactos_")));
    EXPECT_EQ(v.printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_FALSE(v.ChartContact->chart()->legend()->isVisible());
}

// Printing without a printer offers a PDF file instead; the printer that
// did not start is not kept, so that the printer set up afterwards is
// printed on, and its file is not replaced by the next print without a
// question.
TEST_F(FormViewContactsTest, APrinterSetUpAfterAPrintWithoutOneIsUsed)
{
    RecordingNotifier notifier;
    const ScopedNotifier scoped(&notifier);
    unit->ContactosCalc = {Contact(QStringLiteral("A"), At(2024, 3, 10, 6), At(2024, 3, 12, 6))};
    TFormViewContacts& v = open();
    v.printer().setOutputFormat(QPrinter::PdfFormat);
    v.printer().setOutputFileName(QString()); // what Qt gives with no printer set up
    QStringList offered;
    const PdfFallbackChooser previous = SetPdfFallbackChooser([&](const QString& proposed) {
        offered << proposed;
        return docs.path(QStringLiteral("sin impresora.pdf"));
    });
    const auto restore = qScopeGuard([&] { SetPdfFallbackChooser(previous); });
    v.OkBtn->click();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(ReadFileBytes(docs.path(QStringLiteral("sin impresora.pdf"))).startsWith("%PDF"));

    // "Impresora..." sets a PDF file up in Qt's dialog.
    const QString pdf = docs.path(QStringLiteral("contactos.pdf"));
    std::function<void()> answer = [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(0, answer);
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(pdf);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    };
    QTimer::singleShot(0, answer);
    v.SBSetUpPrint->click();
    v.OkBtn->click();
    EXPECT_EQ(offered.size(), 1) << "no question once a printer is set up";
    EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));
    EXPECT_TRUE(notifier.messages.isEmpty());

    // Printed again: asked first; kept, and no other file chosen, nothing printed.
    WriteFileAtomically(pdf, "%PDF anterior");
    notifier.answer = false;
    const FileChooser files =
        SetContactsFileChooser([](QWidget*, const FileDialogRequest&) { return QString(); });
    const auto restoreFiles = qScopeGuard([&] { SetContactsFileChooser(files); });
    v.OkBtn->click();
    EXPECT_EQ(notifier.messages,
              QStringList{QStringLiteral("El archivo \"%1\" ya existe. ¿Desea reemplazarlo?").arg(pdf)});
    EXPECT_EQ(ReadFileBytes(pdf), QByteArray("%PDF anterior"));
    EXPECT_FALSE(v.ChartContact->chart()->legend()->isVisible());
}

// A contacts file with dates from year -9999 to 9999 (days -4346018 and
// 2958465, a damaged or hand-made file) would take millions of values per
// series: opened on the contacts page and shown in the view, it is not
// drawn, the range label says why, and the view draws the next list. The
// calculated list takes the same road.
TEST_F(FormViewContactsTest, ASpanBeyondWhatTheViewDrawsIsRefused)
{
    class NoSlots : public IContactsHost {
        void showMomentInEventSlot2(double) override {}
    } host;
    unit->loadLangTextsFromProgramFolder(1000);
    ContactsPanel panel(host);
    const QString damaged =
        docs.write(QStringLiteral("danado.txt"),
                   "Sol Cnj Luna;-4346018.0;-4346018.5;-4346018.75;10;0;10;9.5;10;10.5;\r\n"
                   "Sol Cnj Luna;2958464.0;2958464.5;2958465.0;10;0;10;9.5;10;10.5;\r\n");
    const QString ordinary = docs.write(QStringLiteral("normal.txt"),
                                        "Sol Cnj Luna;45370.25;45370.5;45371.0;10;0;10;9.5;10;10.5;\r\n");
    QStringList chosen;
    const ContactsFileChooser before =
        ContactsPanel::setFileChooser([&](QWidget*, const FileDialogRequest&, bool) { return chosen; });
    const auto restore = qScopeGuard([&] { ContactsPanel::setFileChooser(before); });

    chosen = {damaged};
    panel.SBContactosOpen->click();
    ASSERT_EQ(unit->ContactosFile.size(), 2u);
    panel.SBViewGraphCalendar->click();
    TFormViewContacts* v = panel.viewContacts();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->ChartContact->chart()->series().isEmpty());
    EXPECT_EQ(v->RxCBListSeries->count(), 0);
    EXPECT_EQ(v->seriesData().Days, 2);
    EXPECT_TRUE(v->LabelRango->text().startsWith(QStringLiteral("La vista no puede dibujar 2 contactos")))
        << v->LabelRango->text().toStdString();
    EXPECT_TRUE(v->LabelRango->text().contains(QStringLiteral("días: 7304485")))
        << v->LabelRango->text().toStdString();

    chosen = {ordinary};
    panel.SBContactosOpen->click();
    EXPECT_EQ(v->ChartContact->chart()->series().size(), 1);
    EXPECT_TRUE(v->LabelRango->text().startsWith(QStringLiteral("1 contactos entre")));

    unit->ContactosCalc = unit->ContactosFile;
    unit->ContactosCalc.front().DateEntry = -4346018.0;
    panel.SBContactosSwitch->click();
    EXPECT_FALSE(unit->ViewContactosFile);
    EXPECT_TRUE(v->ChartContact->chart()->series().isEmpty());
    EXPECT_TRUE(v->LabelRango->text().startsWith(QStringLiteral("La vista no puede dibujar 1 contactos")));
}

} // namespace
