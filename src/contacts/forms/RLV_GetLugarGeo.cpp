/*
 * Lets the user choose a places file, filter and check its places in a grid, and hand the checked
 * ones to ImportPlaces. LoadFile puts the file in m_file and derives the search keys and the name
 * order from it; FillGrid walks that order and gives the model a list of file positions. Places
 * are addressed by file position, and the check state is kept in m_file itself, so it survives a
 * change of filter. ImportPlacesFromFile runs the sequence: load, show the dialog, and read the
 * checked positions only after accept() has reset the filters.
 */
#include "contacts/forms/RLV_GetLugarGeo.h"

#include "contacts/Comun_Data.h"
#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Formatting.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "contacts/RLV_Summaries.h"
#include "contacts/forms/RLV_CountItem.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "contacts/forms/RLV_InfoPanels.h"
#include "model/KSTR_DataRdx.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/CommandGuard.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr QColor kCheckedRow{255, 255, 0};

// The request of the open dialog of places files.
FileDialogRequest placesFileRequest()
{
    // Built in one place so that the first choice of a file in ImportPlacesFromFile and the later
    // one in SBOpenClick offer the same folder, filter and suffix.
    FileDialogRequest request;
    request.Title = GetLangTextContacts(85);
    request.Folder = GetDataFolder() + QStringLiteral("Lugares Geograficos LGV/");
    request.Filter = DialogNameFilter(GetLangTextContacts(13) + QStringLiteral("|*.lgv"));
    request.DefaultSuffix = QStringLiteral("lgv");
    return request;
}

// The message of a places file that cannot be read or imported.
void showImportFailure(const KestruneError& error)
{
    ShowMessageBox(QStringLiteral("\r") + GetLangTextContacts(196) + QStringLiteral("\r\r") + error.text(),
                   kMessageWarning);
}

} // namespace

// ---------------------------------------------------------------------------
// The grid's model

PlaceImportModel::PlaceImportModel(QObject* parent) : QAbstractTableModel(parent) {}

// Keeps the pointer, not a copy: file must outlive its use here, and a change of its contents
// needs a new call, because the positions in shown refer to the old ones. The reset makes views
// drop their current index and read all rows again.
void PlaceImportModel::showPlaces(const PlacesFileContents* file, std::vector<int> shown)
{
    beginResetModel();
    m_file = file;
    m_shown = std::move(shown);
    endResetModel();
}

// Every access from a row to a place goes through this check. An invalid QModelIndex has row -1
// and so gives -1 as well, which callers take as "no place".
int PlaceImportModel::positionAt(int row) const
{
    return row >= 0 && row < int(m_shown.size()) ? m_shown[size_t(row)] : -1;
}

// Spans all columns, not just the check column, because a checked place also changes the
// background of its whole row. An empty list has no first or last index to report, hence the test.
void PlaceImportModel::checksChanged()
{
    if (!m_shown.empty())
        emit dataChanged(index(0, 0), index(int(m_shown.size()) - 1, kImportColumnCount - 1));
}

// Rows of a table have no children, so a valid parent has to give 0; the same holds for
// columnCount.
int PlaceImportModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_file ? 0 : int(m_shown.size());
}

int PlaceImportModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kImportColumnCount;
}

QVariant PlaceImportModel::data(const QModelIndex& index, int role) const
{
    // Before the first showPlaces the list of positions is empty, so this returns before m_file,
    // still null, is dereferenced.
    const int position = positionAt(index.row());
    if (position < 0)
        return QVariant();
    const TLugar_Geo_local& place = m_file->Places[size_t(position)];
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (col) {
        case kImportColId: return place.Id;
        // Counts the rows as shown, so a place's number changes with the filter; its place in the
        // file does not.
        case kImportColNumber: return index.row() + 1;
        // No text here: the column draws only the box that Qt::CheckStateRole gives below.
        case kImportColCheck: return QVariant();
        case kImportColName: return place.Nombre;
        case kImportColCountry: return m_file->countryName(place.Id_Pais);
        case kImportColDst: return place.Is_DST == 1 ? QStringLiteral("sí") : QStringLiteral("no");
        case kImportColZone: return InfoZoneSign(place.TZ) + InfoZoneText(place.TZ, false);
        case kImportColLat: return FormatAngle(place.Lat, kHemisphereLatitude);
        case kImportColLon: return FormatAngle(place.Lon, kHemisphereLongitude);
        // Only the first line of the description fits a row: "Lima\rCosta" is shown as "Lima".
        case kImportColDesc: return DecodeMemoText(place.DescLugarGeo).section(QLatin1Char('\r'), 0, 0);
        default: return QVariant();
        }
    case Qt::CheckStateRole:
        if (col == kImportColCheck)
            return place.Checked ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    // Answered for every column, so that the whole row is coloured and not only its check box.
    case Qt::BackgroundRole: return place.Checked ? kCheckedRow : QColor(Qt::white);
    case Qt::TextAlignmentRole:
        if (col == kImportColDst)
            return int(Qt::AlignCenter);
        if ((col >= kImportColZone && col <= kImportColLon) || col == kImportColNumber)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default: return QVariant();
    }
}

