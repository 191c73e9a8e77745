// The two tool windows of the report-text editor that help write
// conditions: the condition pad, which types the condition syntax in colour
// into the condition field, and the generator of variable and condition
// families.
#include "reports/forms/KSTR_ModTxt.h"

#include "model/KSTR_DataRdx.h"
#include "platform/CommandGuard.h"
#include "reports/Report_Routines.h"
#include "reports/forms/ReportDialogs.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The pad's groups: caption, typed text, colour.
struct PadGroup {
    // Used for the buttons' labels and also for the typed text, so changing a caption changes the
    // condition syntax that the pad writes.
    QStringList captions;
    bool padded; // typed as " %s "
    QColor colour;
};

// The groups are built on the first call and shared afterwards. A group's position becomes the
// first number of its buttons' object names: "Lun" is entry 1 of group 1, so its button is
// SBPad1_1. Inserting a group or a caption in the middle renames the buttons after it.
const std::array<PadGroup, 4>& PadGroups()
{
    static const std::array<PadGroup, 4> groups = {
        PadGroup{{"(", ")", "y", "o", "=", "!", ">=", ">", "<", "<=", "+", "-", "*", "/", "<>", "Abs"},
                 false,
                 Qt::red},
        PadGroup{{"Sol", "Lun", "Mer", "Ven", "Mar", "Jup", "Sat", "Ura", "Nep",  "Plu", "Nod",
                  "Rue", "Lil", "Kir", "Pol", "Cer", "Pal", "Jun", "Ves", "NodS", "Tie"},
                 true,
                 Qt::magenta},
        PadGroup{{"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10", "C11", "C12"},
                 true,
                 QColor(0, 128, 0)},
        PadGroup{{"Ari", "Tau", "Gem", "Can", "Leo", "Vir", "Lib", "Esc", "Sag", "Cap", "Acu", "Pis"},
                 true,
                 Qt::blue},
    };
    return groups;
}

// Position matters here, not the caption: entry i fills PointChecks[i], which generatorChoices()
// copies to Points[i]. The order differs from the pad's, where "Rue" stands at index 11; here it
// is last, at index 20, and "Lil" takes 11. The two lists can't be swapped for one another.
const QStringList kGeneratorPointCaptions = {"Sol", "Lun", "Mer", "Ven", "Mar",   "Jup", "Sat",
                                             "Ura", "Nep", "Plu", "Nod", "Lil",   "Kir", "Pol",
                                             "Cer", "Pal", "Jun", "Ves", "Nod S", "Tie", "Rue"};
const QStringList kSignCaptions = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir",
                                   "Lib", "Esc", "Sag", "Cap", "Acu", "Pis"};

QToolButton* Toggle(const QString& text, QWidget* parent, const QString& name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setCheckable(true);
    return b;
}

} // namespace

