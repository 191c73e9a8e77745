/*
 * Searches for the moments when a transiting point makes an aspect to the start of a sign or to a
 * natal point or cusp, and shows them in a grid. The first tab's controls are copied into a
 * snapshot, a worker thread searches from it, and searchDone takes the result over on the GUI
 * thread. DMRdx() holds two lists, the calculated one and the one read from files, and
 * ViewContactosFile says which of them the grid, the details and the save command use. Grid rows
 * stand for list entries by position, so code that changes a list or that flag calls
 * FillContactsGrid afterwards.
 */
#include "tools/forms/ContactsPanel.h"

#include "contacts/RLV_Formatting.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/CellClick.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/KSTR_AspFile.h"
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "platform/CommandGuard.h"
#include "platform/DayCount.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"
#include "tools/ContactSeries.h"
#include "tools/ContactsFile.h"
#include "tools/DateTimeText.h"
#include "tools/forms/FormViewContacts.h"
#include "tools/forms/ToolControls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The aspect angle of an entry of the search's aspect list.
constexpr int kAspectAngleRole = Qt::UserRole + 2;

// Progress reports from the worker come at most this often, ms.
constexpr int kProgressIntervalMs = 50;

// The odd rows of the contacts grid.
constexpr int kOddRowColour = 0xD5FFFF;

// The line break of the labels.
const QChar kLineBreak = QLatin1Char('\n');

// One chooser for the whole process, empty until setFileChooser installs one.
ContactsFileChooser& chooser()
{
    static ContactsFileChooser installed;
    return installed;
}

// Returns the chosen paths, or an empty list when the user cancels. An installed chooser replaces
// both dialogs. The multiple case builds its own QFileDialog because ExistingFiles mode is what
// lets the user mark several files.
QStringList chooseFiles(QWidget* parent, const FileDialogRequest& request, bool multiple)
{
    if (chooser())
        return chooser()(parent, request, multiple);
    if (!multiple) {
        const QString path = ExecFileDialog(parent, request);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    QFileDialog dialog(parent, request.Title, request.Folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilter(request.Filter);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

// The dialogs of contacts files: the data folder's "Contactos/".
FileDialogRequest contactsFileRequest(bool save)
{
    FileDialogRequest request;
    request.Save = save;
    request.Title = QStringLiteral("Archivos de Texto");
    request.Folder = GetDataFolder() + QStringLiteral("Contactos/");
    request.FileName = QStringLiteral("*.txt");
    request.Filter = QStringLiteral("Archivos de Texto (*.txt)");
    request.DefaultSuffix = QStringLiteral("txt");
    return request;
}

// The label is made without a parent and gets one from the layout it is added to. Word wrap starts
// on; labels whose texts bring their own line breaks turn it off again.
QLabel* colouredLabel(const QString& name, const QColor& colour)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// Midnight at the start of the date. Both ends of the search and the dates in the grid's heading
// text come from here.
double storedOf(const QDate& date)
{
    return EncodeDayCount({date.year(), date.month(), date.day(), 0, 0, 0, 0});
}

// A date text of a moment, "—" for a moment not found (0).
QString momentText(double stored, QStringView pattern)
{
    return stored == 0 ? QStringLiteral("—") : FormatDateTime(pattern, stored);
}

// The cells of the contacts grid: even rows in the form colour, odd rows
// light yellow, the opened contact's row in the selection colour with a red
// font; bold in selected cells; text centred, 2 pixels lower.
class ContactsGridDelegate : public QStyledItemDelegate {
public:
    // The delegate asks the panel for the opened row at each paint, so moving that mark needs a
    // repaint of the grid but no change to its items.
    ContactsGridDelegate(const ContactsPanel& panel, QObject* parent)
        : QStyledItemDelegate(parent), m_panel(panel)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Counted from 1 like SelectedContactRow, so the first row is odd. The -1 that means no
        // opened contact matches no row.
        const int gridRow = index.row() + 1;
        // Windows colours keep red in the lowest byte: 0xD5FFFF is red FF, green FF, blue D5, and
        // the 255 used below for the font is pure red.
        QColor brush = gridRow % 2 == 0 ? ColorApp(0) : WinColorToQColor(kOddRowColour);
        QColor text = option.palette.color(QPalette::WindowText);
        if (gridRow == m_panel.SelectedContactRow()) {
            brush = ColorApp(1);
            text = WinColorToQColor(255);
        }
        // The view paints its cells with one shared painter, so this cell's font and pen must not
        // reach the next one.
        painter->save();
        painter->fillRect(option.rect, brush);
        QFont font = option.font;
        font.setBold(option.state & QStyle::State_Selected);
        painter->setFont(font);
        painter->setPen(text);
        painter->drawText(option.rect.adjusted(0, 2, 0, 0), Qt::AlignCenter, index.data().toString());
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 1, Qt::DotLine));
            // A one-pixel pen draws the right and bottom edges just outside the given rectangle;
            // taking one off each keeps the focus frame inside the cell.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    const ContactsPanel& m_panel;
};

} // namespace

// Builds both tabs, connects the handlers and then fills the controls. The two point groups are
// still empty when applyLanguageTexts reaches RGContactoToClick, so Calcular starts disabled until
// FillContactItemLists has put radio buttons into them.
ContactsPanel::ContactsPanel(IContactsHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("TWTamselContactosPanel"));
    PCContactos = new QTabWidget;
    PCContactos->setObjectName(QStringLiteral("PCContactos"));
    auto* configure = new QWidget;
    auto* list = new QWidget;
    PCContactos->addTab(configure, QStringLiteral(" Configurar"));
    PCContactos->addTab(list, QStringLiteral(" Lista Contactos"));
    buildConfigurePage(configure);
    buildListPage(list);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PCContactos);

    // Set when the main window prepares its controls.
    const QDate start = QDate::currentDate().addDays(-5);
    // Set before FillContactsGrid, which writes both dates into its heading text. On 10 March the
    // search would run from 5 March to 4 April.
    DateContactoStart->setDate(start);
    DateContactoEnd->setDate(start.addDays(30));
    m_contactTargetLon = 0;

    connectHandlers();
    fillSignCombo();
    if (DMRdxExists())
        refreshAspectList(DMRdx().InfoAspectos);
    applyLanguageTexts();
    FillContactsGrid();
}

