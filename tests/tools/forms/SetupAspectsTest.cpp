#include "tools/forms/KSTR_AstroAspectos.h"

#include "contacts/RLV_Routines.h"
#include "model/KSTR_AspCalc.h"
#include "model/KSTR_AspFile.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_FixedPoints.h"
#include "model/KSTR_Recompute.h"
#include "model/KSTR_TemplateAsv.h"
#include "platform/DayCount.h"
#include "platform/KestruneError.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"
#include "tests/contacts/forms/InfoBoxDriver.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/forms/MessageBoxAnswerer.h"
#include "tools/AstroTemplateEditing.h"
#include "tools/forms/RtColorPicker.h"
#include "tools/forms/ajColorPicker.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// What the dialog asked of the main window.
class FakeHost : public IAspectSetupHost {
public:
    QWidget* aspectCheckBoxPanel() override { return &panel; }
    void recomputeCharts() override
    {
        ++recomputes;
        UpdateInfoAstro(kOrbModeTemplate, 0, true);
    }
    void recomputeAspects() override
    {
        ++aspectRecomputes;
        UpdateInfoAstro(kOrbModeTemplate, 0, true);
    }
    void RefreshMainViews() override { ++refreshes; }
    void setAspectFileComboEnabled(bool enabled) override { comboEnabled = enabled; }
    void setAspectFileNames(const QStringList& list) override { names = list; }
    void selectAspectFile(const QString& name) override
    {
        selected = names.contains(name) ? name : QString();
    }
    QString aspectFileLabel() const override { return label; }
    void setAspectFileLabel(const QString& text) override { label = text; }
    void showFixedOrbTexts(const QStringList& texts) override { fixedOrbTexts = texts; }
    void aspectPreset(bool all) override
    {
        presets << (all ? QStringLiteral("all") : QStringLiteral("none"));
    }
    void refreshContactAspects(const std::vector<TInfoAspecto>& definitions) override
    {
        contactAspects.clear();
        for (std::size_t k = 0; k < definitions.size(); ++k)
            if (k == 0 || definitions[k].AspectoValue > 0)
                contactAspects.push_back(definitions[k].AspectoValue);
    }

    QWidget panel;
    int recomputes = 0;
    int aspectRecomputes = 0;
    int refreshes = 0;
    bool comboEnabled = true;
    QStringList names;
    QString selected;
    QString label = QStringLiteral("Aspectos de prueba");
    QStringList fixedOrbTexts;
    QStringList presets;
    std::vector<float> contactAspects;
};

TInfoAspecto Definition(int id, float angle, float orb, int colour, const char* name)
{
    TInfoAspecto d;
    d.Id = id;
    d.AspectoValue = angle;
    d.Orbe1A = orb;
    d.Orbe1B = orb / 2;
    d.Orbe2 = orb + 1;
    d.Color = colour;
    d.Style = 1;
    d.Ancho = 2;
    d.Name = QString::fromUtf8(name);
    d.Icon = QString(QChar(182 + id));
    return d;
}

// An aspect file: the five major aspects, then empty slots.
AspFileData AspectFile(const QString& desc, float conjunctionOrb)
{
    AspFileData data;
    data.Desc = desc;
    data.Aspects = {Definition(0, 0, conjunctionOrb, 0xFF0000, "Conjunción"),
                    Definition(1, 180, 8, 0x0000FF, "Oposición"),
                    Definition(2, 120, 6, 0x00FF00, "Trígono"),
                    Definition(3, 90, 6, 0x0000C0, "Cuadratura"),
                    Definition(4, 72, 2, 0x808080, "Quintil"),
                    Definition(5, 60, 4, 0x00C000, "Sextil")};
    for (int i = 6; i < kAspectDefinitionCount; ++i) {
        TInfoAspecto empty;
        empty.Id = i;
        data.Aspects.push_back(empty);
    }
    data.OrbesFix = {1, 2.5f, 3, 4, 5, 6, 7, 8};
    return data;
}

class SetupAspectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDocumentsFolderOverride(docs.path());
        unit.emplace();
        contacts.emplace(QString());
        unit->PathAsp = QStringLiteral("Kestrune/prueba/p_asp/");
        QDir().mkpath(folder());
        WriteAspFile(path(QStringLiteral("uno")), AspectFile(QStringLiteral("Uno"), 8));
        WriteAspFile(path(QStringLiteral("dos")), AspectFile(QStringLiteral("Dos"), 10));
        unit->AppOpcionesCurrent.AspFile = QStringLiteral("uno");
        LoadAspFile(path(QStringLiteral("uno")));

        // The charts of the total solar eclipse of 2024-04-08 (Sun and Moon
        // conjunct within a minute of arc).
        unit->recreateSlotsAndCharts();
        for (const auto& slot : unit->EventSlots) {
            slot->Event.DateEvento = EncodeDayCount({2024, 4, 8, 18, 17, 0, 0});
            slot->Event.Is_GMT = true;
            slot->Place.Lat = 25.3;
            slot->Place.Lon = 104.1;
        }
        for (auto& column : unit->DataProg->Columns)
            column.resize(45);
        AddDefaultFixedPoints(unit->PuntosFijos);
        UpdateInfoAstro(kOrbModeTemplate, 0, true);

        dialog = std::make_unique<TFormSetupAspects>(host);
    }
    void TearDown() override
    {
        dialog.reset();
        TFormSetupAspects::setNameAsker({});
        contacts.reset();
        unit.reset();
        SetDocumentsFolderOverride(QString());
    }

    QString folder() const { return unit->AppOpcionesCurrent.DataFolder + unit->PathAsp; }
    QString path(const QString& name) const { return folder() + name + QStringLiteral(".asp"); }
    const TFormSetupAspects::AspectRow& row(int r) const { return dialog->rows()[std::size_t(r)]; }
    // An editor of a row takes the focus, as a click into it gives it.
    void focus(QWidget* editor)
    {
        dialog->show();
        editor->setFocus();
        QFocusEvent in(QEvent::FocusIn); // as the platform would send it
        QCoreApplication::sendEvent(editor, &in);
    }
    // Types into an editor as the user does: it takes the focus first.
    void type(QLineEdit* edit, const QString& text)
    {
        focus(edit);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Conjunctions between two points of the first wheel (the orb "A I.").
    int conjunctions() const
    {
        int n = 0;
        for (const TAspecto& a : unit->RadixSlots[0]->Aspects)
            n += a.Definition == 0 && a.Group == kGroupPointPoint;
        return n;
    }

    TempFolder docs;
    std::optional<TDMRdx> unit;
    std::optional<TDM> contacts;
    FakeHost host;
    std::unique_ptr<TFormSetupAspects> dialog;
};

// At creation: the files of the aspect folder, the current one chosen, the
// grid, the main window's check boxes, the contacts' aspect list and the
// fixed orbs.
TEST_F(SetupAspectsTest, OpensWithTheCurrentFile)
{
    EXPECT_EQ(host.names, (QStringList{QStringLiteral("dos"), QStringLiteral("uno")}));
    EXPECT_EQ(host.selected, QStringLiteral("uno"));
    EXPECT_EQ(dialog->CBAspFile->currentText(), QStringLiteral("uno"));
    EXPECT_EQ(dialog->EDescFileAsp->text(), host.label);
    EXPECT_EQ(row(1).Angle->text(), QStringLiteral("180.00"));
    EXPECT_EQ(row(1).OrbPoints->text(), QStringLiteral("8.00"));
    EXPECT_EQ(row(1).Name->text(), QStringLiteral("Oposición"));
    EXPECT_EQ(row(3).Glyph->currentText(), QString(QChar(185)));
    ASSERT_EQ(dialog->AspectCheckBoxes().size(), 30u);
    EXPECT_EQ(dialog->AspectCheckBoxes()[1]->text(), QStringLiteral("180"));
    EXPECT_EQ(dialog->AspectCheckBoxes()[0]->parentWidget(), &host.panel);
    EXPECT_TRUE(dialog->AspectCheckBoxes()[0]->isVisibleTo(&host.panel));
    EXPECT_FALSE(dialog->AspectCheckBoxes()[6]->isVisibleTo(&host.panel));
    EXPECT_EQ(host.contactAspects.size(), 6u);
    EXPECT_EQ(host.fixedOrbTexts.size(), 8);
    EXPECT_EQ(host.fixedOrbTexts[1], QStringLiteral("2° 30' 0\""));
    EXPECT_FALSE(dialog->modified());

    dialog->show();
    EXPECT_FALSE(host.comboEnabled);
    dialog->hide();
    EXPECT_TRUE(host.comboEnabled);
}