// Needs m_tables with its controls already made, because the end of the method connects to
// SBViewSetupVariables and LBCondiciones. Signals that lead to BuildGeneratorList() are connected
// only after a control has its starting value; that method reads the whole set of generator
// controls and the list, which are created step by step below.
void TFormModTxt::buildPadAndGenerator()
{
    // The pad.
    TWVariables = new QDockWidget(QStringLiteral("Condiciones"), this);
    TWVariables->setObjectName(QStringLiteral("TWVariables"));
    PCVariables = new QTabWidget(TWVariables);
    PCVariables->setObjectName(QStringLiteral("PCVariables"));
    auto* pad = new QWidget(PCVariables);
    auto* pv = new QVBoxLayout(pad);
    for (size_t g = 0; g < PadGroups().size(); ++g) {
        const PadGroup& group = PadGroups()[g];
        auto* box = new QWidget(pad);
        auto* grid = new QGridLayout(box);
        grid->setSpacing(2);
        grid->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < group.captions.size(); ++i) {
            auto* b = new QToolButton(box);
            b->setObjectName(QStringLiteral("SBPad%1_%2").arg(g).arg(i));
            b->setText(group.captions[i]);
            b->setProperty("Tag", static_cast<int>(g));
            b->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(group.colour.name()));
            b->setMinimumWidth(34);
            // Eight buttons to a row: caption 8, the ninth, goes to row 1, column 0, so the
            // sixteen operators fill exactly two rows.
            grid->addWidget(b, i / 8, i % 8);
            // Padded words carry their own spaces, so "Sol" followed by "C1" gives " Sol  C1 " and
            // the words never run together. The first group is typed bare, "y" and "o" included.
            const QString text =
                group.padded ? QStringLiteral(" %1 ").arg(group.captions[i]) : group.captions[i];
            const QColor colour = group.colour;
            // Text and colour are captured by value, since both are locals of this turn of the
            // loop and the click comes long after it.
            connectCommand(b, &QToolButton::clicked, this, [this, text, colour] { padType(text, colour); });
        }
        pv->addWidget(box);
    }
    auto* clear = new QPushButton(QStringLiteral("Limpiar"), pad);
    clear->setObjectName(QStringLiteral("SBPadClear"));
    connectCommand(clear, &QPushButton::clicked, this, [this] {
        // The same test as in padType(), so that the button can't empty the field while another
        // page is shown.
        if (conditionShown())
            m_tables->RECondCondicion->clear();
    });
    pv->addWidget(clear);
    pv->addStretch();
    PCVariables->addTab(pad, QStringLiteral(" Condiciones"));

    // The generator's choices.
    auto* gen = new QWidget(PCVariables);
    auto* gv = new QVBoxLayout(gen);
    // Builds one box of choices and stores its check boxes in the given array, whose length
    // differs from group to group, hence the generic parameter. There must be exactly as many
    // captions as slots: more would write past the array, fewer would leave slots that
    // generatorChoices() and setGeneratorGroup() still dereference.
    auto group = [&](const QString& title, const QStringList& captions, auto& checks, int columns, int id) {
        auto* box = new QGroupBox(title, gen);
        auto* grid = new QGridLayout(box);
        grid->setSpacing(1);
        for (int i = 0; i < captions.size(); ++i) {
            auto* c = new QCheckBox(captions[i], box);
            // Names and tags count from 1 while the array counts from 0: "Ari" is CBGen0_1 with
            // tag 1, but sits in checks[0].
            c->setObjectName(QStringLiteral("CBGen%1_%2").arg(id).arg(i + 1));
            c->setProperty("Tag", i + 1);
            checks[size_t(i)] = c;
            grid->addWidget(c, i / columns, i % columns);
            connectCommand(c, &QCheckBox::toggled, this, [this] {
                // setGeneratorGroup() raises this flag while it changes a whole group, then
                // rebuilds the list once itself.
                if (!m_settingGroup)
                    BuildGeneratorList();
            });
        }
        auto* all = new QToolButton(box);
        all->setText(QStringLiteral("T"));
        all->setObjectName(QStringLiteral("SBGenAll%1").arg(id));
        auto* none = new QToolButton(box);
        none->setText(QStringLiteral("N"));
        none->setObjectName(QStringLiteral("SBGenNone%1").arg(id));
        // Rounds up to the first row below the check boxes: 12 captions in 6 columns give (12 + 5)
        // / 6 = 2, and 21 in 7 columns give (21 + 6) / 7 = 3. The two group buttons therefore
        // never share a cell with a check box.
        const int row = (static_cast<int>(captions.size()) + columns - 1) / columns;
        grid->addWidget(all, row, 0);
        grid->addWidget(none, row, 1);
        connectCommand(all, &QToolButton::clicked, this, [this, id] { setGeneratorGroup(id, true); });
        connectCommand(none, &QToolButton::clicked, this, [this, id] { setGeneratorGroup(id, false); });
        gv->addWidget(box);
    };
    // The last argument is the group number that setGeneratorGroup() turns back into an array: 0
    // signs, 1 points, 2 houses. Both places have to agree.
    group(QStringLiteral("Signos"), kSignCaptions, SignChecks, 6, 0);
    group(QStringLiteral("Puntos"), kGeneratorPointCaptions, PointChecks, 7, 1);
    QStringList houses;
    for (int h = 1; h <= 12; ++h)
        houses << QStringLiteral("C%1").arg(h);
    group(QStringLiteral("Casas"), houses, HouseChecks, 6, 2);

    auto* toggles = new QHBoxLayout;
    SBGenS = Toggle(QStringLiteral("S"), gen, QStringLiteral("SBGenS"));
    SBGenP = Toggle(QStringLiteral("P"), gen, QStringLiteral("SBGenP"));
    SBGenC = Toggle(QStringLiteral("C"), gen, QStringLiteral("SBGenC"));
    SBGenPS = Toggle(QStringLiteral("PS"), gen, QStringLiteral("SBGenPS"));
    SBGenCS = Toggle(QStringLiteral("CS"), gen, QStringLiteral("SBGenCS"));
    for (QToolButton* b : {SBGenS, SBGenP, SBGenC, SBGenPS, SBGenCS}) {
        toggles->addWidget(b);
        connectCommand(b, &QToolButton::toggled, this, [this] { BuildGeneratorList(); });
    }
    toggles->addStretch();
    gv->addLayout(toggles);
    auto* counts = new QHBoxLayout;
    auto spin = [&](const char* name) {
        auto* s = new QSpinBox(gen);
        s->setObjectName(QString::fromLatin1(name));
        // Range and value come before the connection below. Raising the minimum to 1 moves a new
        // spin box off its initial 0, and that change would otherwise start a rebuild while later
        // controls are still null.
        s->setRange(1, 20);
        s->setValue(1);
        counts->addWidget(new QLabel(QString::fromLatin1(name), gen));
        counts->addWidget(s);
        connectCommand(s, &QSpinBox::valueChanged, this, [this] { BuildGeneratorList(); });
        return s;
    };
    SEG01 = spin("SEG01");
    SEG02 = spin("SEG02");
    SEG03 = spin("SEG03");
    gv->addLayout(counts);
    auto* kinds = new QHBoxLayout;
    CBGenVariables = new QCheckBox(QStringLiteral("Variab."), gen);
    CBGenVariables->setObjectName(QStringLiteral("CBGenVariables"));
    CBGenCondiciones = new QCheckBox(QStringLiteral("Cond."), gen);
    CBGenCondiciones->setObjectName(QStringLiteral("CBGenCondiciones"));
    CBUpdateRVF = new QCheckBox(QStringLiteral("Actualizar"), gen);
    CBUpdateRVF->setObjectName(QStringLiteral("CBUpdateRVF"));
    // Checked before the connections for the same reason. CBUpdateRVF gets no handler of its own,
    // so ticking it sends nothing to the report window until the list is next rebuilt.
    for (QCheckBox* c : {CBGenVariables, CBGenCondiciones, CBUpdateRVF}) {
        c->setChecked(true);
        kinds->addWidget(c);
    }
    connectCommand(CBGenVariables, &QCheckBox::toggled, this, [this] { BuildGeneratorList(); });
    connectCommand(CBGenCondiciones, &QCheckBox::toggled, this, [this] { BuildGeneratorList(); });
    SBGenBDT = new QPushButton(QStringLiteral("BDT"), gen);
    SBGenBDT->setObjectName(QStringLiteral("SBGenBDT"));
    SBGenRVF = new QPushButton(QStringLiteral("RVF"), gen);
    SBGenRVF->setObjectName(QStringLiteral("SBGenRVF"));
    kinds->addWidget(SBGenBDT);
    kinds->addWidget(SBGenRVF);
    connectCommand(SBGenBDT, &QPushButton::clicked, this, &TFormModTxt::GenerateIntoBdt);
    connectCommand(SBGenRVF, &QPushButton::clicked, this, &TFormModTxt::GenerateIntoRvf);
    gv->addLayout(kinds);
    gv->addStretch();
    // This page has to stay the second tab: showTools and showConditionPad() recognise the
    // generator by current index 1.
    PCVariables->addTab(gen, QStringLiteral(" Modelo 01"));
    TWVariables->setWidget(PCVariables);
    addDockWidget(Qt::LeftDockWidgetArea, TWVariables);
    TWVariables->setFloating(true);
    TWVariables->hide();

    // The generator's list.
    TWListCondiciones = new QDockWidget(QStringLiteral("Variables - Condiciones"), this);
    TWListCondiciones->setObjectName(QStringLiteral("TWListCondiciones"));
    auto* listPanel = new QWidget(TWListCondiciones);
    auto* lv = new QVBoxLayout(listPanel);
    LabelInfo = new QLabel(QStringLiteral("0 condiciones"), listPanel);
    LabelInfo->setObjectName(QStringLiteral("LabelInfo"));
    LBItemCondiciones = new QListWidget(listPanel);
    LBItemCondiciones->setObjectName(QStringLiteral("LBItemCondiciones"));
    lv->addWidget(LabelInfo);
    lv->addWidget(LBItemCondiciones);
    TWListCondiciones->setWidget(listPanel);
    addDockWidget(Qt::RightDockWidgetArea, TWListCondiciones);
    TWListCondiciones->setFloating(true);
    TWListCondiciones->hide();

    // The pad's button is on the tables' panel.
    QToolButton* padButton = m_tables->SBViewSetupVariables;
    // The pad follows its button; the list also needs the generator's tab to be in front. Both
    // signals below share this rule, and they are connected after the tabs were added and both
    // windows exist, so the change of tab caused by adding the first page doesn't reach it.
    auto showTools = [this, padButton] {
        TWVariables->setVisible(padButton->isChecked());
        TWListCondiciones->setVisible(padButton->isChecked() && PCVariables->currentIndex() == 1);
    };
    connectCommand(padButton, &QToolButton::toggled, this, showTools);
    connectCommand(PCVariables, &QTabWidget::currentChanged, this, showTools);
    TWVariables->installEventFilter(this);
    connectCommand(m_tables->LBCondiciones, &QListWidget::itemDoubleClicked, this, [this] {
        // Double-clicking a condition shows its translation only in author mode, and the options
        // that say so can be read only once the data module exists. The text comes from the edit
        // field, not from the clicked row.
        if (!DMRdxExists() || !DMRdx().AppOpcionesCurrent.AuthorMode)
            return;
        m_tables->MemoQuery->setPlainText(TranslateCondition(m_tables->RECondCondicion->toPlainText()));
        m_tables->MemoQuery->show();
    });
}

