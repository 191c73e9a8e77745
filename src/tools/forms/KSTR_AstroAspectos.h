#pragma once

#include "model/KSTR_Records.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class TColorPickCombo;
class TajColorPicker;

// What the aspect set-up dialog asks of the main window. The dialog reads
// and writes the chart data unit itself (InfoAspectos, OrbesFix, the
// options' aspect file and three aspect options, PathAsp) and the contacts
// data unit's guards (ViewsEnabled, AspFileLoading).
class IAspectSetupHost {
public:
    virtual ~IAspectSetupHost() = default;
    // An empty widget of the main window's aspect panel (SBAspListFilter):
    // the dialog lays its 30 aspect check boxes out in it.
    virtual QWidget* aspectCheckBoxPanel() = 0;
    // Recomputes the four charts: UpdateInfoAstro on RadixSlots with
    // RadixViews, the orb model RGTipModOrb and the fixed orb RGOrbesFijos.
    // May throw KestruneError.
    virtual void recomputeCharts() = 0;
    // Recomputes only the aspects of the four charts (CalcAspectsAllWheels
    // with the same orb model and fixed orb).
    virtual void recomputeAspects() = 0;
    // Redraws the main views with the wheel (RefreshMainViews).
    virtual void RefreshMainViews() = 0;
    // The main window's aspect-file combo CBAspFile: enabled or not, its
    // entries (names without extension), and the first entry equal to name
    // selected (nothing changes when none is).
    virtual void setAspectFileComboEnabled(bool enabled) = 0;
    virtual void setAspectFileNames(const QStringList& names) = 0;
    virtual void selectAspectFile(const QString& name) = 0;
    // The main window's aspect-file label LabelNameFileASP.
    virtual QString aspectFileLabel() const = 0;
    virtual void setAspectFileLabel(const QString& text) = 0;
    // The eight fixed orbs as angle texts: the buttons SBOrbeFix0-7 show
    // "(o1) " .. "(o8) " followed by them, the items of RGOrbesFijos them.
    virtual void showFixedOrbTexts(const QStringList& texts) = 0;
    // The aspect preset SBAspAllClick with SBAspAll (all) or SBAspNone.
    virtual void aspectPreset(bool all) = 0;
    // The contacts search's aspect list from the definitions
    // (ContactsPanel::refreshAspectList).
    virtual void refreshContactAspects(const std::vector<TInfoAspecto>& definitions) = 0;
};

// Sets the shown flag of every aspect definition whose Id is index (reads
// and writes DMRdx()).
void SetAspectTypeShown(int index, bool shown);

// The look of a main-window aspect check box: checked blue and bold,
// unchecked grey.
void SetAspectCheckLook(QCheckBox* box);

// The aspect set-up dialog: edits the 30 aspect definitions of the current
// aspect file while the charts follow (every change of an angle, an orb, a
// glyph or the points recomputes the four charts and redraws the main
// window), chooses, saves, saves under a new name and deletes aspect files,
// edits the three cusp-orb options and the eight fixed orbs, and sets each
// aspect's pen (colour, style, width) in a small window with a preview.
// The program makes it once, after the main window, and shows and hides it
// (a stay-on-top window); it also builds the main window's 30 aspect check
// boxes.
//
// Beyond the program's older behaviour: a number that does not read is
// refused in its control with a message and never written; closing,
// choosing another file with unsaved changes asks whether to save them; a
// new file's name must be a plain file name. A deleted file that an astro
// template still names is reported when that template's file is opened. A
// chosen file that is unreadable or gone says so and leaves the file shown
// before chosen; unsaved changes are saved only into the file they were
// made in; save as names the new file in the options once it is written.
class TFormSetupAspects : public QDialog {
    Q_OBJECT

public:
    explicit TFormSetupAspects(IAspectSetupHost& host, QWidget* parent = nullptr);
    ~TFormSetupAspects() override;

    // The question for a new file's name (QInputDialog); tests install their
    // own. Returns the name, none for Cancel.
    using NameAsker =
        std::function<std::optional<QString>(QWidget* parent, const QString& title, const QString& prompt)>;
    static NameAsker setNameAsker(NameAsker asker);

    // The caption and the buttons' texts and hints in the language loaded
    // (contacts texts 242-246, 221); hints only with the set-up's "Hint".
    void applyLanguageTexts();

    // -- Handlers and routines -------------------------------------------------
    void CBAspFileChange();
    // An astro-template being loaded names its aspect file: chosen here and
    // loaded as if the user had chosen it, or reported missing.
    void SelectTemplateAspectFile(const QString& name);
    void SBTemplateAspSaveClick();
    void SBTemplateAspSaveASClick();
    void SBDeleteAspectClick();
    void CBOrbeCasa110isItemsClick();
    void RGOrbesFijosClick();
    void SEOrbeFixGChange();
    void SBViewDrawAspectClick();
    void ajColorPickerColorChange(int color);
    void ColorPickAppChanged();
    void RGPenStyleClick();
    void ToggleAspectCheck();
    // Writes InfoAspectos, the options, the description and OrbesFix into the
    // aspect file at path (KestruneError when it cannot).
    void SaveAspFile(const QString& path);
    // The fixed orbs on the main window's buttons and radio items.
    void ShowFixedOrbs();
    void FillAspectGrid();
    void RefreshAspectChecks();
    void SelectAspectRow(int row);
    void ApplyPenToAspect();
    // Unsaved changes are offered for saving into the file they belong to
    // (asked first); false when they stay unsaved.
    bool askToSaveChanges();
    // The program is closing: unsaved changes are offered for saving, and
    // when they are not saved the user is asked whether to give them up.
    // False when the program should stay open (the changes kept, or their
    // save failed).
    bool mayCloseProgram();
    // The file the main window's own aspect-file combo loaded (name, its
    // description): chosen here too, its definitions, options and fixed
    // orbs shown, so that this window's save writes that file.
    void showAspFile(const QString& name, const QString& description);