// An orb and a colour changed, saved, read back through the aspect-file
// reader: equal, and nothing else changed.
TEST_F(SetupAspectsTest, EditSaveAndReload)
{
    const AspFileData before = ReadAspFile(path(QStringLiteral("uno")));
    const int recomputes = host.recomputes;
    type(row(2).OrbPoints, QStringLiteral("6,5"));
    EXPECT_EQ(unit->InfoAspectos[2].Orbe1A, 6.5f);
    EXPECT_GT(host.recomputes, recomputes);
    EXPECT_TRUE(dialog->modified());

    // The pen of row 3 from the colour combo, as its palette sets it.
    dialog->SelectAspectRow(3);
    EXPECT_EQ(dialog->ColorPickApp->ActiveColor(), 0x0000C0);
    EXPECT_EQ(dialog->SELineWidth->value(), 2);
    dialog->ColorPickApp->SetActiveColor(0x4040FF);
    EXPECT_EQ(unit->InfoAspectos[3].Color, 0x4040FF);
    EXPECT_EQ(dialog->ajColorPicker->PickColor(), 0x4040FF);
    dialog->SELineWidth->setValue(5);
    EXPECT_EQ(unit->InfoAspectos[3].Ancho, 5);
    dialog->RGPenStyle->button(0)->click();
    EXPECT_EQ(unit->InfoAspectos[3].Style, 0);

    // The preview draws the pen: a solid line across the middle 80 %.
    dialog->SBViewDrawAspect->click();
    EXPECT_TRUE(dialog->TWColor->isVisible());
    const QSize size = dialog->PBAspect->size();
    QImage preview(size, QImage::Format_RGB32);
    {
        QPainter p(&preview);
        dialog->PBAspect->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    EXPECT_EQ(preview.pixelColor(size.width() / 2, size.height() / 2), WinColorToQColor(0x4040FF));
    EXPECT_EQ(preview.pixelColor(size.width() / 20, size.height() / 2), QColor(Qt::white));

    dialog->SBTemplateAspSave->click();
    EXPECT_FALSE(dialog->modified());
    const AspFileData after = ReadAspFile(path(QStringLiteral("uno")));
    ASSERT_EQ(after.Aspects.size(), before.Aspects.size());
    for (std::size_t k = 0; k < after.Aspects.size(); ++k) {
        SCOPED_TRACE(k);
        TInfoAspecto want = before.Aspects[k];
        if (k == 2)
            want.Orbe1A = 6.5f;
        if (k == 3) {
            want.Color = 0x4040FF;
            want.Ancho = 5;
            want.Style = 0;
        }
        const TInfoAspecto& got = after.Aspects[k];
        EXPECT_EQ(got.Orbe1A, want.Orbe1A);
        EXPECT_EQ(got.Orbe1B, want.Orbe1B);
        EXPECT_EQ(got.AspectoValue, want.AspectoValue);
        EXPECT_EQ(got.Color, want.Color);
        EXPECT_EQ(got.Ancho, want.Ancho);
        EXPECT_EQ(got.Style, want.Style);
        EXPECT_EQ(got.Name, want.Name);
        EXPECT_EQ(got.Icon, want.Icon);
    }
    EXPECT_EQ(after.Desc, host.label);
    EXPECT_EQ(after.OrbesFix, before.OrbesFix);
}

// Unsaved changes: closing asks; Cancel leaves the file byte for byte, and
// so does choosing another file.
TEST_F(SetupAspectsTest, CancelLeavesTheFileAsItWas)
{
    const QByteArray bytes = ReadFileBytes(path(QStringLiteral("uno")));
    type(row(1).OrbPoints, QStringLiteral("3"));
    QString asked;
    WhenInfoBoxOpen([&](TFormInfoRLV& box) {
        asked = box.REHeader->toPlainText();
        box.SBCancel->click();
    });
    dialog->reject();
    EXPECT_TRUE(asked.contains(QStringLiteral("uno")));
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("uno"))), bytes);

    WhenInfoBoxOpen([](TFormInfoRLV& box) { box.SBCancel->click(); });
    dialog->CBAspFile->setCurrentIndex(dialog->CBAspFile->findText(QStringLiteral("dos")));
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("uno"))), bytes);
    EXPECT_EQ(unit->InfoAspectos[0].Orbe1A, 10.0f); // "dos" is loaded
    EXPECT_EQ(host.presets, (QStringList{QStringLiteral("all"), QStringLiteral("none")}));
    EXPECT_EQ(host.label, QStringLiteral("Dos"));
    EXPECT_EQ(unit->AppOpcionesCurrent.AspFile, QStringLiteral("dos"));
    EXPECT_FALSE(dialog->modified());

    // Answered OK, the changes are saved before the other file loads.
    type(row(1).OrbPoints, QStringLiteral("4"));
    WhenInfoBoxOpen([](TFormInfoRLV& box) { box.SBOk->click(); });
    dialog->CBAspFile->setCurrentIndex(dialog->CBAspFile->findText(QStringLiteral("uno")));
    EXPECT_EQ(ReadAspFile(path(QStringLiteral("dos"))).Aspects[1].Orbe1A, 4.0f);
}