QVariant PlaceImportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    // Asked before the display role test, which would otherwise turn this role away and leave the
    // titles in the default colour.
    if (role == Qt::ForegroundRole)
        return QColor(Qt::blue);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case kImportColName: return GetLangTextContacts(69);
    case kImportColCountry: return GetLangTextContacts(50);
    case kImportColDst: return QStringLiteral("DST");
    case kImportColZone: return QStringLiteral("TZ");
    case kImportColLat: return QStringLiteral("Lat.");
    case kImportColLon: return QStringLiteral("Lon.");
    case kImportColDesc: return GetLangTextContacts(92);
    default: return QString();
    }
}

// ---------------------------------------------------------------------------
// The dialog

TFormImportLugarGeo::TFormImportLugarGeo(QWidget* parent)
    : QDialog(parent), m_model(new PlaceImportModel(this))
{
    setupUi(this);
    ApplyFormColour(this);
    resize(width(), ScaleForLargeFonts(610));
    setWindowTitle(GetLangTextContacts(85));
    SBOk->setText(OkCaption());
    SBCancel->setText(CancelCaption());
    CBAvisarDuplicate->setText(GetLangTextContacts(190));
    CBFilterSelect->setText(GetLangTextContacts(120));
    LabelFilterName->setText(GetLangTextContacts(140) + QLatin1Char(':'));
    LabelFilterPais->setText(GetLangTextContacts(50) + QLatin1Char(':'));
    // Tool tips are set only when the user's settings ask for hints.
    if (DM().DataSetUp.Hint) {
        SBOpen->setToolTip(GetLangTextContacts(85));
        CBFilterSelect->setToolTip(GetLangTextContacts(120));
        SBSelectAll->setToolTip(GetLangTextContacts(121));
        SBSelectNone->setToolTip(GetLangTextContacts(122));
        SBSelectInvert->setToolTip(GetLangTextContacts(123));
        SBResetFilter->setToolTip(GetLangTextContacts(124));
    }
    // The Tag is the mode that SBSelectAllClick passes to setShownChecks: 1 checks, 0 unchecks, 2
    // inverts. The three buttons share that one slot and are told apart by this value alone.
    SBSelectAll->setProperty("Tag", 1);
    SBSelectNone->setProperty("Tag", 0);
    SBSelectInvert->setProperty("Tag", 2);

    SGListImport->setModel(m_model);
    QHeaderView* header = SGListImport->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    // The widths the columns are given, widened where the font needs more
    // for the longest text of the column.
    const int widths[kImportColumnCount] = {-1, 35, 18, 155, 80, -1, 70, 80, 80, 120};
    // Each sample stands for a long text of its column. If the latitude sample measures 75 pixels,
    // 75 + 12 = 87 wins over an unscaled width of 80; an empty sample yields just 12, so the
    // listed width stands.
    const QFontMetrics metrics = SGListImport->fontMetrics();
    const QString samples[kImportColumnCount] = {{},
                                                 {},
                                                 {},
                                                 {},
                                                 QStringLiteral("Estados Unidos"),
                                                 {},
                                                 QStringLiteral("+10 h : 30 m"),
                                                 QStringLiteral("00° 00' 00\" S"),
                                                 QStringLiteral("000° 00' 00\" W"),
                                                 {}};
    for (int col = 0; col < kImportColumnCount; ++col) {
        // A width of -1 marks a column that exists in the model but is hidden in the grid.
        if (widths[col] < 0)
            SGListImport->setColumnHidden(col, true);
        else
            SGListImport->setColumnWidth(
                col, std::max(ScaleForLargeFonts(widths[col]), metrics.horizontalAdvance(samples[col]) + 12));
    }
    header->setSectionResizeMode(kImportColName, QHeaderView::Stretch);
    // The description beside the country: places of one name are told apart
    // by both.
    header->moveSection(header->visualIndex(kImportColDesc), header->visualIndex(kImportColCountry) + 1);
    // Widens the dialog by the room the description column takes, so that the stretched name
    // column does not have to give it up.
    resize(width() + ScaleForLargeFonts(widths[kImportColDesc]), height());
    SGListImport->verticalHeader()->hide();
    SGListImport->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have one fixed height, so the view need not measure the contents of each row, which
    // would be slow with many places.
    SGListImport->verticalHeader()->setDefaultSectionSize(SGListImport->fontMetrics().height() + 6);
    // Both widgets send their key presses through eventFilter, which adds the keyboard route
    // between name filter and grid.
    SGListImport->installEventFilter(this);
    FilterName->installEventFilter(this);

    connectCommand(SBOk, &QPushButton::clicked, this, &TFormImportLugarGeo::accept);
    connectCommand(SBCancel, &QPushButton::clicked, this, &TFormImportLugarGeo::reject);
    SetButtonGlyph(SBOpen, 0);
    connectCommand(SBOpen, &QToolButton::clicked, this, &TFormImportLugarGeo::SBOpenClick);
    for (QToolButton* button : {SBSelectAll, SBSelectNone, SBSelectInvert})
        connectCommand(button, &QToolButton::clicked, this, &TFormImportLugarGeo::SBSelectAllClick);
    connectCommand(SBResetFilter, &QToolButton::clicked, this, &TFormImportLugarGeo::SBResetFilterClick);
    // Each of the three filters rebuilds the list when it changes; code that changes several at
    // once sets m_loading first, so that FillGrid runs once at the end.
    connectCommand(FilterName, &QLineEdit::textChanged, this, &TFormImportLugarGeo::FillGrid);
    connectCommand(CBFilterPais, &QComboBox::currentIndexChanged, this, &TFormImportLugarGeo::FillGrid);
    connectCommand(CBFilterSelect, &QCheckBox::toggled, this, &TFormImportLugarGeo::FillGrid);
    // The model neither marks its cells as user checkable nor implements setData, so the view
    // cannot change a check by itself; the click is turned into TogglePlace here.
    connectCommand(SGListImport, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == kImportColCheck)
            TogglePlace(index.row());
    });
}