// The worker captures this panel and writes m_result, so it is told to stop and waited for before
// the members go away. The wait lasts until the search next looks at m_stop.
ContactsPanel::~ContactsPanel()
{
    // The view goes with the panel's children: it no longer reports to it.
    if (m_view)
        m_view->disconnect(this);
    if (m_worker) {
        m_stop = true;
        m_worker->wait();
    }
}

// Hands back the chooser that was installed before, so that a caller can restore it later.
ContactsFileChooser ContactsPanel::setFileChooser(ContactsFileChooser chooserToUse)
{
    return std::exchange(chooser(), std::move(chooserToUse));
}

// Lays out the search settings. The point boxes stay empty here; FillContactItemLists fills them
// from the chart settings, and refreshAspectList fills the aspect list.
void ContactsPanel::buildConfigurePage(QWidget* page)
{
    DateContactoStart = new QDateEdit;
    DateContactoStart->setObjectName(QStringLiteral("DateContactoStart"));
    DateContactoEnd = new QDateEdit;
    DateContactoEnd->setObjectName(QStringLiteral("DateContactoEnd"));
    for (QDateEdit* edit : {DateContactoStart, DateContactoEnd}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setMinimumDate(QDate(-5400, 1, 1));
        edit->setMaximumDate(QDate(5400, 12, 31));
    }
    auto* dates = new QGridLayout;
    auto* fromLabel = new QLabel(QStringLiteral("Desde"));
    fromLabel->setBuddy(DateContactoStart);
    auto* toLabel = new QLabel(QStringLiteral("Hasta"));
    toLabel->setBuddy(DateContactoEnd);
    dates->addWidget(fromLabel, 0, 0);
    dates->addWidget(DateContactoStart, 0, 1);
    dates->addWidget(toLabel, 1, 0);
    dates->addWidget(DateContactoEnd, 1, 1);
    dates->setColumnStretch(2, 1);

    auto* periods = new QHBoxLayout;
    periods->setSpacing(1);
    const int months[] = {1, 2, 3, 4, 6, 12, 24};
    for (int i = 0; i < 7; ++i) {
        // The month count is both the caption and the tag, and SE1Click reads the tag, so one slot
        // serves all these buttons.
        QPushButton* b =
            TaggedButton(QStringLiteral("SE%1").arg(i + 1), QString::number(months[i]), months[i]);
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 10);
        b->setToolTip(QStringLiteral("Hasta = Desde + %1").arg(months[i]));
        SEButtons.push_back(b);
        periods->addWidget(b);
    }
    periods->addStretch();
    dates->addLayout(periods, 2, 0, 1, 3);

    SEMinOrb = new QSpinBox;
    SEMinOrb->setObjectName(QStringLiteral("SEMinOrb"));
    // Minutes of arc: the search orb runs from half a degree to one degree.
    SEMinOrb->setRange(30, 60);
    SEMinOrb->setSingleStep(5);
    SEMinOrb->setValue(30);
    auto* orbLabel = new QLabel(QStringLiteral("Orbe (min)"));
    orbLabel->setBuddy(SEMinOrb);
    SBCalcContactos = new QPushButton(QStringLiteral("Calcular"));
    SBCalcContactos->setObjectName(QStringLiteral("SBCalcContactos"));
    auto* orbRow = new QHBoxLayout;
    orbRow->addWidget(orbLabel);
    orbRow->addWidget(SEMinOrb);
    orbRow->addStretch();
    orbRow->addWidget(SBCalcContactos);

    auto* targetBox = new QGroupBox(QStringLiteral("Contacto a:"));
    targetBox->setObjectName(QStringLiteral("RGContactoTo"));
    RGContactoTo = new QButtonGroup(this);
    // The caption is blank because the sign combo beside the button says what it stands for.
    RGContactoToSign = new QRadioButton(QStringLiteral(" "));
    RGContactoToNatal = new QRadioButton(QStringLiteral("Natal"));
    RGContactoTo->addButton(RGContactoToSign, 0);
    RGContactoTo->addButton(RGContactoToNatal, 1);
    RGContactoToSign->setChecked(true);
    CBHorizonteContacto = new QComboBox;
    CBHorizonteContacto->setObjectName(QStringLiteral("CBHorizonteContacto"));
    auto* targetLayout = new QGridLayout(targetBox);
    targetLayout->addWidget(RGContactoToSign, 0, 0);
    targetLayout->addWidget(CBHorizonteContacto, 0, 1);
    targetLayout->addWidget(RGContactoToNatal, 1, 0, 1, 2);
    targetLayout->setColumnStretch(2, 1);

    // The grid layout made here attaches itself to the box. fillRadioGroup casts the box's layout
    // back to QGridLayout, so another kind of layout here would break it.
    auto makePointBox = [this](const QString& name, const QString& title, QWidget*& box,
                               QButtonGroup*& group) {
        auto* groupBox = new QGroupBox(title);
        groupBox->setObjectName(name);
        new QGridLayout(groupBox);
        box = groupBox;
        group = new QButtonGroup(this);
        group->setExclusive(true);
    };
    makePointBox(QStringLiteral("RGItemsTransito"), QStringLiteral("Transito"), RGItemsTransitoBox,
                 RGItemsTransito);
    makePointBox(QStringLiteral("RGItemsNatal"), QStringLiteral("Natal"), RGItemsNatalBox, RGItemsNatal);

    RXLBAspectsContact = new QListWidget;
    RXLBAspectsContact->setObjectName(QStringLiteral("RXLBAspectsContact"));
    RXLBAspectsContact->setMaximumWidth(
        RXLBAspectsContact->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 30);
    // SBContactFilterAllClick serves both buttons and tells them apart by this tag: 1 checks every
    // aspect, 0 clears them.
    SBContactFilterAll = TaggedButton(QStringLiteral("SBContactFilterAll"), QStringLiteral("T"), 1);
    SBContactFilterNone = TaggedButton(QStringLiteral("SBContactFilterNone"), QStringLiteral("N"), 0);
    SBContactFilterAll->setToolTip(QStringLiteral("Todos"));
    for (QPushButton* b : {SBContactFilterAll, SBContactFilterNone})
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("MMM")) + 12);
    SBContactFilterNone->setToolTip(QStringLiteral("Ninguno"));
    auto* aspectButtons = new QHBoxLayout;
    aspectButtons->addWidget(SBContactFilterAll);
    aspectButtons->addWidget(SBContactFilterNone);
    auto* aspects = new QVBoxLayout;
    aspects->addWidget(RXLBAspectsContact, 1);
    aspects->addLayout(aspectButtons);

    LabelInfoContacto = colouredLabel(QStringLiteral("LabelInfoContacto"), Qt::blue);
    LabelContactoDetail = colouredLabel(QStringLiteral("LabelContactoDetail"), Qt::blue);

    auto* points = new QHBoxLayout;
    points->addWidget(RGItemsTransitoBox, 0, Qt::AlignTop);
    points->addWidget(RGItemsNatalBox, 0, Qt::AlignTop);
    points->addLayout(aspects);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(dates);
    layout->addLayout(orbRow);
    layout->addWidget(targetBox);
    layout->addLayout(points, 1);
    layout->addWidget(LabelInfoContacto);
    layout->addWidget(LabelContactoDetail);
}

