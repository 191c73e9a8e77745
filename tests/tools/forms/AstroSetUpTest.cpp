// The chart set-up dialog driven through its controls: every catalogued
// parameter through its own control, the lock, a protected file, the
// tables, a table's text file, the chart-setup files and their header, the
// astro templates and the general options.
#include "tools/forms/KSTR_AstroSetUp.h"

#include "contacts/forms/RLV_CountItem.h"
#include "drawing/Canvas.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_Records.h"
#include "model/KSTR_TemplateAsv.h"
#include "platform/SqliteDb.h"
#include "tests/tools/ToolsDataUnits.h"
#include "tests/tools/forms/MessageBoxAnswerer.h"
#include "tools/AstroTemplateEditing.h"
#include "tools/ChartSetupEditing.h"
#include "tools/forms/KSTR_AstroTemplate.h"
#include "tools/forms/RadioGroupBox.h"
#include "tools/forms/SetUpHost.h"
#include "tools/forms/SetUpRdxPage.h"
#include "tools/forms/ajColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

class FakeSetUpHost : public ISetUpHost {
public:
    // The main window's refresh does nothing while the views are held.
    void refreshMainViews() override
    {
        if (DM().ViewsEnabled)
            ++RefreshMainViews;
    }
    void showCurrentEvent() override { ++ShowCurrentEvent; }
    void refreshMainTableCombos() override { ++RefreshMainTableCombos; }
    void refillChartSetupFiles() override { ++RefillChartSetupFiles; }
    void refillAstroTemplateFiles() override { ++RefillAstroTemplateFiles; }
    void refillAstroTemplates() override { ++RefillAstroTemplates; }
    void applyAstroTemplate(int id) override { Applied.push_back(id); }
    void enableFileChoices(bool enabled) override { FileChoices = enabled; }
    void applyAppColour() override { ++ApplyAppColour; }
    void applyMoveDateShortcuts() override { ++ApplyMoveDateShortcuts; }
    void applyHints(bool shown) override { Hints = shown; }
    void crossAspectsOptionChanged() override { ++CrossAspectsOptionChanged; }
    QString pointItemText(int index) const override { return QStringLiteral("P%1").arg(index); }
    AspectWindowChoices aspectWindowChoices() const override { return AspectWindows; }

    int RefreshMainViews = 0;
    int ShowCurrentEvent = 0;
    int RefreshMainTableCombos = 0;
    int RefillChartSetupFiles = 0;
    int RefillAstroTemplateFiles = 0;
    int RefillAstroTemplates = 0;
    std::vector<int> Applied;
    bool FileChoices = true;
    int ApplyAppColour = 0;
    int ApplyMoveDateShortcuts = 0;
    bool Hints = true;
    int CrossAspectsOptionChanged = 0;
    AspectWindowChoices AspectWindows; // what the main window's aspect windows show
};

// A control of the dialog by its name, as the user finds it on screen.
template <class T>
T* child(const QWidget& window, const char* name)
{
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// A click on entry row of a list, where the user sees it.
void clickRow(QListWidget* list, int row)
{
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// A click on a radio button's circle, where the user clicks it.
void clickRadio(QRadioButton* radio)
{
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(radio->height() / 2, radio->height() / 2));
}

QStringList fileTable(const QString& path, int table)
{
    SqliteDb db;
    db.open(path, SqliteDb::OpenMode::ReadOnly);
    QStringList values(kCfgRdxParamCount, QStringLiteral("<none>"));
    auto q = db.prepare(QStringLiteral("SELECT IdField, ValorField FROM CT%1").arg(table));
    while (q.step())
        values[q.getInt(0)] = q.getText(1);
    return values;
}

// The indexes at which two lists differ.
std::vector<int> differences(const QStringList& a, const QStringList& b)
{
    std::vector<int> d;
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            d.push_back(i);
    }
    return d;
}

class AstroSetUpTest : public ToolsDataUnitsTest {
protected:
    void SetUp() override
    {
        ToolsDataUnitsTest::SetUp();
        TDMRdx& d = *chart;
        d.PathRdx = QStringLiteral("Kestrune/fendrow/p_rdx/");
        d.PathAsv = QStringLiteral("Kestrune/fendrow/p_asv/");
        d.PathAsp = QStringLiteral("Kestrune/fendrow/p_asp/");
        for (const QString& folder : {d.PathRdx, d.PathAsv, d.PathAsp})
            QDir().mkpath(data() + folder);
        d.recreateSlotsAndCharts();
        options().AspFile = QStringLiteral("kstr");
        QFile asp(data() + d.PathAsp + QStringLiteral("kstr.asp"));
        ASSERT_TRUE(asp.open(QIODevice::WriteOnly));

        makeRdx(QStringLiteral("moderna.rdx"), QStringLiteral("Moderna"));
        makeRdx(QStringLiteral("clasica.rdx"), QStringLiteral("Clásica"));
        options().RdxFile = rdx(QStringLiteral("moderna.rdx"));
        OpenCfgRdxFile(options().RdxFile);

        options().AstroTemplate = asv(QStringLiteral("plantillas.asv"));
        CreateTemplateFile(options().AstroTemplate);
        TAstroSetup first;
        first.Name = QStringLiteral("Natal");
        InsertAstroTemplate(options().AstroTemplate, first);
        LoadTemplateFile(false, options().AstroTemplate, options(), d.ParametrosCfgRdx);
    }
    void TearDown() override
    {
        dialog.reset();
        ToolsDataUnitsTest::TearDown();
    }

    QString data() const { return chart->AppOpcionesCurrent.DataFolder; }
    QString rdx(const QString& name) const { return data() + chart->PathRdx + name; }
    QString asv(const QString& name) const { return data() + chart->PathAsv + name; }
    TAppOpciones& options() { return chart->AppOpcionesCurrent; }
    TParametrosCfgRdx& setup() { return chart->ParametrosCfgRdx; }

    // A chart-setup file with a few values set.
    void makeRdx(const QString& name, const QString& title)
    {
        const QString path = rdx(name);
        CreateCfgRdxFile(path);
        options().RdxFile = path;
        OpenCfgRdxFile(path);
        setup().NamePlantilla = title;
        SaveCfgRdxHeader();
        WriteCfgRdxValues(0, {{0, QStringLiteral("1")},
                              {81, QStringLiteral("100")},
                              {103, QStringLiteral("Arial")},
                              {124, QStringLiteral("16777215")},
                              {135, QStringLiteral("255")},
                              {136, QStringLiteral("65280")},
                              {137, QStringLiteral("16711680")}});
    }

    TFormKSTRSetUp& open()
    {
        dialog = std::make_unique<TFormKSTRSetUp>(host);
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->ChooseFile = [this](const FileDialogRequest& request) {
            asked.push_back(request);
            return chosen;
        };
        return *dialog;
    }
    // The dialog on screen, laid out where the user clicks.
    TFormKSTRSetUp& openShown()
    {
        open().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }

    void unlock() { child<QToolButton>(*dialog, "SBItemsCTFree")->click(); }

    // What the progress window showed while a command ran: the maximum of
    // its bar, its title and its last line.
    struct ProgressSeen {
        int Maximum = -1;
        QString Title;
        QString Text;
    };
    void watchProgress()
    {
        answerer.OtherDialog = [this](QWidget* modal) {
            if (auto* progress = qobject_cast<TFormCountItems*>(modal)) {
                seen.Maximum = progress->ProgressBar->maximum();
                seen.Title = progress->windowTitle();
                seen.Text = progress->LabelCount->text();
            }
        };
    }

    // The header row of the open file: its protect flag and edit date.
    std::pair<int, double> storedHeader()
    {
        SqliteDb db;
        db.open(options().RdxFile, SqliteDb::OpenMode::ReadOnly);
        auto q = db.prepare(QStringLiteral("SELECT Protect, FileDateEdit FROM InfoCfgRdx"));
        EXPECT_TRUE(q.step());
        return {q.getInt(0), q.getText(1).toDouble()};
    }

    // A second table in the open file.
    void addTable()
    {
        AddCfgRdxTable();
        OpenCfgRdxFile(options().RdxFile);
    }

    FakeSetUpHost host;
    MessageBoxAnswerer answerer;
    std::unique_ptr<TFormKSTRSetUp> dialog;
    QString chosen; // what the file dialogs answer
    std::vector<FileDialogRequest> asked;
    ProgressSeen seen;
};

// Picks colour (0x00BBGGRR) in the colour panel as a user does: the last
// digit of its red component typed into its edit, one change.
void pickColour(TajColorPicker* picker, int colour)
{
    const int red = colour & 0xFF;
    QLineEdit* edit = picker->editPanel()->edit(0);
    if (red < 10) {
        picker->SetPickColor((colour & ~0xFF) | (red == 0 ? 1 : 0));
        edit->selectAll();
    } else {
        picker->SetPickColor((colour & ~0xFF) | red / 10);
        edit->end(false);
    }
    QTest::keyClick(edit, char('0' + red % 10));
}