// A chosen file that does not load, unreadable or gone since the list was
// made, says so and leaves the file shown before chosen, here, in the options
// and in the main window: a later save writes that file and never the one
// that failed.
TEST_F(SetupAspectsTest, AFileThatDoesNotLoadLeavesTheShownFileChosen)
{
    const QString dos = path(QStringLiteral("dos"));
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString message;
    };
    const Case cases[] = {
        {"Unreadable",
         [&] {
             QFile f(dos);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[File]\r\nDesc=Dos\r\n[AngleVal1]\r\nAspectoValue=ciento ochenta\r\n");
         },
         QStringLiteral("no soporta el formato requerido")},
        {"Gone", [&] { ASSERT_TRUE(QFile::remove(dos)); }, QStringLiteral("no existe")},
    };
    dialog->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        const bool existed = QFile::exists(dos);
        const QByteArray spoilt = existed ? ReadFileBytes(dos) : QByteArray();
        host.presets.clear();
        {
            MessageBoxAnswerer answerer;
            dialog->CBAspFile->setFocus();
            QTest::keyClick(dialog->CBAspFile, Qt::Key_Up); // "dos" stands before "uno"
            ASSERT_EQ(answerer.Messages.size(), 1);
            EXPECT_TRUE(answerer.Messages[0].contains(c.message)) << answerer.Messages[0].toStdString();
        }
        EXPECT_EQ(dialog->CBAspFile->currentText(), QStringLiteral("uno"));
        EXPECT_EQ(unit->AppOpcionesCurrent.AspFile, QStringLiteral("uno"));
        EXPECT_EQ(host.selected, QStringLiteral("uno"));
        EXPECT_EQ(host.label, QStringLiteral("Aspectos de prueba"));
        EXPECT_TRUE(host.presets.isEmpty());
        EXPECT_EQ(unit->InfoAspectos[0].Orbe1A, 8.0f);

        type(row(1).OrbPoints, QStringLiteral("3"));
        dialog->SBTemplateAspSave->click();
        EXPECT_EQ(ReadAspFile(path(QStringLiteral("uno"))).Aspects[1].Orbe1A, 3.0f);
        EXPECT_EQ(QFile::exists(dos), existed);
        if (existed) {
            EXPECT_EQ(ReadFileBytes(dos), spoilt);
        }
        type(row(1).OrbPoints, QStringLiteral("8"));
        dialog->SBTemplateAspSave->click();
    }
}