// Builds the list tab: the command buttons, a stack that shows either the contact details or the
// search progress, and the grid. The buttons get their tooltips later, in applyLanguageTexts.
void ContactsPanel::buildListPage(QWidget* page)
{
    SBContactosAdd = TaggedButton(QStringLiteral("SBContactosAdd"), QStringLiteral("Agregar"), 0);
    SBContactosSwitch = TaggedButton(QStringLiteral("SBContactosSwitch"), QStringLiteral("Cambiar"), 0);
    SBContactosClear = TaggedButton(QStringLiteral("SBContactosClear"), QStringLiteral("Vaciar"), 0);
    SBContactosSave = TaggedButton(QStringLiteral("SBContactosSave"), QStringLiteral("Guardar"), 0);
    SBContactosOpen = TaggedButton(QStringLiteral("SBContactosOpen"), QStringLiteral("Abrir"), 0);
    // The tag of 1 is what makes the slot shared with SBContactosOpen add to the loaded list
    // instead of replacing it.
    SBContactosAppend = TaggedButton(QStringLiteral("SBContactosAppend"), QStringLiteral("Añadir"), 1);
    SBViewGraphCalendar = TaggedButton(QStringLiteral("SBViewGraphCalendar"), QStringLiteral("Gráfico"), 0);
    SBViewGraphCalendar->setCheckable(true);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (QPushButton* b : {SBContactosAdd, SBContactosSwitch, SBContactosClear, SBContactosSave,
                           SBContactosOpen, SBContactosAppend, SBViewGraphCalendar})
        buttons->addWidget(b);
    buttons->addStretch();

    LabelTipoListaContactos = new QLabel;
    LabelTipoListaContactos->setObjectName(QStringLiteral("LabelTipoListaContactos"));
    LabelNameFile = new QLabel(QStringLiteral("< >"));
    LabelNameFile->setObjectName(QStringLiteral("LabelNameFile"));
    auto* names = new QHBoxLayout;
    names->addWidget(LabelTipoListaContactos);
    names->addStretch();
    names->addWidget(LabelNameFile);

    NBCalculoTamsel = new QStackedWidget;
    NBCalculoTamsel->setObjectName(QStringLiteral("NBCalculoTamsel"));
    auto* filter = new QWidget;
    filter->setObjectName(QStringLiteral("Filter"));
    LabelNoContactos = new QLabel;
    LabelNoContactos->setObjectName(QStringLiteral("LabelNoContactos"));
    LabelDetailContact = colouredLabel(QStringLiteral("LabelDetailContact"), QColor(0, 0, 128));
    LabelDetailContact->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Their lines are broken by the texts themselves; room for a contact's
    // five lines, so that the grid does not jump when one is selected.
    LabelDetailContact->setWordWrap(false);
    LabelDetailContact->setMinimumHeight(LabelDetailContact->fontMetrics().lineSpacing() * 5);
    LabelDuracionContacto = colouredLabel(QStringLiteral("LabelDuracionContacto"), Qt::red);
    LabelDuracionContacto->setWordWrap(false);
    auto* filterLayout = new QVBoxLayout(filter);
    filterLayout->setContentsMargins(2, 2, 2, 2);
    filterLayout->addWidget(LabelNoContactos);
    filterLayout->addWidget(LabelDetailContact);
    filterLayout->addWidget(LabelDuracionContacto);
    filterLayout->addStretch();
    auto* calculate = new QWidget;
    calculate->setObjectName(QStringLiteral("Calculate"));
    PBContacto = new QProgressBar;
    PBContacto->setObjectName(QStringLiteral("PBContacto"));
    LabelProgress = new QLabel;
    LabelProgress->setObjectName(QStringLiteral("LabelProgress"));
    SBStopContactos = new QPushButton(QStringLiteral("Detener Cálculos"));
    SBStopContactos->setObjectName(QStringLiteral("SBStopContactos"));
    auto* calculateLayout = new QVBoxLayout(calculate);
    calculateLayout->addWidget(PBContacto);
    calculateLayout->addWidget(LabelProgress);
    calculateLayout->addWidget(SBStopContactos, 0, Qt::AlignLeft);
    calculateLayout->addStretch();
    // The order fixes the page numbers used elsewhere: 0 is the details page, shown when a search
    // stops or ends, and 1 is the progress page, shown when it starts.
    NBCalculoTamsel->addWidget(filter);
    NBCalculoTamsel->addWidget(calculate);

    SGListContactos = new QTableWidget(0, 4);
    SGListContactos->setObjectName(QStringLiteral("SGListContactos"));
    SGListContactos->setHorizontalHeaderLabels(
        {QStringLiteral("no."), QStringLiteral("Cont."), QStringLiteral("Angulo"), QStringLiteral("Fecha")});
    SGListContactos->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGListContactos->setSelectionMode(QAbstractItemView::SingleSelection);
    SGListContactos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGListContactos->verticalHeader()->hide();
    SGListContactos->verticalHeader()->setDefaultSectionSize(17 +
                                                             SGListContactos->fontMetrics().height() / 3);
    SGListContactos->setItemDelegate(new ContactsGridDelegate(*this, SGListContactos));
    const int widths[] = {30, 80, 60, 105};
    // The widths are meant for 96 dpi and scaled to the screen: at 144 dpi the 60 of the angle
    // column becomes 90. Columns 1 and 3 then take their width from the resize modes set below.
    for (int c = 0; c < 4; ++c)
        SGListContactos->setColumnWidth(c, widths[c] * SGListContactos->logicalDpiX() / 96);
    // The description takes the room the window gives.
    SGListContactos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    SGListContactos->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    // Lets eventFilter see the grid's key presses, so that Enter can open a contact.
    SGListContactos->installEventFilter(this);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(buttons);
    layout->addLayout(names);
    layout->addWidget(NBCalculoTamsel);
    layout->addWidget(SGListContactos, 1);
}

