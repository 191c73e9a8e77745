#pragma once

#include "model/forms/KSTR_ListHelpers.h"

#include <QWidget>

#include <functional>

class IToolsHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class RadioGroupBox;
struct TInfoPlanetaFijo;

// The user points' editor (the main window hosts it in the dock
// "TWFixedPoint", caption "Editor Puntos"): the program-wide list of user
// points PuntosFijos, whose first twelve are the chart points 21-32 and the
// others a reserve ("Otros") that can be copied into them. The panel owns
// its controls and moves values between them and the list itself; it
// reads chart R1 (the value of an expression point) and the sign names,
// writes the user points into the charts and asks the host to recompute and
// refresh. The points file is the set-up's DataPuntosFijos; the editor's
// handlers and the routines that fill its controls act only while the
// contacts data unit's FixedPointEditEnabled is set. The panel clears it
// while it fills its own controls and through the refresh that follows an
// edit, so that the refresh leaves the field being typed in alone.
class FixedPointPanel : public QWidget {
    Q_OBJECT

public:
    explicit FixedPointPanel(IToolsHost& host, QWidget* parent = nullptr);

    // -- The points and their file --------------------------------------------
    // Appends the twelve default points Fi1 .. Fi12, shows "<>" as the file
    // and recomputes the charts.
    void AddDefaultFixedPoints();
    // Reads a points file into PuntosFijos. A file that cannot be read keeps
    // the points in use; a bad line or fewer than twelve points are
    // reported, and with fewer than twelve the defaults are appended and the
    // file does not become the current one. Expression points that refer to
    // points that do not exist are named in one warning. Then the lists, the
    // user points in the charts and the views follow, and the editor is
    // ready.
    void LoadFixedPointsFile(const QString& path);
    // Writes PuntosFijos to path (atomically) and makes it the current file.
    // Throws KestruneError when it cannot be written.
    void SaveFixedPointsFile(const QString& path);
    // The save and open commands with their file dialogs in "Puntos/"; false
    // when cancelled or when writing failed (the reason shown).
    bool saveFixedPointsFileAs();
    bool OpenFixedPointsFile();

    // -- The editor's lists and controls ----------------------------------------
    // Fills the lists from point start (0 refills LBPtosFijos with the points
    // whose name contains nameFilter and, unless signFilter is 0, whose shown
    // value lies in sign signFilter - 1) while the panel is visible or before
    // the main window's first activation; then shows the selected point.
    // Nothing while the editor is not ready.
    void FillFixedPointLists(int start, int signFilter, const QString& nameFilter);
    // Shows point index in the controls; with first12 also its radio item.
    // Nothing while the editor is not ready.
    void ShowFixedPoint(bool first12, int index);
    // The longitude of point index := the expression's value on R1 (an
    // expression with pieces that do not exist is refused: false, the label
    // says why), or the longitude given; its lines show it. With first12
    // the user points go into the charts and the views follow, leaving the
    // editor's fields as they are.
    bool SetFixedPointExpression(bool first12, int index, const QString& expression);
    void SetFixedPointLongitude(bool first12, int index, double longitude);
    // Copies the point listed at entry listIndex of LBPtosFijos over point target.
    void CopyFixedPoint(int listIndex, int target);
    // The point the editor shows: the twelve's radio selection on "12
    // primeros", the selected reserve point on "Otros"; -1 for none.
    int selectedPoint() const;
    bool firstTwelvePage() const;

    // -- Handlers -----------------------------------------------------------
    void RGSelectTipoFijoFirst12Click();
    // The main window's next-point command: while the panel is visible the
    // twelve's selection moves to the next point (after the last, the first).
    void ActionSetProgSimbExecute();
    void RBTipoFijoLibreClick();
    void NamePtoFijoChange();
    void CBListArabigasChange();
    void EditPtoEcuaChange();
    // RSPtoFijoDeg, RSPtoFijoMin, RSPtoFijoSec stepped or Enter pressed.
    void RSPtoFijoDegBottomClick();
    void SBFilePointsSaveClick();
    void SBFilePointsOpenClick();
    void SBFilePointsReloadClick();
    void CBViewGlifoPuntosClick();
    void SBExpandWindowFilePointClick();
    void LBPtosFijosDblClick();
    void LBPuntoFijoRestoClick();
    void PCListPuntosFijosChange();
    void SBPuntoFijoRestoAddClick();
    void SBPuntoFijoRestoDelClick();
    // The name and sign filters changed: LBPtosFijos refilled.
    void filterChange();

    // The file dialog of the save and open commands (QFileDialog when
    // empty); tests set their own.
    std::function<QString(const FileDialogRequest&)> ChooseFile;

    QRadioButton* RBTipoFijoLibre = nullptr;
    QRadioButton* RBTipoFijoEcua = nullptr;
    QLabel* LabelValorFixed = nullptr;
    QLineEdit* NamePtoFijo = nullptr;
    QComboBox* CBListArabigas = nullptr;
    QCheckBox* CBViewGlifoPuntos = nullptr;
    QStackedWidget* NBFixedPoint = nullptr;
    QSpinBox* RSPtoFijoDeg = nullptr;
    QSpinBox* RSPtoFijoMin = nullptr;
    QSpinBox* RSPtoFijoSec = nullptr;
    QCheckBox* CBSelectFixedPointFree = nullptr;
    QLineEdit* EditPtoEcua = nullptr;
    QListWidget* LBPtosFijos = nullptr;
    QLabel* LabelFilePoints = nullptr;
    QToolButton* SBFilePointsSave = nullptr;
    QToolButton* SBFilePointsOpen = nullptr;
    QToolButton* SBExpandWindowFilePoint = nullptr;
    QToolButton* SBFilePointsReload = nullptr;
    QLineEdit* EditFilterPuntoFijoName = nullptr;
    QComboBox* CBFilterListPtosFijos = nullptr;
    QTabWidget* PCListPuntosFijos = nullptr;
    RadioGroupBox* RGSelectTipoFijoFirst12 = nullptr;
    QListWidget* LBPuntoFijoResto = nullptr;
    QToolButton* SBPuntoFijoRestoAdd = nullptr;
    QToolButton* SBPuntoFijoRestoDel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setRadioItem(int q);
    void setPointItemName(int q);
    // The point's radio item (one of the twelve) and its lines in both lists.
    void showPointLines(int index);
    void userPointsChanged();
    void updateDeleteButton();
    // The lists refilled with the filters shown.
    void fillLists();
    QString otherLine(int b) const;
    double valueOf(const TInfoPlanetaFijo& point) const;

    IToolsHost& m_host;
    QWidget* m_storedPoints = nullptr; // the stored points' list and its filters
};
