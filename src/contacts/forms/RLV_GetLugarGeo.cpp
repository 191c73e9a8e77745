#include "contacts/forms/RLV_GetLugarGeo.h"

#include "contacts/Comun_Data.h"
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

void PlaceImportModel::showPlaces(const PlacesFileContents* file, std::vector<int> shown)
{
    beginResetModel();
    m_file = file;
    m_shown = std::move(shown);
    endResetModel();
}

int PlaceImportModel::positionAt(int row) const
{
    return row >= 0 && row < int(m_shown.size()) ? m_shown[size_t(row)] : -1;
}

void PlaceImportModel::checksChanged()
{
    if (!m_shown.empty())
        emit dataChanged(index(0, 0), index(int(m_shown.size()) - 1, kImportColumnCount - 1));
}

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
    const int position = positionAt(index.row());
    if (position < 0)
        return QVariant();
    const TLugar_Geo_local& place = m_file->Places[size_t(position)];
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (col) {
        case kImportColId: return place.Id;
        case kImportColNumber: return index.row() + 1;
        case kImportColCheck: return QVariant();
        case kImportColName: return place.Nombre;
        case kImportColCountry: return m_file->countryName(place.Id_Pais);
        case kImportColDst: return place.Is_DST == 1 ? QStringLiteral("sí") : QStringLiteral("no");
        case kImportColZone: return InfoZoneSign(place.TZ) + InfoZoneText(place.TZ, false);
        case kImportColLat: return FormatAngle(place.Lat, kHemisphereLatitude);
        case kImportColLon: return FormatAngle(place.Lon, kHemisphereLongitude);
        default: return QVariant();
        }
    case Qt::CheckStateRole:
        if (col == kImportColCheck)
            return place.Checked ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::BackgroundRole: return place.Checked ? kCheckedRow : QColor(Qt::white);
    case Qt::TextAlignmentRole:
        if (col == kImportColDst)
            return int(Qt::AlignCenter);
        if (col >= kImportColZone || col == kImportColNumber)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default: return QVariant();
    }
}

QVariant PlaceImportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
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
    if (DM().DataSetUp.Hint) {
        SBOpen->setToolTip(GetLangTextContacts(85));
        CBFilterSelect->setToolTip(GetLangTextContacts(120));
        SBSelectAll->setToolTip(GetLangTextContacts(121));
        SBSelectNone->setToolTip(GetLangTextContacts(122));
        SBSelectInvert->setToolTip(GetLangTextContacts(123));
        SBResetFilter->setToolTip(GetLangTextContacts(124));
    }
    SBSelectAll->setProperty("Tag", 1);
    SBSelectNone->setProperty("Tag", 0);
    SBSelectInvert->setProperty("Tag", 2);

    SGListImport->setModel(m_model);
    QHeaderView* header = SGListImport->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    // The widths the columns are given, widened where the font needs more
    // for the longest text of the column.
    const int widths[kImportColumnCount] = {-1, 35, 18, 155, 80, -1, 70, 80, 80};
    const QFontMetrics metrics = SGListImport->fontMetrics();
    const QString samples[kImportColumnCount] = {{},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 QStringLiteral("+10 h : 30 m"),
                                                 QStringLiteral("00° 00' 00\" S"),
                                                 QStringLiteral("000° 00' 00\" W")};
    for (int col = 0; col < kImportColumnCount; ++col) {
        if (widths[col] < 0)
            SGListImport->setColumnHidden(col, true);
        else
            SGListImport->setColumnWidth(
                col, std::max(ScaleForLargeFonts(widths[col]), metrics.horizontalAdvance(samples[col]) + 12));
    }
    header->setSectionResizeMode(kImportColName, QHeaderView::Stretch);
    SGListImport->verticalHeader()->hide();
    SGListImport->installEventFilter(this);

    connect(SBOk, &QPushButton::clicked, this, &TFormImportLugarGeo::accept);
    connect(SBCancel, &QPushButton::clicked, this, &TFormImportLugarGeo::reject);
    SetButtonGlyph(SBOpen, 0);
    connect(SBOpen, &QToolButton::clicked, this, &TFormImportLugarGeo::SBOpenClick);
    for (QToolButton* button : {SBSelectAll, SBSelectNone, SBSelectInvert})
        connect(button, &QToolButton::clicked, this, &TFormImportLugarGeo::SBSelectAllClick);
    connect(SBResetFilter, &QToolButton::clicked, this, &TFormImportLugarGeo::SBResetFilterClick);
    connect(FilterName, &QLineEdit::textChanged, this, &TFormImportLugarGeo::FillGrid);
    connect(CBFilterPais, &QComboBox::currentIndexChanged, this, &TFormImportLugarGeo::FillGrid);
    connect(CBFilterSelect, &QCheckBox::toggled, this, &TFormImportLugarGeo::FillGrid);
    connect(SGListImport, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == kImportColCheck)
            TogglePlace(index.row());
    });
}