// Ties the controls to their slots. The target choice, both point groups and the sign combo share
// RGContactoToClick, which works everything out again from the controls and so need not know which
// one changed. QButtonGroup's idClicked reports clicks by the user and not setChecked, so code
// that checks a button has to call that slot itself.
void ContactsPanel::connectHandlers()
{
    for (QPushButton* b : SEButtons)
        connectCommand(b, &QPushButton::clicked, this, &ContactsPanel::SE1Click);
    connectCommand(SBCalcContactos, &QPushButton::clicked, this, &ContactsPanel::SBCalcContactosClick);
    connectCommand(RGContactoTo, &QButtonGroup::idClicked, this, &ContactsPanel::RGContactoToClick);
    connectCommand(RGItemsTransito, &QButtonGroup::idClicked, this, &ContactsPanel::RGContactoToClick);
    connectCommand(RGItemsNatal, &QButtonGroup::idClicked, this, &ContactsPanel::RGContactoToClick);
    connectCommand(CBHorizonteContacto, &QComboBox::currentIndexChanged, this,
                   &ContactsPanel::RGContactoToClick);
    connectCommand(SBStopContactos, &QPushButton::clicked, this, &ContactsPanel::SBStopContactosClick);
    connectCommand(SBContactFilterAll, &QPushButton::clicked, this, &ContactsPanel::SBContactFilterAllClick);
    connectCommand(SBContactFilterNone, &QPushButton::clicked, this, &ContactsPanel::SBContactFilterAllClick);
    connectCommand(SGListContactos, &QTableWidget::cellDoubleClicked, this,
                   &ContactsPanel::SGListContactosDblClick);
    // The grid's rows count from 0, while SGListContactosSelectCell and the "no." column count
    // from 1.
    ConnectCellClick(SGListContactos, this,
                     [this](const QModelIndex& cell) { SGListContactosSelectCell(cell.row() + 1); });
    connectCommand(SBContactosAdd, &QPushButton::clicked, this, &ContactsPanel::SBContactosAddClick);
    connectCommand(SBContactosClear, &QPushButton::clicked, this, &ContactsPanel::SBContactosClearClick);
    connectCommand(SBContactosSave, &QPushButton::clicked, this, &ContactsPanel::SBContactosSaveClick);
    connectCommand(SBContactosOpen, &QPushButton::clicked, this, &ContactsPanel::SBContactosOpenClick);
    connectCommand(SBContactosAppend, &QPushButton::clicked, this, &ContactsPanel::SBContactosOpenClick);
    connectCommand(SBContactosSwitch, &QPushButton::clicked, this, &ContactsPanel::SBContactosSwitchClick);
    connectCommand(SBViewGraphCalendar, &QPushButton::clicked, this,
                   &ContactsPanel::SBViewGraphCalendarClick);
}

// Refills the combo with its signals blocked, since clearing and adding entries would otherwise
// run RGContactoToClick on a half-filled list. The choice falls back to the first sign, so the
// caller has to run RGContactoToClick when the target is to follow.
void ContactsPanel::fillSignCombo()
{
    const QSignalBlocker block(CBHorizonteContacto);
    CBHorizonteContacto->clear();
    for (int n = 91; n <= 102; ++n) {
        // Without chart data or without a text the signs are shown as 1 to 12. The twelve entries
        // must stay in zodiac order, because the entry's index gives the target longitude.
        const QString name = DMRdxExists() ? GetLangText(n) : QString();
        CBHorizonteContacto->addItem(name.isEmpty() ? QString::number(n - 90) : name);
    }
    CBHorizonteContacto->setCurrentIndex(0);
}

// Puts the texts of the current language on the sign combo and the button hints. A button without
// a text of its own number is given its caption as fallback. The last call is needed because
// fillSignCombo changes the combo silently, and the description is built from its text.
void ContactsPanel::applyLanguageTexts()
{
    fillSignCombo();
    const std::pair<QPushButton*, int> hints[] = {
        {SBContactosAdd, 265},      {SBContactosClear, 266}, {SBContactosSave, 267},
        {SBContactosSwitch, 275},   {SBContactosOpen, 276},  {SBContactosAppend, 277},
        {SBViewGraphCalendar, 278},
    };
    for (const auto& [button, n] : hints)
        button->setToolTip(ContactsTextOr(n, button->text()));
    RGContactoToClick();
}

// Replaces the radio buttons of a box. texts and ids run in parallel, so ids needs at least as
// many entries as texts. Deleting a button also takes it out of the box's layout; afterwards none
// is checked, and the caller has to choose one.
void ContactsPanel::fillRadioGroup(QWidget* box, QButtonGroup* group, const QStringList& texts,
                                   const std::vector<int>& ids)
{
    for (QAbstractButton* b : group->buttons()) {
        group->removeButton(b);
        delete b;
    }
    auto* grid = static_cast<QGridLayout*>(box->layout());
    // Two columns, filled downwards, the first taking the extra entry: 5 texts give 3 rows, with
    // entries 0 to 2 on the left and 3 and 4 on the right. The max below keeps the divisor from
    // being 0.
    const int rows = int((texts.size() + 1) / 2);
    for (int i = 0; i < texts.size(); ++i) {
        auto* b = new QRadioButton(texts[i]);
        group->addButton(b, ids[std::size_t(i)]);
        grid->addWidget(b, i % std::max(rows, 1), i / std::max(rows, 1));
    }
}

