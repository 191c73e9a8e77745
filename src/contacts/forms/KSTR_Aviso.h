#pragma once

// The busy notice: a small borderless window, always on top and centred on
// the screen, with one line in bold blue ("Un momento accesando los datos
// . . ." of the report-text editor, "Un momento actualizando lista de
// Eventos" of the person editor), shown while a long step runs. Closing it
// frees it.

#include <QWidget>

class QLabel;

class TFormAvisoAction : public QWidget {
    Q_OBJECT

public:
    explicit TFormAvisoAction(const QString& text, QWidget* owner = nullptr);
    // Shows the notice at once (pending painting is done before returning).
    void showNow();

    QLabel* LabelAviso = nullptr;
};
