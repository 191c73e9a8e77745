#pragma once

// The main window's area of wheel interaction, the info windows and the freehand pen.

#include "app/App_Main.h"
#include "app/MainControllers.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>

class QImage;
class QSize;

class WheelController : public QObject {
public:
    WheelController(TFormMain& main, const MainControllers& areas);
    ~WheelController() override;

    void PaintBoxRuedaMouseDown(QMouseEvent* event);
    void PaintBoxRuedaMouseMove(QMouseEvent* event);
    void PaintBoxRuedaMouseUp(QMouseEvent* event);
    // Information window 0 (all rings) or 1-4 (rings 0-3) for the glyph last
    // picked on ring: caption, place (at the mouse point at, or at the glyph),
    // visibility and panel.
    void ShowInfoToolWindow(int window, bool atMouse, QPoint at, int ring);
    QString InfoWindowCaption(const TInfoRectDraw& entry, bool allRings) const;
    void PaintBoxInfoPaint(int window);
    void PaintBoxInfo01MouseDown(int window, QMouseEvent* event);
    void PaintBoxInfo01MouseMove(int window, QMouseEvent* event);
    void TWInfo01Close(int ring);
    void ActionDrawExecute();
    void ColorGridClick(const QColor& colour);
    InfoToolWindow* infoWindow(int window) const { return m_info[window]; }
    bool allContactsShown() const;
    void connectWheelControls();
    void pickFixedPoint(QPoint pos);
    WheelArea* wheelArea() const { return m_wheel; }
    ColorDrawPanel* colorDrawPanel() const { return m_colorDraw; }
    const std::array<InfoToolWindow*, kInfoWindowCount>& infoWindows() const { return m_info; }
    bool freehandOn() const;

    // -- What the other areas ask of the wheel area (WheelAreaControls.cpp) ------------------
    // The controls of information window window named by its number (before it is docked).
    void NameInfoWindowControls(int window);
    // The author's list button, panel and memory notes shown or hidden.
    void ShowAuthorControls(bool shown);
    void ShowAuthorListButton(bool shown);
    // The author panel shown when hidden (and authorMode), else hidden; the notes follow it.
    void ToggleAuthorPanel(bool authorMode);
    // The author's "all pictures" marks (SBViewAllBmp).
    bool allPicturesMarked() const;
    // The wheel or the positions list or both, by the view mode (0 wheel, 1 both, 2 list).
    void ShowViewMode(int mode);
    QSize wheelSize() const;
    void ShowWheelPicture(const QImage& picture);
    void ShowUsageCounts(const QString& text);
    void SetListsBackground(const QColor& colour);
    // The resized wheel repainted by handler.
    void connectWheelResize(QObject* context, const std::function<void()>& handler);
    // The positions list: it sits in the wheel area, the chart tools fill it.
    void HoldProgGrid(QWidget* grid);
    // The lists and tables in colour (CBViewInfoColor).
    bool colouredLists() const;
    // The progressions search: on or off, its orb (index of CBProgOrbe),
    // conjunctions and oppositions only, its arc and its count shown.
    bool progSearchOn() const;
    int progSearchOrb() const;
    bool progSearchConjunctionsOnly() const;
    void FillProgSearchOrbs();
    void ShowProgSearchArc(const QString& text);
    void ShowProgSearchCount(const QString& text);
    void ShowProgSearchState(bool on);
    // The controls of the wheel area that the other areas' handlers serve.
    void connectSharedControls();

private:
    TFormMain& m_main;
    const MainControllers& m_areas;
    // -- Areas and tool windows ------------------------------------------------------------
    WheelArea* m_wheel = nullptr;
    ColorDrawPanel* m_colorDraw = nullptr;
    std::array<InfoToolWindow*, kInfoWindowCount> m_info{};
    bool m_freehandDrawing = false;       // FreehandDrawing: a stroke runs
    QColor m_penColour = QColor(Qt::red); // the freehand pen's colour
};
