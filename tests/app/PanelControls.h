#pragma once

// The controls of a main-window panel, for tests and benchmarks that drive
// the window as a user does: controls(main().setupPanel()).CBAspFile. The
// program itself reaches a panel's controls only from the area that owns it.

#include "app/MainAreas.h"

struct PanelControls {
    template <class Panel>
    static auto& of(Panel* panel)
    {
        return panel->ui;
    }
};

template <class Panel>
auto& controls(Panel* panel)
{
    return PanelControls::of(panel);
}