void TFormImportLugarGeo::LoadFile(const QString& path)
{
    // Read into a local first: if ReadPlacesFile throws, m_file, the checks and the grid are
    // untouched. The inner block ends the progress window as soon as the reading is over.
    PlacesFileContents file;
    {
        TFormCountItems progress(parentWidget());
        file = ReadPlacesFile(path, progress);
    }
    // From here to restore() FillGrid returns at once, because m_keys, m_byName and the country
    // filter do not yet match the new file.
    FlagScope loading(m_loading);
    m_file = std::move(file);
    m_checked = 0;
    // The search keys and the order of the names, once per file.
    const size_t count = m_file.Places.size();
    // Indexed by file position like Places, so m_keys[i] belongs to Places[i]; filtering and
    // sorting then never compute a key again.
    m_keys.assign(count, QString());
    for (size_t i = 0; i < count; ++i)
        m_keys[i] = PlaceSearchKey(m_file.Places[i].Nombre);
    // Places of one name: by country (the countries ranked by name once),
    // then by description.
    QHash<int, int> countryRank;
    {
        std::vector<std::pair<QString, int>> countries;
        for (auto it = m_file.CountryNames.cbegin(); it != m_file.CountryNames.cend(); ++it)
            countries.emplace_back(PlaceSearchKey(it.value()), it.key());
        // Without a table of country names the file's country list supplies the names for the
        // ranking.
        if (countries.empty()) {
            for (const TDataId& country : m_file.Countries)
                countries.emplace_back(PlaceSearchKey(country.Nombre), country.Id);
        }
        std::sort(countries.begin(), countries.end());
        // The rank is the index in the sorted list: Bolivia with id 3 and Chile with id 7 get 0
        // and 1. Comparing two numbers in the sort below replaces comparing two names.
        for (size_t i = 0; i < countries.size(); ++i)
            countryRank.insert(countries[i].second, int(i));
    }
    std::vector<int> rank(count);
    // A place whose country is not in the ranking gets -1 and so comes before the others of the
    // same name.
    for (size_t i = 0; i < count; ++i)
        rank[i] = countryRank.value(m_file.Places[i].Id_Pais, -1);
    m_byName.resize(count);
    for (size_t i = 0; i < count; ++i)
        m_byName[i] = int(i);
    // The sort moves positions, not places, so that positions held elsewhere stay valid. Places
    // equal in name, country and description keep their file order, because the sort is stable and
    // m_byName starts as 0, 1, 2 and so on.
    std::stable_sort(m_byName.begin(), m_byName.end(), [&](int a, int b) {
        const int byName = m_keys[size_t(a)].compare(m_keys[size_t(b)]);
        if (byName != 0)
            return byName < 0;
        if (rank[size_t(a)] != rank[size_t(b)])
            return rank[size_t(a)] < rank[size_t(b)];
        return m_file.Places[size_t(a)].DescLugarGeo < m_file.Places[size_t(b)].DescLugarGeo;
    });
    LabelFileName->setText(QFileInfo(path).fileName());
    {
        // Clearing and refilling the box changes its current index several times; the blocker
        // keeps those signals from reaching FillGrid.
        const QSignalBlocker blocker(CBFilterPais);
        CBFilterPais->clear();
        const auto add = [this](const TDataId& country) {
            CBFilterPais->addItem(country.Nombre);
            CBFilterPais->setItemData(CBFilterPais->count() - 1,
                                      QVariant::fromValue(TDataObject{country.Id, country.Nombre}),
                                      kDataObjectRole);
        };
        // Must stay the first item: FillGrid takes index 0 as "any country", whatever id the item
        // carries.
        add(TDataId{-1, QStringLiteral(" [*] ")});
        for (const TDataId& country : m_file.Countries)
            add(country);
        CBFilterPais->setCurrentIndex(0);
    }
    // The flag has to be released before the call, or FillGrid would return without showing the
    // new file and the model would keep positions of the former one.
    loading.restore();
    FillGrid();
}

