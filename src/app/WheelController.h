#pragma once

// The main window's area of wheel interaction, the info windows and the freehand pen.

#include "app/App_Main.h"
#include "app/MainControllers.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QString>

#include <array>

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
