#include "model/forms/KSTR_FixedPointForms.h"

#include "model/KSTR_DataRdx.h"
#include "model/forms/KSTR_DignityForms.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"
#include "tests/model/ChartFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include <optional>

namespace {

QStringList Entries(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// A chart data unit with the Spanish texts and four charts (R1: Sun 350,
// Moon 20, ascendant 100), and the editor's controls.
class FixedPointFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDocumentsFolderOverride(docs.path());
        unit.emplace();
        QString error;
        ASSERT_TRUE(unit->LoadLangTextsFromProgramFolder(1000, &error)) << error.toStdString();
        unit->RecreateSlotsAndCharts();
        SetPositions(*unit->RadixSlots[0], {350, 20}, {100});

        e.TWFixedPoint = &window;
        e.RGSelectTipoFijoFirst12 = new QButtonGroup(&window);
        for (int q = 0; q < 12; ++q)
            e.RGSelectTipoFijoFirst12->addButton(new QRadioButton(QString::number(q + 1), &window), q);
        e.RGSelectTipoFijoFirst12->button(0)->setChecked(true);
        e.PCListPuntosFijos = new QTabWidget(&window);
        e.PCListPuntosFijos->addTab(new QWidget, QStringLiteral("12 primeros"));
        e.PCListPuntosFijos->addTab(new QWidget, QStringLiteral("Otros"));
        e.LBPtosFijos = new QListWidget(&window);
        e.LBPuntoFijoResto = new QListWidget(&window);
        e.SBPuntoFijoRestoDel = new QToolButton(&window);
        e.SBPuntoFijoRestoDel->setEnabled(false);
        e.LabelFilePoints = new QLabel(&window);
        e.LabelValorFixed = new QLabel(&window);
        e.CBListArabigas = new QComboBox(&window);
        e.CBListArabigas->addItems({QStringLiteral(" A"), QStringLiteral(" B"), QStringLiteral(" C")});
        e.CBFilterListPtosFijos = new QComboBox(&window);
        e.CBFilterListPtosFijos->addItem(QStringLiteral("Todos"));
        for (int s = 91; s <= 102; ++s)
            e.CBFilterListPtosFijos->addItem(GetLangText(s));
        e.EditFilterPuntoFijoName = new QLineEdit(&window);
        e.CBViewGlifoPuntos = new QCheckBox(&window);
        e.NBFixedPoint = new QStackedWidget(&window);
        e.NBFixedPoint->addWidget(new QWidget);
        e.NBFixedPoint->addWidget(new QWidget);
        auto* kinds = new QWidget(&window);
        e.RBTipoFijoLibre = new QRadioButton(QStringLiteral("Fijo"), kinds);
        e.RBTipoFijoEcua = new QRadioButton(QStringLiteral("Ecuación"), kinds);
        e.NamePtoFijo = new QLineEdit(&window);
        e.EditPtoEcua = new QLineEdit(&window);
        e.RSPtoFijoDeg = new QSpinBox(&window);
        e.RSPtoFijoDeg->setRange(0, 359);
        e.RSPtoFijoMin = new QSpinBox(&window);
        e.RSPtoFijoMin->setRange(0, 59);
        e.RSPtoFijoSec = new QSpinBox(&window);
        e.RSPtoFijoSec->setRange(0, 59);
        e.RxLBViewItemsFM = new QListWidget(&window);
        for (int i = 0; i < 33; ++i) {
            auto* item = new QListWidgetItem(GetLangText(103 + i), e.RxLBViewItemsFM);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(i % 2 ? Qt::Checked : Qt::Unchecked);
        }
        e.RecomputeCharts = [this] { ++recomputations; };
        e.UserPointsChanged = [this] { ++pointChanges; };
        e.FixedPointEditEnabled = true;
    }

    void TearDown() override
    {
        unit.reset();
        SetDocumentsFolderOverride(QString());
    }

    std::vector<TInfoPlanetaFijo>& points() { return unit->PuntosFijos; }
    QString radio(int q) const { return e.RGSelectTipoFijoFirst12->button(q)->text(); }
    QString pointsFile(const QByteArray& text)
    {
        QDir(docs.path()).mkpath(QStringLiteral("Fendrow/Puntos"));
        return docs.write(QStringLiteral("Fendrow/Puntos/puntos.txt"), text);
    }