void TFormImportLugarGeo::LoadFile(const QString& path)
{
    PlacesFileContents file;
    {
        TFormCountItems progress(parentWidget());
        file = ReadPlacesFile(path, progress);
    }
    m_loading = true;
    m_file = std::move(file);
    m_checked = 0;
    LabelFileName->setText(QFileInfo(path).fileName());
    {
        const QSignalBlocker blocker(CBFilterPais);
        CBFilterPais->clear();
        const auto add = [this](const TDataId& country) {
            CBFilterPais->addItem(country.Nombre);
            CBFilterPais->setItemData(CBFilterPais->count() - 1,
                                      QVariant::fromValue(TDataObject{country.Id, country.Nombre}),
                                      kDataObjectRole);
        };
        add(TDataId{-1, QStringLiteral(" [*] ")});
        for (const TDataId& country : m_file.Countries)
            add(country);
        CBFilterPais->setCurrentIndex(0);
    }
    m_loading = false;
    FillGrid();
}

void TFormImportLugarGeo::FillGrid()
{
    if (m_loading)
        return;
    const QString name = FilterName->text().toUpper();
    const bool checkedOnly = CBFilterSelect->isChecked();
    const int country = CBFilterPais->currentIndex() > 0 ? SelectedComboItemId(CBFilterPais) : -1;
    const bool anyCountry = CBFilterPais->currentIndex() <= 0;
    std::vector<int> shown;
    for (const TLugar_Geo_local& place : m_file.Places) {
        if (!name.isEmpty() && !place.Nombre.toUpper().contains(name))
            continue;
        if (checkedOnly && !place.Checked)
            continue;
        if (!anyCountry && place.Id_Pais != country)
            continue;
        shown.push_back(place.Id);
    }
    std::stable_sort(shown.begin(), shown.end(), [this](int a, int b) {
        return m_file.Places[size_t(a)].Nombre.toUpper() < m_file.Places[size_t(b)].Nombre.toUpper();
    });
    m_model->showPlaces(&m_file, std::move(shown));
    updateLabels();
}

void TFormImportLugarGeo::updateLabels()
{
    const int all = int(m_file.Places.size());
    LabelSelect->setText(QStringLiteral("%1:%2").arg(m_checked).arg(all));
    LabelFilter->setText(QStringLiteral("%1:%2").arg(m_model->rowCount()).arg(all));
}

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

void TFormImportLugarGeo::setShownChecks(int mode)
{
    for (const int position : m_model->shownPositions()) {
        TLugar_Geo_local& place = m_file.Places[size_t(position)];
        place.Checked = mode == 1 ? true : mode == 0 ? false : !place.Checked;
    }
    m_checked = int(std::count_if(m_file.Places.begin(), m_file.Places.end(),
                                  [](const TLugar_Geo_local& place) { return place.Checked; }));
    m_model->checksChanged();
    updateLabels();
}

void TFormImportLugarGeo::SBSelectAllClick() { setShownChecks(sender()->property("Tag").toInt()); }

void TFormImportLugarGeo::SBResetFilterClick()
{
    m_loading = true;
    CBFilterPais->setCurrentIndex(0);
    FilterName->clear();
    CBFilterSelect->setChecked(false);
    m_loading = false;
    FillGrid();
}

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
    if (watched == SGListImport && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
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
    const QString path = ChooseContactsFile(this, placesFileRequest());
    if (path.isEmpty())
        return;
    try {
        LoadFile(path);
    } catch (const KestruneError& e) {
        showImportFailure(e);
    }
}

void TFormImportLugarGeo::accept()
{
    if (m_checked == 0) {
        RefuseOk(184, SGListImport);
        return;
    }
    SBResetFilterClick();
    QDialog::accept();
}

// ---------------------------------------------------------------------------

bool ImportPlacesFromFile(QWidget* parent)
{
    const QString path = ChooseContactsFile(parent, placesFileRequest());
    if (path.isEmpty())
        return false;
    PlaceImportResult result;
    try {
        TFormImportLugarGeo dialog(parent);
        dialog.LoadFile(path);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const bool compare = dialog.CBAvisarDuplicate->isChecked();
        const std::vector<int> positions = dialog.CheckedPositions();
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
    if (result.Imported > 0)
        ShowMessageBox(QStringLiteral("%1 : %2").arg(result.Imported).arg(GetLangTextContacts(189)),
                       kMessageInformation);
    return true;
}