bool TFormModTxt::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the pad raises its button, which hides the list with it.
    if (watched == TWVariables && event->type() == QEvent::Close)
        m_tables->SBViewSetupVariables->setChecked(false);
    return QMainWindow::eventFilter(watched, event);
}

// Leaving the conditions' page hides both windows but leaves the button checked, so coming back to
// the page brings them up again as they were.
void TFormModTxt::showConditionPad(bool conditionPage)
{
    TWVariables->setVisible(conditionPage && m_tables->SBViewSetupVariables->isChecked());
    TWListCondiciones->setVisible(TWVariables->isVisible() && PCVariables->currentIndex() == 1);
}

bool TFormModTxt::conditionShown() const
{
    // The pad may be up on any page; the condition is the row of the
    // conditions' page, and typed on another page it would change nothing
    // but the row shown there.
    return m_tables->activePage() == 3 && m_tables->RECondCondicion->isEnabled();
}

void TFormModTxt::padType(const QString& text, const QColor& colour)
{
    if (!conditionShown())
        return;
    QTextEdit* condition = m_tables->RECondCondicion;
    // This is a copy of the field's cursor. Inserting through it replaces a selection, if there is
    // one, and leaves the copy behind the new text; setting it back puts the visible caret there,
    // so the next pad button continues from that point.
    QTextCursor c = condition->textCursor();
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    f.setForeground(colour);
    c.insertText(text, f);
    condition->setTextCursor(c);
}