    // Twelve points read from a file: the first an expression, the rest free.
    QByteArray twelvePoints(const QByteArray& more = {})
    {
        QByteArray text = "1:B:Fortuna:1:p01+p02:0\n";
        for (int i = 2; i <= 12; ++i)
            text += QStringLiteral("%1::P%1:0::%2\n").arg(i).arg(i * 10.5).toUtf8();
        return text + more;
    }

    TempFolder docs;
    std::optional<TDMRdx> unit;
    QWidget window;
    FixedPointEditor e;
    RecordingNotifier notes;
    ScopedNotifier scoped{&notes};
    int recomputations = 0;
    int pointChanges = 0;
};

TEST_F(FixedPointFormsTest, WithoutAFileTheTwelveDefaultsAreMade)
{
    AddDefaultFixedPoints(e);
    ASSERT_EQ(points().size(), 12u);
    EXPECT_EQ(points()[11].Name, QStringLiteral("Fi12"));
    EXPECT_EQ(points()[11].Lon, 330);
    EXPECT_EQ(e.LabelFilePoints->text(), QStringLiteral("<>"));
    EXPECT_EQ(radio(0), QStringLiteral("1. Fi1=0° 0' 0\" Ari"));
    EXPECT_EQ(radio(11), QStringLiteral("12. Fi1=0° 0' 0\" Pis"));
    EXPECT_EQ(e.RxLBViewItemsFM->item(21)->text(), QStringLiteral("Fi1"));
    EXPECT_EQ(e.RxLBViewItemsFM->item(21)->checkState(), Qt::Checked); // kept
    EXPECT_EQ(e.RxLBViewItemsFM->item(22)->checkState(), Qt::Unchecked);
    EXPECT_EQ(e.RxLBViewItemsFM->item(20)->text(), GetLangText(123));
    EXPECT_EQ(recomputations, 1);
    EXPECT_EQ(unit->RadixSlots[2]->Display[32].Position, 330);
    EXPECT_TRUE(e.FixedPointEditEnabled);
}

TEST_F(FixedPointFormsTest, AFileOfThreePointsWarnsAndGetsTheDefaultsAfterThem)
{
    const QString path = pointsFile("1::Uno:0::10\n2::Dos:0::20\n3::Tres:0::30\n");
    e.DataPuntosFijos = QStringLiteral("antes.txt");
    LoadFixedPointsFile(e, path);
    EXPECT_EQ(notes.messages,
              QStringList{QStringLiteral("Archivo puntos.txt  no soporta el formato requerido.")});
    ASSERT_EQ(points().size(), 15u);
    EXPECT_EQ(points()[2].Name, QStringLiteral("Tres"));
    EXPECT_EQ(points()[3].Name, QStringLiteral("Fi1"));
    EXPECT_EQ(e.LabelFilePoints->text(), QStringLiteral("<>"));
    EXPECT_EQ(e.DataPuntosFijos, QStringLiteral("antes.txt"));
    EXPECT_EQ(e.LBPtosFijos->count(), 15);
    EXPECT_EQ(Entries(e.LBPuntoFijoResto), (QStringList{QStringLiteral("13. Fi10 = 0° 0' 0\" Cap"),
                                                        QStringLiteral("14. Fi11 = 0° 0' 0\" Acu"),
                                                        QStringLiteral("15. Fi12 = 0° 0' 0\" Pis")}));
}