// Drives the control bound to a parameter to a new value, as a user does.
void editParam(TFormKSTRSetUp& d, const TFormKSTRSetUp::ParamBinding& b, const TParametrosCfgRdx& s)
{
    const int id = b.Param->Number;
    auto newColour = [&] { return (s.getInt(0, id) + 0x102030) & 0xFFFFFF; };
    switch (b.Param->Box) {
    case ParamBox::View:
        if (auto* box = qobject_cast<QCheckBox*>(b.Control))
            box->click();
        else if (auto* combo = qobject_cast<QComboBox*>(b.Control))
            combo->setCurrentIndex((s.getInt(0, id) + 1) % combo->count());
        return;
    case ParamBox::Position:
        static_cast<QRadioButton*>(b.Control)->click();
        child<QSpinBox>(d, "SEValuePor")->setValue(s.getInt(0, id) == 37 ? 38 : 37);
        return;
    case ParamBox::Size:
        static_cast<QRadioButton*>(b.Control)->click();
        child<QSpinBox>(d, "SEValueWidth")->setValue(s.getInt(0, id) == 250 ? 251 : 250);
        return;
    case ParamBox::Font: {
        static_cast<QRadioButton*>(b.Control)->click();
        const QString current = child<QFontComboBox>(d, "FCB")->currentFont().family();
        for (int i = 0; i < child<QFontComboBox>(d, "FCB")->count(); ++i) {
            if (child<QFontComboBox>(d, "FCB")->itemText(i) != current &&
                child<QFontComboBox>(d, "FCB")->itemText(i) != s.getText(0, id)) {
                child<QFontComboBox>(d, "FCB")->setCurrentIndex(i);
                return;
            }
        }
        return;
    }
    case ParamBox::Colour:
        if (b.Control == child<QRadioButton>(d, "RBColorSignoByElem")) {
            (s.getBool(0, id) ? child<QRadioButton>(d, "RBColorSignoByCual")
                              : child<QRadioButton>(d, "RBColorSignoByElem"))
                ->click();
        } else if (auto* list = qobject_cast<QListWidget*>(b.Control)) {
            clickRow(list, b.Entry);
            pickColour(child<TajColorPicker>(d, "ajColorPicker"), newColour());
        } else {
            clickRadio(static_cast<QRadioButton*>(b.Control));
            pickColour(child<TajColorPicker>(d, "ajColorPicker"), newColour());
        }
        return;
    }
}

// The pages as the user sets them to reach the control of a parameter: the
// parameter editor, its "Elementos" or "Colores" page and, for a sign
// colour, "Area" or "Glifo" and the element ("Cuad.") or quality ("Tripl.")
// group in front.
void bringControlToFront(TFormKSTRSetUp& d, const TFormKSTRSetUp::ParamBinding& b)
{
    child<QTabWidget>(d, "PCMainSetUp")->setCurrentIndex(1);
    child<QTabWidget>(d, "PCSetUp")->setCurrentIndex(1);
    child<QTabWidget>(d, "PageControlCFR")->setCurrentIndex(b.Param->Box == ParamBox::Colour ? 1 : 0);
    if (b.Param->Box != ParamBox::Colour)
        return;
    (b.Page == 0 ? child<QRadioButton>(d, "RBColorSignoArea") : child<QRadioButton>(d, "RBColorSignoGlifo"))
        ->click();
    const QString name = b.Control->objectName();
    if (name.startsWith(QLatin1String("RBSig")))
        child<QRadioButton>(d, "RBColorSignoByElem")->click();
    else if (name.startsWith(QLatin1String("RBCual")))
        child<QRadioButton>(d, "RBColorSignoByCual")->click();
}

// Every parameter the drawing reads has its control in the dialog (the one
// that is not: a colour of point index 33, which no chart has); changing
// the control changes exactly that parameter, in the file and in memory,
// and redraws the wheel.
TEST_F(AstroSetUpTest, EveryParameterThroughItsControl)
{
    TFormKSTRSetUp& d = openShown();
    std::set<int> bound;
    for (const auto& b : d.bindings())
        bound.insert(b.Param->Number);
    std::set<int> missing;
    for (const ChartSetupParam& p : ChartSetupParams()) {
        if (!bound.count(p.Number))
            missing.insert(p.Number);
    }
    EXPECT_EQ(missing, std::set<int>{186});

    unlock();
    const QString path = options().RdxFile;
    for (const auto& b : d.bindings()) {
        const int id = b.Param->Number;
        bringControlToFront(d, b);
        const QStringList memoryBefore = setup().Tables[0];
        const QStringList fileBefore = fileTable(path, 0);
        const int redraws = host.RefreshMainViews;
        editParam(d, b, setup());
        EXPECT_EQ(differences(memoryBefore, setup().Tables[0]), std::vector<int>{id}) << id;
        EXPECT_EQ(differences(fileBefore, fileTable(path, 0)), std::vector<int>{id}) << id;
        EXPECT_GT(host.RefreshMainViews, redraws) << id;
    }
    EXPECT_TRUE(answerer.Messages.isEmpty());
}

// Locked at start: the parameter pages are disabled and the files can be
// chosen; unlocked the other way round; closing locks again.
TEST_F(AstroSetUpTest, LockAndUnlock)
{
    TFormKSTRSetUp& d = open();
    EXPECT_FALSE(child<QWidget>(d, "PanelElements")->isEnabled());
    EXPECT_FALSE(child<QWidget>(d, "PanelColors")->isEnabled());
    EXPECT_TRUE(child<QComboBox>(d, "CBFilesRdx")->isEnabled() &&
                child<QWidget>(d, "GBTemplates")->isEnabled());
    EXPECT_TRUE(host.FileChoices);
    unlock();
    EXPECT_TRUE(options().SetupTableLock);
    EXPECT_TRUE(child<QWidget>(d, "PanelElements")->isEnabled());
    EXPECT_FALSE(child<QWidget>(d, "GBTemplates")->isEnabled());
    EXPECT_FALSE(host.FileChoices);
    int closed = 0;
    QObject::connect(&d, &TFormKSTRSetUp::closed, [&] { ++closed; });
    d.close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(options().SetupTableLock);
    EXPECT_TRUE(host.FileChoices);
}

// In the author mode the label names the parameter written and the hints
// give the parameters' numbers; otherwise the label never shows.
TEST_F(AstroSetUpTest, AuthorMode)
{
    TFormKSTRSetUp& d = open();
    unlock();
    auto* radix = d.findChild<QCheckBox*>(QStringLiteral("CBViewRadix"));
    radix->click();
    EXPECT_FALSE(child<QLabel>(d, "LabelAuxInfo")->isVisibleTo(&d));
    options().AuthorMode = true;
    radix->click();
    EXPECT_TRUE(child<QLabel>(d, "LabelAuxInfo")->isVisibleTo(&d));
    EXPECT_EQ(child<QLabel>(d, "LabelAuxInfo")->text(), QStringLiteral("IdTag:1"));
    d.ActionViewHintExecute();
    EXPECT_EQ(radix->toolTip(), QStringLiteral("1"));
    EXPECT_EQ(d.findChild<QRadioButton*>(QStringLiteral("RBSizeEscalaRadix"))->toolTip(),
              QStringLiteral("81"));
}

// A protected file refuses the change with a message; the control shows
// the stored value again and nothing is written.
TEST_F(AstroSetUpTest, ProtectedFileRefuses)
{
    TFormKSTRSetUp& d = open();
    unlock();
    setup().Protect = true;
    auto* radix = d.findChild<QCheckBox*>(QStringLiteral("CBViewRadix"));
    ASSERT_NE(radix, nullptr);
    const QStringList before = fileTable(options().RdxFile, 0);
    radix->click();
    EXPECT_EQ(answerer.Messages, QStringList{GetLangText(44)});
    EXPECT_FALSE(radix->isChecked());
    EXPECT_FALSE(setup().getBool(0, 1));
    EXPECT_EQ(fileTable(options().RdxFile, 0), before);
}

// The colour chosen is the one the user clicked or moved to last, a list
// entry or a colour radio, also when it is the entry or radio already
// chosen: the new colour goes to it and to nothing else.
TEST_F(AstroSetUpTest, TheColourClickedLastTakesTheColour)
{
    TFormKSTRSetUp& d = openShown();
    unlock();
    child<QTabWidget>(d, "PCMainSetUp")->setCurrentIndex(1);
    child<QTabWidget>(d, "PCSetUp")->setCurrentIndex(1);
    child<QTabWidget>(d, "PageControlCFR")->setCurrentIndex(1);
    auto* houses = child<QListWidget>(d, "ListBoxCasas");
    auto* points = child<QListWidget>(d, "ListBoxItems");
    auto* background = child<QRadioButton>(d, "RBColorBackground"); // "Fondo", parameter 124
    auto* centre = child<QRadioButton>(d, "RBColorCenterRadix");    // "Centro Radix", 125
    const auto clickHouse = [&](int row) { return [=] { clickRow(houses, row); }; };
    const auto clickPoint = [&](int row) { return [=] { clickRow(points, row); }; };
    const auto onRadio = [](QRadioButton* radio) { return [=] { clickRadio(radio); }; };
    const auto key = [](QListWidget* list, Qt::Key k) { return [=] { QTest::keyClick(list, k); }; };
    struct Case {
        const char* what;
        std::vector<std::function<void()>> steps;
        int id; // the parameter that takes the colour
    };
    const Case cases[] = {
        {"house I, Fondo, house I again", {clickHouse(0), onRadio(background), clickHouse(0)}, 135},
        {"Fondo, house I, Fondo again", {onRadio(background), clickHouse(0), onRadio(background)}, 124},
        {"a point, Fondo, the point again", {clickPoint(2), onRadio(background), clickPoint(2)}, 155},
        {"house I, then the arrow down", {clickHouse(0), key(houses, Qt::Key_Down)}, 136},
        {"a radio, then the next one", {onRadio(background), onRadio(centre)}, 125},
    };
    int colour = 0x102030;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& step : c.steps)
            step();
        const QStringList before = setup().Tables[0];
        colour += 0x010101;
        pickColour(child<TajColorPicker>(d, "ajColorPicker"), colour);
        EXPECT_EQ(differences(before, setup().Tables[0]), std::vector<int>{c.id});
        EXPECT_EQ(setup().getInt(0, c.id), colour);
    }
}