// Builds both point lists from the points marked as shown in the chart settings. It checks the
// first entry of each list and then works out the target again, so an earlier choice of points is
// lost.
void ContactsPanel::FillContactItemLists()
{
    m_contactPointEntries = 0;
    QStringList texts;
    std::vector<int> ids;
    if (DMRdxExists()) {
        const std::vector<TDataRoot>& items = DMRdx().ParametrosCfgRdx.Items;
        for (int i = 0; i < kContactPointCount && i < int(items.size()); ++i) {
            if (!items[std::size_t(i)].Shown)
                continue;
            // The name goes by the item's place in the settings, while the button id is the item's
            // own Id, which the search and the chart lookup use.
            texts << GetLangText(103 + i);
            ids.push_back(items[std::size_t(i)].Id);
            ++m_contactPointEntries;
        }
    }
    fillRadioGroup(RGItemsTransitoBox, RGItemsTransito, texts, ids);
    // The natal list: the points, then the cusps "c1" .. "c12" (ids after
    // the points' entries: their position in the list).
    std::vector<int> natalIds = ids;
    QStringList natalTexts = texts;
    for (int c = 0; c < kCuspCount; ++c) {
        natalTexts << QStringLiteral("c%1").arg(c + 1);
        // Ids from kPointCount upwards mean cusps, which is how RGContactoToClick tells them from
        // points: c1 has id kPointCount and c12 has kPointCount + 11.
        natalIds.push_back(kPointCount + c);
    }
    fillRadioGroup(RGItemsNatalBox, RGItemsNatal, natalTexts, natalIds);
    // The transit list is empty when no point is shown. The natal list needs no such test, because
    // the cusps are always in it.
    if (!RGItemsTransito->buttons().isEmpty())
        RGItemsTransito->buttons().constFirst()->setChecked(true);
    RGItemsNatal->buttons().constFirst()->setChecked(true);
    RGContactoToClick();
    showFirstSlotPerson();
}

// Shows whose chart the natal positions belong to, the person of the first event slot. The label
// is emptied when there is no slot or no data.
void ContactsPanel::showFirstSlotPerson()
{
    QString name;
    if (DMExists() && DMRdxExists() && !DMRdx().EventSlots.empty()) {
        const TEvento& first = DMRdx().EventSlots[0]->Event;
        name = GetPersonFullName(first.Id_Persona, first.IdEvento, false);
    }
    LabelInfoContacto->setText(name);
}

// Derives the target longitude, the contact's description and the state of Calcular from the
// controls. It runs after each change of a choice and once more at the start of a search, so that
// the values the search takes match what is on the screen.
void ContactsPanel::RGContactoToClick()
{
    QAbstractButton* transit = RGItemsTransito->checkedButton();
    QAbstractButton* natal = RGItemsNatal->checkedButton();
    // One of the groups is empty or has nothing checked, so there is no pair to search for.
    if (!transit || !natal) {
        SBCalcContactos->setEnabled(false);
        return;
    }
    const bool toNatal = RGContactoToNatal->isChecked();
    if (!toNatal) {
        // Each sign starts 30° after the one before: index 0 gives 0°, index 3 gives 90°.
        m_contactTargetLon = CBHorizonteContacto->currentIndex() * 30.0;
    } else if (DMRdxExists() && !DMRdx().RadixSlots.empty()) {
        const TDataRadix& r1 = *DMRdx().RadixSlots.front();
        const int id = RGItemsNatal->id(natal);
        if (id < kPointCount) {
            // Points are found by their Index and not by their place in the model, because the
            // button id is a point id.
            for (const TInfoPlanetaAstrologia& entry : r1.EclipticModel)
                if (entry.Index == id)
                    m_contactTargetLon = NormalizeDeg(entry.Position);
        } else if (std::size_t(id - kPointCount) < r1.OwnCusps.size()) {
            // Taking kPointCount off gives the cusp's index: c4 has id kPointCount + 3 and reads
            // OwnCusps[3].
            m_contactTargetLon = NormalizeDeg(r1.OwnCusps[std::size_t(id - kPointCount)].Value);
        }
    }
    if (toNatal) {
        m_contactDescription =
            transit->text() + QStringLiteral(" - ") + natal->text() + QStringLiteral(" Natal");
        LabelContactoDetail->setText(m_contactDescription + QLatin1Char(' ') +
                                     FormatAngleDms(false, false, QChar(0x00B0), m_contactTargetLon, 0));
    } else {
        m_contactDescription = transit->text() + QStringLiteral(" - ") + QStringLiteral(" 0 de ") +
                               CBHorizonteContacto->currentText();
        LabelContactoDetail->setText(m_contactDescription);
    }
    // Transit points with an id of 20 or more cannot be searched; they can be chosen, but Calcular
    // stays disabled.
    SBCalcContactos->setEnabled(!searching() && RGItemsTransito->id(transit) < 20);
}

// Works through sender(), so it has to be run by the signal of a button whose tag is a month
// count; it cannot be called directly.
void ContactsPanel::SE1Click()
{
    const int months = TagOf(sender());
    // QDate::addMonths clamps the day to the month's length.
    DateContactoEnd->setDate(DateContactoStart->date().addMonths(months));
}

void ContactsPanel::SBContactFilterAllClick()
{
    const Qt::CheckState state = TagOf(sender()) == 1 ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < RXLBAspectsContact->count(); ++i)
        RXLBAspectsContact->item(i)->setCheckState(state);
}

// Fills the aspect list of the search with one checkable entry per definition, all checked at
// first, so earlier ticks are lost.
void ContactsPanel::refreshAspectList(const std::vector<TInfoAspecto>& definitions)
{
    RXLBAspectsContact->clear();
    for (std::size_t k = 0; k < definitions.size(); ++k) {
        const TInfoAspecto& d = definitions[k];
        // The first definition is kept even when its angle is 0. Later ones need an angle above 0,
        // which leaves out entries without a value.
        if (k != 0 && !(d.AspectoValue > 0))
            continue;
        auto* item =
            new QListWidgetItem(QString::number(AspectWholeDegrees(d.AspectoValue)), RXLBAspectsContact);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        // The text shows whole degrees, but the search takes the exact angle from here.
        item->setData(kAspectAngleRole, double(d.AspectoValue));
    }
}