// Checks or clears one group with a single rebuild at the end. Without the flag, the 21 points
// could cause 21 rebuilds, each of them also rewriting the report's paragraphs while CBUpdateRVF
// is checked. A number other than 0 or 1 means the houses.
void TFormModTxt::setGeneratorGroup(int group, bool checked)
{
    m_settingGroup = true;
    auto set = [checked](auto& checks) {
        for (QCheckBox* c : checks)
            if (c->isEnabled())
                c->setChecked(checked);
    };
    if (group == 0)
        set(SignChecks);
    else if (group == 1)
        set(PointChecks);
    else
        set(HouseChecks);
    m_settingGroup = false;
    BuildGeneratorList();
}

// Takes a snapshot of the controls, so that building the entries depends on plain values and not
// on widgets. The loops run to the sizes of the GeneratorChoices arrays, which the check box
// arrays must match.
GeneratorChoices TFormModTxt::generatorChoices() const
{
    GeneratorChoices c;
    for (size_t i = 0; i < c.Signs.size(); ++i)
        c.Signs[i] = SignChecks[i]->isChecked();
    for (size_t i = 0; i < c.Points.size(); ++i)
        c.Points[i] = PointChecks[i]->isChecked();
    for (size_t i = 0; i < c.Houses.size(); ++i)
        c.Houses[i] = HouseChecks[i]->isChecked();
    c.S = SBGenS->isChecked();
    c.P = SBGenP->isChecked();
    c.C = SBGenC->isChecked();
    c.PS = SBGenPS->isChecked();
    c.CS = SBGenCS->isChecked();
    c.Seg01 = SEG01->value();
    c.Seg02 = SEG02->value();
    c.Seg03 = SEG03->value();
    c.Variables = CBGenVariables->isChecked();
    c.Conditions = CBGenCondiciones->isChecked();
    return c;
}