// "3 x 3" repeats the first three house colours over the twelve; the axis
// colours stay.
TEST_F(AstroSetUpTest, HouseColoursThreeByThree)
{
    TFormKSTRSetUp& d = open();
    unlock();
    child<QToolButton>(d, "SBAllCasas3")->click();
    for (int h = 0; h < 12; ++h)
        EXPECT_EQ(setup().getInt(0, 135 + h), (std::array{255, 65280, 16711680})[h % 3]) << h;
    EXPECT_EQ(fileTable(options().RdxFile, 0)[146], QStringLiteral("16711680"));
    EXPECT_EQ(setup().getInt(0, 147), 0);
}

// Tables: a copy into a new table, a copy over another, the last one
// deleted; then a table's text file: exported, imported over a changed
// table (equal again), imported with "C" (only the colours), and a file
// with a bad line (nothing imported, the line named).
TEST_F(AstroSetUpTest, TablesAndTheirTextFiles)
{
    TFormKSTRSetUp& d = open();
    EXPECT_FALSE(child<QToolButton>(d, "SBTemplateDel")->isEnabled()); // the only table
    child<QToolButton>(d, "SBTemplateCopy")->click();
    ASSERT_EQ(setup().NoTable, 2);
    EXPECT_EQ(child<QComboBox>(d, "CBTableCT")->count(), 2);
    EXPECT_EQ(child<QComboBox>(d, "CBTableCT")->currentIndex(), 1);
    EXPECT_TRUE(child<QToolButton>(d, "SBTemplateDel")->isEnabled());
    EXPECT_EQ(setup().Tables[1], setup().Tables[0]);
    EXPECT_GT(host.RefreshMainTableCombos, 0);

    // T2 changed, then T1 written out and read back into it.
    WriteCfgRdxValues(1,
                      {{81, QStringLiteral("55")}, {124, QStringLiteral("0")}, {428, QStringLiteral("7")}});
    child<QComboBox>(d, "CBTableCT")->setCurrentIndex(0);
    chosen = docs.path(QStringLiteral("t1.ctp"));
    child<QToolButton>(d, "SBCTExport")->click();
    EXPECT_EQ(asked.back().DefaultSuffix, QStringLiteral("ctp"));
    child<QComboBox>(d, "CBTableCT")->setCurrentIndex(1);
    child<QCheckBox>(d, "CBImportOnlyColors")->setChecked(true);
    child<QToolButton>(d, "SBCTImport")->click();
    EXPECT_EQ(setup().getInt(1, 124), 16777215); // a colour: taken
    EXPECT_EQ(setup().getInt(1, 81), 55);        // not a colour: kept
    EXPECT_EQ(setup().getInt(1, 428), 7);        // the human figure's colour is no colour parameter
    child<QCheckBox>(d, "CBImportOnlyColors")->setChecked(false);
    child<QToolButton>(d, "SBCTImport")->click();
    EXPECT_EQ(setup().Tables[1], setup().Tables[0]);

    answerer.Messages.clear();
    chosen = docs.write(QStringLiteral("bad.ctp"), "1\r\n" + QByteArray("0\r\n").repeated(80) + "x\r\n");
    const QStringList before = setup().Tables[1];
    child<QToolButton>(d, "SBCTImport")->click();
    ASSERT_EQ(answerer.Messages.size(), 1);
    EXPECT_TRUE(answerer.Messages[0].endsWith(QStringLiteral("bad.ctp, línea 82")))
        << answerer.Messages[0].toStdString();
    EXPECT_EQ(setup().Tables[1], before);

    // T1 over T2, asked twice, then T2 (the last) deleted.
    answerer.Messages.clear();
    WriteCfgRdxValues(1, {{81, QStringLiteral("66")}});
    child<QComboBox>(d, "CBTableCT")->setCurrentIndex(0);
    child<QComboBox>(d, "CBTableCTAssign")->setCurrentIndex(1);
    child<QToolButton>(d, "SBTemplateAssign")->click();
    EXPECT_EQ(answerer.Messages.size(), 2);
    EXPECT_TRUE(answerer.Messages[0].endsWith(QStringLiteral("CT1 -> CT2")));
    EXPECT_EQ(fileTable(options().RdxFile, 1), fileTable(options().RdxFile, 0));
    child<QComboBox>(d, "CBTableCT")->setCurrentIndex(1);
    const int redraws = host.RefreshMainViews;
    child<QToolButton>(d, "SBTemplateDel")->click();
    EXPECT_EQ(setup().NoTable, 1);
    EXPECT_EQ(child<QComboBox>(d, "CBTableCT")->count(), 1);
    // The wheel is drawn again without the table deleted.
    EXPECT_EQ(host.RefreshMainViews, redraws + 1);
    EXPECT_TRUE(DM().ViewsEnabled);
}

// An export shows the progress window over a bar of 452 steps, with the
// table and the file it goes into; an import over 450 steps, with the file
// and the table it goes into.
TEST_F(AstroSetUpTest, ExportAndImportShowTheirProgress)
{
    TFormKSTRSetUp& d = open();
    chosen = docs.path(QStringLiteral("t1.ctp"));
    watchProgress();
    child<QToolButton>(d, "SBCTExport")->click();
    const QString exported = GetLangText(79) + QStringLiteral("  T1->t1.ctp (%1%)");
    EXPECT_EQ(seen.Maximum, 452);
    EXPECT_EQ(seen.Title, exported.arg(0));
    EXPECT_EQ(seen.Text, exported.arg(100));
    seen = ProgressSeen();
    child<QToolButton>(d, "SBCTImport")->click();
    const QString caption = GetLangText(80) + QStringLiteral("  t1.ctp->T1 (%1%)");
    EXPECT_EQ(seen.Maximum, 450);
    EXPECT_EQ(seen.Title, caption.arg(0));
    EXPECT_EQ(seen.Text, caption.arg(100));
    EXPECT_TRUE(answerer.Messages.isEmpty());
}

// Copying a table, over another or into a new last table, writes the file's
// header as well: the edit date of now, the protect flag of the author mode
// and the fields edited (the header is no longer modified). A new table is
// the chosen one, the target list back on T1.
TEST_F(AstroSetUpTest, TableCopiesWriteTheHeader)
{
    addTable();
    struct Row {
        const char* Button;
        bool Author;
        QString Typed; // typed into the author's field first, when not empty
    };
    const Row rows[] = {
        {"SBTemplateAssign", false, {}},
        {"SBTemplateAssign", true, {}},
        {"SBTemplateAssign", false, QStringLiteral("Ana")},
        {"SBTemplateCopy", false, {}},
        {"SBTemplateCopy", true, {}},
        {"SBTemplateCopy", false, QStringLiteral("Ana")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 author %2 typed %3")
                         .arg(QString::fromLatin1(row.Button))
                         .arg(row.Author)
                         .arg(row.Typed)
                         .toStdString());
        options().AuthorMode = row.Author;
        {
            SqliteDb db;
            db.open(options().RdxFile, SqliteDb::OpenMode::ReadWrite);
            db.exec(QStringLiteral(
                "UPDATE InfoCfgRdx SET Protect = 0, FileDateEdit = '1000', FileAutor = 'autor'"));
        }
        OpenCfgRdxFile(options().RdxFile);
        const int tables = setup().NoTable;
        TFormKSTRSetUp& d = open();
        QLineEdit* author = child<QLineEdit>(d, "EFileAutor");
        if (!row.Typed.isEmpty()) {
            author->selectAll();
            QTest::keyClicks(author, row.Typed);
        }
        child<QComboBox>(d, "CBTableCTAssign")->setCurrentIndex(1);
        child<QToolButton>(d, row.Button)->click();

        const auto [protect, edited] = storedHeader();
        EXPECT_EQ(protect, row.Author ? 1 : 0);
        EXPECT_NEAR(edited, NowDayCount(), 1.0 / 24);
        EXPECT_NEAR(setup().FileDateEdit, edited, 1e-6);
        TParametrosCfgRdx file;
        LoadCfgRdxFile(file, options().RdxFile);
        EXPECT_EQ(file.FileAutor, row.Typed.isEmpty() ? QStringLiteral("autor") : row.Typed);
        EXPECT_EQ(author->text(), file.FileAutor);
        EXPECT_FALSE(setup().Modified);
        EXPECT_FALSE(child<QToolButton>(d, "SBFileRdxSave")->isEnabled());
        if (QLatin1String(row.Button) == QLatin1String("SBTemplateCopy")) {
            EXPECT_EQ(file.NoTable, tables + 1);
            EXPECT_EQ(child<QComboBox>(d, "CBTableCT")->currentIndex(), tables);
            EXPECT_EQ(child<QComboBox>(d, "CBTableCTAssign")->currentIndex(), 0);
            EXPECT_EQ(options().SetupTable, tables);
        }
    }
}