// Save as names the new file in the options only once it is written: a
// write that fails leaves the file shown chosen.
TEST_F(SetupAspectsTest, SaveAsThatCannotWriteKeepsTheFileShown)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("tres")))); // a folder where the file would go
    TFormSetupAspects::setNameAsker([](QWidget*, const QString&, const QString&) -> std::optional<QString> {
        return QStringLiteral("tres");
    });
    RecordingNotifier notices;
    ScopedNotifier told{&notices};
    dialog->SBTemplateAspSaveAS->click();
    EXPECT_EQ(notices.messages.size(), 1);
    EXPECT_EQ(unit->AppOpcionesCurrent.AspFile, QStringLiteral("uno"));
    EXPECT_EQ(dialog->CBAspFile->currentText(), QStringLiteral("uno"));
    EXPECT_EQ(host.selected, QStringLiteral("uno"));
}

// Save as refuses, with the name and the reason, a name that would give a
// file no list shows (empty, blanks, hidden) or that is listed under
// another name (blanks around it): nothing is written and the file shown
// stays chosen.
TEST_F(SetupAspectsTest, SaveAsRefusesANameNoListWouldShow)
{
    QString answer;
    TFormSetupAspects::setNameAsker(
        [&](QWidget*, const QString&, const QString&) -> std::optional<QString> { return answer; });
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    const QStringList files = QDir(folder()).entryList(everything);
    for (const char* name : {"", "   ", ".oculto", " tres"}) {
        SCOPED_TRACE(name);
        answer = QString::fromLatin1(name);
        MessageBoxAnswerer answerer;
        dialog->SBTemplateAspSaveAS->click();
        ASSERT_EQ(answerer.Messages.size(), 1);
        EXPECT_TRUE(answerer.Messages[0].startsWith(
            QStringLiteral("\"%1\" no es un nombre de archivo válido.").arg(answer)))
            << answerer.Messages[0].toStdString();
        EXPECT_EQ(QDir(folder()).entryList(everything), files);
        EXPECT_EQ(unit->AppOpcionesCurrent.AspFile, QStringLiteral("uno"));
        EXPECT_EQ(dialog->CBAspFile->currentText(), QStringLiteral("uno"));
        EXPECT_EQ(host.selected, QStringLiteral("uno"));
    }
}

// The charts follow: a conjunction orb of 0 between points removes the
// eclipse's conjunctions of points, and the page is redrawn.
TEST_F(SetupAspectsTest, ChangeReachesTheCharts)
{
    ASSERT_GT(conjunctions(), 0);
    const int refreshes = host.refreshes;
    type(row(0).OrbPoints, QStringLiteral("0"));
    EXPECT_EQ(unit->InfoAspectos[0].Orbe1A, 0.0f);
    EXPECT_EQ(conjunctions(), 0);
    EXPECT_GT(host.refreshes, refreshes);
}

// A number that does not read is refused in its control and never written.
TEST_F(SetupAspectsTest, BadNumberIsRefused)
{
    type(row(1).OrbPoints, QStringLiteral("8x"));
    EXPECT_EQ(unit->InfoAspectos[1].Orbe1A, 8.0f);
    EXPECT_FALSE(row(1).OrbPoints->toolTip().isEmpty());
    QString shown;
    WhenInfoBoxOpen([&](TFormInfoRLV& box) {
        shown = box.REHeader->toPlainText();
        box.SBOk->click();
    });
    emit row(1).OrbPoints->editingFinished();
    EXPECT_TRUE(shown.contains(QStringLiteral("8x")));
    EXPECT_EQ(row(1).OrbPoints->text(), QStringLiteral("8.00"));
    EXPECT_EQ(unit->InfoAspectos[1].Orbe1A, 8.0f);
}