TEST_F(FixedPointFormsTest, LoadingKeepsGoodLinesAndWarnsOnceAboutBadReferences)
{
    const QString path = pointsFile(twelvePoints("no es un punto\n13::Malo:1:p34+p02:0\n14::Libre:0::-10\n"));
    LoadFixedPointsFile(e, path);
    ASSERT_EQ(notes.messages.size(), 2);
    EXPECT_EQ(notes.messages[0], QStringLiteral("Archivo puntos.txt  no soporta el formato requerido."));
    EXPECT_TRUE(notes.messages[1].contains(QStringLiteral("Malo")));
    ASSERT_EQ(points().size(), 14u);
    EXPECT_EQ(points()[13].Lon, 350);
    EXPECT_EQ(e.LabelFilePoints->text(), QStringLiteral("puntos.txt"));
    EXPECT_EQ(e.DataPuntosFijos, path);
    EXPECT_TRUE(e.FixedPointEditEnabled);
    EXPECT_EQ(e.LBPuntoFijoResto->currentRow(), 0);
    EXPECT_TRUE(e.SBPuntoFijoRestoDel->isEnabled());
    // The expression point shows its value on R1 (350 + 20 = 10, Aries).
    EXPECT_EQ(radio(0), QStringLiteral("1.(*) For=10° 0' 0\" Ari"));
    EXPECT_EQ(unit->RadixSlots[0]->Display[21].Position, 10);
    EXPECT_EQ(pointChanges, 1);
    // Later recomputations count the bad piece as 0 without a word.
    CalcUserPoints(points(), unit->RadixSlots, unit->DataProg.get());
    EXPECT_EQ(notes.messages.size(), 2);
}

TEST_F(FixedPointFormsTest, AFileThatCannotBeReadKeepsThePointsInUse)
{
    AddDefaultFixedPoints(e);
    points()[0].Name = QStringLiteral("Mio");
    LoadFixedPointsFile(e, docs.path(QStringLiteral("no existe.txt")));
    EXPECT_EQ(notes.messages.size(), 1);
    ASSERT_EQ(points().size(), 12u);
    EXPECT_EQ(points()[0].Name, QStringLiteral("Mio"));
}