// Deleting the last table while the header is edited asks first whether to
// save the edits: yes writes them, no drops them.
TEST_F(AstroSetUpTest, DeletingTheLastTableAsksForTheEditedHeader)
{
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save);
        addTable();
        TFormKSTRSetUp& d = open();
        QLineEdit* author = child<QLineEdit>(d, "EFileAutor");
        author->selectAll();
        QTest::keyClicks(author, QStringLiteral("Ana"));
        child<QComboBox>(d, "CBTableCT")->setCurrentIndex(1);
        answerer.Messages.clear();
        answerer.AnswerFor = [save](const QString& text) { return text != GetLangText(62) || save; };
        child<QToolButton>(d, "SBTemplateDel")->click();
        ASSERT_EQ(answerer.Messages.size(), 3);
        EXPECT_EQ(answerer.Messages[2], GetLangText(62));
        TParametrosCfgRdx file;
        LoadCfgRdxFile(file, options().RdxFile);
        EXPECT_EQ(file.NoTable, 1);
        EXPECT_EQ(file.FileAutor, save ? QStringLiteral("Ana") : QStringLiteral("autor"));
        EXPECT_EQ(author->text(), file.FileAutor);
        EXPECT_FALSE(setup().Modified);
        EXPECT_FALSE(child<QToolButton>(d, "SBFileRdxSave")->isEnabled());
    }
}

// An import and the unlocking of the editor read the tables again from the
// file; the header's fields edited and not yet saved stay as edited, still
// to be saved.
TEST_F(AstroSetUpTest, ReadingTheTablesAgainKeepsTheEditedHeader)
{
    for (const bool import : {true, false}) {
        SCOPED_TRACE(import ? "import" : "unlock");
        TFormKSTRSetUp& d = open();
        chosen = docs.path(QStringLiteral("t1.ctp"));
        child<QToolButton>(d, "SBCTExport")->click();
        QLineEdit* author = child<QLineEdit>(d, "EFileAutor");
        author->selectAll();
        QTest::keyClicks(author, QStringLiteral("Ana"));
        if (import) {
            child<QToolButton>(d, "SBCTImport")->click();
        } else {
            unlock();
            child<QToolButton>(d, "SBItemsCTLock")->click();
        }
        EXPECT_TRUE(answerer.Messages.isEmpty());
        EXPECT_EQ(author->text(), QStringLiteral("Ana"));
        EXPECT_EQ(setup().FileAutor, QStringLiteral("Ana"));
        EXPECT_TRUE(setup().Modified);
        ASSERT_TRUE(child<QToolButton>(d, "SBFileRdxSave")->isEnabled());
        child<QToolButton>(d, "SBFileRdxSave")->click();
        TParametrosCfgRdx file;
        LoadCfgRdxFile(file, options().RdxFile);
        EXPECT_EQ(file.FileAutor, QStringLiteral("Ana"));

        // Back as it was for the next round.
        author->selectAll();
        QTest::keyClicks(author, QStringLiteral("autor"));
        child<QToolButton>(d, "SBFileRdxSave")->click();
    }
}

// The group of the astro templates changed by the user marks the header of
// the chart-setup file edited: save and undo are offered.
TEST_F(AstroSetUpTest, TheTemplateGroupMarksTheHeaderEdited)
{
    TFormKSTRSetUp& d = open();
    auto* group = child<QSpinBox>(d, "SEEsquemaGrupo");
    EXPECT_FALSE(child<QToolButton>(d, "SBFileRdxSave")->isEnabled());
    QTest::keyClick(group, Qt::Key_Up);
    EXPECT_EQ(group->value(), 1);
    EXPECT_TRUE(setup().Modified);
    EXPECT_TRUE(child<QToolButton>(d, "SBFileRdxSave")->isEnabled());
    EXPECT_TRUE(child<QToolButton>(d, "SBFileRdxUndo")->isEnabled());
    child<QToolButton>(d, "SBFileRdxUndo")->click();
    EXPECT_FALSE(setup().Modified);
    EXPECT_FALSE(child<QToolButton>(d, "SBFileRdxSave")->isEnabled());
}

// While the open file is protected its header cannot be edited: the group
// of the astro templates changed leaves it unmarked, so no save writes the
// file's header unprotected.
TEST_F(AstroSetUpTest, TheTemplateGroupLeavesAProtectedHeaderAlone)
{
    {
        SqliteDb db;
        db.open(options().RdxFile, SqliteDb::OpenMode::ReadWrite);
        db.exec(QStringLiteral("UPDATE InfoCfgRdx SET Protect = 1"));
    }
    OpenCfgRdxFile(options().RdxFile);
    ASSERT_TRUE(setup().Protect);
    TFormKSTRSetUp& d = open();
    EXPECT_FALSE(child<QWidget>(d, "TSInfoRdx")->isEnabled());
    QTest::keyClick(child<QSpinBox>(d, "SEEsquemaGrupo"), Qt::Key_Up);
    EXPECT_FALSE(setup().Modified);
    auto* save = child<QToolButton>(d, "SBFileRdxSave");
    EXPECT_FALSE(save->isEnabled());
    if (save->isEnabled())
        save->click();
    EXPECT_EQ(storedHeader().first, 1);
    EXPECT_TRUE(setup().Protect);
}

// A chart-setup file gone from its folder since it was listed is made again
// when chosen, under the progress window.
TEST_F(AstroSetUpTest, AFileGoneIsMadeAgainUnderTheProgressWindow)
{
    TFormKSTRSetUp& d = open();
    auto* files = child<QComboBox>(d, "CBFilesRdx");
    const int clasica = files->findText(QStringLiteral("Clásica"));
    ASSERT_GE(clasica, 0);
    ASSERT_TRUE(QFile::remove(rdx(QStringLiteral("clasica.rdx"))));
    watchProgress();
    files->setCurrentIndex(clasica);
    EXPECT_EQ(seen.Maximum, 451);
    EXPECT_EQ(seen.Title, QStringLiteral("Creando plantilla CT0  (0%)"));
    EXPECT_EQ(seen.Text, QStringLiteral("Creando plantilla CT0  (100%)"));
    EXPECT_EQ(options().RdxFile, rdx(QStringLiteral("clasica.rdx")));
    EXPECT_EQ(setup().NoTable, 1);
    EXPECT_EQ(child<QLineEdit>(d, "ENamePlantilla")->text(), QStringLiteral("Nombre plantilla"));
}

// The hints take the language chosen while the dialog is open, also when
// they are hidden: shown again, they are in the new language.
TEST_F(AstroSetUpTest, HintsFollowTheLanguage)
{
    TFormKSTRSetUp& d = open();
    auto* hints = child<QCheckBox>(d, "CBViewHint");
    auto* save = child<QToolButton>(d, "SBFileRdxSave");
    const QString spanish = GetLangText(29);
    ASSERT_TRUE(hints->isChecked());
    hints->click();
    EXPECT_TRUE(save->toolTip().isEmpty());
    contacts->LoadLanguage(1);
    ASSERT_NE(GetLangText(29), spanish);
    d.ApplyLanguage();
    EXPECT_TRUE(save->toolTip().isEmpty());
    hints->click();
    EXPECT_EQ(save->toolTip(), GetLangText(29));
}

// The header: edited (save and undo offered), kept when another file is
// chosen after the question; a copy of a protected file is an unprotected
// copy "basado en ..." and becomes the open file.
TEST_F(AstroSetUpTest, FilesAndHeader)
{
    TFormKSTRSetUp& d = open();
    EXPECT_EQ(child<QComboBox>(d, "CBFilesRdx")->count(), 2);
    EXPECT_EQ(child<QLineEdit>(d, "ENameFile")->text(), QStringLiteral("moderna.rdx"));
    EXPECT_FALSE(child<QToolButton>(d, "SBFileRdxSave")->isEnabled());
    child<QLineEdit>(d, "EFileAutor")->setText(QStringLiteral("Ana"));
    EXPECT_TRUE(setup().Modified);
    EXPECT_TRUE(child<QToolButton>(d, "SBFileRdxSave")->isEnabled());

    d.selectRdxFile(QStringLiteral("clasica.rdx"));
    EXPECT_EQ(answerer.Messages, QStringList{GetLangText(62)});
    EXPECT_EQ(child<QLineEdit>(d, "ENamePlantilla")->text(), QStringLiteral("Clásica"));
    EXPECT_EQ(options().RdxFile, rdx(QStringLiteral("clasica.rdx")));
    EXPECT_FALSE(setup().Modified);
    TParametrosCfgRdx moderna;
    LoadCfgRdxFile(moderna, rdx(QStringLiteral("moderna.rdx")));
    EXPECT_EQ(moderna.FileAutor, QStringLiteral("Ana"));

    setup().Protect = true;
    d.rdxPage()->UpdateRdxButtons();
    EXPECT_FALSE(child<QWidget>(d, "TSInfoRdx")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(d, "SBTemplateCopy")->isEnabled());
    chosen = rdx(QStringLiteral("moderna.rdx"));
    answerer.Messages.clear();
    child<QToolButton>(d, "SBFileRdxSaveAs")->click();
    ASSERT_EQ(answerer.Messages.size(), 1); // the name is taken
    EXPECT_TRUE(answerer.Messages[0].startsWith(QStringLiteral("[moderna.rdx]")));
    chosen = rdx(QStringLiteral("propia.rdx"));
    child<QToolButton>(d, "SBFileRdxSaveAs")->click();
    EXPECT_EQ(options().RdxFile, chosen);
    TParametrosCfgRdx copy;
    LoadCfgRdxFile(copy, chosen);
    EXPECT_FALSE(copy.Protect);
    EXPECT_EQ(copy.NamePlantilla, QStringLiteral("basado en Clásica"));
    EXPECT_EQ(child<QComboBox>(d, "CBFilesRdx")->count(), 3);
    EXPECT_EQ(child<QComboBox>(d, "CBFilesRdx")->currentText(), QStringLiteral("basado en Clásica"));
    EXPECT_TRUE(child<QWidget>(d, "TSInfoRdx")->isEnabled());

    // Deleting asks twice; the first file left becomes the open one.
    answerer.Messages.clear();
    child<QToolButton>(d, "SBFileRdxDel")->click();
    EXPECT_EQ(answerer.Messages.size(), 2);
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_EQ(child<QComboBox>(d, "CBFilesRdx")->count(), 2);
    EXPECT_EQ(options().RdxFile,
              rdx(child<QComboBox>(d, "CBFilesRdx")->currentData(kDataObjectRole).value<TDataObject>().Text));
}