// An angle from 60 to 0.5 hides its check box and makes the definition
// inactive, but keeps it in the contacts' list.
TEST_F(SetupAspectsTest, AngleBelowOneHidesItsCheckBox)
{
    type(row(5).Angle, QStringLiteral("0.5"));
    EXPECT_EQ(unit->InfoAspectos[5].AspectoValue, 0.5f);
    EXPECT_FALSE(dialog->AspectCheckBoxes()[5]->isVisibleTo(&host.panel));
    EXPECT_FALSE(unit->InfoAspectos[5].IsActive);
    EXPECT_EQ(dialog->AspectCheckBoxes()[5]->text(), QStringLiteral("0"));
    EXPECT_EQ(host.contactAspects.size(), 6u);
    EXPECT_EQ(host.contactAspects[5], 0.5f);
}

// A file with fewer definitions than rows: the rows past its end are empty
// definitions of their own, and what is typed into them is kept, counted
// and saved.
TEST_F(SetupAspectsTest, RowsPastTheEndOfAShortFileKeepWhatIsTyped)
{
    AspFileData shortFile = AspectFile(QStringLiteral("Corto"), 8);
    shortFile.Aspects.resize(3);
    WriteAspFile(path(QStringLiteral("corto")), shortFile);
    dialog.reset();
    dialog = std::make_unique<TFormSetupAspects>(host);
    dialog->CBAspFile->setCurrentIndex(dialog->CBAspFile->findText(QStringLiteral("corto")));
    ASSERT_EQ(unit->AppOpcionesCurrent.AspFile, QStringLiteral("corto"));
    ASSERT_EQ(unit->InfoAspectos.size(), std::size_t(kAspectDefinitionCount));
    EXPECT_EQ(row(20).Angle->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(row(20).Angle->isEnabled());

    type(row(20).Name, QStringLiteral("Semisextil"));
    type(row(20).Angle, QStringLiteral("30"));
    type(row(20).OrbPoints, QStringLiteral("2"));
    const TInfoAspecto& typed = unit->InfoAspectos[20];
    EXPECT_EQ(typed.Name, QStringLiteral("Semisextil"));
    EXPECT_EQ(typed.AspectoValue, 30.0f);
    EXPECT_EQ(typed.Orbe1A, 2.0f);
    EXPECT_TRUE(typed.IsActive);
    EXPECT_TRUE(dialog->AspectCheckBoxes()[20]->isVisibleTo(&host.panel));
    EXPECT_EQ(dialog->AspectCheckBoxes()[20]->text(), QStringLiteral("30"));
    // The row above the first empty one is untouched.
    EXPECT_EQ(unit->InfoAspectos[0].Name, QStringLiteral("Conjunción"));
    EXPECT_EQ(unit->InfoAspectos[0].AspectoValue, 0.0f);

    dialog->SBTemplateAspSave->click();
    const AspFileData saved = ReadAspFile(path(QStringLiteral("corto")));
    ASSERT_EQ(saved.Aspects.size(), std::size_t(kAspectDefinitionCount));
    EXPECT_EQ(saved.Aspects[20].Id, 20);
    EXPECT_EQ(saved.Aspects[20].Name, QStringLiteral("Semisextil"));
    EXPECT_EQ(saved.Aspects[20].AspectoValue, 30.0f);
    for (int k = 0; k < kAspectDefinitionCount; ++k)
        EXPECT_EQ(saved.Aspects[std::size_t(k)].Id, k);
}

// An astro template names an aspect file that is missing: the definitions
// go, and the selected row's definition with them. The pen window then
// writes nothing and leaves nothing to save; once a file is chosen again,
// the row takes its definition in that file, pen included.
TEST_F(SetupAspectsTest, AMissingFileLeavesThePenWindowNothingToWrite)
{
    focus(row(3).OrbPoints);
    ASSERT_EQ(dialog->SelectedAspectIndex(), 3);
    dialog->SBViewDrawAspect->click();
    const QString asv = docs.path(QStringLiteral("plantilla.asv"));
    CreateTemplateFile(asv);
    std::optional<AstroTemplateGroup> group = ReadAstroTemplateGroup(asv);
    ASSERT_TRUE(group.has_value());
    group->AspFile = QStringLiteral("perdido");
    SaveAstroTemplateGroup(asv, *group);
    ASSERT_TRUE(LoadTemplateFile(true, asv, unit->AppOpcionesCurrent, unit->ParametrosCfgRdx));
    ASSERT_TRUE(unit->InfoAspectos.empty());
    EXPECT_EQ(dialog->SelectedAspectIndex(), -1);

    QTest::keyClick(dialog->SELineWidth, Qt::Key_Up);
    dialog->RGPenStyle->button(2)->click();
    dialog->ColorPickApp->SetActiveColor(0x00FFFF);
    EXPECT_TRUE(unit->InfoAspectos.empty());
    EXPECT_FALSE(dialog->modified());

    MessageBoxAnswerer answerer;
    dialog->CBAspFile->setCurrentIndex(dialog->CBAspFile->findText(QStringLiteral("dos")));
    EXPECT_TRUE(answerer.Messages.isEmpty()) << answerer.Messages.join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(unit->InfoAspectos.size(), std::size_t(kAspectDefinitionCount));
    EXPECT_EQ(dialog->SelectedAspectIndex(), 3);
    EXPECT_EQ(dialog->ColorPickApp->ActiveColor(), 0x0000C0);
    EXPECT_EQ(dialog->SELineWidth->value(), 2);
    QTest::keyClick(dialog->SELineWidth, Qt::Key_Up);
    EXPECT_EQ(unit->InfoAspectos[3].Ancho, 3);
    EXPECT_EQ(unit->InfoAspectos[3].Style, 1);
    EXPECT_EQ(unit->InfoAspectos[3].Color, 0x0000C0);
}

// A description typed and saved, by save and by save as, is the one the
// main window shows for the file in use.
TEST_F(SetupAspectsTest, SavingShowsTheSavedDescriptionOnTheMainWindow)
{
    TFormSetupAspects::setNameAsker([](QWidget*, const QString&, const QString&) -> std::optional<QString> {
        return QStringLiteral("tres");
    });
    const std::pair<const char*, QPushButton*> saves[] = {{"Save", dialog->SBTemplateAspSave},
                                                          {"SaveAs", dialog->SBTemplateAspSaveAS}};
    for (const auto& [name, button] : saves) {
        SCOPED_TRACE(name);
        const QString description = QStringLiteral("Nueva descripcion %1").arg(QLatin1String(name));
        dialog->show();
        dialog->EDescFileAsp->setFocus();
        dialog->EDescFileAsp->selectAll();
        QTest::keyClicks(dialog->EDescFileAsp, description);
        EXPECT_NE(host.label, description);
        button->click();
        EXPECT_EQ(ReadAspFile(path(unit->AppOpcionesCurrent.AspFile)).Desc, description);
        EXPECT_EQ(host.label, description);
    }
    EXPECT_EQ(unit->AppOpcionesCurrent.AspFile, QStringLiteral("tres"));
}

// The fixed orbs: split into degrees, minutes and seconds, and set from them.
TEST_F(SetupAspectsTest, FixedOrbs)
{
    dialog->RGOrbesFijos->button(1)->click();
    EXPECT_EQ(dialog->SEOrbeFixG->value(), 2);
    EXPECT_EQ(dialog->SEOrbeFixM->value(), 30);
    EXPECT_EQ(dialog->SEOrbeFixS->value(), 0);
    dialog->SEOrbeFixG->setValue(3);
    dialog->SEOrbeFixM->setValue(15);
    dialog->SEOrbeFixS->setValue(30);
    EXPECT_EQ(unit->OrbesFix[1], 3.2583334f);
    EXPECT_EQ(host.fixedOrbTexts[1], QStringLiteral("3° 15' 30\""));
    EXPECT_EQ(dialog->RGOrbesFijos->button(1)->text(), host.fixedOrbTexts[1]);
    EXPECT_GT(host.aspectRecomputes, 0);

    // The options go to the options record and the aspects are recomputed.
    dialog->CBOrbeCasa110isItems->click();
    EXPECT_EQ(unit->AppOpcionesCurrent.Casa110isItems, dialog->CBOrbeCasa110isItems->isChecked());
}

// Save as a checked name; delete with one question, also the file the
// current astro template names, never the only file.
TEST_F(SetupAspectsTest, SaveAsAndDelete)
{
    QString answer = QStringLiteral("../fuera");
    TFormSetupAspects::setNameAsker(
        [&](QWidget*, const QString&, const QString&) -> std::optional<QString> { return answer; });
    WhenInfoBoxOpen([](TFormInfoRLV& box) { box.SBOk->click(); });
    dialog->SBTemplateAspSaveAS->click();
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("../fuera.asp")));
    EXPECT_EQ(host.names.size(), 2);

    answer = QStringLiteral("tres");
    dialog->SBTemplateAspSaveAS->click();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("tres"))));
    EXPECT_EQ(host.names,
              (QStringList{QStringLiteral("dos"), QStringLiteral("tres"), QStringLiteral("uno")}));
    EXPECT_EQ(host.selected, QStringLiteral("tres"));
    EXPECT_EQ(dialog->CBAspFile->currentText(), QStringLiteral("tres"));
    EXPECT_EQ(unit->AppOpcionesCurrent.AspFile, QStringLiteral("tres"));

    // The current astro template names "tres" (its file is reported missing
    // when opened later): cancelled, nothing happens; answered, it is
    // deleted after one question and the first file loads.
    const QString asv = docs.path(QStringLiteral("plantilla.asv"));
    CreateTemplateFile(asv);
    unit->AppOpcionesCurrent.AstroTemplate = asv;
    type(row(1).OrbPoints, QStringLiteral("3")); // unsaved: deleting asks nothing more
    {
        MessageBoxAnswerer answerer;
        answerer.Answer = false;
        dialog->SBDeleteAspect->click();
        ASSERT_EQ(answerer.Messages.size(), 1);
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("tres"))));
        EXPECT_EQ(unit->AppOpcionesCurrent.AspFile, QStringLiteral("tres"));
    }
    MessageBoxAnswerer answerer;
    dialog->SBDeleteAspect->click();
    ASSERT_EQ(answerer.Messages.size(), 1) << answerer.Messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(answerer.Messages[0].endsWith(QStringLiteral(": tres.asp")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("tres"))));
    EXPECT_EQ(dialog->CBAspFile->currentText(), QStringLiteral("dos"));
    EXPECT_EQ(host.selected, QStringLiteral("dos"));
    EXPECT_EQ(unit->AppOpcionesCurrent.AspFile, QStringLiteral("dos"));
    EXPECT_EQ(unit->InfoAspectos[0].Orbe1A, 10.0f);
    EXPECT_EQ(row(1).OrbPoints->text(), QStringLiteral("8.00"));
    EXPECT_FALSE(dialog->modified());

    // With one file listed nothing is deleted (and nothing is asked).
    {
        const QSignalBlocker block(dialog->CBAspFile);
        dialog->CBAspFile->clear();
        dialog->CBAspFile->addItem(QStringLiteral("dos"));
        dialog->CBAspFile->setCurrentIndex(0);
    }
    QTimer::singleShot(0, [] {
        if (TFormInfoRLV* box = FormInfoRLV())
            box->SBCancel->click();
    });
    dialog->SBDeleteAspect->click();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("dos"))));
}

// A main-window check box shows or hides its aspect type.
TEST_F(SetupAspectsTest, AspectCheckBoxes)
{
    QCheckBox* box = dialog->AspectCheckBoxes()[1];
    const int refreshes = host.refreshes;
    box->click();
    EXPECT_TRUE(unit->InfoAspectos[1].IsShown);
    EXPECT_TRUE(box->font().bold());
    EXPECT_GT(host.refreshes, refreshes);
    box->click();
    EXPECT_FALSE(unit->InfoAspectos[1].IsShown);
    // While the views are disabled, nothing.
    DM().ViewsEnabled = false;
    box->click();
    EXPECT_FALSE(unit->InfoAspectos[1].IsShown);
    DM().ViewsEnabled = true;
}

} // namespace