// A start date after the end date does nothing. Equal dates are accepted.
void ContactsPanel::SBCalcContactosClick()
{
    if (DateContactoStart->date() > DateContactoEnd->date())
        return;
    CalculateContacts(DmsToDegreesInt(0, SEMinOrb->value(), 0));
}

// Starts a search on a worker thread and returns at once. The calculated list is emptied and
// shown, the settings are copied, and the thread is started as the last step; the contacts arrive
// in searchDone. Nothing happens while a search is running or when no transit point is checked.
void ContactsPanel::CalculateContacts(double orb)
{
    QAbstractButton* transit = RGItemsTransito->checkedButton();
    if (searching() || !transit || !DMRdxExists())
        return;
    const int point = RGItemsTransito->id(transit);
    // Tested before anything is cleared, so a refused search leaves the earlier results in place.
    if (DMRdx().AppOpcionesCurrent.CalculateOscuApog && point == kContactLilith) {
        ShowMessageBox(kContactLilithText, kMessageInformation);
        return;
    }
    // The new contacts go into the calculated list, so that list is shown from here on, and the
    // mark of an opened contact goes with the old entries.
    DMRdx().ViewContactosFile = false;
    DMRdx().ContactosCalc.clear();
    m_selectedContactRow = -1;
    FillContactsGrid();

    PCContactos->setCurrentIndex(1);
    SBStopContactos->setVisible(true);
    // Brings m_contactTargetLon and m_contactDescription up to date before both are copied into
    // the snapshot below.
    RGContactoToClick();
    NBCalculoTamsel->setCurrentIndex(1);
    m_searchStart = storedOf(DateContactoStart->date());
    m_searchEnd = storedOf(DateContactoEnd->date());
    // Kept so that searchProgress can turn a moment into a number of days since the start.
    m_progressStartDay = int(DayCountToLinear(m_searchStart));
    // One step a day on the linear scale, plus one: a search over 30 days runs from 0 to 31.
    PBContacto->setRange(0, int(DayCountToLinear(m_searchEnd) - DayCountToLinear(m_searchStart)) + 1);
    PBContacto->setValue(0);
    LabelProgress->clear();

    // The snapshot the worker reads.
    ContactSearchInput input;
    input.Point = point;
    input.Target = m_contactTargetLon;
    for (int i = 0; i < RXLBAspectsContact->count(); ++i)
        if (RXLBAspectsContact->item(i)->checkState() == Qt::Checked)
            input.Aspects.push_back(RXLBAspectsContact->item(i)->data(kAspectAngleRole).toDouble());
    input.Orb = orb;
    input.Start = m_searchStart;
    input.End = m_searchEnd;
    // The search takes its frame from the second event slot; without one the default event stays.
    if (DMRdx().EventSlots.size() > 1)
        input.Frame = DMRdx().EventSlots[1]->Event;
    input.Options = CurrentPointOptions();
    input.Description = m_contactDescription;
    input.EphemerisFolder = EphemerisPath().isEmpty() ? DefaultEphemerisFolder() : EphemerisPath();

    // Both are reset before the thread starts. After that the worker writes m_result, and this
    // thread leaves it alone until searchDone.
    m_stop = false;
    m_result = ContactSearchResult();
    setSearchControlsEnabled(false);
    // The input is captured by value, so changing the controls during the search has no effect on
    // it. The worker touches the panel through m_stop, m_result and queued calls.
    m_worker.reset(QThread::create([this, input] {
        QElapsedTimer clock;
        clock.start();
        ContactSearchControl control;
        // Relaxed order is enough: the flag carries no other data, and the result is handed over
        // by waiting for the thread.
        control.Stop = [this] { return m_stop.load(std::memory_order_relaxed); };
        control.Progress = [this, &clock](double dateTime, int count) {
            // Keeps a fast search from flooding the GUI thread with queued calls; reports that
            // come too early are dropped.
            if (clock.elapsed() < kProgressIntervalMs)
                return;
            clock.restart();
            // Widgets may be used on the GUI thread alone, so the report is queued to it. The
            // values are copied into the call, because the worker has moved on by the time it
            // runs.
            QMetaObject::invokeMethod(
                this, [this, dateTime, count] { searchProgress(dateTime, count); }, Qt::QueuedConnection);
        };
        // The :: picks the free function; without it the member of the same name would be found
        // first.
        m_result = ::CalculateContacts(input, control);
        CloseThreadEphemeris();
    }));
    // Connected before start(), so that even a search that ends at once is reported.
    connectCommand(m_worker.get(), &QThread::finished, this, &ContactsPanel::searchDone);
    m_worker->start();
}

// Runs on the GUI thread. A queued report can arrive when the search is already over, and it is
// then ignored.
void ContactsPanel::searchProgress(double dateTime, int count)
{
    if (!searching())
        return;
    // Whole days since the start, held inside the bar's range: with a start day of 45000, a moment
    // of 45010.7 sets the bar to 10.
    PBContacto->setValue(std::clamp(int(std::floor(DayCountToLinear(dateTime))) - m_progressStartDay, 0,
                                    PBContacto->maximum()));
    LabelProgress->setText(
        QStringLiteral("%1: %2").arg(count).arg(FormatDateTime(u"mmm-dd-yyyy, hh:mm am/pm", dateTime)));
}

// Takes over the worker's result on the GUI thread, after a search that ran to its end as well as
// after a stopped one. The list and the controls are in order before the message box opens, and
// searchFinished is sent last, so its receivers find the new list in place.
void ContactsPanel::searchDone()
{
    // The finished signal is sent from the thread shortly before it ends. Waiting makes sure it
    // has ended before the QThread is deleted, and that its writes to m_result can be read here.
    m_worker->wait();
    m_worker.reset();
    DMRdx().ContactosCalc = std::move(m_result.Contacts);
    setSearchControlsEnabled(true);
    NBCalculoTamsel->setCurrentIndex(0);
    FillContactsGrid();
    if (!m_result.Error.isEmpty())
        ShowMessageBox(m_result.Error, kMessageError);
    emit searchFinished();
}