// Choosing another file while the header is edited asks first: yes writes
// the edits into the file left, no drops them.
TEST_F(AstroSetUpTest, ChoosingAnotherFileAsksForTheEditedHeader)
{
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save);
        options().RdxFile = rdx(QStringLiteral("moderna.rdx"));
        OpenCfgRdxFile(options().RdxFile);
        TFormKSTRSetUp& d = open();
        QLineEdit* version = child<QLineEdit>(d, "EFileVersion");
        version->selectAll();
        QTest::keyClicks(version, save ? QStringLiteral("2.0") : QStringLiteral("3.0"));
        answerer.Messages.clear();
        answerer.Answer = save;
        auto* files = child<QComboBox>(d, "CBFilesRdx");
        files->setCurrentIndex(files->findText(QStringLiteral("Clásica")));
        EXPECT_EQ(answerer.Messages, QStringList{GetLangText(62)});
        EXPECT_EQ(options().RdxFile, rdx(QStringLiteral("clasica.rdx")));
        EXPECT_EQ(version->text(), QStringLiteral("1.00.00"));
        EXPECT_FALSE(setup().Modified);
        TParametrosCfgRdx moderna;
        LoadCfgRdxFile(moderna, rdx(QStringLiteral("moderna.rdx")));
        EXPECT_EQ(moderna.FileVersion, QStringLiteral("2.0")); // the first round's yes, kept by the no
    }
}

// A copy under a new name: outside the author mode it is marked as a copy
// ("basado en ", "Copia: ", no author, version, web or mail) and stored
// unprotected; in the author mode it keeps the texts and is stored
// protected. The file copied keeps its header; the copy's edit date is now.
TEST_F(AstroSetUpTest, ACopyUnderANewNameFollowsTheAuthorMode)
{
    for (const bool author : {false, true}) {
        SCOPED_TRACE(author);
        options().AuthorMode = author;
        options().RdxFile = rdx(QStringLiteral("moderna.rdx"));
        OpenCfgRdxFile(options().RdxFile);
        TParametrosCfgRdx original;
        LoadCfgRdxFile(original, options().RdxFile);
        TFormKSTRSetUp& d = open();
        chosen = rdx(author ? QStringLiteral("autor.rdx") : QStringLiteral("copia.rdx"));
        const int redraws = host.RefreshMainViews;
        child<QToolButton>(d, "SBFileRdxSaveAs")->click();

        EXPECT_EQ(options().RdxFile, chosen);
        EXPECT_EQ(host.RefreshMainViews, redraws + 1);
        EXPECT_TRUE(DM().ViewsEnabled);
        EXPECT_EQ(child<QTabWidget>(d, "PCSetUp")->currentWidget(), child<QWidget>(d, "TSInfoRdx"));
        const auto [protect, edited] = storedHeader();
        EXPECT_EQ(protect, author ? 1 : 0);
        EXPECT_NEAR(edited, NowDayCount(), 1.0 / 24);
        TParametrosCfgRdx copy;
        LoadCfgRdxFile(copy, chosen);
        const QString prefix = author ? QString() : QStringLiteral("basado en ");
        EXPECT_EQ(copy.NamePlantilla, prefix + original.NamePlantilla);
        EXPECT_EQ(copy.FileDesc, (author ? QString() : QStringLiteral("Copia: ")) + original.FileDesc);
        for (const auto& [field, was] :
             {std::pair{copy.FileAutor, original.FileAutor},
              std::pair{copy.FileVersion, original.FileVersion}, std::pair{copy.FileWeb, original.FileWeb},
              std::pair{copy.FileMail, original.FileMail}})
            EXPECT_EQ(field, author ? was : QString());
        EXPECT_EQ(child<QComboBox>(d, "CBFilesRdx")->currentText(), copy.NamePlantilla);
        EXPECT_EQ(child<QLineEdit>(d, "ENamePlantilla")->text(), copy.NamePlantilla);
        TParametrosCfgRdx left;
        LoadCfgRdxFile(left, rdx(QStringLiteral("moderna.rdx")));
        EXPECT_EQ(left.NamePlantilla, original.NamePlantilla);
        EXPECT_EQ(left.FileDateEdit, original.FileDateEdit);
    }
}

// A header that cannot be written is said so and stays edited.
TEST_F(AstroSetUpTest, HeaderSaveFailureKeepsTheEdits)
{
    TFormKSTRSetUp& d = open();
    child<QLineEdit>(d, "EFileVersion")->setText(QStringLiteral("2.0"));
    setup().NoTable = 5; // the file holds one table
    child<QToolButton>(d, "SBFileRdxSave")->click();
    EXPECT_EQ(answerer.Messages.size(), 1);
    EXPECT_TRUE(setup().Modified);
    EXPECT_EQ(setup().FileVersion, QStringLiteral("2.0"));
}

// The file commands of the set-up write only files their lists show: a
// plain name of the set's folder that does not begin with ".". Any other
// name is refused with its reason and nothing is written; a name without
// the list's ending gets it.
TEST_F(AstroSetUpTest, NewFilesTakeOnlyNamesTheirListsShow)
{
    struct Row {
        const char* Button;
        bool Rdx;        // the chart-setup folder, else the astro-template folder
        QString Typed;   // the name the save dialog gives back, in that folder
        QString Written; // the file then written in the folder; empty: refused
    };
    const Row rows[] = {
        {"SBFileRdxSaveAs", true, QStringLiteral(".h"), {}},
        {"SBFileRdxSaveAs", true, QStringLiteral("../../Kestrune.rdx"), {}},
        {"SBFileRdxSaveAs", true, QStringLiteral("propia.h"), QStringLiteral("propia.h.rdx")},
        {"SBFileAsqAdd", false, QStringLiteral(".h"), {}},
        {"SBFileAsqAdd", false, QStringLiteral("../fuera.asv"), {}},
        {"SBFileAsqSaveAs", false, QStringLiteral(".h"), {}},
        {"SBFileAsqSaveAs", false, QStringLiteral("../../fuera.asv"), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(row.Button), row.Typed).toStdString());
        const QString folder = data() + (row.Rdx ? chart->PathRdx : chart->PathAsv);
        const QStringList before = FilesIn(folder);
        const QString rdxFile = options().RdxFile;
        const QString asvFile = options().AstroTemplate;
        TFormKSTRSetUp& d = open();
        chosen = folder + row.Typed;
        answerer.Messages.clear();
        child<QToolButton>(d, row.Button)->click();

        if (row.Written.isEmpty()) {
            ASSERT_EQ(answerer.Messages.size(), 1);
            EXPECT_TRUE(answerer.Messages[0].startsWith(QLatin1Char('"') + row.Typed + QLatin1Char('"')))
                << answerer.Messages[0].toStdString();
            EXPECT_EQ(FilesIn(folder), before);
            EXPECT_FALSE(QFileInfo::exists(chosen));
            EXPECT_FALSE(QFileInfo::exists(chosen + QString::fromLatin1(row.Rdx ? ".rdx" : ".asv")));
            EXPECT_EQ(options().RdxFile, rdxFile);
            EXPECT_EQ(options().AstroTemplate, asvFile);
            EXPECT_EQ(child<QLineEdit>(d, "ENameFile")->text(), QFileInfo(rdxFile).fileName());
        } else {
            EXPECT_TRUE(answerer.Messages.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(chosen));
            EXPECT_EQ(options().RdxFile, folder + row.Written);
            const auto entry = child<QComboBox>(d, "CBFilesRdx")->currentData(kDataObjectRole);
            EXPECT_EQ(entry.value<TDataObject>().Text, row.Written);
            QFile::remove(folder + row.Written);
            options().RdxFile = rdxFile;
            OpenCfgRdxFile(rdxFile);
        }
    }
}