// Replaces m_generated and the visible list together. Both generate commands write m_generated, so
// what they write is what the list shows.
void TFormModTxt::BuildGeneratorList()
{
    // Names come from the language texts at fixed offsets: an argument of 1 reads text 91 through
    // the first function and text 103 through the second. Before the data module exists the names
    // are empty, and the entries are still built.
    auto text = [](int n) { return DMRdxExists() ? GetLangText(n) : QString(); };
    m_generated = BuildGeneratorEntries(
        generatorChoices(), [&](int s) { return text(90 + s); }, [&](int k) { return text(102 + k); });
    LBItemCondiciones->clear();
    for (const GeneratedEntry& e : m_generated)
        LBItemCondiciones->addItem(e.Identificador);
    LabelInfo->setText(QStringLiteral("%1 condiciones").arg(m_generated.size()));
    // While this box is checked, and it starts so, a mere change of choice replaces the paragraphs
    // in the report window, without SBGenRVF being pressed.
    if (CBUpdateRVF->isChecked())
        GenerateIntoRvf();
}

void TFormModTxt::GenerateIntoBdt()
{
    if (!m_store.isOpen()) {
        ReportMessage(QStringLiteral("Debe abrir o crear un archivo BDT"), 1);
        return;
    }
    // The variable or condition being changed is saved first, as a row
    // inserted into its table would save it; a picture or constant being
    // changed stays as it is.
    const int page = m_tables->activePage();
    if (m_tables->editing() && (page == 2 || page == 3))
        m_tables->ActionDataSaveExecute();
    // The leading :: selects the free function; without it the name would find this method, which
    // takes no arguments. Pages 2 and 3 are refilled afterwards because their tables may have new
    // rows, and the message comes last, when the window already shows the result.
    const QString message = ::GenerateIntoBdt(m_store, m_generated);
    for (int p = 2; p <= 3; ++p)
        m_tables->refillKeepingChoice(p);
    // Editing is asked again here, since the save above may have ended it, while a picture or
    // constant still being changed keeps its state.
    m_tables->UpdateItemState(page, m_tables->editing());
    if (m_link)
        m_link->reportTextsChanged(QFileInfo(m_store.currentFile()).fileName());
    m_tables->RGTipBDTLocalClick();
    ReportMessage(message, 1);
}

void TFormModTxt::GenerateIntoRvf()
{
    // Without a report window there is nothing to replace, and the call does nothing.
    if (m_link)
        m_link->replaceReportParagraphs(GeneratorSkeleton(m_generated));
}