    // -- State --------------------------------------------------------------------
    int SelectedAspectIndex() const { return m_selectedAspectIndex; }
    bool modified() const { return m_modified; }
    const std::vector<QCheckBox*>& AspectCheckBoxes() const { return m_checkBoxes; }

    // -- Controls (object names are the program's control names) --------------
    QPushButton* SBTemplateAspSave = nullptr;
    QPushButton* SBTemplateAspSaveAS = nullptr;
    QPushButton* SBViewDrawAspect = nullptr;
    QPushButton* SBDeleteAspect = nullptr;
    QComboBox* CBAspFile = nullptr;
    QLineEdit* EDescFileAsp = nullptr;
    QScrollArea* SBAsp = nullptr;
    QCheckBox* CBCheckConjItemOcup = nullptr;
    QCheckBox* CBOrbeCasa110isItems = nullptr;
    QCheckBox* CBCorregenCuspDesde3 = nullptr;
    QButtonGroup* RGOrbesFijos = nullptr;
    QSpinBox* SEOrbeFixG = nullptr;
    QSpinBox* SEOrbeFixM = nullptr;
    QSpinBox* SEOrbeFixS = nullptr;
    QWidget* TWColor = nullptr; // the pen window "Visualizar Aspecto"
    QWidget* PBAspect = nullptr;
    TColorPickCombo* ColorPickApp = nullptr;
    TajColorPicker* ajColorPicker = nullptr;
    QButtonGroup* RGPenStyle = nullptr;
    QSpinBox* SELineWidth = nullptr;

    // The grid's rows: one control of each column per aspect row 0-29.
    struct AspectRow {
        QLabel* Label = nullptr;
        QLineEdit* Name = nullptr;
        QLineEdit* Angle = nullptr;
        QLineEdit* OrbPoints = nullptr; // "A I."
        QLineEdit* OrbCusps = nullptr;  // "A C."
        QLineEdit* OrbB = nullptr;      // "B"
        QLineEdit* Desc = nullptr;
        QButtonGroup* Class = nullptr;     // 0 "+/-", 1 "+", 2 "-"
        QButtonGroup* Principal = nullptr; // 0 "no", 1 "sí"
        QComboBox* Glyph = nullptr;
        QSpinBox* Points = nullptr;
    };
    const std::array<AspectRow, kAspectDefinitionCount>& rows() const { return m_rows; }

    // Closed by its button, Escape or the window's close button: unsaved
    // changes are offered for saving first.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class AspectPreview;
    void buildTop(class QVBoxLayout* layout);
    void buildAspectGrid();
    void buildOptions(class QVBoxLayout* layout);
    void buildPenWindow();
    void fillAspectFileCombos(const QString& mainSelection);
    void applyLoadedAspFile();
    // The aspect file an astro-template file names is not in the set: no
    // file is chosen and no definition is left (the grid and the main
    // window's aspect boxes empty), so that the template's charts take no
    // aspects of another file; choosing a file mends it.
    void showMissingAspFile(const QString& name);
    // A chosen file that did not load: the file shown before stays chosen
    // here, in the options and in the main window (none when it is not
    // listed), so that no save writes its definitions into another file.
    void keepShownFile();
    void setOptionBoxes();
    void recompute(bool onFileApplied);
    void rowTextChanged(int row, QLineEdit* edit, float TInfoAspecto::*field, bool recomputes);
    void rowNumberEdited(int row, QLineEdit* edit, float TInfoAspecto::*field);
    void rowNumberLeft(QLineEdit* edit, float TInfoAspecto::*field);
    void rowValueChanged(int row, const std::function<void(TInfoAspecto&)>& write, bool recomputes);
    void markModified();
    // The question about unsaved changes (none: Saved) and what came of it.
    enum class SaveAnswer { Saved, Declined, Failed };
    SaveAnswer offerToSave();
    // The definition of the selected row, none when no row is selected or
    // the list no longer reaches it.
    TInfoAspecto* selectedAspect();
    QString aspFilePath(const QString& name) const;
    void paintPreview(class QPainter& painter, const QRect& area);

    IAspectSetupHost& m_host;
    std::array<AspectRow, kAspectDefinitionCount> m_rows;
    std::vector<QCheckBox*> m_checkBoxes;
    // The row whose editor last took the focus (-1 none) and the index of
    // its definition in InfoAspectos (-1 none): every reload of the list
    // finds the row's definition again.
    int m_selectedRow = -1;
    int m_selectedAspectIndex = -1;
    bool m_fillingOrbs = false;
    bool m_modified = false;
    // The aspect file whose definitions the window shows: what its save and
    // the question about unsaved changes write.
    QString m_shownPath;
};