// Another astro-template file changes the group of the chart-setup files
// listed, never the group of the file open: an edited header is asked for
// first (yes writes it into its own file, no drops the edits), and with no
// file of the new group the file open stays in use with its header as its
// file holds it, so that a later write of the header (here a table copied,
// then the dialog closed) keeps it in its group.
TEST_F(AstroSetUpTest, AnotherTemplateFileLeavesTheOpenFileInItsGroup)
{
    const QString moderna = rdx(QStringLiteral("moderna.rdx"));
    const QString other = asv(QStringLiteral("grupo5.asv"));
    CreateTemplateFile(other);
    SaveAstroTemplateGroup(other, AstroTemplateGroup{5, QStringLiteral("kstr"), 0, true});
    struct Row {
        bool FileOfGroup; // the new group has a chart-setup file
        bool Save;        // the answer to the question about the edited header
    };
    for (const Row row : {Row{true, true}, Row{true, false}, Row{false, true}, Row{false, false}}) {
        SCOPED_TRACE(
            QStringLiteral("file of the group %1, save %2").arg(row.FileOfGroup).arg(row.Save).toStdString());
        QFile::remove(rdx(QStringLiteral("quinta.rdx")));
        if (row.FileOfGroup) {
            makeRdx(QStringLiteral("quinta.rdx"), QStringLiteral("Quinta"));
            ExecAsAnotherProgram(rdx(QStringLiteral("quinta.rdx")),
                                 QStringLiteral("UPDATE InfoCfgRdx SET Grupo = 5"));
        }
        ExecAsAnotherProgram(moderna, QStringLiteral("UPDATE InfoCfgRdx SET FileAutor = 'autor'"));
        options().RdxFile = moderna;
        OpenCfgRdxFile(moderna);
        options().AstroTemplate = asv(QStringLiteral("plantillas.asv"));
        LoadTemplateFile(false, options().AstroTemplate, options(), setup());

        TFormKSTRSetUp& d = open();
        QLineEdit* author = child<QLineEdit>(d, "EFileAutor");
        author->selectAll();
        QTest::keyClicks(author, QStringLiteral("Ana"));
        answerer.Messages.clear();
        answerer.Answer = row.Save;
        auto* templateFiles = child<QComboBox>(d, "CBTemplateAstro");
        templateFiles->setCurrentIndex(templateFiles->findText(QStringLiteral("grupo5")));
        ASSERT_FALSE(answerer.Messages.isEmpty());
        EXPECT_EQ(answerer.Messages[0], GetLangText(62));
        EXPECT_EQ(answerer.Messages.count(GetLangText(62)), 1);
        EXPECT_EQ(options().AstroTemplate, other);
        EXPECT_EQ(options().RdxFile, row.FileOfGroup ? rdx(QStringLiteral("quinta.rdx")) : moderna);
        answerer.Answer = true;
        if (!row.FileOfGroup) {
            const QString stored = row.Save ? QStringLiteral("Ana") : QStringLiteral("autor");
            EXPECT_EQ(author->text(), stored);
            EXPECT_EQ(setup().FileAutor, stored);
            EXPECT_FALSE(setup().Modified);
            child<QToolButton>(d, "SBTemplateCopy")->click();
        }
        d.close();

        EXPECT_EQ(ReadCfgRdxGroupAndName(QStringLiteral("moderna.rdx")).first, 0);
        TParametrosCfgRdx file;
        LoadCfgRdxFile(file, moderna);
        EXPECT_EQ(file.FileAutor, row.Save ? QStringLiteral("Ana") : QStringLiteral("autor"));
    }
}

// A chart-setup file that cannot be read is not taken. Chosen, it is said so
// and the file open stays chosen, also in the options with its place in the
// list, which the next start opens. Deleting the open file opens the first
// file listed that reads; with no other file that reads, the file open is not
// deleted.
TEST_F(AstroSetUpTest, AChartSetupFileThatCannotBeReadIsNotTaken)
{
    // Listed by its header, which names a table the file lacks.
    const QString broken = rdx(QStringLiteral("antigua.rdx"));
    CreateCfgRdxFile(broken);
    ExecAsAnotherProgram(broken,
                         QStringLiteral("UPDATE InfoCfgRdx SET NoTable = 2, NamePlantilla = 'Antigua'"));
    TFormKSTRSetUp& d = open();
    auto* files = child<QComboBox>(d, "CBFilesRdx");
    ASSERT_EQ(files->count(), 3);
    ASSERT_EQ(files->currentText(), QStringLiteral("Moderna"));
    const int shown = files->currentIndex();
    options().IdRdx = shown;
    files->setCurrentIndex(files->findText(QStringLiteral("Antigua")));
    ASSERT_EQ(answerer.Messages.size(), 1);
    EXPECT_TRUE(answerer.Messages[0].contains(QStringLiteral("antigua.rdx")));
    EXPECT_EQ(options().RdxFile, rdx(QStringLiteral("moderna.rdx")));
    EXPECT_EQ(options().IdRdx, shown);
    EXPECT_EQ(files->currentIndex(), shown);

    answerer.Messages.clear();
    child<QToolButton>(d, "SBFileRdxDel")->click();
    EXPECT_FALSE(QFileInfo::exists(rdx(QStringLiteral("moderna.rdx"))));
    ASSERT_EQ(answerer.Messages.size(), 3); // the two questions, then why antigua.rdx is passed over
    EXPECT_TRUE(answerer.Messages[2].contains(QStringLiteral("antigua.rdx")));
    EXPECT_EQ(options().RdxFile, rdx(QStringLiteral("clasica.rdx")));
    EXPECT_EQ(files->currentText(), QStringLiteral("Clásica"));
    EXPECT_EQ(options().IdRdx, files->currentIndex());
    EXPECT_EQ(setup().NamePlantilla, QStringLiteral("Clásica"));
    EXPECT_EQ(child<QLineEdit>(d, "ENameFile")->text(), QStringLiteral("clasica.rdx"));
    EXPECT_EQ(child<QLineEdit>(d, "ENamePlantilla")->text(), QStringLiteral("Clásica"));

    answerer.Messages.clear();
    child<QToolButton>(d, "SBFileRdxDel")->click();
    EXPECT_EQ(answerer.Messages.size(), 3); // the two questions, then why not
    EXPECT_TRUE(QFileInfo::exists(rdx(QStringLiteral("clasica.rdx"))));
    EXPECT_EQ(options().RdxFile, rdx(QStringLiteral("clasica.rdx")));
    EXPECT_EQ(files->currentText(), QStringLiteral("Clásica"));
}

// Astro templates: a new one from the current settings, its name and
// description changed, its settings updated, deleted after two questions;
// the lists follow, a click applies it.
TEST_F(AstroSetUpTest, AstroTemplates)
{
    TFormKSTRSetUp& d = openShown();
    EXPECT_EQ(child<QListWidget>(d, "LBTemplateAstro")->count(), 1);
    chart->RadixViews[2].CT = 1;
    options().Wheels = 2;
    answerer.OtherDialog = [](QWidget* modal) {
        auto* form = qobject_cast<TFormAstroTemplate*>(modal);
        ASSERT_NE(form, nullptr);
        form->ENameAstroTemplate->setText(form->ENameAstroTemplate->text().isEmpty()
                                              ? QStringLiteral("Tres")
                                              : QStringLiteral("Tres ruedas"));
        form->MNameAstroTemplate->setPlainText(QStringLiteral("primera línea\nsegunda"));
        form->OKBtn->click();
    };
    child<QToolButton>(d, "SBTempAstroNew")->click();
    ASSERT_EQ(setup().Templates.size(), 2u);
    const TAstroSetup& added = setup().Templates[1];
    EXPECT_EQ(added.Name, QStringLiteral("Tres"));
    EXPECT_EQ(added.Desc, QStringLiteral("primera línea^~segunda"));
    EXPECT_EQ(added.NoWheel, 2);
    EXPECT_EQ(added.CT[2], 1);
    EXPECT_EQ(child<QListWidget>(d, "LBTemplateAstro")->count(), 2);
    EXPECT_EQ(child<QListWidget>(d, "LBTemplateAstro")->currentItem()->text(), QStringLiteral("Tres"));
    EXPECT_EQ(child<QPlainTextEdit>(d, "MDescAstroTemplate")->toPlainText(),
              QStringLiteral("primera línea\nsegunda"));

    child<QToolButton>(d, "SBTempAstroEdit")->click();
    EXPECT_EQ(setup().Templates[1].Name, QStringLiteral("Tres ruedas"));
    options().Horizon = 7;
    child<QToolButton>(d, "SBTempAstroSave")->click();
    EXPECT_EQ(setup().Templates[1].Horizonte, 7);
    EXPECT_EQ(setup().Templates[1].Name, QStringLiteral("Tres ruedas"));

    // Every click applies the template, the one already chosen again
    // included, and so does a choice made with the keyboard.
    auto* templates = child<QListWidget>(d, "LBTemplateAstro");
    const std::vector<int> clickedIds = {setup().Templates[0].Id, setup().Templates[0].Id};
    host.Applied.clear();
    clickRow(templates, 0);
    clickRow(templates, 0);
    EXPECT_EQ(host.Applied, clickedIds);
    QTest::keyClick(templates, Qt::Key_Down);
    EXPECT_EQ(host.Applied.size(), 3u);
    EXPECT_EQ(host.Applied.back(), setup().Templates[1].Id);
    EXPECT_EQ(templates->currentRow(), 1);

    child<QToolButton>(d, "SBTempAstroDel")->click();
    EXPECT_EQ(answerer.Messages.size(), 2);
    EXPECT_EQ(setup().Templates.size(), 1u);
    EXPECT_EQ(child<QListWidget>(d, "LBTemplateAstro")->count(), 1);
    EXPECT_GT(host.RefillAstroTemplates, 0);
}

