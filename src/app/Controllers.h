#pragma once

// Every area of the main window, for the code that composes or drives them.

#include "app/ChartToolsController.h"
#include "app/CommandsController.h"
#include "app/EventController.h"
#include "app/HostedWindowsController.h"
#include "app/OutputController.h"
#include "app/RecordListController.h"
#include "app/SlotsController.h"
#include "app/TemplateController.h"
#include "app/ViewFiltersController.h"
#include "app/ViewsController.h"
#include "app/WheelController.h"