// Asks the worker to stop and does not wait for it. The details page comes back at once, while the
// buttons stay disabled until the thread has ended and searchDone has stored what it found.
void ContactsPanel::SBStopContactosClick()
{
    NBCalculoTamsel->setCurrentIndex(0);
    m_stop = true;
    FillContactsGrid();
}

// Locks the commands that change or replace the lists while a search runs. Enabling is not the
// same for all of them: Agregar and Calcular have conditions of their own, which are applied again
// afterwards.
void ContactsPanel::setSearchControlsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{SBCalcContactos, SBContactosAdd, SBContactosSwitch,
                                                      SBContactosClear, SBContactosSave, SBContactosOpen,
                                                      SBContactosAppend, SGListContactos})
        w->setEnabled(enabled);
    if (enabled) {
        // Agregar copies the calculated list into the file list, so it is enabled while the
        // calculated list is the one shown.
        SBContactosAdd->setEnabled(!DMRdx().ViewContactosFile);
        RGContactoToClick();
    }
}

// Although the method is const, the list can be changed through the result, since it belongs to
// DMRdx() and not to the panel. DMRdx() has to exist.
std::vector<TContactoObject>& ContactsPanel::shownList() const
{
    return DMRdx().ViewContactosFile ? DMRdx().ContactosFile : DMRdx().ContactosCalc;
}

// Rebuilds the grid, its headings and the details from the list being shown. No row is selected
// afterwards. An open calendar view is told last, so that it loads the same list.
void ContactsPanel::FillContactsGrid()
{
    LabelDetailContact->clear();
    LabelDuracionContacto->setText(QStringLiteral("selecciona un contacto de la lista"));
    SGListContactos->setRowCount(0);
    if (!DMRdxExists())
        return;
    const std::vector<TContactoObject>& list = shownList();
    if (DMRdx().ViewContactosFile) {
        LabelNoContactos->setText(QStringLiteral("%1 contactos%2").arg(list.size()).arg(kLineBreak));
        LabelTipoListaContactos->setText(QStringLiteral("Todos los contactos"));
    } else {
        LabelNoContactos->setText(QStringLiteral("%1 contactos%2entre %3 y %4")
                                      .arg(list.size())
                                      .arg(kLineBreak)
                                      .arg(FormatDateTime(u"mmm-d-yyyy", storedOf(DateContactoStart->date())),
                                           FormatDateTime(u"mmm-d-yyyy", storedOf(DateContactoEnd->date()))));
        LabelTipoListaContactos->setText(QStringLiteral("Ultimos calculados"));
    }
    {
        // Filling the grid and clearing the current cell must not look like a choice made by the
        // user.
        const QSignalBlocker block(SGListContactos);
        SGListContactos->setRowCount(int(list.size()));
        for (int i = 0; i < int(list.size()); ++i) {
            const TContactoObject& c = list[std::size_t(i)];
            // The number is the list index plus 1, which SGListContactosDblClick reads back as the
            // row to mark.
            const QString cells[] = {QString::number(i + 1), c.Desc,
                                     FormatAngleDms(false, true, QChar(0x00B0), c.Aspecto, 0),
                                     momentText(c.DateExact, u"yyyy-mm-dd [hh:mm]")};
            for (int col = 0; col < 4; ++col)
                SGListContactos->setItem(i, col, new QTableWidgetItem(cells[col]));
        }
        SGListContactos->setCurrentCell(-1, -1);
    }
    if (m_view)
        m_view->LoadContacts();
}

// Shows the details of the contact at a row counted from 1; rows outside the list are ignored. The
// five lines are the description, the row with its aspect, and then entry, exact moment and exit.
// The calendar view is moved to the exact moment as well.
void ContactsPanel::SGListContactosSelectCell(int row)
{
    if (row <= 0)
        return;
    const std::vector<TContactoObject>& list = shownList();
    if (list.empty() || row > int(list.size()))
        return;
    const TContactoObject& c = list[std::size_t(row - 1)];
    const QChar degree(0x00B0);
    // One line for a moment: the transiting longitude, its orb to the aspect in round brackets and
    // the date in square ones.
    auto moment = [&](double lon, double date) {
        return QStringLiteral("%1 (%2) [%3]")
            .arg(FormatAngleDms(false, false, degree, lon, 0),
                 FormatAngleDms(false, false, degree, ContactOrb(c.Aspecto, lon, c.LonTarget), 0),
                 momentText(date, u"yyyy,mmm dd, hh:nn"));
    };
    LabelDetailContact->setText(c.Desc + kLineBreak + QStringLiteral("(%1) ").arg(row) +
                                FormatAngleDms(false, true, degree, c.Aspecto, 0) + kLineBreak +
                                moment(c.LonEntry, c.DateEntry) + kLineBreak +
                                moment(c.LonExact, c.DateExact) + kLineBreak + moment(c.LonExit, c.DateExit));
    LabelDuracionContacto->setText(FormatDuration(c.DateEntry, c.DateExit));
    ShowContactDate(c.DateExact);
}

// Opens the contact of the current row: its exact moment goes to the host, to be shown in event
// slot 2, and the row is marked. A contact whose exact moment was not found has 0 there and cannot
// be opened.
void ContactsPanel::SGListContactosDblClick()
{
    const int row = SGListContactos->currentRow() + 1;
    if (row <= 0 || !SGListContactos->item(row - 1, 0) || SGListContactos->item(row - 1, 0)->text().isEmpty())
        return;
    const std::vector<TContactoObject>& list = shownList();
    if (row > int(list.size()))
        return;
    const double exact = list[std::size_t(row - 1)].DateExact;
    if (exact == 0)
        return;
    m_selectedContactRow = SGListContactos->item(row - 1, 0)->text().toInt();
    // The row number means nothing without its list, so the list it was taken from is kept with
    // it.
    m_selectedContactInFile = DMRdx().ViewContactosFile;
    // The items themselves have not changed, so the grid has to be asked to repaint for the mark
    // to move.
    SGListContactos->viewport()->update();
    m_host.showMomentInEventSlot2(exact);
}