void TFormImportLugarGeo::FillGrid()
{
    if (m_loading)
        return;
    // The filter text goes through the same key function as the names, so the two can be compared
    // directly.
    const QString name = PlaceSearchKey(FilterName->text());
    const bool checkedOnly = CBFilterSelect->isChecked();
    const int country = CBFilterPais->currentIndex() > 0 ? SelectedComboItemId(CBFilterPais) : -1;
    // Index -1, an empty box before any file is loaded, counts as any country too.
    const bool anyCountry = CBFilterPais->currentIndex() <= 0;
    std::vector<int> shown;      // all shown, or those whose name begins with the filter
    std::vector<int> containing; // names that hold the filter further in
    for (const int position : m_byName) {
        const TLugar_Geo_local& place = m_file.Places[size_t(position)];
        if (checkedOnly && !place.Checked)
            continue;
        if (!anyCountry && place.Id_Pais != country)
            continue;
        if (!name.isEmpty()) {
            const QString& key = m_keys[size_t(position)];
            // With the filter "san", San Juan goes to the first list and Villa Santa to the
            // second. Both lists are filled in m_byName order, so each stays sorted after they are
            // joined.
            if (key.startsWith(name))
                shown.push_back(position);
            else if (key.contains(name))
                containing.push_back(position);
            continue;
        }
        shown.push_back(position);
    }
    shown.insert(shown.end(), containing.begin(), containing.end());
    m_model->showPlaces(&m_file, std::move(shown));
    updateLabels();
}

void TFormImportLugarGeo::updateLabels()
{
    const int all = int(m_file.Places.size());
    // Both labels have the total on the right: 3 checked and 40 shown of 120 places give "3:120"
    // and "40:120".
    LabelSelect->setText(QStringLiteral("%1:%2").arg(m_checked).arg(all));
    LabelFilter->setText(QStringLiteral("%1:%2").arg(m_model->rowCount()).arg(all));
}

// Changes one place and adjusts m_checked by one, so no recount is needed. A row outside the grid,
// such as -1 when there is no current row, does nothing. With the checked-only filter on, an
// unchecked place stays in view until the next FillGrid.
void TFormImportLugarGeo::TogglePlace(int row)
{
    const int position = m_model->positionAt(row);
    if (position < 0)
        return;
    TLugar_Geo_local& place = m_file.Places[size_t(position)];
    place.Checked = !place.Checked;
    m_checked += place.Checked ? 1 : -1;
    m_model->checksChanged();
    updateLabels();
}