// The template's description holds 500 characters: at the limit a key typed
// anywhere is refused and the caret stays where it was; of two keys typed
// with one character left the first is taken. A longer description stored
// in a file is shown whole.
TEST_F(AstroSetUpTest, TheDescriptionRefusesKeysBeyondItsLimit)
{
    TFormKSTRSetUp& d = openShown();
    clickRow(child<QListWidget>(d, "LBTemplateAstro"), 0);
    ASSERT_TRUE(child<QToolButton>(d, "SBTempAstroEdit")->isEnabled());
    struct Row {
        int length;   // the description's length before typing
        int caret;    // where the keys are typed
        QString keys; // typed
        QString expected;
    };
    const QString full(500, u'a');
    const Row rows[] = {
        {500, 0, QStringLiteral("Z"), full},
        {500, 250, QStringLiteral("Z"), full},
        {499, 0, QStringLiteral("XY"), QStringLiteral("X") + QString(499, u'a')},
        {499, 499, QStringLiteral("XY"), QString(499, u'a') + QStringLiteral("X")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        SCOPED_TRACE(row.caret);
        bool typed = false;
        answerer.OtherDialog = [&](QWidget* modal) {
            auto* form = qobject_cast<TFormAstroTemplate*>(modal);
            ASSERT_NE(form, nullptr);
            if (typed)
                return; // cancelled already: the question about the text typed comes next
            QPlainTextEdit* desc = form->MNameAstroTemplate;
            desc->setPlainText(QString(row.length, u'a'));
            QTextCursor caret = desc->textCursor();
            caret.setPosition(row.caret);
            desc->setTextCursor(caret);
            QTest::keyClicks(desc, row.keys);
            EXPECT_EQ(desc->toPlainText(), row.expected);
            EXPECT_EQ(desc->textCursor().position(), row.caret + row.expected.size() - row.length);
            typed = true;
            QTimer::singleShot(0, form->CancelBtn, &QPushButton::click);
        };
        child<QToolButton>(d, "SBTempAstroEdit")->click();
        EXPECT_TRUE(typed);
    }

    // A longer description stored in a file is shown whole.
    QString shown;
    answerer.OtherDialog = [&shown](QWidget* modal) {
        auto* form = qobject_cast<TFormAstroTemplate*>(modal);
        ASSERT_NE(form, nullptr);
        shown = form->MNameAstroTemplate->toPlainText();
        form->CancelBtn->click();
    };
    QString name = QStringLiteral("Larga");
    QString desc(520, u'b');
    ShowAstroTemplateDialog(&d, true, name, desc);
    EXPECT_EQ(shown, QString(520, u'b'));
}

// A template's name or description typed and then cancelled (Cancel or
// Escape) is dropped only after the question, which can keep the dialog
// open; untouched, Cancel closes it at once. The template stays as it was.
TEST_F(AstroSetUpTest, CancellingTypedTemplateTextAsksFirst)
{
    TFormKSTRSetUp& d = openShown();
    clickRow(child<QListWidget>(d, "LBTemplateAstro"), 0);
    struct Row {
        bool Name; // typed into the name, else nothing typed
        bool Desc; // typed into the description
        bool Escape;
    };
    const Row rows[] = {
        {false, false, false}, {true, false, false}, {false, true, true}, {true, false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("name %1 desc %2 escape %3")
                         .arg(row.Name)
                         .arg(row.Desc)
                         .arg(row.Escape)
                         .toStdString());
        const bool typed = row.Name || row.Desc;
        int shown = 0;
        bool pending = false;
        answerer.Messages.clear();
        // The first question keeps the dialog, the second lets it go.
        answerer.AnswerFor = [&](const QString&) { return shown > 1; };
        answerer.OtherDialog = [&](QWidget* modal) {
            auto* form = qobject_cast<TFormAstroTemplate*>(modal);
            ASSERT_NE(form, nullptr);
            if (pending)
                return;
            pending = true;
            if (++shown == 1 && row.Name)
                QTest::keyClicks(form->ENameAstroTemplate, QStringLiteral(" bis"));
            if (shown == 1 && row.Desc)
                QTest::keyClicks(form->MNameAstroTemplate, QStringLiteral("otra"));
            QTimer::singleShot(0, form, [&, form] {
                pending = false;
                if (row.Escape)
                    QTest::keyClick(form, Qt::Key_Escape);
                else
                    form->CancelBtn->click();
            });
        };
        child<QToolButton>(d, "SBTempAstroEdit")->click();
        EXPECT_EQ(shown, typed ? 2 : 1);
        ASSERT_EQ(answerer.Messages.size(), typed ? 2 : 0);
        for (const QString& message : answerer.Messages)
            EXPECT_TRUE(message.endsWith(GetLangTextContacts(95))) << message.toStdString();
        EXPECT_EQ(setup().Templates[0].Name, QStringLiteral("Natal"));
    }
}

// A template file whose aspect file is missing opens with a message that
// says which file to choose. A new file is made, opened and its group record
// saved.
TEST_F(AstroSetUpTest, TemplateFiles)
{
    const QString other = asv(QStringLiteral("otra.asv"));
    CreateTemplateFile(other);
    SaveAstroTemplateGroup(other, AstroTemplateGroup{0, QStringLiteral("perdido"), 0, true});
    TFormKSTRSetUp& d = open();
    d.selectTemplateFile(QStringLiteral("otra.asv"));
    EXPECT_EQ(answerer.Messages,
              QStringList{MissingAspectFileText(QStringLiteral("otra.asv"), QStringLiteral("perdido"))});
    EXPECT_EQ(options().AstroTemplate, other);
    EXPECT_EQ(child<QComboBox>(d, "CBTemplateAstro")->currentText(), QStringLiteral("otra"));
    EXPECT_TRUE(setup().Templates.empty());
    d.selectTemplateFile(QStringLiteral("plantillas.asv"));
    EXPECT_EQ(options().AstroTemplate, asv(QStringLiteral("plantillas.asv")));
    EXPECT_EQ(child<QComboBox>(d, "CBTemplateAstro")->currentText(), QStringLiteral("plantillas"));
    EXPECT_EQ(setup().Templates.size(), 1u);

    answerer.Messages.clear();
    chosen = asv(QStringLiteral("nueva.asv"));
    child<QToolButton>(d, "SBFileAsqAdd")->click();
    EXPECT_TRUE(answerer.Messages.isEmpty());
    EXPECT_EQ(options().AstroTemplate, chosen);
    EXPECT_EQ(child<QComboBox>(d, "CBTemplateAstro")->currentText(), QStringLiteral("nueva"));
    EXPECT_TRUE(setup().Templates.empty());
    child<QSpinBox>(d, "SEEsquemaGrupo")->setValue(4);
    child<QCheckBox>(d, "CBTemplateIsVisible")->setChecked(false);
    child<QToolButton>(d, "SBFileAsqSave")->click();
    const auto group = ReadAstroTemplateGroup(chosen);
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ(group->IdGrupo, 4);
    EXPECT_FALSE(group->IsVisible);
    EXPECT_EQ(group->AspFile, QStringLiteral("kstr"));
}

// The group record of the open astro-template file ("Grupo", the
// visibility, "Asp. Eclip/Asc") changed and not saved is asked about before
// another file is opened (chosen here or in the main window, or made new)
// and when the dialog closes: yes writes it into the file it was changed
// for, no leaves that file as it was.
TEST_F(AstroSetUpTest, AnEditedGroupRecordIsAskedAboutOnLeaving)
{
    const QString plantillas = asv(QStringLiteral("plantillas.asv"));
    const QString nueva = asv(QStringLiteral("nueva.asv"));
    CreateTemplateFile(asv(QStringLiteral("otra.asv")));
    const AstroTemplateGroup stored{0, QStringLiteral("kstr"), 0, true};
    enum class Leave { Combo, MainWindow, NewFile, Close };
    struct Row {
        const char* Edit;
        Leave How;
        bool Save;
    };
    const Row rows[] = {
        {"SEEsquemaGrupo", Leave::Combo, true},       {"CBTemplateIsVisible", Leave::Close, true},
        {"RGIsAspEclipAsc", Leave::MainWindow, true}, {"CBTemplateIsVisible", Leave::NewFile, true},
        {"SEEsquemaGrupo", Leave::Close, false},      {"RGIsAspEclipAsc", Leave::Combo, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 leave %2 save %3")
                         .arg(QLatin1String(row.Edit))
                         .arg(static_cast<int>(row.How))
                         .arg(row.Save)
                         .toStdString());
        SaveAstroTemplateGroup(plantillas, stored);
        QFile::remove(nueva);
        options().AstroTemplate = plantillas;
        LoadTemplateFile(false, plantillas, options(), setup());
        OpenCfgRdxFile(options().RdxFile);
        TFormKSTRSetUp& d = open();
        AstroTemplateGroup edited = stored;
        const QString edit = QLatin1String(row.Edit);
        if (edit == QLatin1String("SEEsquemaGrupo")) {
            QTest::keyClick(child<QSpinBox>(d, "SEEsquemaGrupo"), Qt::Key_Up);
            edited.IdGrupo = 1;
        } else if (edit == QLatin1String("CBTemplateIsVisible")) {
            child<QCheckBox>(d, "CBTemplateIsVisible")->click();
            edited.IsVisible = false;
        } else {
            child<RadioGroupBox>(d, "RGIsAspEclipAsc")->button(1)->click();
            edited.IsAspEclipAsc = 1;
        }
        answerer.Messages.clear();
        // The chart-setup header marked edited by the group's number is not saved.
        answerer.AnswerFor = [&row](const QString& text) { return text != GetLangText(62) && row.Save; };
        switch (row.How) {
        case Leave::Combo: {
            auto* files = child<QComboBox>(d, "CBTemplateAstro");
            files->setCurrentIndex(files->findText(QStringLiteral("otra")));
            break;
        }
        case Leave::MainWindow: d.selectTemplateFile(QStringLiteral("otra.asv")); break;
        case Leave::NewFile:
            chosen = nueva;
            child<QToolButton>(d, "SBFileAsqAdd")->click();
            break;
        case Leave::Close: d.close(); break;
        }
        answerer.AnswerFor = nullptr;

        QStringList asked = answerer.Messages;
        asked.removeAll(GetLangText(62));
        ASSERT_EQ(asked.size(), 1) << asked.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(asked[0].contains(QStringLiteral("\"plantillas\""))) << asked[0].toStdString();
        const auto group = ReadAstroTemplateGroup(plantillas);
        ASSERT_TRUE(group.has_value());
        const AstroTemplateGroup& expected = row.Save ? edited : stored;
        EXPECT_EQ(group->IdGrupo, expected.IdGrupo);
        EXPECT_EQ(group->IsVisible, expected.IsVisible);
        EXPECT_EQ(group->IsAspEclipAsc, expected.IsAspEclipAsc);
        if (row.How == Leave::NewFile) {
            const auto made = ReadAstroTemplateGroup(nueva);
            ASSERT_TRUE(made.has_value());
            EXPECT_TRUE(made->IsVisible);
            EXPECT_EQ(options().AstroTemplate, nueva);
        }
    }
}

// An astro-template file gone since the list was made is not taken: it is
// said so, and the file open stays chosen and named in the options, its
// templates listed.
TEST_F(AstroSetUpTest, ATemplateFileGoneIsNotTaken)
{
    const QString other = asv(QStringLiteral("otra.asv"));
    CreateTemplateFile(other);
    TFormKSTRSetUp& d = open();
    auto* files = child<QComboBox>(d, "CBTemplateAstro");
    const int otra = files->findText(QStringLiteral("otra"));
    ASSERT_GE(otra, 0);
    ASSERT_TRUE(QFile::remove(other));
    files->setCurrentIndex(otra);
    ASSERT_EQ(answerer.Messages.size(), 1);
    EXPECT_TRUE(answerer.Messages[0].contains(QStringLiteral("otra.asv")));
    EXPECT_EQ(options().AstroTemplate, asv(QStringLiteral("plantillas.asv")));
    EXPECT_EQ(files->currentText(), QStringLiteral("plantillas"));
    EXPECT_EQ(setup().Templates.size(), 1u);
    EXPECT_EQ(child<QListWidget>(d, "LBTemplateAstro")->count(), 1);
}

// Deleting the open astro-template file opens the first file listed that
// can be read in its place, saying why those before it are passed over;
// with none left that can be read no file is open and no template listed.
TEST_F(AstroSetUpTest, DeletingATemplateFileOpensTheNextThatReads)
{
    QFile broken(asv(QStringLiteral("aaa.asv")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no es una base de datos");
    broken.close();
    const QString other = asv(QStringLiteral("otra.asv"));
    CreateTemplateFile(other);
    TFormKSTRSetUp& d = open();
    auto* files = child<QComboBox>(d, "CBTemplateAstro");
    ASSERT_EQ(files->currentText(), QStringLiteral("plantillas"));
    child<QToolButton>(d, "SBFileAsqDel")->click();
    EXPECT_FALSE(QFileInfo::exists(asv(QStringLiteral("plantillas.asv"))));
    ASSERT_EQ(answerer.Messages.size(), 3); // the two questions, then why aaa.asv is passed over
    EXPECT_TRUE(answerer.Messages[2].contains(QStringLiteral("aaa.asv")));
    EXPECT_EQ(options().AstroTemplate, other);
    EXPECT_EQ(files->currentText(), QStringLiteral("otra"));
    EXPECT_TRUE(setup().Templates.empty());
    EXPECT_EQ(child<QListWidget>(d, "LBTemplateAstro")->count(), 0);

    answerer.Messages.clear();
    child<QToolButton>(d, "SBFileAsqDel")->click();
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_EQ(answerer.Messages.size(), 3);
    EXPECT_EQ(files->currentIndex(), -1);
    EXPECT_TRUE(setup().Templates.empty());
    EXPECT_EQ(child<QListWidget>(d, "LBTemplateAstro")->count(), 0);
}

// The general page writes the options and recomputes; the application
// colour recolours the windows and changes no parameter.
TEST_F(AstroSetUpTest, GeneralOptionsAndApplicationColour)
{
    TFormKSTRSetUp& d = openShown();
    child<QCheckBox>(d, "CBCalculateTrueNode")->click();
    EXPECT_TRUE(options().CalculateTrueNode);
    child<RadioGroupBox>(d, "RGParteFortuna")->button(2)->click();
    EXPECT_EQ(options().IdParteFortuna, 2);
    EXPECT_EQ(host.ShowCurrentEvent, 2);
    child<QToolButton>(d, "SBHotKeyPlus")->click();
    EXPECT_TRUE(options().TipHotKeyPlus);
    EXPECT_EQ(host.ApplyMoveDateShortcuts, 1);
    child<QToolButton>(d, "SBCursor05")->click();
    EXPECT_EQ(options().IdCursorRx, 5);
    child<QToolButton>(d, "SBCursorItem02")->click();
    EXPECT_EQ(options().IdCursorItem, -21);
    child<QCheckBox>(d, "CBViewHint")->click();
    EXPECT_FALSE(contacts->DataSetUp.Hint);
    EXPECT_FALSE(host.Hints);

    unlock();
    const QStringList before = setup().Tables[0];
    child<QTabWidget>(d, "PCMainSetUp")->setCurrentIndex(1);
    child<QTabWidget>(d, "PCSetUp")->setCurrentIndex(1);
    child<QTabWidget>(d, "PageControlCFR")->setCurrentIndex(1);
    clickRadio(child<QRadioButton>(d, "RBColorApp"));
    pickColour(child<TajColorPicker>(d, "ajColorPicker"), 0x1E140A);
    EXPECT_EQ(contacts->ColorsApp[0], 0x1E140A);
    EXPECT_EQ(host.ApplyAppColour, 1);
    EXPECT_EQ(setup().Tables[0], before);
}

// The captions of the files and the group; the progressed arc of the header
// is not offered; the house colours' numerals are black on light and dark
// colours alike.
TEST_F(AstroSetUpTest, CaptionsHiddenArcAndHouseNumerals)
{
    TFormKSTRSetUp& d = open();
    EXPECT_EQ(child<QLabel>(d, "LabelTemplates")->text(), QStringLiteral("Configuraciones:"));
    QLabel* group = child<QLabel>(d, "LabelGrupoEs");
    EXPECT_EQ(group->text(), QStringLiteral("Grupo"));
    EXPECT_EQ(group->buddy(), child<QSpinBox>(d, "SEEsquemaGrupo"));
    EXPECT_TRUE(child<QCheckBox>(d, "CBViewHeaderArcoProg")->isHidden());
    EXPECT_FALSE(child<QCheckBox>(d, "CBViewHeaderDateProg")->isHidden());

    // House I dark, house II light.
    WriteCfgRdxValues(0, {{135, QStringLiteral("8388608")}, {136, QStringLiteral("16777215")}});
    OpenCfgRdxFile(options().RdxFile);
    auto* houses = child<QListWidget>(d, "ListBoxCasas");
    houses->resize(90, 12 * 24);
    houses->clearSelection();
    houses->setCurrentRow(-1);
    houses->doItemsLayout();
    const QImage shot = houses->viewport()->grab().toImage();
    for (int row : {0, 1}) {
        const QRect item = houses->visualItemRect(houses->item(row)).adjusted(1, 1, -1, -1);
        const QColor fill = ColorFromWin(setup().getInt(0, 135 + row));
        int black = 0, other = 0;
        for (int y = item.top(); y <= item.bottom(); ++y)
            for (int x = item.left(); x <= item.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c == fill)
                    continue;
                // The numeral's pixels: black, or blended from black into the fill.
                (c.lightness() <= fill.lightness() ? black : other) += 1;
            }
        EXPECT_GT(black, 10) << row;
        EXPECT_EQ(other, 0) << row;
    }
}

} // namespace