TEST_F(FixedPointFormsTest, SavingListsThePointsAndLoadingRenumbersThem)
{
    AddDefaultFixedPoints(e);
    TInfoPlanetaFijo fortuna;
    fortuna.Name = QStringLiteral("Fortuna");
    fortuna.Kind = kFixedPointExpression;
    fortuna.Expression = QStringLiteral("c01+p02-p01");
    points().push_back(fortuna);

    FileDialogRequest asked;
    const QString path = docs.path(QStringLiteral("Fendrow/Puntos/nuevos.txt"));
    QDir(docs.path()).mkpath(QStringLiteral("Fendrow/Puntos"));
    e.DataPuntosFijos = QStringLiteral("/x/puntos.txt");
    e.ChooseFile = [&](const FileDialogRequest& r) {
        asked = r;
        return path;
    };
    ASSERT_TRUE(SaveFixedPointsFileAs(e));
    EXPECT_TRUE(asked.Save);
    EXPECT_EQ(asked.Title, QStringLiteral("Archivos de Texto: PUNTOS.TXT"));
    EXPECT_EQ(asked.Folder, GetDataFolder() + QStringLiteral("Puntos/"));
    EXPECT_EQ(asked.Filter, QStringLiteral("Archivos de Texto (*.txt)"));
    EXPECT_EQ(asked.DefaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(e.DataPuntosFijos, path);
    EXPECT_EQ(e.LabelFilePoints->text(), QStringLiteral("nuevos.txt"));
    EXPECT_EQ(e.LBPtosFijos->item(1)->text(), QStringLiteral("2. Fi2 = 0° 0' 0\" Tau"));
    EXPECT_EQ(Entries(e.LBPuntoFijoResto), QStringList{QStringLiteral("13.(*) Fortuna = c01+p02-p01")});
    EXPECT_EQ(ReadFileBytes(path).split('\n').value(12),
              QByteArray("13::Fortuna:1:c01+p02-p01:0.000000000000000"));

    points().clear();
    ASSERT_TRUE(OpenFixedPointsFile(e));
    EXPECT_FALSE(asked.Save);
    EXPECT_EQ(asked.Title, QStringLiteral("Archivos de Texto"));
    ASSERT_EQ(points().size(), 13u);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(points()[i].Id, i + 1);

    e.ChooseFile = [](const FileDialogRequest&) { return QString(); };
    EXPECT_FALSE(SaveFixedPointsFileAs(e));
}

TEST_F(FixedPointFormsTest, ListsFollowTheNameAndSignFilters)
{
    LoadFixedPointsFile(e, pointsFile(twelvePoints("13::Fortuna B:1:p02:0\n14::Otro:0::200\n")));
    // Point 12 at 126 (Leo); point 13, an expression, is judged by it.
    FillFixedPointLists(e, 0, 5, QString());
    EXPECT_EQ(Entries(e.LBPtosFijos), (QStringList{QStringLiteral("12. P12 = 6° 0' 0\" Leo"),
                                                   QStringLiteral("13. Fortuna B = p02")}));
    FillFixedPointLists(e, 0, 0, QStringLiteral("FORTUNA"));
    EXPECT_EQ(Entries(e.LBPtosFijos), (QStringList{QStringLiteral("1. Fortuna = 10° 0' 0\" Ari"),
                                                   QStringLiteral("13. Fortuna B = p02")}));
    EXPECT_EQ(ItemDataObject(e.LBPtosFijos->item(1)).Id, 12);
    EXPECT_EQ(Entries(e.LBPuntoFijoResto), (QStringList{QStringLiteral("13. Fortuna B = p02"),
                                                        QStringLiteral("14. Otro = 20° 0' 0\" Lib")}));

    // Hidden after the first activation: nothing is listed.
    window.hide();
    e.MainWindowActivated = [] { return true; };
    FillFixedPointLists(e, 0, 0, QString());
    EXPECT_EQ(e.LBPtosFijos->count(), 0);
}

TEST_F(FixedPointFormsTest, ShowingAPointFillsTheEditorWithTheHandlersHeldOff)
{
    AddDefaultFixedPoints(e);
    points()[4].Lon = 123.5 + 10.0 / 3600;
    points()[4].Glyph = QStringLiteral("B");
    QList<bool> enabledWhileFilling;
    QObject::connect(e.NamePtoFijo, &QLineEdit::textChanged,
                     [&] { enabledWhileFilling << e.FixedPointEditEnabled; });
    ShowFixedPoint(e, true, 4);
    EXPECT_EQ(enabledWhileFilling, QList<bool>{false});
    EXPECT_TRUE(e.FixedPointEditEnabled);
    EXPECT_EQ(e.LabelValorFixed->text(), QStringLiteral("3° 30' 10\" Leo\n123° 30' 10\""));
    EXPECT_EQ(radio(4), QStringLiteral("5. Fi5=3° 30' 10\" Leo"));
    EXPECT_EQ(e.CBListArabigas->currentText(), QStringLiteral(" B"));
    EXPECT_EQ(e.NBFixedPoint->currentIndex(), 0);
    EXPECT_TRUE(e.RBTipoFijoLibre->isChecked());
    EXPECT_EQ(e.NamePtoFijo->text(), QStringLiteral("Fi5"));
    EXPECT_EQ(e.RSPtoFijoDeg->value(), 123);
    EXPECT_EQ(e.RSPtoFijoMin->value(), 30);
    EXPECT_EQ(e.RSPtoFijoSec->value(), 10);

    points()[4].Kind = kFixedPointExpression;
    points()[4].Glyph = QStringLiteral("Z");
    ShowFixedPoint(e, false, 4);
    EXPECT_EQ(e.CBListArabigas->currentIndex(), -1);
    EXPECT_TRUE(e.RBTipoFijoEcua->isChecked());
    EXPECT_EQ(e.NBFixedPoint->currentIndex(), 1);
}

TEST_F(FixedPointFormsTest, ExpressionsOutOfRangeAreRefusedWhenEntered)
{
    AddDefaultFixedPoints(e);
    points()[0].Kind = kFixedPointExpression;
    pointChanges = 0;
    EXPECT_FALSE(SetFixedPointExpression(e, true, 0, QStringLiteral("p34")));
    EXPECT_EQ(points()[0].Lon, 0);
    EXPECT_TRUE(e.LabelValorFixed->text().contains(QStringLiteral("p34")));
    EXPECT_EQ(pointChanges, 0);

    // The editor's handler stores the text, then asks for the value.
    points()[0].Expression = QStringLiteral("p01+p02");
    EXPECT_TRUE(SetFixedPointExpression(e, true, 0, points()[0].Expression));
    EXPECT_EQ(points()[0].Lon, 10);
    EXPECT_EQ(radio(0), QStringLiteral("(*) Fi1=10° 0' 0\" Ari"));
    EXPECT_EQ(pointChanges, 1);
    EXPECT_EQ(unit->RadixSlots[0]->Display[21].Position, 10);

    // A point of the reserve: its line in "Otros", the charts untouched.
    TInfoPlanetaFijo reserve;
    reserve.Name = QStringLiteral("Reserva");
    points().push_back(reserve);
    FillFixedPointLists(e, 12, 0, QString());
    SetFixedPointLongitude(e, false, 12, 45);
    EXPECT_EQ(e.LBPuntoFijoResto->item(0)->text(), QStringLiteral("13. Reserva=15° 0' 0\" Tau"));
    EXPECT_EQ(pointChanges, 1);
}

TEST_F(FixedPointFormsTest, CopyingAListedPointOverOneOfTheTwelve)
{
    LoadFixedPointsFile(e, pointsFile(twelvePoints("13:C:Fortuna B:1:p02:0\n")));
    pointChanges = 0;
    FillFixedPointLists(e, 0, 0, QStringLiteral("fortuna b"));
    CopyFixedPoint(e, 0, 5);
    EXPECT_EQ(points()[5].Name, QStringLiteral("Fortuna B"));
    EXPECT_EQ(points()[5].Expression, QStringLiteral("p02"));
    EXPECT_EQ(points()[5].Glyph, QStringLiteral("C"));
    EXPECT_EQ(e.RxLBViewItemsFM->item(26)->text(), QStringLiteral("For"));
    EXPECT_EQ(unit->RadixSlots[0]->Display[26].Position, 20);
    EXPECT_EQ(pointChanges, 1);
    CopyFixedPoint(e, 5, 5); // no such entry
    EXPECT_EQ(pointChanges, 1);
}

TEST_F(FixedPointFormsTest, ColonsAndLineBreaksCannotBeTyped)
{
    AddDefaultFixedPoints(e);
    InstallFixedPointValidators(e);
    e.NamePtoFijo->setText(QStringLiteral("Parte"));
    e.NamePtoFijo->setCursorPosition(5);
    e.NamePtoFijo->insert(QStringLiteral(":2"));
    EXPECT_EQ(e.NamePtoFijo->text(), QStringLiteral("Parte"));
    e.NamePtoFijo->insert(QStringLiteral(" 2"));
    EXPECT_EQ(e.NamePtoFijo->text(), QStringLiteral("Parte 2"));

    e.EditPtoEcua->clear();
    e.EditPtoEcua->insert(QStringLiteral("p3"));
    e.EditPtoEcua->insert(QStringLiteral("4"));
    EXPECT_EQ(e.EditPtoEcua->text(), QStringLiteral("p3"));
    e.EditPtoEcua->insert(QStringLiteral("3+f12"));
    EXPECT_EQ(e.EditPtoEcua->text(), QStringLiteral("p33+f12"));
    e.EditPtoEcua->insert(QStringLiteral("-f1"));
    e.EditPtoEcua->insert(QStringLiteral("3"));
    EXPECT_EQ(e.EditPtoEcua->text(), QStringLiteral("p33+f12-f1"));
}

TEST(FixedPointItems, TextColourAndBackground)
{
    EXPECT_EQ(FixedPointItemTextColor(QStringLiteral("12. Fi12 = 0"), 0), QColor(0, 0, 255));
    EXPECT_EQ(FixedPointItemTextColor(QStringLiteral("13. Otro = 0"), 0), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(FixedPointItemTextColor(QStringLiteral("13. Otro = 0"), 1), QColor(0, 0, 255));

    QListWidget list;
    list.addItems({QStringLiteral("1. Fi1 = 0"), QStringLiteral("13. Otro = 0")});
    list.resize(200, 100);
    FixedPointItemDelegate delegate(0x00FFFF);
    QImage image(200, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 20);
    option.widget = &list;
    option.font = list.font();
    option.state = QStyle::State_Selected;
    delegate.paint(&painter, option, list.model()->index(1, 0));
    painter.end();
    EXPECT_EQ(image.pixelColor(199, 10), QColor(255, 255, 0)); // Windows 0x00FFFF: yellow
    bool grey = false;
    for (int x = 4; x < 100 && !grey; ++x)
        for (int y = 0; y < 20 && !grey; ++y)
            grey = image.pixelColor(x, y) == QColor(0x80, 0x80, 0x80);
    EXPECT_TRUE(grey);
}

} // namespace