// Touches only the places now shown; checks hidden by the filter stay as they are.
void TFormImportLugarGeo::setShownChecks(int mode)
{
    for (const int position : m_model->shownPositions()) {
        TLugar_Geo_local& place = m_file.Places[size_t(position)];
        place.Checked = mode == 1 ? true : mode == 0 ? false : !place.Checked;
    }
    // Counted over the whole file because hidden places may be checked too: with 5 checked, 2 of
    // them among 10 shown, inverting leaves 3 hidden and 8 shown, 11 in all.
    m_checked = int(std::count_if(m_file.Places.begin(), m_file.Places.end(),
                                  [](const TLugar_Geo_local& place) { return place.Checked; }));
    m_model->checksChanged();
    updateLabels();
}

// Has to be reached through a button's signal: called directly, sender() is null.
void TFormImportLugarGeo::SBSelectAllClick() { setShownChecks(sender()->property("Tag").toInt()); }

void TFormImportLugarGeo::SBResetFilterClick()
{
    {
        // Each of the three changes may emit a signal connected to FillGrid; the flag turns those
        // calls into no-ops, and the single call after the block does the work.
        const FlagScope loading(m_loading);
        CBFilterPais->setCurrentIndex(0);
        FilterName->clear();
        CBFilterSelect->setChecked(false);
    }
    FillGrid();
}

// Looks only at the shown list, so checked places hidden by a filter are missing from the result.
// accept() resets the filters beforehand for this reason.
std::vector<int> TFormImportLugarGeo::CheckedPositions() const
{
    std::vector<int> positions;
    for (const int position : m_model->shownPositions()) {
        if (m_file.Places[size_t(position)].Checked)
            positions.push_back(position);
    }
    return positions;
}

bool TFormImportLugarGeo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FilterName && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && m_model->rowCount() > 0) {
        SGListImport->setFocus();
        SGListImport->setCurrentIndex(m_model->index(0, kImportColName));
        // Returning true consumes the key, so the line edit does not handle it as well.
        return true;
    }
    if (watched == SGListImport && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Consumed even when the grid is empty: a Return passed on to the dialog could press its
        // default button.
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_model->rowCount() > 0)
                TogglePlace(SGListImport->currentIndex().row());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormImportLugarGeo::SBOpenClick()
{
    // The file is chosen before the question about the checks, so cancelling the choice asks
    // nothing and loses nothing.
    const QString path = ChooseContactsFile(this, placesFileRequest());
    if (path.isEmpty())
        return;
    // The places checked go with the file they belong to.
    if (m_checked > 0 && !ConfirmDiscardChanges())
        return;
    try {
        LoadFile(path);
    } catch (const KestruneError& e) {
        showImportFailure(e);
    }
}

void TFormImportLugarGeo::accept()
{
    // m_checked also counts places hidden by the filters, so OK is accepted when the checked
    // places are out of sight.
    if (m_checked == 0) {
        RefuseOk(184, SGListImport);
        return;
    }
    SBResetFilterClick();
    QDialog::accept();
}

void TFormImportLugarGeo::reject()
{
    // Calls the base class at the end; reject() here would ask the question again without end.
    if (m_checked > 0 && !ConfirmDiscardChanges())
        return;
    QDialog::reject();
}

// ---------------------------------------------------------------------------

bool ImportPlacesFromFile(QWidget* parent)
{
    const QString path = ChooseContactsFile(parent, placesFileRequest());
    if (path.isEmpty())
        return false;
    // Declared outside the try block because the number of imported places is reported after the
    // dialog and the progress window are gone.
    PlaceImportResult result;
    try {
        TFormImportLugarGeo dialog(parent);
        dialog.LoadFile(path);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const bool compare = dialog.CBAvisarDuplicate->isChecked();
        const std::vector<int> positions = dialog.CheckedPositions();
        // Hidden but not destroyed: ImportPlaces still reads the places through the reference that
        // File() returns.
        dialog.hide();
        TFormCountItems progress(parent);
        result = ImportPlaces(dialog.File(), positions, progress,
                              [compare](const TLugarGeo& filePlace, int storedId) {
                                  if (compare)
                                      ShowPlaceComparison(filePlace, LoadLugarGeo(storedId));
                              });
    } catch (const KestruneError& e) {
        showImportFailure(e);
        return false;
    }
    // With nothing imported, for example when all places were left out, no message appears, yet
    // the result is still true.
    if (result.Imported > 0)
        ShowMessageBox(QStringLiteral("%1 : %2").arg(result.Imported).arg(GetLangTextContacts(189)),
                       kMessageInformation);
    return true;
}