// Return and the keypad's Enter on the grid open the current contact as a double click does.
// Returning true keeps the key from the grid; other events pass through.
bool ContactsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SGListContactos && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            SGListContactosDblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The marked row, or -1 while the other list is on show. The mark itself is kept, so it comes back
// when the user switches to its list again.
int ContactsPanel::SelectedContactRow() const
{
    if (DMRdxExists() && DMRdx().ViewContactosFile != m_selectedContactInFile)
        return -1;
    return m_selectedContactRow;
}

// Called when a list's entries have changed and its row numbers no longer fit. A mark that belongs
// to the other list stays.
void ContactsPanel::forgetOpenedContact(bool fileList)
{
    if (m_selectedContactInFile == fileList)
        m_selectedContactRow = -1;
}

// Copies the calculated contacts into the file list and leaves the calculated list as it is.
// Nothing is compared, so a second click adds the same contacts again.
void ContactsPanel::SBContactosAddClick()
{
    std::vector<TContactoObject>& file = DMRdx().ContactosFile;
    const std::vector<TContactoObject>& calc = DMRdx().ContactosCalc;
    file.insert(file.end(), calc.begin(), calc.end());
    // The new entries were put at the end and have to be brought into order by entry date. That
    // moves rows, which is why the mark is dropped next.
    SortList(file, CompareContactsByEntryDate);
    forgetOpenedContact(true);
    FillContactsGrid();
}

// Empties the list being shown and leaves the other one alone. The file name is reset with the
// file list, since it names what was loaded there.
void ContactsPanel::SBContactosClearClick()
{
    if (DMRdx().ViewContactosFile) {
        DMRdx().ContactosFile.clear();
        LabelNameFile->setText(QStringLiteral("< >"));
    } else {
        DMRdx().ContactosCalc.clear();
    }
    forgetOpenedContact(DMRdx().ViewContactosFile);
    FillContactsGrid();
}

void ContactsPanel::SBContactosSaveClick() { SaveContactsFile(); }

// Abrir and Añadir share this slot, and the tag of 1 means append. It relies on sender(), so it
// has to be run by one of those two buttons.
void ContactsPanel::SBContactosOpenClick() { OpenContactsFiles(TagOf(sender()) == 1); }

// Shows the other list. Agregar is set again here because its state depends on which list is on
// show.
void ContactsPanel::SBContactosSwitchClick()
{
    DMRdx().ViewContactosFile = !DMRdx().ViewContactosFile;
    SBContactosAdd->setEnabled(!DMRdx().ViewContactosFile);
    FillContactsGrid();
}

// Writes the list being shown, whether calculated or loaded, and then shows the file's name.
// Cancelling the dialog changes nothing.
void ContactsPanel::SaveContactsFile()
{
    const QStringList paths = chooseFiles(this, contactsFileRequest(true), false);
    if (paths.isEmpty())
        return;
    WriteContactsFile(paths.constFirst(), shownList());
    LabelNameFile->setText(QFileInfo(paths.constFirst()).fileName());
}

void ContactsPanel::OpenContactsFiles(bool append)
{
    const QStringList paths = chooseFiles(this, contactsFileRequest(false), true);
    for (const QString& path : paths)
        LoadContactsFile(path, append);
}

// Reads one file into the file list and shows that list, even when the file cannot be read. With
// append the contacts join those already loaded; without it they replace them.
void ContactsPanel::LoadContactsFile(const QString& path, bool append)
{
    DMRdx().ViewContactosFile = true;
    SBContactosAdd->setEnabled(false);
    const ContactsFileRead read = ReadContactsFile(path);
    // A file that cannot be read leaves the loaded list as it was.
    if (!read.Unreadable) {
        std::vector<TContactoObject>& file = DMRdx().ContactosFile;
        if (!append)
            file.clear();
        file.insert(file.end(), read.Contacts.begin(), read.Contacts.end());
        // Kept sorted also when a bad line ends the file: the view and the
        // search by date rely on it.
        SortList(file, CompareContactsByEntryDate);
        forgetOpenedContact(true);
    }
    FillContactsGrid();
    // An error does not mean that nothing was loaded: the contacts read before a bad line are
    // already in the list. The name label keeps its earlier text in that case.
    if (!read.Error.isEmpty()) {
        ShowMessageBox(read.Error, kMessageWarning);
        return;
    }
    LabelNameFile->setText(QFileInfo(path).fileName());
}

// Answers a day picked in the calendar view by moving the grid to the matching contact. A negative
// index means that none was found, and the current row stays.
void ContactsPanel::SelectContactByDate(double date)
{
    const int index = FindContactByDate(shownList(), date);
    if (index >= 0)
        SGListContactos->setCurrentCell(index, 0);
}

void ContactsPanel::ShowContactDate(double date)
{
    if (m_view)
        m_view->ShowContactDate(date);
}

// Works as a switch: it closes an open view and otherwise makes a new one. The view sends picked
// days back to SelectContactByDate and gets its contacts from FillContactsGrid and its date from
// ShowContactDate.
void ContactsPanel::SBViewGraphCalendarClick()
{
    if (m_view) {
        m_view->close();
        return;
    }
    m_view = new TFormViewContacts(this);
    connectCommand(m_view.data(), &TFormViewContacts::daySelected, this, &ContactsPanel::SelectContactByDate);
    // The view can also go away without the button, so the button is released when the view is
    // destroyed and not on the click.
    connect(m_view, &QObject::destroyed, this, [this] { SBViewGraphCalendar->setChecked(false); });
    SBViewGraphCalendar->setChecked(true);
    m_view->show();
}

// Run after an event has been loaded into a slot. The calculated contacts are dropped, while those
// from files are kept. FillContactItemLists then reads the points, the target longitude and the
// person's name again. During a search nothing is changed.
void ContactsPanel::eventSlotLoaded()
{
    if (searching())
        return;
    DMRdx().ContactosCalc.clear();
    m_selectedContactRow = -1;
    FillContactsGrid();
    FillContactItemLists();
}
